// Tavlo's screen in a real terminal: two windows (split, switch, type in both, save and
// quit), and the user's own screen shown until a key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/tmuxserver.h"

namespace {

namespace fs = std::filesystem;

// Splits a captured screen at its newlines, so that element r is terminal row r counted from 0. A
// newline at the very end adds no empty element, so callers check the size before they index.
std::vector<std::string> lines(const std::string& screen) {
  std::vector<std::string> out;
  std::istringstream in(screen);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(TerminalWindows, SplitSwitchTypeInBothAndQuit) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tavlo::TerminalSession session("windows", "two.txt", "alpha\r\nbeta\r\n");
  const fs::path &dir = session.scratch.path, &file = session.file, &status = session.status;
  tavlo::TmuxServer& tmux = session.tmux;
  ASSERT_TRUE(session.start()) << tmux.screen();

  tmux.keys("C-o h");  // split: the new lower window is current
  ASSERT_TRUE(tmux.waitFor("L 1       C 1")) << tmux.screen();
  // One status line is enough to satisfy the wait above, so that match does not prove the split is
  // drawn. Poll until row 13 starts with a status line too, for about ten seconds; a timeout falls
  // through to the checks below.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<std::string> s;
  do {
    s = lines(tmux.screen());
    if (s.size() > 13 && s[13].rfind("L 1 ", 0) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < until);
  // An ASSERT, since rows 13 and 14 are indexed next and a short capture must end the test first.
  ASSERT_GT(s.size(), 15u);
  EXPECT_EQ(s[0].substr(0, 4), "L 1 ") << "the upper window's status line";
  EXPECT_EQ(s[13].substr(0, 4), "L 1 ") << "the lower window's status line";
  EXPECT_EQ(s[14].substr(0, 5), "alpha");
  // The cursor is given as column,row from 0: the first text row, just under the status line on
  // row 13.
  EXPECT_TRUE(tmux.waitForCursor("0,14")) << tmux.cursor();

  tmux.keys("L O W Space");
  ASSERT_TRUE(tmux.waitFor("LOW alpha")) << tmux.screen();
  tmux.keys("C-o n Down U P Space");  // the upper window, its second line
  ASSERT_TRUE(tmux.waitFor("UP beta")) << tmux.screen();
  s = lines(tmux.screen());
  ASSERT_GT(s.size(), 14u);
  EXPECT_EQ(s[1].substr(0, 9), "LOW alpha") << "the upper window shows the other window's typing";
  EXPECT_EQ(s[2].substr(0, 7), "UP beta");
  EXPECT_EQ(s[14].substr(0, 9), "LOW alpha");
  EXPECT_EQ(s[0].substr(0, 13), "L 2       C 4");
  // After the three characters of "UP " the cursor is at column 3 from 0, which the status line
  // counts from 1 as C 4.
  EXPECT_TRUE(tmux.waitForCursor("3,2")) << tmux.cursor();

  tmux.keys("C-k s");
  // Keys arrive in order: the save is done before F3 is read.
  tmux.keys("F3");
  // Wait for the exit status first, so that the files are read once the editor has ended.
  EXPECT_EQ(tavlo::waitForLine(status), "0\n") << tmux.screen();
  EXPECT_EQ(tavlo::readWhole(file), "LOW alpha\r\nUP beta\r\n");
  EXPECT_EQ(tavlo::readWhole(dir / "stderr"), "");
}

TEST(TerminalWindows, TheUserScreenIsShownUntilAKey) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tavlo::TerminalSession session("userscreen", "one.txt", "text\r\n");
  const fs::path& status = session.status;
  tavlo::TmuxServer& tmux = session.tmux;
  // The echo runs before the editor and leaves a marker on the user's own screen.
  ASSERT_TRUE(session.start("echo THE-USERS-OWN-SCREEN; ")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("THE-USERS-OWN-SCREEN"), std::string::npos);
  tmux.keys("M-F10");
  ASSERT_TRUE(tmux.waitFor("THE-USERS-OWN-SCREEN")) << tmux.screen();
  tmux.keys("x");
  // This text comes from the editor's redraw; without waiting for it, the checks below could still
  // see the user's screen.
  ASSERT_TRUE(tmux.waitFor("<*** End of File ***>")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("THE-USERS-OWN-SCREEN"), std::string::npos);
  EXPECT_EQ(tmux.screen().find("xtext"), std::string::npos) << "the key only ends the wait";
  tmux.keys("F3");
  EXPECT_EQ(tavlo::waitForLine(status), "0\n") << tmux.screen();
  EXPECT_NE(tmux.screen().find("THE-USERS-OWN-SCREEN"), std::string::npos) << "given back at the end";
}

}  // namespace
