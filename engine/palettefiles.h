// The game's palette "KOLMA.PAL" and its translucency table "TRANS.TBL" as the engine
// reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kolma {

constexpr std::size_t palettebytes = 768;    // 256 x (R, G, B), each 0 to 63
constexpr std::size_t transbytes = 65536;    // entry (a, b) at a * 256 + b

// "KOLMA.PAL" into 768 bytes: fatal "Fatal error: KOLMA.PAL not found" when it cannot be
// opened, a fatal naming the file when it is shorter.
void readpalette(std::uint8_t* palette);

// "TRANS.TBL" into 65536 bytes, with the same rules.
void readtranstable(std::uint8_t* table);

}  // namespace kolma
