// Box drawing and word wrap in a real terminal: tmux runs the editor, the cursor keys
// draw, typing wraps, and the saved file holds the code page's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/tmuxserver.h"

namespace {

TEST(Terminal, TheCursorKeysDrawBoxesAndTypingWraps) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tavlo::TerminalSession session("boxterm", "box.txt", "");
  const tavlo::ScratchDir& scratch = session.scratch;
  const std::filesystem::path& file = session.file;
  tavlo::TmuxServer& tmux = session.tmux;
  ASSERT_TRUE(session.start()) << tmux.screen();

  tmux.keys("S-F1 Right Right Down Down");
  ASSERT_TRUE(tmux.waitFor("L 3       C 3")) << tmux.screen();
  std::string shown = tmux.screen();
  EXPECT_NE(shown.find("\u2500\u2500\u2510"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\n  \u2502"), std::string::npos) << shown;

  // Typed in front of the line drawn down, which the wrap takes along.
  tmux.keys("S-F1 Up");
  tmux.keys("-l 'The quick brown fox jumps over the lazy dog and runs far away from the hunter'");
  ASSERT_TRUE(tmux.waitFor("  hunter")) << tmux.screen();
  tmux.keys("C-k s");
  ASSERT_TRUE(tmux.waitUntilGone("*" + file.string())) << tmux.screen();
  tmux.keys("F3");
  EXPECT_EQ(tavlo::waitForLine((scratch.path / "status").string()), "0\n") << tmux.screen();
  EXPECT_EQ(scratch.read("box.txt").substr(0, 90),
            "\xC4\xC4\xBF\r\n"
            "  The quick brown fox jumps over the lazy dog and runs far away from the\r\n"
            "  hunter\xB3\r\n");
}

}  // namespace
