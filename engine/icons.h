// The picture tables start-up loads with the items: item icons "ITEMICON.DAT", the menu
// icons "MISCICON.DAT" and the speech portraits "SPEECH.SPC".
#pragma once

#include <cstddef>
#include <cstdint>

namespace kolma {

constexpr int maxfileicons = 197;            // icon slots 1 to 197 of `buffers.itemicons`
constexpr std::size_t misciconbytes = 1793;  // count byte + the three menu icons
constexpr int maxspeech = 255;               // the count is a byte

extern std::uint8_t menupointer[256];  // 16 x 16
extern std::uint8_t menucursor[576];   // 24 x 24
extern std::uint8_t shopmarker[960];   // 24 wide x 40 high
extern int speechcount;                // portraits in `buffers.speechportraits`

// Each is fatal with the "Could not open ..." message when its file is missing, and with a
// message naming the file when it is shorter than its count says or the count is too big.
void loaditemicons();
void loadmiscicons();
void loadspeech();

}  // namespace kolma
