// Scrolling the current window: pages, half pages, single lines, the window's top and
// bottom rows, and the view sideways.
#include "texteditor/scrollcommands.h"

#include <algorithm>

#include "texteditor/linestore.h"
#include "texteditor/records.h"

namespace tavlo {

namespace {

// At least 1 even when the window has no rows, so the page steps below never turn negative.
int rows(const Editor& ed) { return std::max<int>(1, ed.windows.cur.rows); }

u16 clampLine(int n) { return static_cast<u16>(std::clamp(n, 1, 0xFFFF)); }

}  // namespace

s16 ScrollBy(Editor& ed, int n) {
  FileRecord& f = ed.files.cur;
  // On the last line a step of more than one line brings that line to the window's first row; a
  // single-line step leaves the row alone.
  if (n > 1 && f.lineNo >= f.lineCount && f.cursorRow != 1) {
    f.cursorRow = 1;
    ed.windows.allRows = 1;
  }
  if (!GotoLineNo(ed, clampLine(f.lineNo + n))) return 0;
  ed.windows.allRows = 1;
  return 1;
}

s16 ScrollBackBy(Editor& ed, int n) {
  FileRecord& f = ed.files.cur;
  int target;
  if (f.lineNo > f.cursorRow) {
    target = std::max(f.lineNo - n, static_cast<int>(f.cursorRow));
    ed.windows.allRows = 1;
  } else if (n > 1) {
    f.cursorRow = 1;
    target = 1;
    ed.windows.allRows = 1;
  } else {
    target = f.lineNo;
  }
  return GotoLineNo(ed, clampLine(target));
}

s16 BegScreen(Editor& ed) {
  if (ed.files.cur.cursorRow <= 1) return 0;
  while (ed.files.cur.cursorRow > 1 && LineUp(ed)) {
  }
  return 1;
}

s16 EndScreen(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.cursorRow >= rows(ed) || f.lineNo >= f.lineCount) return 0;
  // f refers to the live record, so each test sees the row and line LineDown has just left; a
  // short file ends the loop early.
  while (f.cursorRow < rows(ed) && f.lineNo < f.lineCount && LineDown(ed)) {
  }
  return 1;
}

s16 HalfPgDn(Editor& ed) { return ScrollBy(ed, rows(ed) / 2); }
s16 HalfPgUp(Editor& ed) { return ScrollBackBy(ed, rows(ed) / 2); }
s16 RollDown(Editor& ed) { return ScrollBy(ed, 1); }
s16 RollUp(Editor& ed) { return ScrollBackBy(ed, 1); }
s16 MakeBotOfScreen(Editor& ed) { return SetCursorRow(ed, rows(ed)); }
s16 MakeCtrOfScreen(Editor& ed) { return SetCursorRow(ed, ed.windows.cur.height / 2); }
s16 MakeTopOfScreen(Editor& ed) { return SetCursorRow(ed, 1); }
// One row less than the window, so with 25 rows the bottom line becomes the top one.
s16 PageDown(Editor& ed) { return ScrollBy(ed, rows(ed) - 1); }
s16 PageUp(Editor& ed) { return ScrollBackBy(ed, rows(ed) - 1); }
s16 ScreenLeft(Editor& ed) { return ShiftView(ed, ed.set.ScrollStep); }
s16 ScreenRight(Editor& ed) { return ShiftView(ed, -static_cast<int>(ed.set.ScrollStep)); }

s16 ScrollDown(Editor& ed) {
  // The cursor stays on its line while there is a row above; from row 1 it must move on a line.
  if (ed.files.cur.cursorRow > 1) return SetCursorRow(ed, ed.files.cur.cursorRow - 1);
  return RollDown(ed);
}

s16 ScrollUp(Editor& ed) {
  if (ed.files.cur.cursorRow < rows(ed)) return SetCursorRow(ed, ed.files.cur.cursorRow + 1);
  return RollUp(ed);
}

void AddScrollCommands(Editor& ed) {
  ed.commands[cmd::BegScreen] = BegScreen;
  ed.commands[cmd::EndScreen] = EndScreen;
  ed.commands[cmd::HalfPgDn] = HalfPgDn;
  ed.commands[cmd::HalfPgUp] = HalfPgUp;
  ed.commands[cmd::RollDown] = RollDown;
  ed.commands[cmd::RollUp] = RollUp;
  ed.commands[cmd::MakeBotOfScreen] = MakeBotOfScreen;
  ed.commands[cmd::MakeCtrOfScreen] = MakeCtrOfScreen;
  ed.commands[cmd::MakeTopOfScreen] = MakeTopOfScreen;
  ed.commands[cmd::PageDown] = PageDown;
  ed.commands[cmd::PageUp] = PageUp;
  ed.commands[cmd::ScreenLeft] = ScreenLeft;
  ed.commands[cmd::ScreenRight] = ScreenRight;
  ed.commands[cmd::ScrollDown] = ScrollDown;
  ed.commands[cmd::ScrollUp] = ScrollUp;
}

}  // namespace tavlo
