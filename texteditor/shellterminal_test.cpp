// The shell commands in a real terminal: a command's output on the user's screen, the key
// wait, the editor's screen back cell for cell and its text unchanged; an interactive
// shell left with exit; Ctrl-C ending the child and not the editor; a program that cannot
// run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/tmuxserver.h"

namespace {

namespace fs = std::filesystem;
using tavlo::TmuxServer;

const std::string Text = "alpha\r\nbeta\r\n";

// The editor started on a file of Text with its first screen settled; the screen with
// its colours.
struct ShellRun : tavlo::TerminalSession {
  std::string first;
  // interpreter, when given, is the text of a script that becomes COMSPEC.
  ShellRun(const std::string& tag, std::string before, const std::string& interpreter = "")
      : TerminalSession(tag, "shell.txt", Text) {
    if (!interpreter.empty()) {
      fs::path script = scratch.path / "interpreter";
      std::ofstream(script, std::ios::binary) << interpreter;
      fs::permissions(script, fs::perms::owner_all);
      before += "export COMSPEC=" + script.string() + "; ";
    }
    started = start(before) && tmux.waitForCursor("0,1");
    first = cells();
  }
  bool started = false;
  std::string cells() { return tavlo::captureOutput(tmux.tmux + "capture-pane -p -e"); }
  // Waits for the editor's screen to come back as it was at the start.
  bool sameAsFirst() {
    return tavlo::waitUntil([&] { return cells() == first && tmux.cursor() == "0,1\n"; });
  }
  std::string exitStatus() { return tavlo::waitForLine(status.string()); }
};

TEST(TerminalShell, ACommandsOutputTheKeyWaitAndTheEditorBack) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  ShellRun run("shellcmd", "export COMSPEC=/bin/sh; ");
  ASSERT_TRUE(run.started) << run.tmux.screen();
  run.tmux.keys("M-F9");
  ASSERT_TRUE(run.tmux.waitFor("Execute what:")) << run.tmux.screen();
  run.tmux.keys("'echo $((6*7))XYZ' Enter");
  ASSERT_TRUE(run.tmux.waitFor("Press any key to continue...")) << run.tmux.screen();
  std::string user = run.tmux.screen();
  EXPECT_EQ(user.rfind("42XYZ\n", 0), 0u) << "the output on the cleared user screen\n" << user;
  EXPECT_EQ(user.find("End of File"), std::string::npos) << user;
  run.tmux.keys("Space");
  EXPECT_TRUE(run.sameAsFirst()) << run.cells();
  run.tmux.keys("C-k s");
  ASSERT_TRUE(tavlo::waitUntil([&] { return tavlo::readWhole(run.file.string()) == Text; }));
  run.tmux.keys("F3");
  EXPECT_EQ(run.exitStatus(), "0\n") << run.tmux.screen();
  EXPECT_EQ(tavlo::readWhole(run.file.string()), Text) << "the text unchanged byte for byte";
}

TEST(TerminalShell, AnInteractiveShellLeftWithExit) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  // The editor's standard error goes to a file here: the shell takes the terminal for its
  // own, as it has when the editor runs in a terminal of its own.
  ShellRun run("shellexit", "export PS1='SUB$ '; ", "#!/bin/sh\nexec /bin/sh -i 2>&1\n");
  ASSERT_TRUE(run.started) << run.tmux.screen();
  run.tmux.keys("F9");
  ASSERT_TRUE(run.tmux.waitFor("SUB$")) << run.tmux.screen();
  EXPECT_EQ(run.tmux.screen().rfind("Type EXIT to return to the editor.\n", 0), 0u) << run.tmux.screen();
  run.tmux.keys("'echo $((5*5))Q' Enter");
  ASSERT_TRUE(run.tmux.waitFor("25Q")) << run.tmux.screen();
  run.tmux.keys("exit Enter");
  EXPECT_TRUE(run.sameAsFirst()) << run.cells();
  run.tmux.keys("Down");
  ASSERT_TRUE(run.tmux.waitFor("L 2 ")) << run.tmux.screen();
  run.tmux.keys("F3");
  EXPECT_EQ(run.exitStatus(), "0\n") << run.tmux.screen();
}

