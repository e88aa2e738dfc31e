// Tavlo in a real terminal: tmux runs the program, sends keys and reads the screen back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "texteditor/tmuxserver.h"

namespace {

namespace fs = std::filesystem;
using tavlo::TmuxServer;

TEST(Terminal, StartsShowsAFileMovesTheCursorAndQuits) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  fs::path dir = fs::temp_directory_path() / ("tavlo_tmux_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "shown.txt";
  std::ofstream(file, std::ios::binary) << "first line\r\nbox \xB3 and face \x01 here\nthird\n";
  fs::path status = dir / "status";
  std::string program = std::string(KOLMA_BIN_DIR) + "/tavlo";

  TmuxServer tmux;
  std::string run = "LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 " + program + " " + file.string() +
                    " 2>" + (dir / "stderr").string() + "; echo $? > " + status.string() + "; sleep 30";
  ASSERT_EQ(std::system((tmux.tmux + "new-session -d -x 80 -y 25 \"" + run + "\"").c_str()), 0);

  ASSERT_TRUE(tmux.waitFor("<*** End of File ***>")) << tmux.screen();
  std::string s = tmux.screen();
  EXPECT_NE(s.find("L 1       C 1"), std::string::npos) << s;
  EXPECT_NE(s.find("first line"), std::string::npos);
  EXPECT_NE(s.find("box \u2502 and face \u263A here"), std::string::npos) << "code page 437 glyphs\n" << s;
  EXPECT_EQ(tmux.cursor(), "0,1\n");

  tmux.keys("Down Right Right");
  ASSERT_TRUE(tmux.waitFor("L 2       C 3")) << tmux.screen();
  EXPECT_EQ(tmux.cursor(), "2,2\n");

  tmux.keys("F3");
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(status) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(status)) << tmux.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::ifstream in(status);
  int code = -1;
  in >> code;
  EXPECT_EQ(code, 0);
  std::ifstream err(dir / "stderr");
  std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(errors, "");
  fs::remove_all(dir);
}

}  // namespace
