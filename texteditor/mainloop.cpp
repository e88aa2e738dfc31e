// The editor's start-up in its order, the command loop with repetition, and the exit.
#include "texteditor/mainloop.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "texteditor/block.h"
#include "texteditor/commands.h"
#include "texteditor/files.h"
#include "texteditor/keyboard.h"
#include "texteditor/keytables.h"
#include "texteditor/linestore.h"
#include "texteditor/macros.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/shell.h"
#include "texteditor/textutil.h"
#include "texteditor/vectors.h"
#include "texteditor/windows.h"

namespace tavlo {

// Carries a session from set-up to exit. RunTavlo checks the memory and finds the program's path;
// MainLoop then replaces the vectors, prepares tables, heap, screen and two system files, and has
// StartScreen open the first window and load the named files. After that commandPass runs until no
// file is left: draw, read a command, dispatch it, repeat it. The counts for repetition live in
// ed.loop, where RepeatCmd leaves them and commandPass uses them up. exitOrder gives back the
// break state and then the vectors, the last taken first.
void ProgramDir(char* path) {
  std::size_t n = std::strlen(path);
  // The slash is kept: "/usr/bin/tavlo" becomes "/usr/bin/", and a second call on that changes
  // nothing.
  for (std::size_t i = n; i >= 2; --i)
    if (path[i - 1] == '/') {
      path[i] = 0;
      return;
    }
}

void ReadCommandTail(Editor& ed) {
  // The whole command line is taken: cutting it at DOS's 127 characters could cut a name
  // and open another file than the one named.
  std::vector<char> tail(ed.commandTail.begin(), ed.commandTail.end());
  // The terminator goes in even for an empty command line, so tail[0] can be read.
  tail.push_back(0);
  ProgramDir(ed.loop.ProgramPath);
  if (tail[0]) LoadFileList(ed, tail.data(), static_cast<u8>(ed.set.CmdLineFlags | 0x80));
}

void StartScreen(Editor& ed) {
  ed.screen.out.attr = 0x07;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  ClearWindow(ed);
  // A restart comes through here again: once started is set, the screen is cleared but no second
  // window is opened and the named files are not loaded twice.
  if (ed.screen.started) return;
  ed.screen.started = 1;
  SetCursorShape(ed, 1);
  ed.windows.allRows = ed.windows.statusRebuild = ed.windows.redrawAllWindows = 1;
  u16 l, t, r, b;
  EditingArea(ed, l, t, r, b);
  if (NewWindow(ed, l, t, r, b)) ReadCommandTail(ed);
}

// Sets the repetition up; commandPass carries it out after the return of 1. Answering 3 after a
// Down sets RepeatCount to 3, so Down is dispatched three more times. An AskLine result of 0 or
// less leaves the counts alone.
s16 RepeatCmd(Editor& ed) {
  char answer[5];
  int n = AskLine(ed, "Repeat the previous command how many times?", answer, ed.loop.repeatAnswer, 5, true);
  if (n <= 0) return 0;
  auto count = static_cast<u16>(ParseNumber(answer));
  u8 last = ed.loop.LastCommand.command;
  // A macro plays on over later passes, so repeating one needs its own count, taken down per
  // playback and not per dispatch.
  if (ed.macros.playing || (last != cmd::MacroKey && last != cmd::ExecuteScrap)) {
    ed.loop.CurrentKey = ed.loop.LastCommand;
    ed.loop.RepeatCount = count;
    ed.loop.CommandByte = last;
  } else {
    ed.loop.MacroRepeatCount = count;
  }
  return 1;
}

void AddLoopCommands(Editor& ed) { ed.commands[cmd::RepeatCmd] = RepeatCmd; }

namespace {

void commandPass(Editor& ed) {
  LoopState& L = ed.loop;
  // The position before the command; if the command moves the cursor, this becomes the saved
  // position at the end of the pass.
  u16 line = ed.files.cur.lineNo, row = ed.files.cur.cursorRow, column = ed.files.cur.column;
  if (ed.block.anchorDropped) UpdateBlockState(ed);
  if (!ed.macros.playing && L.ScreenUpdatesOff) {
    L.ScreenUpdatesOff = 0;
    // RedrawWindow below covers the current window; the others may be stale after the macro.
    if (ed.windows.count > 1) ed.windows.redrawAllWindows = 1;
  }
  if (TakeUpScreenSize(ed)) ed.windows.redrawAllWindows = 1;
  if (ed.files.fileCount < L.lastFileCount || ed.windows.redrawAllWindows) {
    // Cleared before drawing, so that a request raised while drawing is not wiped out.
    ed.windows.redrawAllWindows = 0;
    RedrawAllWindows(ed);
  }
  L.lastFileCount = ed.files.fileCount;
  RedrawWindow(ed);

  L.CommandByte = GetCommand(ed, 0);
  // After a macro, the key that started it is remembered. RepeatCmd is never stored, or a second
  // repetition would repeat itself instead of the command before it.
  if (ed.macros.justEnded) L.LastCommand = L.MacroStartKey;
  else if (L.CommandByte != cmd::RepeatCmd) L.LastCommand = L.CurrentKey;

  L.LastResult = Dispatch(ed, L.CommandByte);
  for (;;) {
    // Polled before the first repeat too, so a break already waiting stops the repetition before
    // it runs once.
    PollBreak(ed);
    if (L.LastResult == 0 || L.RepeatCount == 0 || ed.files.fileCount == 0 || L.BreakFlag) break;
    L.RepeatCount--;
    L.LastResult = Dispatch(ed, L.CommandByte);
  }
  if (L.BreakFlag && (ed.macros.playing || L.MacroRepeatCount)) {
    MacroStop(ed);
    L.MacroRepeatCount = 0;
    L.BreakFlag = 0;
    ErrorBox(ed, "INTERRUPTED");
  }
  // A leftover count must not reach the next command: with 3 asked and the second repeat failing,
  // 1 is still here.
  L.RepeatCount = 0;
  L.BreakFlag = 0;
  if (L.MacroRepeatCount) {
    if (L.LastResult == 0) {
      L.MacroRepeatCount = 0;
      MacroStop(ed);
    } else if (!ed.macros.playing) {
      // Starts the macro again as a pending command; a count of 3 goes to 2, 1 and 0, which gives
      // three playbacks.
      L.CurrentKey = L.LastCommand;
      L.MacroRepeatCount--;
      ed.keys.MacroPrefix = ed.keys.LastMacroPrefix;
      L.PendingCommand = 1;
    }
  }
  if (ed.files.current && (ed.files.cur.lineNo != line || ed.files.cur.cursorRow != row ||
                           ed.files.cur.column != column)) {
    ed.files.cur.savedLine = line;
    ed.files.cur.savedRow = row;
    ed.files.cur.savedColumn = column;
  }
}

void exitOrder(Editor& ed, bool fromStart) {
  if (fromStart && ed.set.RestoreStartDir && ed.loop.StartDir[0]) {
    if (chdir(ed.loop.StartDir) != 0) {
      // The directory may be gone; the editor ends all the same.
    }
  }
  ScreenDone(ed);
  StartScreen(ed);
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  // Rows count from 1: a screen of 25 rows gives 24, and one of a single row gives 1.
  PlaceCursor(ed, 1, ed.screen.info.rows > 1 ? ed.screen.info.rows - 1 : 1);
  ShowScreen(ed);
  RestoreBreakState(ed);
  RestoreVectors(ed);
}

}  // namespace

s16 MainLoop(Editor& ed, std::string& message) {
  SaveVectors(ed);
  InstallVectors(ed);
  SaveBreakState(ed);
  BreakCheckingOff(ed);
  ed.keys.RawE0Scan = ed.set.RawE0Scan;
  if (ed.set.EnhancedKeys) DetectEnhanced(ed);
  // Tables set by the caller before the run are kept; two zero entries at the front stand for an
  // empty table.
  if (ed.keys.KeyTable[0] == 0 && ed.keys.KeyTable[1] == 0) {
    ed.keys.KeyTable = DefaultKeyTable();
    ed.keys.TwoKeyTable = DefaultTwoKeyTable();
  }
  if (ed.commands[cmd::BegFile] == nullptr) BuildCommandTable(ed);
  TagPrompt(ed);

  // A heap or a screen that cannot be set up ends the editor with status 3 and a
  // message, not silently as a success.
  if (HeapInit(ed.heap, ed.dos, ed.set.HeapReserve) != 0) {
    RestoreBreakState(ed);
    RestoreVectors(ed);
    message = "Not enough memory";
    return 3;
  }
  if (!ScreenInit(ed)) {
    RestoreBreakState(ed);
    RestoreVectors(ed);
    message = "Cannot set up the screen";
    return 3;
  }
  StartLineMode(ed);
  UnmarkBlockState(ed);
  ed.block.tracking = 1;
  BuildTempName(ed.backend.clock ? ed.backend.clock(ed.backend.self) : 0, ed.loop.TempName, sizeof ed.loop.TempName);
  ClearMacros(ed);
  CurrentDirectory(ed);
  if (!CreateFile(ed, "++sys1++", TypeScratch)) {
    exitOrder(ed, false);
    return 0;
  }
  // CreateFile leaves the new file current, so the pointer is taken before the next one is
  // created.
  ed.files.scrap = ed.files.current;
  if (!CreateFile(ed, "++sys2++", TypeScratch)) {
    exitOrder(ed, false);
    return 0;
  }
  ed.files.sys2 = ed.files.current;
  StartScreen(ed);
  for (;;) {
    if (ed.files.fileCount == 0) EditFile(ed);
    // Still no file after asking ends the session; the two system files are not in this count.
    if (ed.files.fileCount == 0) break;
    ed.loop.CurrentKey.keyIndex = StartupKey;
    ed.loop.CurrentKey.command = ed.keys.KeyTable[StartupKey];
    if (ed.loop.CurrentKey.command != cmd::NoCommand) ed.loop.PendingCommand = 1;
    // A higher count from the last round would look like a closed file to the first pass.
    ed.loop.lastFileCount = ed.files.fileCount;
    // A file that could not be read at start asked for a restart already: only a quit
    // inside the command loop may.
    ed.loop.RestartFlag = 0;
    while (ed.files.fileCount > 0) commandPass(ed);
    if (!ed.loop.RestartFlag) break;
    ed.loop.RestartFlag = 0;
    StartScreen(ed);
    // StartScreen returns early on a restart, so the redraw has to be requested here.
    ed.windows.allRows = ed.windows.statusRebuild = ed.windows.redrawAllWindows = 1;
  }
  exitOrder(ed, true);
  return 0;
}

int RunTavlo(Editor& ed, std::string& message) {
  if (ed.dos.available == 0) {
    message = "Not enough memory";
    return 3;
  }
  if (!ed.loop.ProgramPath[0]) {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminator, so one is added below. A path too long for ProgramPath is
    // dropped whole, not cut.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof ed.loop.ProgramPath) {
      path[n] = 0;
      std::memcpy(ed.loop.ProgramPath, path, static_cast<std::size_t>(n) + 1);
    }
  }
  return MainLoop(ed, message);
}

}  // namespace tavlo
