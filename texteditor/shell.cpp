// The shell commands: the interpreter from the environment, the child run with the
// terminal handed over, and the editor's screen taken back whole afterwards.
#include "texteditor/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "texteditor/commands.h"
#include "texteditor/keyboard.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/screen.h"
#include "texteditor/textutil.h"
#include "texteditor/vectors.h"

namespace tavlo {

namespace {

// Running a command is a set of nested steps that are undone on the way back. RunDosCommand clears
// the window and hands the terminal over, ExecViaComspec gives back heap, break state and vectors,
// and SpawnInterpreter forks, executes and waits. The flag ed.shell.handedOver tells who has the
// terminal, and it has to be taken back before a box is drawn. Failures travel up as the codes
// below, with 0 for an interpreter that was started, whatever its exit status.
constexpr int NotFound = 2, NotAllowed = 5, NoMemory = 8, GeneralFailure = 31;

// EAGAIN, which fork gives when no more processes are allowed, counts as lack of memory and so
// leads to the OutOfMemory call in ExecViaComspec. An errno not listed becomes 31.
int errorCode(int error) {
  switch (error) {
    case ENOENT: case ENOTDIR: case ENAMETOOLONG: case ELOOP: return NotFound;
    case EACCES: case EPERM: case ENOEXEC: return NotAllowed;
    case ENOMEM: case EAGAIN: case E2BIG: return NoMemory;
    default: return GeneralFailure;
  }
}

// ShowScreen comes before the suspend so that the cleared window still reaches the terminal while
// the editor owns it. The flag makes a second call do nothing.
void handOver(Editor& ed) {
  if (ed.shell.handedOver) return;
  ed.shell.handedOver = 1;
  ShowScreen(ed);
  if (ed.backend.suspend) ed.backend.suspend(ed.backend.self);
}

// Several paths call this before they draw, and RunDosCommand calls it again at its end. Only the
// first call after a handOver resumes the backend.
void takeBack(Editor& ed) {
  if (!ed.shell.handedOver) return;
  ed.shell.handedOver = 0;
  if (ed.backend.resume) ed.backend.resume(ed.backend.self);
}

void userWrite(Editor& ed, const char* text, bool lastRow) {
  if (ed.backend.userWrite) ed.backend.userWrite(ed.backend.self, text, lastRow);
}

// The child's side between fork and exec: only calls that are safe there.
[[noreturn]] void runChild(const char* path, char* const* argv, char* const* envp, int report) {
  // Ignored signals stay ignored across exec, and the parent ignores SIGINT and SIGQUIT before it
  // forks. Without this reset Ctrl-C could not end the child.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int s : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGPIPE, SIGHUP, SIGTERM})
    sigaction(s, &dfl, nullptr);
  // The mask of blocked signals also survives exec, so it is emptied.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(path, argv, envp);
  // execve returns only when it failed. Its errno is kept before write can change it.
  int e = errno;
  if (write(report, &e, sizeof e) != static_cast<ssize_t>(sizeof e)) {
    // The parent then sees the child end without a report and takes it as having run.
  }
  // _exit leaves out the exit handlers and the flushing of stdio buffers that the fork copied from
  // the editor.
  _exit(127);
}

}  // namespace

// The first variable that is not empty decides. If COMSPEC is too long the answer is false, even
// when SHELL would fit, and path is left untouched.
bool CommandInterpreter(const Editor& ed, char* path, std::size_t size) {
  // One byte more than a path may hold tells a path that was cut.
  char value[InterpreterPathMax + 2];
  for (const char* name : {"COMSPEC=", "SHELL="}) {
    GetEnv(ed, name, value, sizeof value);
    if (!value[0]) continue;
    if (std::strlen(value) > InterpreterPathMax || std::strlen(value) >= size) return false;
    std::memcpy(path, value, std::strlen(value) + 1);
    return true;
  }
  if (size < sizeof "/bin/sh") return false;
  std::memcpy(path, "/bin/sh", sizeof "/bin/sh");
  return true;
}

int SpawnInterpreter(Editor& ed, const char* path, const char* text) {
  // execve wants pointers to writable characters, so the strings are copied into locals, which
  // live until the child has been waited for.
  std::string program = path, dashC = "-c", line = text;
  std::vector<char*> argv = {program.data()};
  if (!line.empty()) {
    argv.push_back(dashC.data());
    argv.push_back(line.data());
  }
  argv.push_back(nullptr);
  std::vector<char> env = ed.environment;
  // The environment is a row of NUL-terminated strings ended by an empty one. The added NUL keeps
  // strlen inside the vector when the block lacks its end. "A=1", "B=2" gives pointers to offsets
  // 0 and 4.
  if (env.empty() || env.back() != 0) env.push_back(0);
  std::vector<char*> envp;
  for (std::size_t at = 0; at < env.size() && env[at] != 0; at += std::strlen(env.data() + at) + 1)
    envp.push_back(env.data() + at);
  envp.push_back(nullptr);

  int report[2];
  // A successful exec closes the child's end of the pipe, so the parent reads end of file and the
  // result stays 0. A failed one sends its errno as a whole int.
  if (pipe2(report, O_CLOEXEC) != 0) return errorCode(errno);
  // The interrupt and quit keys belong to the child while it runs.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) runChild(path, argv.data(), envp.data(), report[1]);
  int result = 0;
  if (pid < 0) result = errorCode(errno);
  // The parent's own write end must be closed before the read, which would otherwise never see end
  // of file.
  close(report[1]);
  if (pid > 0) {
    int e = 0;
    ssize_t n;
    while ((n = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof e)) result = errorCode(e);
    int status = 0;
    // The child is waited for even when its exec failed, so that no zombie is left. Its status is
    // not used.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (ed.backend.userModes) ed.backend.userModes(ed.backend.self);
  return result;
}

// The vectors and the break state are put back for the child and installed again after it, whether
// or not it ran. Without a usable interpreter path nothing is forked and the result is NotFound. A
// heap that cannot regrow is reported but does not change the result.
int ExecViaComspec(Editor& ed, const char* text) {
  // Nothing is swapped out on this system: the child gets its own memory, so the swap
  // settings have nothing to do here.
  ShrinkHeap(ed.heap, ed.dos);
  char path[InterpreterPathMax + 1];
  RestoreBreakState(ed);
  RestoreVectors(ed);
  int result = CommandInterpreter(ed, path, sizeof path) ? SpawnInterpreter(ed, path, text) : NotFound;
  InstallVectors(ed);
  BreakCheckingOff(ed);
  if (!RegrowHeap(ed.heap, ed.dos)) {
    takeBack(ed);
    ErrorBox(ed, "Memory lost to sub-process.");
  }
  if (result == NoMemory) {
    takeBack(ed);
    OutOfMemory(ed);
  }
  return result;
}

s16 RunDosCommand(Editor& ed, const char* text) {
  SetCursorShape(ed, 2);
  ed.screen.out.attr = ed.screen.info.userAttr;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  ClearWindow(ed);
  handOver(ed);
  if (ed.backend.userClear) ed.backend.userClear(ed.backend.self);
  bool shell = text[0] == 0;
  if (shell) userWrite(ed, "Type EXIT to return to the editor.\r\n", false);
  int result = ExecViaComspec(ed, text);
  if (result != 0) {
    takeBack(ed);
    ErrorBox(ed, "Error running program.");
  } else if (!shell) {
    const char* wait = "Press any key to continue...";
    // The terminal may already be back, when ExecViaComspec had to show its memory message. The
    // wait text then goes to the last row of the editor's own screen.
    if (ed.shell.handedOver) {
      userWrite(ed, wait, true);
      // Keys are read as in the editor while the user's screen stays up.
      if (ed.backend.showUserScreen) ed.backend.showUserScreen(ed.backend.self);
    } else {
      GotoXY(ed, 1, ed.screen.info.rows);
      PutStr(ed, wait);
      SetCursor(ed, 1 + static_cast<int>(std::strlen(wait)), ed.screen.info.rows);
    }
    GetCommand(ed, 2);
  }
  takeBack(ed);
  CurrentDirectory(ed);
  return result == 0 ? 1 : 0;
}

void TagPrompt(Editor& ed) {
  if (!ed.set.PromptTag) return;
  std::vector<char>& env = ed.environment;
  // The "=" is part of the name compared, so a variable such as PROMPTS is passed over.
  const char name[] = "PROMPT=";
  for (std::size_t at = 0; at < env.size() && env[at] != 0;) {
    std::size_t len = strnlen(env.data() + at, env.size() - at);
    if (len >= sizeof name - 1 && std::memcmp(env.data() + at, name, sizeof name - 1) == 0) {
      const char tag[] = "[TL] ";
      env.insert(env.begin() + static_cast<long>(at + len), tag, tag + sizeof tag - 1);
      return;
    }
    at += len + 1;
  }
}

s16 ExecuteCommand(Editor& ed) {
  return VideoCommand(ed, [](Editor& e) -> s16 {
    char input[80];
    // A negative return ends the command with nothing run. An empty answer that is accepted starts
    // an interactive shell, as RunDosCommand does for any empty text.
    if (AskLine(e, "Execute what:", input, e.shell.executeAnswer, sizeof e.shell.executeAnswer, false) < 0) return 0;
    return RunDosCommand(e, input);
  });
}

s16 DosShell(Editor& ed) {
  return VideoCommand(ed, [](Editor& e) -> s16 { return RunDosCommand(e, ""); });
}

void AddShellCommands(Editor& ed) {
  ed.commands[cmd::ExecuteCommand] = ExecuteCommand;
  ed.commands[cmd::DosShell] = DosShell;
}

}  // namespace tavlo
