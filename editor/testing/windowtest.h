// The window tests' fixture: an Xvfb server of the test's own, kwsp started on it in a
// copy of the sample game, and the mouse, keys and screen pixels driven with xdotool.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "editor/testing/xsession.h"
#include "fixtures/gamedir.h"
#include "fixtures/palette.h"
#include "fixtures/programrun.h"

namespace kwsptest {

namespace fs = std::filesystem;

inline const std::string kwsp = std::string(KOLMA_BIN_DIR) + "/kwsp";
inline const std::string shots = std::string(KWSP_SHOT_DIR);

inline bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A copy of the sample game in a scratch directory.
inline void copy_game(const fixtures::gamedir& dir) {
  for (const auto& e : fs::directory_iterator(KOLMA_GAME_DIR))
    if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(dir.path) / e.path().filename());
}

inline std::string log_of(const fixtures::gamedir& dir) { return fixtures::readtext(dir.file("kwsp.log")); }

// The file as expected, told by the first byte that differs.
inline void expect_bytes(const std::string& file, const std::string& expected) {
  ASSERT_EQ(file.size(), expected.size());
  for (std::size_t i = 0; i < file.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char>(file[i]) + 0, static_cast<unsigned char>(expected[i]) + 0) << "byte " << i;
}

// The GUI's colours in the game's palette: the desktop, an editor's frame, a box, the ink.
constexpr int desktop_colour = 15, editor_colour = 20, box_colour = 31, ink_colour = 1;

// A sprite sheet with its first 16 x 32 frame mirrored left to right (operation 1).
inline std::string first_frame_mirrored(const std::string& sheet) {
  std::string mirrored = sheet;
  for (int y = 0; y < 32; ++y)
    for (int px = 0; px < 16; ++px) mirrored[y * 16 + px] = sheet[y * 16 + 15 - px];
  return mirrored;
}

// What a window test does with the server and the program.
struct windowdriver {
  xsession x;
  // Whether the test can run: Xvfb, xdotool and the server up.
  bool usable() {
    if (!have("Xvfb") || !have("xdotool")) return false;
    fs::create_directories(shots);
    return true;
  }
  pid_t start(const fixtures::gamedir& dir) {
    return kwsptest::start({kwsp}, dir.path, {"DISPLAY=" + x.display(), "ASAN_OPTIONS=detect_leaks=0"},
                           dir.file("kwsp.log"));
  }
  // Presses the left button at (x, y) of the window, which lies at the screen's corner,
  // long enough for the GUI's polling to see it.
  void click(int px, int py) {
    ASSERT_TRUE(x.xdotool({"mousemove", std::to_string(px), std::to_string(py), "mousedown", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(x.xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  // A drag with the left button. With `band` the press is seen when the rubber band shows
  // at the start (it changes the pixel there); otherwise it is given time.
  void drag(int x0, int y0, int x1, int y1, bool band = false) {
    long start = x.pixel(x0, y0);
    ASSERT_TRUE(x.xdotool({"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"}));
    if (band)
      EXPECT_TRUE(x.wait_pixel(x0, y0, start, true, 5));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(x.xdotool({"mousemove", std::to_string((x0 + x1) / 2), std::to_string((y0 + y1) / 2)}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(x.xdotool({"mousemove", std::to_string(x1), std::to_string(y1)}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(x.xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  void key(const char* name) {
    ASSERT_TRUE(x.xdotool({"key", name}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  // File, Open, the name typed into the selector and Enter.
  void open_by_name(const char* name) {
    click(48, 6);
    click(55, 33);
    ASSERT_TRUE(x.xdotool({"type", "--delay", "60", name}));
    key("Return");
  }
  // Opens a name that kwsp answers with a box (a load that failed, a file refused) and
  // waits for the box over the middle of the desktop.
  void open_to_box(const fixtures::gamedir& dir, const char* name, int seconds = 15) {
    open_by_name(name);
    ASSERT_TRUE(x.wait_pixel(320, 240, colour(desktop_colour), true, seconds)) << log_of(dir);
  }
  // Opens a picture of the game in the sheet editor, whose frame then covers the desktop.
  void open_sheet(const fixtures::gamedir& dir, const char* name) {
    long desktop = x.pixel(320, 440);
    open_by_name(name);
    ASSERT_TRUE(x.wait_pixel(320, 440, desktop, true)) << log_of(dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  // ACCEPT, "Save it?" Yes, "Ok to overwrite existing" Overwrite, and Esc on the desktop.
  void accept_save_and_leave() {
    click(500, 437);
    key("Return");
    key("Return");
    key("Escape");
  }
  // kwsp copied alone into a directory of its own, with `datafile` beside it as "kwsp.dat"
  // when there is one, and run in a game directory that holds only the palette: its exit
  // status, and what it printed in `log`.
  int run_alone(const std::optional<std::vector<std::uint8_t>>& datafile, std::string& log) {
    fixtures::gamedir bin("kwspalone");
    fs::copy_file(kwsp, bin.file("kwsp"));
    fs::permissions(bin.file("kwsp"), fs::perms::owner_all);
    if (datafile) bin.write("kwsp.dat", *datafile);
    fixtures::gamedir dir("kwspalonegame");
    dir.write("KOLMA.PAL", fixtures::palettefile(fixtures::gamepalette()));
    int status = child(kwsptest::start({bin.file("kwsp")}, dir.path,
                                       {"DISPLAY=" + x.display(), "ASAN_OPTIONS=detect_leaks=0"}, dir.file("kwsp.log")))
                     .finish(30000);
    log = log_of(dir);
    return status;
  }
  // Colour `index` of the sample game's palette as the server shows it (six bits widened).
  static long colour(int index) {
    static const std::vector<std::uint8_t> pal = fixtures::gamepalette();
    auto widen = [](int v) { return static_cast<long>((v * 255 + 31) / 63); };
    return widen(pal[3 * index]) << 16 | widen(pal[3 * index + 1]) << 8 | widen(pal[3 * index + 2]);
  }
  // Waits for the window and its desktop.
  void wait_for_desktop() {
    ASSERT_TRUE(x.xdotool({"search", "--sync", "--name", "kwsp"}));
    // The desktop is drawn when the middle of the window leaves the server's black.
    ASSERT_TRUE(x.wait_pixel(320, 300, 0, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
};

class Window : public ::testing::Test, protected windowdriver {
 protected:
  void SetUp() override {
    if (!usable()) GTEST_SKIP() << "Xvfb and xdotool are needed for the window tests";
    ASSERT_TRUE(x.ready());
  }
};

template <typename T>
class WindowWith : public ::testing::TestWithParam<T>, protected windowdriver {
 protected:
  void SetUp() override {
    if (!usable()) GTEST_SKIP() << "Xvfb and xdotool are needed for the window tests";
    ASSERT_TRUE(x.ready());
  }
};

}  // namespace kwsptest
