// The column and row primitives of the cursor and the commands BegLine, EndLine, BegFile
// and EndFile.
#include <algorithm>

#include "texteditor/block.h"
#include "texteditor/linestore.h"
#include "texteditor/records.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

// Moves the cursor through columns, rows and lines and keeps the window's view in step. The
// functions here keep one rule between them: column equals scrollOffset plus cursorX. SetColumn is
// the way most column moves go, and it calls SetCursorX when the new place falls outside the
// window. Line moves go through the line store first and then correct the cursor's row.
u8 SetCursorX(Editor& ed, int x) {
  FileRecord& f = ed.files.cur;
  f.scrollOffset = static_cast<u16>(f.scrollOffset + (f.cursorX - x));
  f.cursorX = static_cast<u16>(x);
  ed.windows.allRows = 1;
  return 1;
}

u8 SetColumn(Editor& ed, int c) {
  FileRecord& f = ed.files.cur;
  c = std::clamp(c, 1, LineMax);
  if (c == f.column) return 0;
  int x = f.cursorX + (c - f.column);
  f.column = static_cast<u16>(c);
  int w = ed.windows.cur.width;
  // Past the right edge the cursor is pinned there and the view takes up the rest. With width 80
  // and cursor and column at 80, going to column 85 gives x = 85, then cursorX = 80 and a
  // scrollOffset 5 higher.
  if (x > w) {
    f.cursorX = static_cast<u16>(x);
    SetCursorX(ed, w);
  } else if (x < 1) {
    // A negative x wraps in the u16, but the sum in SetCursorX wraps back: x = -2 ends as cursorX
    // 1 and a scrollOffset 3 lower.
    f.cursorX = static_cast<u16>(x);
    SetCursorX(ed, 1);
  } else {
    f.cursorX = static_cast<u16>(x);
  }
  return 1;
}

u8 ColumnLeft(Editor& ed) { return SetColumn(ed, ed.files.cur.column - 1); }
u8 ColumnRight(Editor& ed) { return SetColumn(ed, ed.files.cur.column + 1); }
u8 ColumnRightInText(Editor& ed) {
  return ed.files.cur.column < ed.line.length ? ColumnRight(ed) : 0;
}

u8 ShiftView(Editor& ed, int delta) {
  FileRecord& f = ed.files.cur;
  int w = ed.windows.cur.width;
  int c = f.column + delta;
  // The two limits keep the window's right edge within LineMax and scrollOffset from going below
  // 0.
  c = std::min(c, LineMax - w + f.cursorX);
  c = std::max(c, static_cast<int>(f.cursorX));
  f.scrollOffset = static_cast<u16>(f.scrollOffset + (c - f.column));
  f.column = static_cast<u16>(c);
  ed.windows.allRows = 1;
  return 1;
}

u8 LineDown(Editor& ed) {
  FileRecord& f = ed.files.cur;
  u16 rows = ed.windows.cur.rows;
  if (NextLine(ed)) {
    if (f.cursorRow < rows) f.cursorRow++;
    else ed.windows.allRows = 1;
    return 1;
  }
  if (f.cursorRow == rows && !ed.line.dirty) ScrollTextDown(ed);
  return 0;
}

u8 LineUp(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (!PrevLine(ed)) return 0;
  if (f.cursorRow > 1) f.cursorRow--;
  else ed.windows.allRows = 1;
  return 1;
}

u8 SetCursorRow(Editor& ed, int r) {
  FileRecord& f = ed.files.cur;
  r = std::clamp(r, 1, std::max<int>(1, ed.windows.cur.rows));
  r = std::min(r, std::max<int>(1, f.lineNo));
  f.cursorRow = static_cast<u16>(r);
  ed.windows.allRows = 1;
  return 1;
}

u8 GotoLineCol(Editor& ed, u16 line, int column) {
  GotoLineNo(ed, line);
  return SetColumn(ed, column);
}

u8 ShowColumnSpan(Editor& ed, int n) {
  FileRecord& f = ed.files.cur;
  int w = ed.windows.cur.width;
  // Makes room for n columns and 4 more. With width 80, column 70 and n = 20, the cursor goes to
  // 80 - 24 = 56 and scrollOffset becomes 14.
  if (f.column + n + 4 <= w) f.cursorX = f.column;
  else if (n + 4 >= w) f.cursorX = 1;
  else f.cursorX = static_cast<u16>(w - (n + 4));
  f.scrollOffset = static_cast<u16>(f.column - f.cursorX);
  return 1;
}

u8 LineInBlock(Editor& ed) {
  u16 n = ed.files.cur.lineNo;
  return n >= ed.block.beginLine && n <= ed.block.endLine;
}

s16 BegLine(Editor& ed) { return SetColumn(ed, 1); }

s16 EndLine(Editor& ed) {
  u16 len = ed.set.TrimTrailing ? TrimmedLength(ed.line.text.data(), ed.line.length) : ed.line.length;
  return SetColumn(ed, len + 1);
}

s16 BegFile(Editor& ed) {
  if (ed.files.cur.lineNo <= 1) return BegLine(ed);
  GotoLineCol(ed, 1, 1);
  ed.files.cur.cursorRow = 1;
  ed.windows.allRows = 1;
  return 1;
}

s16 EndFile(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.lineNo >= f.lineCount) return EndLine(ed);
  GotoLineNo(ed, f.lineCount);
  EndLine(ed);
  SetCursorRow(ed, ed.windows.cur.rows - 1);
  ed.windows.allRows = 1;
  return 1;
}

}  // namespace tavlo
