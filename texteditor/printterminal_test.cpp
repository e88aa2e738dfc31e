// Printing from the menu in a real terminal: tmux runs the editor with a stand-in print
// command on the PATH, and "print All" hands it the text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/tmuxserver.h"

namespace {

TEST(Terminal, PrintAllFromTheMenuRunsThePrintCommand) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tavlo::TerminalSession session("printterm", "letter.txt", "Dear reader,\r\n\r\nhello.\r\n");
  const tavlo::ScratchDir& scratch = session.scratch;
  tavlo::TmuxServer& tmux = session.tmux;
  std::filesystem::create_directories(scratch.path / "bin");
  scratch.write("bin/lp", "#!/bin/sh\ncat > \"$(dirname \"$0\")/../printed\"\necho request id is lp-1\n");
  chmod(scratch.file("bin/lp").c_str(), 0755);
  ASSERT_TRUE(session.start("PATH=" + scratch.file("bin") + ":$PATH ")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor(" Print ")) << tmux.screen();
  tmux.keys("p");
  ASSERT_TRUE(tmux.waitFor("print All")) << tmux.screen();
  tmux.keys("a");
  EXPECT_TRUE(tavlo::waitUntil([&] { return scratch.read("printed").size() == 40; })) << tmux.screen();
  EXPECT_EQ(scratch.read("printed"), "     Dear reader,\r\n     \r\n     hello.\r\n\f");
  EXPECT_EQ(tmux.screen().find("request id"), std::string::npos) << "the command's output is not shown";
  tmux.keys("F3");
  EXPECT_EQ(tavlo::waitForLine((scratch.path / "status").string()), "0\n") << tmux.screen();
}

}  // namespace
