// print All, print Block, send Formfeed, the print value prompts and toggles, and
// SetPrintDevice. A printer is the print command, run directly (never through a shell)
// with the text on its standard input, or a device path; "disk File..." replaces a file
// as a save does.
#include "texteditor/printing.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dosfile/replace.h"
#include "texteditor/block.h"
#include "texteditor/commands.h"
#include "texteditor/dosfiles.h"
#include "texteditor/files.h"
#include "texteditor/keyboard.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/savefile.h"
#include "texteditor/textcommands.h"

// Printing gathers bytes in a Printer and sends them on in pieces to a spawned print command, a
// device path or a disk file. OpenPrinter must come first and ClosePrinter last, since the latter
// sends the rest and learns whether the print command succeeded. PrintText drives the run: it
// walks the lines with GotoLineNo, adds margins, numbers and page breaks through PrintByte, and
// then returns to the line it started from. AddPrintCommands enters the handlers under the numbers
// that Dispatch uses.
extern char** environ;

namespace tavlo {

namespace {

constexpr std::size_t PrintBufferSize = 4096;
constexpr u8 FormFeed = 12;
// Choices 1 to 4 are printers, found at choice - 1 in PrinterNames and PrinterPaths; this one
// takes its file name from PrintDevice.
constexpr int FileChoice = 5;

// A failed write to a print command that has ended must not end the editor.
struct IgnoreBrokenPipe {
  struct sigaction old {};
  IgnoreBrokenPipe() {
    struct sigaction ignore {};
    // While the signal is ignored, a write to a pipe without a reader returns -1, which writeAll
    // turns into false.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
  }
  ~IgnoreBrokenPipe() { sigaction(SIGPIPE, &old, nullptr); }
};

// A write may take only part of the bytes: if 1000 of 4096 go out, the next round starts at byte
// 1000 with 3096 left. An interrupted write is repeated from the same place, and a result of 0
// counts as failure, so the loop cannot spin.
bool writeAll(int handle, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(handle, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void flush(Editor& ed, Printer& p) {
  // A print file gets its whole text at the end, as a save does.
  if (p.error || p.out.empty() || !p.fileName.empty()) return;
  if (!writeAll(p.handle, p.out)) {
    p.error = 1;
    ErrorBox(ed, "Printer error.");
  }
  p.out.clear();
}

// Starts the print command with a pipe on its standard input; its output is thrown away,
// so that it cannot write over the editor's screen.
bool startPrintCommand(Editor& ed, int printer, Printer& p) {
  int fds[2];
  // Close-on-exec keeps the write end out of the print command. If the command held a copy, it
  // would never see the end of its input and ClosePrinter would wait for ever. The copy made on
  // handle 0 does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // The setting is one word, the program's name, so arguments written into it would be taken as
  // part of that name. A printer name adds two words, as in "lp", "-d", "office"; without one the
  // command picks its own default.
  std::vector<std::string> words = {ed.set.PrintCommand};
  const char* name = ed.set.PrinterNames[printer];
  if (name[0]) words.insert(words.end(), {"-d", name});
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must not change or go away before the
  // spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Must follow the opening of handle 1, since error output is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The broken pipe the editor ignores while it prints is the command's to take as usual.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // The result is the error number itself, not -1 with errno.
  int e = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The editor must not keep a reader of its own pipe: once the command had ended, writes would
  // fill the pipe and block instead of failing.
  close(fds[0]);
  if (e != 0) {
    close(fds[1]);
    return false;
  }
  p.handle = fds[1];
  p.child = pid;
  return true;
}

// Whether a file of this name can take the place of the old one: the replacement is
// started and given up before anything is written, which leaves the old file as it was.
bool canReplace(Editor& ed, const std::string& name) {
  dosfile::replaceoptions options;
  options.tempstem = ed.loop.TempName[0] ? ed.loop.TempName : "tavlo.ttt";
  constexpr int givenUp = -1;
  dosfile::replaceresult r = dosfile::replacefile(name, [](int) { return givenUp; }, options);
  return r.step != dosfile::replacestep::open;
}

}  // namespace

u8 OpenPrinter(Editor& ed, Printer& p) {
  p = Printer{};
  int choice = ed.set.PrintDeviceKind;
  bool opened = false;
  if (choice == FileChoice) {
    // Written at the end through a new file that takes the old one's place; a name that
    // is no plain file (a named pipe would wait for ever) is refused here with what it is.
    struct stat st {};
    if (stat(ed.set.PrintDevice, &st) == 0 && !S_ISREG(st.st_mode)) {
      p.handle = -1;
      p.error = 1;
      ErrorBoxNaming(ed, std::string("Print device error. (") + NotRegularReason(st.st_mode) + ")", ed.set.PrintDevice);
      return 0;
    }
    p.fileName = ed.set.PrintDevice[0] ? ed.set.PrintDevice : "";
    // The printed form would take the place of a file being edited, whose next save
    // would then replace the print in turn.
    if (!p.fileName.empty() && IsOpenFile(ed, p.fileName)) {
      p.handle = -1;
      p.error = 1;
      ErrorBox(ed, "Filename already used.");
      return 0;
    }
    // The file is written only once everything is printed: whether it can be made at all
    // is known before the first page.
    opened = !p.fileName.empty() && canReplace(ed, p.fileName);
  } else if (choice >= 1 && choice <= 4) {
    const char* path = ed.set.PrinterPaths[choice - 1];
    if (path[0]) {
      p.handle = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
      opened = p.handle >= 0;
    } else {
      opened = startPrintCommand(ed, choice - 1, p);
    }
  }
  if (!opened) {
    p.handle = -1;
    p.error = 1;
    ErrorBox(ed, "Print device error.");
    return 0;
  }
  return 1;
}

u8 PrintByte(Editor& ed, Printer& p, u8 byte) {
  if (p.error) return 0;
  p.out.push_back(static_cast<char>(byte));
  if (p.out.size() >= PrintBufferSize) flush(ed, p);
  return p.error ? 0 : 1;
}

// The result is the error flag, so 0 means success here, the reverse of PrintByte.
u8 PrintLineEnds(Editor& ed, Printer& p, int n) {
  for (int i = 0; i < n; ++i)
    if (!PrintByte(ed, p, 13) || !PrintByte(ed, p, 10)) break;
  return p.error;
}

// The caller has already written the form feed. It is flushed before the pause, so the finished
// page leaves the editor while the user deals with the paper.
void NewPage(Editor& ed, Printer& p, int top) {
  if (ed.set.PrintPause) {
    flush(ed, p);
    ShowMessage(ed, "Printing paused, press any key to continue...");
    ReadKey(ed);
    ShowMessage(ed, "Press <Esc> to stop");
  }
  PrintLineEnds(ed, p, top);
}

u8 ClosePrinter(Editor& ed, Printer& p) {
  if (!p.fileName.empty() && !p.error) {
    auto write = [&](int fd) -> u8 {
      std::size_t done = 0;
      int e = DosWrite(ed, fd, reinterpret_cast<const u8*>(p.out.data()), p.out.size(), done);
      if (e == 0 && done == p.out.size()) return 1;
      bool full = e == 0 || DiskFull(e);
      // The reason in brackets, as for the other errors: the name follows it after a colon.
      ErrorBoxNaming(ed, std::string(full ? "Disk full. (" : "Write error. (") + std::strerror(e ? e : ENOSPC) + ")",
                     p.fileName);
      return 0;
    };
    if (!ReplaceFileWith(ed, p.fileName, write, false)) p.error = 1;
    p.out.clear();
  }
  flush(ed, p);
  if (p.handle >= 0) close(p.handle);
  p.handle = -1;
  if (p.child > 0) {
    int status = 0;
    pid_t r;
    do r = waitpid(p.child, &status, 0);
    while (r < 0 && errno == EINTR);
    p.child = 0;
    bool ok = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && !p.error) {
      p.error = 1;
      ErrorBox(ed, "Print device error.");
    }
  }
  return p.error ? 0 : 1;
}

namespace {

int digitsOf(unsigned n) {
  int d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}

}  // namespace

s16 PrintText(Editor& ed, bool blockOnly) {
  FileRecord& f = ed.files.cur;
  if (!FlushLine(ed)) return 0;
  u16 line = f.lineNo, row = f.cursorRow;
  int body = ed.set.PrintPageLength - ed.set.PrintTopMargin - ed.set.PrintBottomMargin;
  int top = ed.set.PrintTopMargin;
  if (body <= 0) body = top = 0;
  u16 first = 1, last = f.lineCount;
  if (blockOnly && !LineRange(ed, 1, first, last)) return 0;
  IgnoreBrokenPipe quiet;
  Printer p;
  if (!OpenPrinter(ed, p)) return 0;
  ShowMessage(ed, "Press <Esc> to stop");
  int onPage = 1;
  PrintLineEnds(ed, p, top);
  const int width = digitsOf(last);
  bool stopped = false;
  for (u16 n = first; n >= 1 && n <= last; ++n) {
    if (p.error) break;
    if (KeyReady(ed) && textscreen::keyChar(ReadKey(ed)) == 27) {
      stopped = true;
      break;
    }
    GotoLineNo(ed, n);
    for (int i = 0; i < ed.set.PrintLeftMargin; ++i) PrintByte(ed, p, ' ');
    if (ed.set.PrintLineNumbers) {
      // Right-aligned in the width of the range's last number, then a blank.
      std::string number = std::to_string(n);
      number.insert(0, static_cast<std::size_t>(std::max(0, width - static_cast<int>(number.size()))), ' ');
      number += ' ';
      for (char c : number) PrintByte(ed, p, static_cast<u8>(c));
    }
    int from = 1, to = ed.line.length;
    if (blockOnly) BlockColumnsOnLine(ed, n, ed.line.length, from, to);
    for (int c = from; c <= to; ++c) {
      u8 byte = ed.line.text[static_cast<std::size_t>(c - 1)];
      PrintByte(ed, p, byte);
      if (byte == FormFeed) {
        NewPage(ed, p, top);
        onPage = 0;
      }
    }
    PrintLineEnds(ed, p, ed.set.PrintSpacing);
    onPage += ed.set.PrintSpacing;
    if (body && onPage > body) {
      PrintByte(ed, p, FormFeed);
      NewPage(ed, p, top);
      onPage = 1;
    }
  }
  bool whole = !stopped && !p.error;
  if (whole && ed.set.PrintFormFeed) PrintByte(ed, p, FormFeed);
  whole = ClosePrinter(ed, p) && whole;
  GotoLineNo(ed, line);
  f.cursorRow = row;
  ed.windows.allRows = 1;
  ed.windows.statusRebuild = 1;
  return whole ? 1 : 0;
}

namespace {

s16 PrintAll(Editor& ed) { return PrintText(ed, false); }
s16 PrintBlock(Editor& ed) { return PrintText(ed, true); }

s16 SendFormfeed(Editor& ed) {
  IgnoreBrokenPipe quiet;
  Printer p;
  if (!OpenPrinter(ed, p)) return 0;
  PrintByte(ed, p, FormFeed);
  return ClosePrinter(ed, p);
}

// The range is checked on the long before the cast, so lo and hi must fit T; otherwise an accepted
// number could be cut.
template <typename T>
s16 askSetting(Editor& ed, const char* question, T& setting, long lo, long hi) {
  long v = 0;
  if (!AskNumberInRange(ed, question, setting, 9, lo, hi, v)) return 0;
  setting = static_cast<T>(v);
  return 1;
}

s16 SetPrintLeftMargin(Editor& ed) {
  return askSetting(ed, "Printer left margin [0..200]:", ed.set.PrintLeftMargin, 0, 200);
}
s16 SetPrintPageLength(Editor& ed) {
  return askSetting(ed, "Printer page length [0..200]:", ed.set.PrintPageLength, 0, 200);
}
s16 SetPrintTopMargin(Editor& ed) {
  return askSetting(ed, "Printer top margin [0..200]:", ed.set.PrintTopMargin, 0, 200);
}
s16 SetPrintBottomMargin(Editor& ed) {
  return askSetting(ed, "Printer bottom margin [0..200]:", ed.set.PrintBottomMargin, 0, 200);
}
s16 SetPrintSpacing(Editor& ed) {
  // At least 1: with 0, lines would run together and the page count would stand still.
  return askSetting(ed, "Printer line spacing [1=single, 2=double, etc]:", ed.set.PrintSpacing, 1, 255);
}

s16 SetPrintDevice(Editor& ed) {
  static const char* const items[] = {"Prn", "lpt1", "lpt2", "lpt3", "disk File..."};
  int choice = ChoiceMenu(ed, ListPrintDevice, ed.set.PrintDeviceKind);
  if (choice == 0) return 0;
  char* name = ed.set.PrintDevice;
  if (choice == FileChoice) {
    // The answer has its own buffer, so a cancelled prompt leaves the old name, and the kind set
    // further down, as they were.
    char answer[60] = {}, shown[60] = {};
    std::memcpy(shown, name, sizeof shown);
    shown[sizeof shown - 1] = 0;
    if (AskLine(ed, "Printer device filename:", answer, shown, 60, false) <= 0) return 0;
    std::memcpy(name, answer, sizeof answer);
  } else {
    std::snprintf(name, sizeof ed.set.PrintDevice, "%s", items[choice - 1]);
  }
  ed.set.PrintDeviceKind = static_cast<u8>(choice);
  return static_cast<s16>(choice);
}

}  // namespace

void AddPrintCommands(Editor& ed) {
  ed.commands[cmd::PrintAll] = PrintAll;
  ed.commands[cmd::PrintBlock] = PrintBlock;
  ed.commands[cmd::SendFormfeed] = SendFormfeed;
  ed.commands[cmd::SetPrintLeftMargin] = SetPrintLeftMargin;
  ed.commands[cmd::SetPrintPageLength] = SetPrintPageLength;
  ed.commands[cmd::SetPrintBottomMargin] = SetPrintBottomMargin;
  ed.commands[cmd::SetPrintTopMargin] = SetPrintTopMargin;
  ed.commands[cmd::SetPrintDevice] = SetPrintDevice;
  ed.commands[cmd::TogglePrintLineNumbers] = ToggleSetting<&Settings::PrintLineNumbers>;
  ed.commands[cmd::SetPrintSpacing] = SetPrintSpacing;
  ed.commands[cmd::TogglePrintPause] = ToggleSetting<&Settings::PrintPause>;
}

}  // namespace tavlo
