// The F10 screenshot.
#pragma once

#include <cstdint>

namespace kolma {

// Numbers the next screenshot's file: 0.PCX, 1.PCX, ..., 255.PCX, then 0.PCX again.
extern std::uint8_t shotnumber;

// Writes the frame on the screen, with the active palette, as the next numbered PCX file
// of the game directory, replacing a file of that name. A file that cannot be written is
// left as it was and the game goes on; false then.
bool screenshot();

}  // namespace kolma
