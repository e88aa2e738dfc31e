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

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/tmuxserver.h"

namespace {

namespace fs = std::filesystem;
using tavlo::TmuxServer;

TEST(Terminal, StartsShowsAFileMovesTheCursorAndQuits) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tavlo::TerminalSession session("tmux", "shown.txt", "first line\r\nbox \xB3 and face \x01 here\nthird\n");
  const fs::path &dir = session.scratch.path, &status = session.status;
  tavlo::TmuxServer& tmux = session.tmux;
  ASSERT_TRUE(session.start()) << tmux.screen();
  std::string s = tmux.screen();
  EXPECT_NE(s.find("L 1       C 1"), std::string::npos) << s;
  EXPECT_NE(s.find("first line"), std::string::npos);
  EXPECT_NE(s.find("box \u2502 and face \u263A here"), std::string::npos) << "code page 437 glyphs\n" << s;
  EXPECT_TRUE(tmux.waitForCursor("0,1")) << tmux.cursor();

  tmux.keys("Down Right Right");
  ASSERT_TRUE(tmux.waitFor("L 2       C 3")) << tmux.screen();
  EXPECT_TRUE(tmux.waitForCursor("2,2")) << tmux.cursor();

  tmux.keys("F3");
  EXPECT_EQ(tavlo::waitForLine(status), "0\n") << tmux.screen();
  EXPECT_EQ(tavlo::readWhole(dir / "stderr"), "");
}

TEST(Terminal, AResizedTerminalIsRepaintedBeforeTheNextKey) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  std::string text;
  // Forty lines are more than the window can show before or after the resize, so the last visible
  // line tells its height.
  for (int i = 1; i <= 40; ++i) text += "text of line " + std::to_string(i) + "\r\n";
  tavlo::TerminalSession session("resize", "long.txt", text);
  tavlo::TmuxServer& tmux = session.tmux;
  ASSERT_TRUE(tmux.startTavlo(session.file.string(), session.scratch.path.string()));
  ASSERT_TRUE(tmux.waitFor("text of line 23")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("text of line 25"), std::string::npos) << tmux.screen();
  std::system((tmux.tmux + "resize-window -x 100 -y 30").c_str());
  // The window takes the rows the terminal gained without a key being pressed.
  EXPECT_TRUE(tmux.waitFor("text of line 29")) << tmux.screen();
  tmux.keys("F3");
  EXPECT_EQ(tavlo::waitForLine(session.status), "0\n") << tmux.screen();
}

}  // namespace
