#include <SDL.h>
#include <gtest/gtest.h>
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
#include "machine/pngfile.h"
#include "machine/sdlwindow.h"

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

rgbpicture readshot(const std::string& path) {
  rgbpicture p;
  if (!readpng(path, p.rgb, p.width, p.height)) return {};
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
  rgbpicture shot = readshot(path);
  ASSERT_GT(shot.width, 320);
  EXPECT_EQ(shot.width % 320, 0);
  EXPECT_EQ(shot.width / 320 * 200, shot.height);
  const std::uint8_t* left = shot.at(shot.width / 4, shot.height / 2);
  const std::uint8_t* right = shot.at(shot.width * 3 / 4, shot.height / 2);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 0);
  EXPECT_EQ(right[1], 255);
  // A palette write alone changes what the window shows.
  dac[3] = 0, dac[5] = 63;
  setdac(dac);
  delay(30);
  ASSERT_TRUE(writeshot(path));
  shot = readshot(path);
  std::remove(path.c_str());
  left = shot.at(shot.width / 4, shot.height / 2);
  EXPECT_EQ(left[0], 0);
  EXPECT_EQ(left[2], 255);
  // Xvfb's OpenGL draws on the processor: the frames go through the window's own surface,
  // which costs a still picture a fraction of what the renderer costs.
  EXPECT_TRUE(sdl::presentsthroughsurface());

  // A window of another size shows the largest whole multiple of the screen, centred on
  // black: 700 x 500 holds it twice, at (30, 50).
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 16 && !window; ++id)
    if (SDL_Window* each = SDL_GetWindowFromID(id); each && !(SDL_GetWindowFlags(each) & SDL_WINDOW_HIDDEN)) window = each;
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 700, 500);
  for (int i = 0; i < 100; ++i) {
    delay(20);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == 700 && height == 500) break;
  }
  delay(50);
  ASSERT_TRUE(writeshot(path));
  shot = readshot(path);
  std::remove(path.c_str());
  ASSERT_EQ(shot.width, 700);
  ASSERT_EQ(shot.height, 500);
  auto rgb = [&](int x, int y) {
    const std::uint8_t* p = shot.at(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(29, 250), (std::vector<int>{0, 0, 0}));    // the letterbox's left
  EXPECT_EQ(rgb(30, 250), (std::vector<int>{0, 0, 255}));  // the picture's first column
  EXPECT_EQ(rgb(350, 49), (std::vector<int>{0, 0, 0}));    // above it
  EXPECT_EQ(rgb(349, 50), (std::vector<int>{0, 0, 255}));  // the last column of colour 1
  EXPECT_EQ(rgb(350, 50), (std::vector<int>{0, 255, 0}));  // the first of colour 2
  EXPECT_EQ(rgb(669, 449), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(rgb(670, 449), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(669, 450), (std::vector<int>{0, 0, 0}));

  // Key events become scan codes; a repeat is no new press.
  pushkey(SDL_SCANCODE_UP, true, false);
  pushkey(SDL_SCANCODE_UP, true, true);
  pushkey(SDL_SCANCODE_UP, false, false);
  pushkey(SDL_SCANCODE_KP_4, true, false);
  delay(20);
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
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  fixtures::programcall call;
  call.argv = {self, "--gtest_filter=SdlWindow.ShowsTheScreenScaledThroughThePaletteAndReadsKeys"};
  call.env = std::vector<std::string>{"DISPLAY=" + x.display, "KOLMA_WINDOW_CHILD=1",
                                      "ASAN_OPTIONS=detect_leaks=0"};
  call.mergeerr = true;
  call.seconds = 60;
  fixtures::programrun r = fixtures::runprogram(call);
  EXPECT_EQ(r.status, 0) << r.out;
}


// Runs this test program again under its own Xvfb, as the window child named by filter;
// the child's exit status and output.
fixtures::programrun runwindowchild(const fixtures::xvfbserver& x, const std::string& filter) {
  char self[PATH_MAX] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return {};
  fixtures::programcall call;
  call.argv = {self, "--gtest_filter=" + filter};
  call.env = std::vector<std::string>{"DISPLAY=" + x.display, "KOLMA_WINDOW_CHILD=1",
                                      "ASAN_OPTIONS=detect_leaks=0"};
  call.mergeerr = true;
  call.seconds = 60;
  return fixtures::runprogram(call);
}

// What the program's own exit handler does as it returns to text mode: a frame that
// differs is waiting to be shown. Nothing may reach the window by then.
void atexitshowsnothing() {
  std::uint64_t before = sdl::presents();
  ::usleep(30000);  // a shown frame's time has passed: the frame would be shown at once
  std::vector<std::uint8_t> frame(320 * 200, 3);
  showframe(frame.data(), 320);
  setmode(3);
  std::fflush(stdout);
  ::_exit(sdl::presents() == before ? 0 : 4);
}

TEST(SdlWindow, NothingIsShownOnceTheProgramIsEnding) {
  if (std::getenv("KOLMA_WINDOW_CHILD")) {
    ::unsetenv("KOLMA_PLATFORM");
    ::unsetenv("KOLMA_INPUT");
    configure();
    seterrorhandler(failhard);
    std::atexit(atexitshowsnothing);  // before the machine opens, as the engine's is
    open();
    setmode(0x13);
    std::vector<std::uint8_t> frame(320 * 200, 1);
    showframe(frame.data(), 320);
    delay(30);
    ASSERT_GT(sdl::presents(), 0u);
    std::exit(0);
  }
  if (!fixtures::xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the window test needs it";
  fixtures::xvfbserver x;
  ASSERT_TRUE(x.running()) << x.error;
  fixtures::programrun r = runwindowchild(x, "SdlWindow.NothingIsShownOnceTheProgramIsEnding");
  EXPECT_EQ(r.status, 0) << "4: a frame was shown while the program ended\n" << r.out;
}

}  // namespace
}  // namespace machine
