// Menu frames, solid and glass boxes, drawn into `virtualscreen`.
#include "engine/menuframes.h"

#include "engine/draw.h"
#include "engine/palette.h"

namespace kolma {

namespace {
// A 1-pixel outline through the corners (x1, y1) and (x2, y2), both included.
void outline(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  drawhline(x1, y1, x2 + 1, colour);
  drawhline(x1, y2, x2 + 1, colour);
  drawvline(x1, y1, y2 + 1, colour);
  drawvline(x2, y1, y2 + 1, colour);
}
}  // namespace

void menuframe(int x1, int y1, int x2, int y2) {
  outline(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 14);
  outline(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 26);
  drawvline(x1 + 3, y1 + 2, y2 - 2, 26);
  drawvline(x2 - 3, y1 + 2, y2 - 2, 26);
  outline(x1 + 4, y1 + 3, x2 - 4, y2 - 3, 14);
}

void solidbox(int x1, int y1, int x2, int y2) {
  fillrect(x1, y1, x2, y2, 154);
  menuframe(x1, y1, x2, y2);
}

void glassbox(int x1, int y1, int x2, int y2) {
  remaprect(x1, y1, x2 + 1, y2 + 1, boxtable);
  menuframe(x1, y1, x2, y2);
}

}  // namespace kolma

namespace kolma {

void greycopy(int w, int h, const std::uint8_t* source, std::uint8_t* target) {
  for (int i = 0; i < w * h; ++i) {
    const std::uint8_t* rgb = activepalette + 3 * source[i];
    // A palette entry is 6 bits a colour; a stray higher bit must not leave the ramp.
    target[i] = static_cast<std::uint8_t>(((rgb[0] & 63) + (rgb[1] & 63) + (rgb[2] & 63)) / 6);
  }
}

}  // namespace kolma
