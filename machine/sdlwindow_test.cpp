/*
 * Runs the SDL2 backend on a virtual X display and checks what comes out: shots are decoded from
 * PNG and sampled, and key events pushed into SDL's queue must arrive as keyboard bytes. The one
 * test plays two parts: the parent starts the display and then this same program again, and the
 * child, finding KOLMA_WINDOW_CHILD set, does the checks. The child's exit status carries the
 * verdict back.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/programrun.h"
#include "fixtures/xvfbserver.h"
#include "machine/machine.h"

namespace machine {
namespace {

std::vector<std::uint8_t> keys;
void recordkey(std::uint8_t b) { keys.push_back(b); }
// The error handler must not return, so it exits; the nonzero status also fails the parent's
// check.
void failhard(const std::string& m) {
  ADD_FAILURE() << m;
  std::exit(3);
}

struct rgbpicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

// A file that cannot be opened gives width 0, which the ASSERT on the first shot's width stops
// before at() reads the empty buffer. at() counts on 3 bytes a pixel.
rgbpicture readpng(const std::string& path) {
  rgbpicture p;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return p;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    p.width = static_cast<int>(png_get_image_width(png, info));
    p.height = static_cast<int>(png_get_image_height(png, info));
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) png_read_row(png, p.rgb.data() + static_cast<std::size_t>(y) * p.width * 3, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return p;
}

void pushkey(SDL_Scancode sc, bool down, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&e);
}

// The window test runs in a second copy of this program under Xvfb.
void windowchecks() {
  ::unsetenv("KOLMA_PLATFORM");
  ::unsetenv("KOLMA_INPUT");
  configure();
  seterrorhandler(failhard);
  setkeyboardhandler(recordkey);
  open();
  ASSERT_FALSE(headless());
  setmode(0x13);
  std::vector<std::uint8_t> frame(320 * 200, 1);
  for (int y = 0; y < 200; ++y)
    for (int x = 160; x < 320; ++x) frame[y * 320 + x] = 2;
  std::uint8_t dac[768] = {};
  dac[3] = 63;            // colour 1 red
  dac[7] = 63;            // colour 2 green
  setdac(dac);
  showframe(frame.data(), 320);
  std::vector<std::uint8_t> shown(64000);
  readframe(shown.data());
  EXPECT_EQ(shown, frame);  // the window's frame read back, as F10 encodes it
  std::string path = ::testing::TempDir() + "window_" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(writeshot(path));
  rgbpicture shot = readpng(path);
  ASSERT_GT(shot.width, 320);
  EXPECT_EQ(shot.width % 320, 0);
  EXPECT_EQ(shot.width / 320 * 200, shot.height);
  // A shot 960 wide is sampled at x 240 and 720, screen columns 80 and 240, in the middle of each
  // half; DAC value 63 widens to 255.
  const std::uint8_t* left = shot.at(shot.width / 4, shot.height / 2);
  const std::uint8_t* right = shot.at(shot.width * 3 / 4, shot.height / 2);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 0);
  EXPECT_EQ(right[1], 255);
  // A palette write alone changes what the window shows.
  dac[3] = 0, dac[5] = 63;
  // Entry 1 starts at byte 3, so its red is now off and its blue full, while the frame keeps its
  // indices: no showframe() follows.
  setdac(dac);
  delay(30);
  ASSERT_TRUE(writeshot(path));
  shot = readpng(path);
  std::remove(path.c_str());
  left = shot.at(shot.width / 4, shot.height / 2);
  EXPECT_EQ(left[0], 0);
  EXPECT_EQ(left[2], 255);

  // Key events become scan codes; a repeat is no new press.
  pushkey(SDL_SCANCODE_UP, true, false);
  pushkey(SDL_SCANCODE_UP, true, true);
  pushkey(SDL_SCANCODE_UP, false, false);
  pushkey(SDL_SCANCODE_KP_4, true, false);
  delay(20);
  // Up is 72 (0x48) after the prefix; its release sets bit 7, giving 0xC8, and carries the prefix
  // again. The repeat adds nothing, and keypad 4 sends a bare 0x4B.
  EXPECT_EQ(keys, (std::vector<std::uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0x4B}));
  setmode(3);
  close();
}

TEST(SdlWindow, ShowsTheScreenScaledThroughThePaletteAndReadsKeys) {
  if (std::getenv("KOLMA_WINDOW_CHILD")) {
    windowchecks();
    return;
  }
  if (!fixtures::xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the window test needs it";
  fixtures::xvfbserver x;
  ASSERT_TRUE(x.running()) << x.error;
  char self[PATH_MAX] = {};
  // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  fixtures::programcall call;
  call.argv = {self, "--gtest_filter=SdlWindow.*"};
  call.env = std::vector<std::string>{"DISPLAY=" + x.display, "KOLMA_WINDOW_CHILD=1",
                                      "ASAN_OPTIONS=detect_leaks=0"};
  call.mergeerr = true;
  call.seconds = 60;
  fixtures::programrun r = fixtures::runprogram(call);
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
}  // namespace machine
