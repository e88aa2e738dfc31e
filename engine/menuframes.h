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
