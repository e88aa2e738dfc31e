// The commands that keyboard macros branch on: cursor tests, the mode switches that
// report whether they changed anything, saving and restoring five modes around a macro,
// and ending playback on the previous result.
#include "texteditor/commands.h"
#include "texteditor/macros.h"
#include "texteditor/records.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

namespace {

// Runs the mode's toggle when the mode is off: 1 when it was.
s16 switchOn(Editor& ed, u8 mode, u8 toggle) {
  // Goes through the command rather than setting the flag, so that whatever else the toggle
  // updates, such as the status line, happens as it does from the keyboard.
  if (mode) return 0;
  Dispatch(ed, toggle);
  return 1;
}

s16 GotoIndent(Editor& ed) {
  // FirstNonblank gives 0 on a blank line, and columns start at 1. SetColumn reports whether the
  // cursor moved, so a cursor already there gives 0.
  u16 first = FirstNonblank(ed);
  return SetColumn(ed, first ? first : 1);
}
s16 InsertOn(Editor& ed) { return switchOn(ed, ed.set.Insert, cmd::ToggleInsert); }
s16 AutoindentOn(Editor& ed) { return switchOn(ed, ed.set.Autoindent, cmd::ToggleIndent); }
s16 WordwrapOn(Editor& ed) { return switchOn(ed, ed.set.Wordwrap, cmd::ToggleWordwrap); }

s16 BeepOn(Editor& ed) {
  if (ed.set.Beep) return 0;
  ed.set.Beep = 1;
  return 1;
}
s16 BeepOff(Editor& ed) {
  if (!ed.set.Beep) return 0;
  ed.set.Beep = 0;
  return 1;
}

s16 ScreenOn(Editor& ed) {
  if (!ed.loop.ScreenUpdatesOff) return 0;
  // Cleared before the redraw, since the windows changed while updates were off and must now reach
  // the terminal.
  ed.loop.ScreenUpdatesOff = 0;
  RedrawAllWindows(ed);
  return 1;
}
s16 ScreenOff(Editor& ed) {
  if (ed.loop.ScreenUpdatesOff) return 0;
  ed.loop.ScreenUpdatesOff = 1;
  return 1;
}

s16 SaveSettings(Editor& ed) {
  // RestoreSettings reads these by position, so both must keep the same order. There is one set
  // only: a second save replaces the first.
  ed.text.savedModes = {ed.loop.ScreenUpdatesOff, ed.set.Beep, ed.set.Wordwrap, ed.set.Autoindent, ed.set.Insert};
  return 1;
}

s16 RestoreSettings(Editor& ed) {
  const std::array<u8, 5>& s = ed.text.savedModes;
  ed.loop.ScreenUpdatesOff = s[0];
  ed.set.Beep = s[1];
  // The ! on both sides compares on with off, whatever nonzero value stands for on. A toggle runs
  // only where the two differ, as it would otherwise switch a correct mode away.
  if (!ed.set.Wordwrap != !s[2]) Dispatch(ed, cmd::ToggleWordwrap);
  if (!ed.set.Autoindent != !s[3]) Dispatch(ed, cmd::ToggleIndent);
  if (!ed.set.Insert != !s[4]) Dispatch(ed, cmd::ToggleInsert);
  return 1;
}

s16 IsBegLine(Editor& ed) { return ed.files.cur.column == 1; }
s16 IsEndLine(Editor& ed) {
  // "ab  " ends after column 2 when blanks are trimmed, so column 3 is already the end; otherwise
  // the end starts at column 5.
  u16 end = ed.set.TrimTrailing ? TrimmedLength(ed.line.text.data(), ed.line.length) : ed.line.length;
  return ed.files.cur.column > end;
}
s16 IsEmptyLine(Editor& ed) { return FirstNonblank(ed) == 0; }
s16 IsLastLine(Editor& ed) { return ed.files.cur.lineNo >= ed.files.cur.lineCount; }
s16 IsFirstLine(Editor& ed) { return ed.files.cur.lineNo <= 1; }
s16 IsCursorChar(Editor& ed) { return CharAtCursor(ed) == ed.loop.CurrentKey.ch; }

s16 MacroQuitTrue(Editor& ed) {
  // Passes the earlier result on unchanged, so that a later jump or quit can still branch on it.
  if (ed.loop.LastResult == 1) MacroStop(ed);
  return ed.loop.LastResult;
}
s16 MacroQuitFalse(Editor& ed) {
  if (ed.loop.LastResult == 0) MacroStop(ed);
  return ed.loop.LastResult;
}

}  // namespace

void AddMacroConditionCommands(Editor& ed) {
  AddCommands(ed, {
      {cmd::GotoIndent, GotoIndent},
      {cmd::InsertOn, InsertOn},
      {cmd::AutoindentOn, AutoindentOn},
      {cmd::WordwrapOn, WordwrapOn},
      {cmd::BeepOn, BeepOn},
      {cmd::BeepOff, BeepOff},
      {cmd::ScreenOn, ScreenOn},
      {cmd::ScreenOff, ScreenOff},
      {cmd::SaveSettings, SaveSettings},
      {cmd::RestoreSettings, RestoreSettings},
      {cmd::IsBegLine, IsBegLine},
      {cmd::IsEndLine, IsEndLine},
      {cmd::IsEmptyLine, IsEmptyLine},
      {cmd::IsLastLine, IsLastLine},
      {cmd::IsFirstLine, IsFirstLine},
      {cmd::MacroQuitTrue, MacroQuitTrue},
      {cmd::MacroQuitFalse, MacroQuitFalse},
      {cmd::IsCursorChar, IsCursorChar},
  });
}

}  // namespace tavlo
