// Code page 437: the glyph of every byte, and the byte of a typed character.
#pragma once

#include <cstdint>

namespace textscreen {

// The Unicode code point that shows byte b as the PC's text mode does (00h shows blank).
char32_t cp437ToUnicode(std::uint8_t b);
// The byte of code page 437 that shows code point cp, or -1 when the code page lacks it.
int unicodeToCp437(char32_t cp);

}  // namespace textscreen
