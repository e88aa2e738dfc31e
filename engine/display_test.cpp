/*
 * Checks that pageflip shows exactly the 320 x 200 view out of virtualscreen, and that the random
 * numbers repeat for the same seed. The page-flip test runs the machine headless, fills the border
 * and the view with two different colours, flips, and counts the view's colour in a PNG that
 * shownframe writes, decodes and deletes. The machine is configured and opened before the mode and
 * the palette are set, and closed at the end.
 */
#include "engine/display.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/config.h"
#include "engine/draw.h"
#include "engine/random.h"
#include "machine/machine.h"

namespace kolma {
namespace {

// The colours of the shown frame, read back from a headless shot.
std::vector<std::uint8_t> shownframe() {
  std::string path = ::testing::TempDir() + "display_" + std::to_string(::getpid()) + ".png";
  EXPECT_TRUE(machine::writeshot(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<std::uint8_t> rgb(320 * 200 * 3);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value. The reading is then skipped
  // and the rows not yet decoded stay 0, so the caller's count of blue pixels falls short.
  if (f && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    for (int y = 0; y < 200; ++y) png_read_row(png, rgb.data() + y * 320 * 3, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (f) std::fclose(f);
  std::remove(path.c_str());
  return rgb;
}

TEST(PageFlip, ShowsTheViewAndNeverTheBorder) {
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  ::unsetenv("KOLMA_INPUT");
  machine::configure();
  machine::open();
  machine::setmode(0x13);
  std::uint8_t dac[768] = {};
  // A DAC colour is three components of 0 to 63, so 63 here is expected back as 255 in the PNG.
  dac[3 * 9] = 63;      // colour 9 red: the border
  dac[3 * 3 + 2] = 63;  // colour 3 blue: the view
  machine::setdac(dac);
  std::memset(virtualscreen, 9, sizeof virtualscreen);
  fillrect(viewx, viewy, viewx + viewwidth - 1, viewy + viewheight - 1, 3);
  std::uint8_t sprite[16 * 16];
  std::memset(sprite, 9, sizeof sprite);
  drawsprite(0, 100, 16, 16, sprite);  // wholly in the left border
  for (int waitvrt : {0, 1}) {
    config.waitvrt = static_cast<std::uint8_t>(waitvrt);
    pageflip();
    std::vector<std::uint8_t> rgb = shownframe();
    int blue = 0;
    for (int i = 0; i < 320 * 200; ++i) blue += rgb[3 * i] == 0 && rgb[3 * i + 2] == 255;
    EXPECT_EQ(blue, 320 * 200) << "waitvrt " << waitvrt;
  }
  config.waitvrt = 0;
  machine::close();
}

TEST(Random, OneSeedOneSeriesOfNonNegativeNumbers) {
  std::vector<std::int32_t> first, second;
  seedrandom(946684800);
  for (int i = 0; i < 1000; ++i) first.push_back(randomnumber());
  seedrandom(946684800);
  for (int i = 0; i < 1000; ++i) second.push_back(randomnumber());
  EXPECT_EQ(first, second);
  int odd = 0;
  for (std::int32_t r : first) {
    EXPECT_GE(r, 0);
    odd += r & 1;
  }
  EXPECT_GT(odd, 400);  // the low bit is no fixed pattern
  EXPECT_LT(odd, 600);
  seedrandom(946684801);
  EXPECT_NE(randomnumber(), first[0]);
}

}  // namespace
}  // namespace kolma
