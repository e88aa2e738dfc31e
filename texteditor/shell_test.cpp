// The shell commands headless: which interpreter runs, how the command line reaches it,
// the key wait, the error box of a program that cannot run, the heap around the child,
// and the PROMPT tag.
#include "texteditor/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "texteditor/testing/filetestfixture.h"

namespace tavlo {
namespace {

// Each test builds an environment block with this helper, in the layout the shell code walks:
// {"A=1"} becomes "A=1", its NUL and one more NUL that ends the list. The interpreter is then
// chosen through COMSPEC or SHELL in that block, and real child processes are started from it.
// What they did is seen in files they write, in the text recorded for the user's screen and in the
// boxes shown.
void setEnvironment(Editor& ed, std::vector<std::string> vars) {
  ed.environment.clear();
  for (const std::string& v : vars) {
    ed.environment.insert(ed.environment.end(), v.begin(), v.end());
    ed.environment.push_back(0);
  }
  ed.environment.push_back(0);
}

TEST(Shell, TheInterpreterComesFromComspecThenShellThenBinSh) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    bool found;
    std::string path;
  };
  // long80 has the slash and 79 letters, just the longest path allowed, and long81 is one over it.
  const std::string long81(81, 'x'), long80 = "/" + std::string(79, 'x');
  const Case cases[] = {
      {"COMSPEC", {"SHELL=/bin/bash", "COMSPEC=/bin/dash"}, true, "/bin/dash"},
      {"SHELL without COMSPEC", {"SHELL=/bin/bash"}, true, "/bin/bash"},
      {"an empty COMSPEC", {"COMSPEC=", "SHELL=/bin/bash"}, true, "/bin/bash"},
      {"neither", {"PATH=/bin"}, true, "/bin/sh"},
      {"80 characters", {"COMSPEC=" + long80}, true, long80},
      {"81 characters are never cut", {"COMSPEC=" + long81}, false, ""},
      {"a long SHELL", {"SHELL=/" + long81}, false, ""},
  };
  for (const Case& c : cases) {
    TestEditor t;
    setEnvironment(t.ed, c.environment);
    char path[InterpreterPathMax + 1] = {};
    EXPECT_EQ(CommandInterpreter(t.ed, path, sizeof path), c.found) << c.what;
    // On failure the function promises nothing about path, so it is compared only when one was
    // found.
    if (c.found) {
      EXPECT_EQ(std::string(path), c.path) << c.what;
    }
  }
}

TEST(Shell, ACommandLineRunsThroughTheInterpreterAndWaitsForAKey) {
  ScratchDir dir("shellrun");
  FileEditor t;
  t.open("notes.txt", {"kept"});
  setEnvironment(t.ed, {"COMSPEC=/bin/sh", "MARK=from-the-editor"});
  std::string out = dir.file("out");
  // This key answers the wait after the command. Without it the run would have nothing to end on.
  t.answers = {'x'};
  EXPECT_EQ(RunDosCommand(t.ed, ("echo \"$MARK\" > " + out).c_str()), 1);
  EXPECT_EQ(dir.read("out"), "from-the-editor\n") << "the text went to the interpreter's -c in the editor's environment";
  // The form feed stands for the cleared user screen, and the newline before the wait text for its
  // place on the last row.
  EXPECT_EQ(t.term.userText, "\f\nPress any key to continue...");
  EXPECT_TRUE(t.answers.empty()) << "one key was waited for";
  EXPECT_FALSE(t.term.suspended) << "the terminal is taken back";
  EXPECT_EQ(t.stored(1), "kept");
}

TEST(Shell, AnEmptyTextStartsTheInterpreterInteractive) {
  FileEditor t;
  t.open("notes.txt", {"kept"});
  // The interpreter here is a script that notes its arguments.
  ScratchDir dir("shellempty");
  // The script writes its argument count. An empty text must pass none, so "0" is expected, where
  // "-c" with a line would give 2.
  dir.write("sh", "#!/bin/sh\necho \"$#\" > " + dir.file("args") + "\n");
  // execve refuses a file without execute permission, so the script needs it before the run.
  ASSERT_EQ(chmod(dir.file("sh").c_str(), 0755), 0);
  setEnvironment(t.ed, {"COMSPEC=" + dir.file("sh")});
  EXPECT_EQ(RunDosCommand(t.ed, ""), 1);
  EXPECT_EQ(dir.read("args"), "0\n");
  EXPECT_EQ(t.term.userText, "\fType EXIT to return to the editor.\r\n") << "no key wait after a shell";
}

TEST(Shell, AProgramThatCannotRunGivesTheErrorBoxAndTheEditorGoesOn) {
  FileEditor t;
  t.open("notes.txt", {"kept"});
  // The exec fails in the child with ENOENT, which comes back through the pipe as code 2.
  // RunDosCommand turns that into the box and a result of 0.
  setEnvironment(t.ed, {"COMSPEC=/nonexistent/sh"});
  u16 heap = t.ed.heap.size;
  EXPECT_EQ(RunDosCommand(t.ed, "true"), 0);
  EXPECT_TRUE(t.showed("Error running program."));
  EXPECT_EQ(t.ed.heap.size, heap) << "the heap is whole again";
  EXPECT_FALSE(t.term.suspended);
  EXPECT_EQ(t.stored(1), "kept");

  FileEditor u;
  // This path has 91 characters, over the limit of 80, so it fails before any fork.
  setEnvironment(u.ed, {"COMSPEC=/" + std::string(90, 'x')});
  EXPECT_EQ(RunDosCommand(u.ed, "true"), 0) << "a path too long to hold runs nothing";
  EXPECT_TRUE(u.showed("Error running program."));
}

TEST(Shell, MemoryAChildKeepsIsReported) {
  FileEditor t;
  t.open("notes.txt", {"kept"});
  setEnvironment(t.ed, {"COMSPEC=/bin/sh"});
  // With memory kept by the child the heap cannot regrow to its old size. The command itself did
  // run, so the result is still 1.
  t.ed.dos.takenByChild = 16;
  t.answers = {'x'};
  EXPECT_EQ(RunDosCommand(t.ed, "true"), 1);
  EXPECT_TRUE(t.showed("Memory lost to sub-process."));
  // Row 24 is the last of 25, counted from 0, and the wait text is 28 characters long.
  EXPECT_EQ(textscreen::rowText(t.term.shown, 24).substr(0, 28), "Press any key to continue...")
      << "the key wait moves onto the editor's screen";
}

TEST(Shell, ThePromptTag) {
  struct Case {
    const char* what;
    u8 on;
    std::vector<std::string> before, after;
  };
  const Case cases[] = {
      {"PROMPT gets the tag", 1, {"A=1", "PROMPT=$p$g", "B=2"}, {"A=1", "PROMPT=$p$g[TL] ", "B=2"}},
      {"no PROMPT, nothing added", 1, {"A=1", "PROMPTS=x"}, {"A=1", "PROMPTS=x"}},
      {"the tag is off as shipped", 0, {"PROMPT=$p$g"}, {"PROMPT=$p$g"}},
  };
  for (const Case& c : cases) {
    TestEditor t, want;
    setEnvironment(t.ed, c.before);
    // The expected block is built by the same helper, so the comparison covers every byte,
    // including the NULs after the longer PROMPT.
    setEnvironment(want.ed, c.after);
    t.ed.set.PromptTag = c.on;
    TagPrompt(t.ed);
    EXPECT_EQ(t.ed.environment, want.ed.environment) << c.what;
  }
}

}  // namespace
}  // namespace tavlo
