// Drawing primitives on `virtualscreen`, each clipped to the 352 x 232 buffer.
#include "engine/draw.h"

#include <algorithm>

#include "engine/display.h"
#include "engine/palette.h"

namespace kolma {

namespace {

// The part of a w x h rectangle at (x, y) that lies in the buffer, and where it starts in
// the picture drawn there (stride w).
struct clipped {
  int x0, y0, x1, y1;  // buffer columns x0..x1-1, rows y0..y1-1
  // The picture columns and rows cut off at the left and top. They mean something only when the
  // rectangle is not empty: at x = 400, x0 is 352 and srcx is -48, so code that reads the picture
  // tests empty() first.
  long long srcx, srcy;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Sizes are 64-bit so that no pair of int corners can overflow them.
clipped clip(long long x, long long y, long long w, long long h) {
  // For example, a tile 16 wide at x = -5 gives x0 = 0, x1 = 11 and srcx = 5: drawing starts with
  // the tile's sixth column.
  long long lx0 = x, ly0 = y, lx1 = x + w, ly1 = y + h;
  clipped c;
  c.x0 = static_cast<int>(std::clamp<long long>(lx0, 0, screenwidth));
  c.y0 = static_cast<int>(std::clamp<long long>(ly0, 0, screenheight));
  c.x1 = static_cast<int>(std::clamp<long long>(lx1, 0, screenwidth));
  c.y1 = static_cast<int>(std::clamp<long long>(ly1, 0, screenheight));
  c.srcx = c.x0 - lx0;
  c.srcy = c.y0 - ly0;
  return c;
}

// Makes no range check, so the coordinates must be tested or clipped first. As the end of a row x
// may be 352; on the last row that is offset 81664, still inside the array.
std::uint8_t* at(int x, int y) { return virtualscreen + y * screenwidth + x; }

// Runs f(screen pixel, picture pixel) over the visible part of a w x h picture.
template <typename F>
void blit(int x, int y, int w, int h, const std::uint8_t* picture, F f) {
  if (w < 1 || h < 1) return;
  clipped c = clip(x, y, w, h);
  if (c.empty()) return;
  for (int row = c.y0; row < c.y1; ++row) {
    // Rows advance by the full width w, not the clipped one, so that the columns cut off are
    // stepped over.
    const std::uint8_t* src = picture + (c.srcy + (row - c.y0)) * w + c.srcx;
    std::uint8_t* dst = at(c.x0, row);
    for (int col = 0; col < c.x1 - c.x0; ++col) f(dst[col], src[col]);
  }
}

}  // namespace

void putpixel(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= screenwidth || y >= screenheight) return;
  *at(x, y) = colour;
}

void drawvline(int x, int y1, int y2, std::uint8_t colour) {
  if (y2 <= y1) return;
  clipped c = clip(x, y1, 1, static_cast<long long>(y2) - y1);
  // The test on x0 stands in for empty(): a column outside the buffer gives x0 == x1, and x0 may
  // then be 352, the start of the next row.
  for (int y = c.y0; y < c.y1 && c.x0 < c.x1; ++y) *at(c.x0, y) = colour;
}

void drawhline(int x1, int y, int x2, std::uint8_t colour) {
  if (x2 <= x1) return;
  clipped c = clip(x1, y, static_cast<long long>(x2) - x1, 1);
  if (c.empty()) return;
  std::fill(at(c.x0, c.y0), at(c.x1, c.y0), colour);
}

void fillrect(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  // Both corners are drawn, hence the extra 1: columns 16 to 335 make 320. Starting the sum with
  // 1LL makes it 64-bit before right - left could overflow.
  clipped c = clip(left, top, 1LL + right - left, 1LL + bottom - top);
  if (c.empty()) return;
  for (int y = c.y0; y < c.y1; ++y) std::fill(at(c.x0, y), at(c.x1, y), colour);
}

void drawtile(int x, int y, const std::uint8_t* tile) {
  blit(x, y, 16, 16, tile, [](std::uint8_t& d, std::uint8_t s) { d = s; });
}

// Mask bits that are set keep the screen and clear ones blank it before the tile's bits are ORed
// in: mask 255 with tile 0 leaves the pixel as it was, mask 0 with tile 7 makes it 7.
void drawmaskedtile(int x, int y, const std::uint8_t* tile, const std::uint8_t* mask) {
  clipped c = clip(x, y, 16, 16);
  if (c.empty()) return;
  for (int row = c.y0; row < c.y1; ++row) {
    long long off = (c.srcy + (row - c.y0)) * 16 + c.srcx;
    std::uint8_t* dst = at(c.x0, row);
    for (int col = 0; col < c.x1 - c.x0; ++col)
      dst[col] = static_cast<std::uint8_t>((dst[col] & mask[off + col]) | tile[off + col]);
  }
}

void copyblock(int x, int y, int w, int h, const std::uint8_t* picture) {
  blit(x, y, w, h, picture, [](std::uint8_t& d, std::uint8_t s) { d = s; });
}

// The reverse of copyblock: pixels keep their place in the w x h block, so copyblock at the same
// position puts them back. Bytes for the part outside the buffer are not written and keep what
// they held.
void grabblock(int x, int y, int w, int h, std::uint8_t* buffer) {
  if (w < 1 || h < 1) return;
  clipped c = clip(x, y, w, h);
  if (c.empty()) return;
  for (int row = c.y0; row < c.y1; ++row) {
    std::uint8_t* dst = buffer + (c.srcy + (row - c.y0)) * w + c.srcx;
    std::copy(at(c.x0, row), at(c.x1, row), dst);
  }
}

void drawsprite(int x, int y, int w, int h, const std::uint8_t* picture) {
  blit(x, y, w, h, picture, [](std::uint8_t& d, std::uint8_t s) {
    if (s) d = s;
  });
}

// Replaces colours in place, so a second call maps the already mapped colours again. The table is
// indexed by the screen's colour and needs 256 entries to cover them all. Column x2 and row y2 are
// left out, unlike in fillrect.
void remaprect(int x1, int y1, int x2, int y2, const std::uint8_t* table) {
  if (x2 <= x1 || y2 <= y1) return;
  clipped c = clip(x1, y1, static_cast<long long>(x2) - x1, static_cast<long long>(y2) - y1);
  if (c.empty()) return;
  for (int y = c.y0; y < c.y1; ++y)
    for (std::uint8_t* p = at(c.x0, y); p < at(c.x1, y); ++p) *p = table[*p];
}

// Picture colour 3 over screen colour 5 takes entry 3 * 256 + 5 = 773 here and 5 * 256 + 3 = 1283
// in transblit2, so the two agree only where the table is symmetric.
void transblit1(int x, int y, int w, int h, const std::uint8_t* picture) {
  blit(x, y, w, h, picture, [](std::uint8_t& d, std::uint8_t s) {
    if (s) d = transtable[s * 256 + d];
  });
}

void transblit2(int x, int y, int w, int h, const std::uint8_t* picture) {
  blit(x, y, w, h, picture, [](std::uint8_t& d, std::uint8_t s) {
    if (s) d = transtable[d * 256 + s];
  });
}

}  // namespace kolma
