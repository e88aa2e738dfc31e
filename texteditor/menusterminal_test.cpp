// The menu bar in a real terminal: Esc opens it, a hot letter chooses, Right at the last
// pull-down wraps to the first, Esc walks back; the ASCII chart inserts a character.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/tmuxserver.h"

namespace {

namespace fs = std::filesystem;
using tavlo::TmuxServer;

// Screen updates arrive some time after a key is sent, so each step waits for text that proves the
// previous key took effect. An ASSERT ends the test at the first step that fails, and prints the
// screen it failed on.
TEST(MenusTerminal, TheBarItsPullDownsAndTheAsciiChart) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tavlo::TerminalSession session("menus", "menu.txt", "xy\r\n");
  const fs::path &file = session.file, &status = session.status;
  tavlo::TmuxServer& tmux = session.tmux;
  ASSERT_TRUE(session.start()) << tmux.screen();

  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor(" File   Window   Block   Search   Print   Macro   Editing   Other   Quit")) << tmux.screen();
  tmux.keys("q");
  ASSERT_TRUE(tmux.waitFor("Quit all files")) << tmux.screen();
  tmux.keys("Right");
  ASSERT_TRUE(tmux.waitFor("Changename...")) << "Right at the last pull-down opens the first\n" << tmux.screen();
  tmux.keys("Escape");
  // Waiting for the text to go is needed before the check for the bar; a screen read too early
  // could still show the pull-down.
  ASSERT_TRUE(tmux.waitUntilGone("Changename...")) << tmux.screen();
  EXPECT_NE(tmux.screen().find(" File   Window"), std::string::npos) << "back on the bar\n" << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitUntilGone(" File   Window")) << tmux.screen();

  // Other, ascii charT: 'A' is code 65, 65 Down presses from code 0.
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor(" File   Window")) << tmux.screen();
  tmux.keys("o");
  ASSERT_TRUE(tmux.waitFor("ascii charT")) << tmux.screen();
  tmux.keys("t");
  ASSERT_TRUE(tmux.waitFor("Dec Hex Chr")) << tmux.screen();
  // tmux takes -N as a repeat count, so this is one request for 65 presses.
  tmux.keys("-N 65 Down");
  // The row shows decimal, hex and the character: 65 is 41 hex, 'A'.
  ASSERT_TRUE(tmux.waitFor(" 65  41   A")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitFor("Axy")) << tmux.screen();

  // Saving also goes through the menu, and the file is read from disk once the editor has exited.
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor(" File   Window")) << tmux.screen();
  tmux.keys("f");
  ASSERT_TRUE(tmux.waitFor("Changename...")) << tmux.screen();
  tmux.keys("s");  // Save
  ASSERT_TRUE(tmux.waitUntilGone("Changename...")) << tmux.screen();
  tmux.keys("F3");
  // The exit status is awaited before the file is read, so the comparison sees the finished file.
  EXPECT_EQ(tavlo::waitForLine(status), "0\n") << tmux.screen();
  EXPECT_EQ(tavlo::readWhole(file.string()), "Axy\r\n");
}

TEST(MenusTerminal, ASearchAndReplaceFromTheMenuIsSaved) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  // The text has one match in each case, plus catalogue, which contains cat but is not the whole
  // word.
  tavlo::TerminalSession session("replace", "pets.txt", "a cat and a Cat\r\ncatalogue\r\nno pets\r\n");
  const fs::path &file = session.file, &status = session.status;
  tavlo::TmuxServer& tmux = session.tmux;
  ASSERT_TRUE(session.start()) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor(" File   Window")) << tmux.screen();
  tmux.keys("s");
  ASSERT_TRUE(tmux.waitFor("Replace...")) << tmux.screen();
  tmux.keys("r");
  ASSERT_TRUE(tmux.waitFor("Search for:")) << tmux.screen();
  tmux.keys("cat Enter");
  ASSERT_TRUE(tmux.waitFor("Replace with:")) << tmux.screen();
  tmux.keys("dog Enter");
  ASSERT_TRUE(tmux.waitFor("No-prompting")) << tmux.screen();
  tmux.keys("giw Enter");  // whole words, either case, asking
  ASSERT_TRUE(tmux.waitFor("Replace (Yes/No/Only/Rest/Quit):")) << tmux.screen();
  tmux.keys("y");
  // Shows that the first match has been replaced while Cat still stands, so the next y answers the
  // second question.
  ASSERT_TRUE(tmux.waitFor("a dog and a Cat")) << tmux.screen();
  tmux.keys("y");
  ASSERT_TRUE(tmux.waitFor("2 changes made.")) << tmux.screen();

  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor(" File   Window")) << tmux.screen();
  tmux.keys("f");
  ASSERT_TRUE(tmux.waitFor("Changename...")) << tmux.screen();
  tmux.keys("s");
  ASSERT_TRUE(tmux.waitUntilGone("Changename...")) << tmux.screen();
  tmux.keys("F3");
  EXPECT_EQ(tavlo::waitForLine(status), "0\n") << tmux.screen();
  // Cat becomes dog in the case typed, not Dog, catalogue is untouched, and the CR LF line ends
  // survive.
  EXPECT_EQ(tavlo::readWhole(file.string()), "a dog and a dog\r\ncatalogue\r\nno pets\r\n");
}

}  // namespace