TEST(TerminalShell, CtrlCEndsTheChildAndNotTheEditor) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  // The session's own shell ignores the interrupt, so that it is still there to note the
  // editor's exit status; the child gets the default again.
  ShellRun run("shellint", "trap '' INT; export COMSPEC=/bin/sh; ");
  ASSERT_TRUE(run.started) << run.tmux.screen();
  run.tmux.keys("M-F9");
  ASSERT_TRUE(run.tmux.waitFor("Execute what:")) << run.tmux.screen();
  run.tmux.keys("'sleep 30' Enter");
  ASSERT_TRUE(tavlo::waitUntil([&] { return run.tmux.screen().find("End of File") == std::string::npos; }));
  // The interrupt is sent once the child runs and takes it.
  ASSERT_TRUE(run.tmux.waitForProgram({"sleep", "30"})) << run.tmux.screen();
  run.tmux.keys("C-c");
  ASSERT_TRUE(run.tmux.waitFor("Press any key to continue...")) << run.tmux.screen();
  run.tmux.keys("Space");
  EXPECT_TRUE(run.sameAsFirst()) << run.cells();
  run.tmux.keys("F3");
  EXPECT_EQ(run.exitStatus(), "0\n") << run.tmux.screen();
}

TEST(TerminalShell, AChildKilledInRawModeLeavesTheUserModesForTheNext) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  ShellRun run("shellmodes", "export COMSPEC=/bin/sh; ");
  ASSERT_TRUE(run.started) << run.tmux.screen();
  run.tmux.keys("M-F9");
  ASSERT_TRUE(run.tmux.waitFor("Execute what:")) << run.tmux.screen();
  run.tmux.keys("'stty raw -echo; kill -KILL $$' Enter");
  ASSERT_TRUE(run.tmux.waitFor("Press any key to continue...")) << run.tmux.screen();
  run.tmux.keys("Space");
  ASSERT_TRUE(run.sameAsFirst()) << run.cells();
  std::string modes = (run.scratch.path / "modes").string();
  run.tmux.keys("M-F9");
  ASSERT_TRUE(run.tmux.waitFor("Execute what:")) << run.tmux.screen();
  run.tmux.keys("'stty -a > " + modes + "' Enter");
  ASSERT_TRUE(run.tmux.waitFor("Press any key to continue...")) << run.tmux.screen();
  std::string seen = tavlo::readWhole(modes);
  EXPECT_NE(seen.find(" icanon"), std::string::npos) << seen;
  EXPECT_NE(seen.find(" echo "), std::string::npos) << seen;
  run.tmux.keys("Space");
  EXPECT_TRUE(run.sameAsFirst()) << run.cells();
  run.tmux.keys("F3");
  EXPECT_EQ(run.exitStatus(), "0\n") << run.tmux.screen();
}

TEST(TerminalShell, AProgramThatCannotRunGivesTheErrorBox) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  ShellRun run("shellbad", "export COMSPEC=/nonexistent/sh; ");
  ASSERT_TRUE(run.started) << run.tmux.screen();
  run.tmux.keys("M-F9");
  ASSERT_TRUE(run.tmux.waitFor("Execute what:")) << run.tmux.screen();
  run.tmux.keys("true Enter");
  ASSERT_TRUE(run.tmux.waitFor("Error running program.")) << run.tmux.screen();
  run.tmux.keys("Escape");
  EXPECT_TRUE(run.sameAsFirst()) << run.cells();
  run.tmux.keys("Down");
  ASSERT_TRUE(run.tmux.waitFor("L 2 ")) << run.tmux.screen();
  run.tmux.keys("F3");
  EXPECT_EQ(run.exitStatus(), "0\n") << run.tmux.screen();
}

}  // namespace
