/*
 * Checks the drawing functions by the pixels they leave in the global virtualscreen. The tests
 * mostly fill that buffer with one known value, draw, probe single pixels through px and then
 * total a colour with count, so a stray write shows up as a wrong total even where nothing is
 * probed. The buffer and transtable are shared by all the tests, so each test sets up what it
 * relies on before it draws. The expected numbers assume a screen of 352 x 232.
 */
#include "engine/draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/display.h"
#include "engine/palette.h"

namespace kolma {
namespace {

// Returns a reference, so tests can also set pixels through it. There is no bounds check: x = 352
// would land on column 0 of the next row, so probes must lie on the screen.
std::uint8_t& px(int x, int y) { return virtualscreen[y * screenwidth + x]; }

int count(std::uint8_t colour) {
  int n = 0;
  for (int i = 0; i < screenwidth * screenheight; ++i) n += virtualscreen[i] == colour;
  return n;
}

// A picture whose every pixel differs from its neighbours, none of them 0.
std::vector<std::uint8_t> pattern(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h);
  // The values run from 1 to 251 and start over, so index 250 gives 251 and index 251 gives 1
  // again. With no 0 in the picture, counting colour 0 afterwards counts exactly the pixels it did
  // not cover.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(1 + i % 251);
  return p;
}

TEST(Draw, PrimitivesCoverTheirPixelsAndNoOthers) {
  struct row {
    const char* what;
    std::function<void()> draw;
    int pixels;  // how many pixels of colour 9 it leaves on a cleared buffer
    std::vector<std::pair<int, int>> in, out;
  };
  // fillrect includes both corners, so x 10 to 20 and y 5 to 30 make 11 x 26 pixels. The line
  // functions leave their end out: drawhline from 5 to 9 sets x 5 to 8. Clipping keeps x 340 to
  // 351 of the long horizontal line and y 220 to 231 of the vertical one, 12 pixels each.
  const row rows[] = {
      {"fillrect with corners in any order", [] { fillrect(20, 30, 10, 5, 9); }, 11 * 26,
       {{10, 5}, {20, 30}}, {{9, 5}, {21, 30}, {20, 31}, {10, 4}}},
      {"fillrect of one pixel", [] { fillrect(3, 4, 3, 4, 9); }, 1, {{3, 4}}, {}},
      {"drawhline ends before x2", [] { drawhline(5, 3, 9, 9); }, 4, {{5, 3}, {8, 3}}, {{9, 3}}},
      {"drawhline of no length", [] { drawhline(5, 3, 5, 9); }, 0, {}, {}},
      {"drawhline backwards", [] { drawhline(9, 3, 5, 9); }, 0, {}, {}},
      {"drawvline ends before y2", [] { drawvline(2, 7, 10, 9); }, 3, {{2, 7}, {2, 9}}, {{2, 10}}},
      {"drawvline of no length", [] { drawvline(2, 7, 7, 9); }, 0, {}, {}},
      {"putpixel", [] { putpixel(351, 231, 9); }, 1, {{351, 231}}, {}},
      // Clipped to the 352 x 232 buffer instead of writing outside it.
      {"fillrect over every edge", [] { fillrect(-10, -10, 400, 300, 9); }, 352 * 232, {}, {}},
      {"fillrect wholly outside", [] { fillrect(-10, -10, -1, -1, 9); }, 0, {}, {}},
      {"putpixel outside", [] { putpixel(352, 0, 9), putpixel(-1, 5, 9), putpixel(0, 232, 9); }, 0, {}, {}},
      {"drawhline across the right edge", [] { drawhline(340, 0, 400, 9); }, 12, {{351, 0}}, {}},
      {"drawvline across the bottom", [] { drawvline(0, 220, 1000, 9); }, 12, {{0, 231}}, {}},
      {"drawvline left of the buffer", [] { drawvline(-1, 0, 10, 9); }, 0, {}, {}},
      {"huge coordinates", [] { fillrect(-2147483647, -2147483647, 2147483647, 2147483647, 9); },
       352 * 232, {}, {}},
  };
  for (const row& r : rows) {
    // Cleared for each row, since the total would otherwise include the colour 9 of the row
    // before.
    std::memset(virtualscreen, 0, sizeof virtualscreen);
    r.draw();
    EXPECT_EQ(count(9), r.pixels) << r.what;
    for (auto [x, y] : r.in) EXPECT_EQ(px(x, y), 9) << r.what << " at " << x << "," << y;
    for (auto [x, y] : r.out) EXPECT_EQ(px(x, y), 0) << r.what << " at " << x << "," << y;
  }
}

TEST(Draw, BlocksClipAtTheEdgesAndKeepTheirPictureInPlace) {
  std::vector<std::uint8_t> pic = pattern(16, 16);
  std::memset(virtualscreen, 0, sizeof virtualscreen);
  copyblock(-8, -4, 16, 16, pic.data());
  // With the block's corner at (-8, -4), screen pixel (0, 0) must show picture column 8 of row 4:
  // clipping skips source pixels and does not shift the picture.
  EXPECT_EQ(px(0, 0), pic[4 * 16 + 8]);
  EXPECT_EQ(px(7, 11), pic[15 * 16 + 15]);
  EXPECT_EQ(px(8, 0), 0);
  // 16 - 8 columns and 16 - 4 rows stay visible.
  EXPECT_EQ(count(0), 352 * 232 - 8 * 12);

  std::memset(virtualscreen, 0, sizeof virtualscreen);
  drawtile(344, 226, pic.data());
  EXPECT_EQ(px(344, 226), pic[0]);
  EXPECT_EQ(px(351, 231), pic[5 * 16 + 7]);
  EXPECT_EQ(count(0), 352 * 232 - 8 * 6);

  // grabblock fills only the part of its buffer that lies on the screen.
  for (int y = 0; y < screenheight; ++y)
    for (int x = 0; x < screenwidth; ++x) px(x, y) = static_cast<std::uint8_t>(x + y);
  std::vector<std::uint8_t> grabbed(16 * 16, 0xEE);
  // Buffer row 3 is screen row 0, and columns 0 to 11 are screen columns 340 to 351. Row 0 and
  // column 12 lie off the screen, so they must keep the 0xEE filler.
  grabblock(340, -3, 16, 16, grabbed.data());
  EXPECT_EQ(grabbed[3 * 16 + 0], px(340, 0));
  EXPECT_EQ(grabbed[15 * 16 + 11], px(351, 12));
  EXPECT_EQ(grabbed[0], 0xEE);
  EXPECT_EQ(grabbed[3 * 16 + 12], 0xEE);

  // Sizes of nothing draw nothing.
  std::memset(virtualscreen, 0, sizeof virtualscreen);
  copyblock(10, 10, 0, 5, pic.data());
  drawsprite(10, 10, 5, -1, pic.data());
  // x2 equals x1, which is an empty area. The picture serves as the table here; it maps 0 to 1, so
  // even one remapped pixel would lower the count.
  remaprect(10, 10, 10, 20, pic.data());
  EXPECT_EQ(count(0), 352 * 232);
}

TEST(Draw, ColourZeroIsClearInSpritesAndTranslucentBlits) {
  // The formula gives different results when the two colours are swapped, 53 for (3, 5) and 83 for
  // (5, 3), which is how the rows below tell the lookup orders apart.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) transtable[a * 256 + b] = static_cast<std::uint8_t>(a * 16 + b);
  const std::uint8_t picture[3] = {0, 3, 0};
  struct row {
    const char* what;
    void (*draw)(int, int, int, int, const std::uint8_t*);
    std::uint8_t shown;  // where the picture's colour 3 lies over colour 5
  };
  const row rows[] = {
      {"drawsprite", drawsprite, 3},
      {"transblit1 takes the picture's colour first", transblit1, static_cast<std::uint8_t>(3 * 16 + 5)},
      {"transblit2 takes the screen's colour first", transblit2, static_cast<std::uint8_t>(5 * 16 + 3)},
  };
  for (const row& r : rows) {
    // The background is not 0, so a picture's 0 copied by mistake would be seen.
    std::memset(virtualscreen, 5, sizeof virtualscreen);
    r.draw(100, 50, 3, 1, picture);
    EXPECT_EQ(px(100, 50), 5) << r.what;
    EXPECT_EQ(px(101, 50), r.shown) << r.what;
    EXPECT_EQ(px(102, 50), 5) << r.what;
  }
}

TEST(Draw, MaskedTilesAndRemappedAreas) {
  std::uint8_t tile[256], mask[256];
  // Even columns get tile 0 with mask 0xFF, odd ones 0x30 with mask 0. As the width of 16 is even,
  // every row has the same stripes.
  for (int i = 0; i < 256; ++i) {
    tile[i] = i % 2 ? 0x30 : 0;
    mask[i] = i % 2 ? 0 : 0xFF;
  }
  std::memset(virtualscreen, 0x0C, sizeof virtualscreen);
  drawmaskedtile(20, 20, tile, mask);
  EXPECT_EQ(px(20, 20), 0x0C);  // the tile's colour 0 lets the screen through
  EXPECT_EQ(px(21, 20), 0x30);
  EXPECT_EQ(px(36, 20), 0x0C);

  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(255 - i);
  // Works on the stripes left by the masked tile, so it must follow that draw: 0x0C becomes 243
  // and 0x30 becomes 207.
  remaprect(20, 20, 22, 21, table);
  EXPECT_EQ(px(20, 20), 255 - 0x0C);
  EXPECT_EQ(px(21, 20), 255 - 0x30);
  EXPECT_EQ(px(22, 20), 0x0C);  // x2 and y2 themselves stay
  EXPECT_EQ(px(20, 21), 0x0C);
}

}  // namespace
}  // namespace kolma
