// The frames and boxes of the engine's menus and notices.
#pragma once

namespace kolma {

// The border inside the box (x1, y1)-(x2, y2), corners included, leaving its outermost
// row and column to the fill: from outside in, colour 14, colour 26 (two columns thick at
// the sides), colour 14.
void menuframe(int x1, int y1, int x2, int y2);
// The box filled with colour 154, then its frame.
void solidbox(int x1, int y1, int x2, int y2);
// The box darkened through `boxtable`, so the map shows through, then its frame.
void glassbox(int x1, int y1, int x2, int y2);

}  // namespace kolma

#include <cstdint>

namespace kolma {

// The w x h picture in grey: each pixel's colour, through `activepalette`, becomes
// (red + green + blue) / 6, an index of the palette's grey ramp 0 to 31.
void greycopy(int w, int h, const std::uint8_t* source, std::uint8_t* target);

}  // namespace kolma
