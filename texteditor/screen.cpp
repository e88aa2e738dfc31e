// The output window and the cell writers over the text screen's cell buffer.
#include "texteditor/screen.h"

#include <algorithm>
#include <cstring>

#include "texteditor/windows.h"

namespace tavlo {

namespace {

void put(Editor& ed, int column, int row, u8 ch, u8 a) {
  const OutputWindow& o = ed.screen.out;
  textscreen::putCell(ed.screen.cells, column + o.left - 2, row + o.top - 2, textscreen::makeCell(ch, a));
}

}  // namespace

void DetectVideo(Editor& ed) {
  int columns = 80, rows = 25;
  if (ed.backend.size) ed.backend.size(ed.backend.self, columns, rows);
  ScreenInfo& i = ed.screen.info;
  i.columns = static_cast<u16>(std::max(columns, 80));
  i.rows = static_cast<u16>(std::max(rows, 25));
  i.mode = 3;
  i.page = 0;
  i.egaOrVga = 1;
  i.vga = 1;
  i.ega = 0;
  i.snowCheck = 0;
  i.multitasker = 0;
  if (i.userColumns == 0) {
    i.userColumns = i.columns;
    i.userRows = i.rows;
  }
  if (ed.screen.cells.columns != i.columns || ed.screen.cells.rows != i.rows)
    textscreen::resizeScreen(ed.screen.cells, i.columns, i.rows);
  ed.screen.out.attr = 0x07;
}

void SetWindow(Editor& ed, int left, int top, int right, int bottom) {
  OutputWindow& o = ed.screen.out;
  o.left = static_cast<u16>(left);
  o.top = static_cast<u16>(top);
  o.right = static_cast<u16>(right);
  o.bottom = static_cast<u16>(bottom);
  o.width = static_cast<u16>(right - left + 1);
  o.height = static_cast<u16>(bottom - top + 1);
  o.writeColumn = 1;
  o.writeRow = 1;
}

void GotoXY(Editor& ed, int column, int row) {
  ed.screen.out.writeColumn = static_cast<u16>(column);
  ed.screen.out.writeRow = static_cast<u16>(row);
}

void PutStrPad(Editor& ed, const u8* text, int length, int width) {
  OutputWindow& o = ed.screen.out;
  int n = std::max(0, std::min(length, width));
  for (int i = 0; i < n; ++i) put(ed, o.writeColumn + i, o.writeRow, text[i], o.attr);
  for (int i = n; i < width; ++i) put(ed, o.writeColumn + i, o.writeRow, ' ', o.attr);
  o.writeColumn = static_cast<u16>(o.writeColumn + std::max(width, 0));
}

void PutChars(Editor& ed, u8 ch, int count) {
  OutputWindow& o = ed.screen.out;
  for (int i = 0; i < count; ++i) put(ed, o.writeColumn + i, o.writeRow, ch, o.attr);
  if (count > 0) o.writeColumn = static_cast<u16>(o.writeColumn + count);
}

void WriteChar(Editor& ed, u8 ch) { PutChars(ed, ch, 1); }

void PutStr(Editor& ed, const char* text) {
  int n = static_cast<int>(std::strlen(text));
  PutStrPad(ed, reinterpret_cast<const u8*>(text), n, n);
}

void PutCharsDown(Editor& ed, u8 ch, int count) {
  OutputWindow& o = ed.screen.out;
  for (int i = 0; i < count; ++i) put(ed, o.writeColumn, o.writeRow + i, ch, o.attr);
}

void SetAttrs(Editor& ed, u8 a, int count) {
  OutputWindow& o = ed.screen.out;
  for (int i = 0; i < count; ++i) {
    int c = o.writeColumn + i + o.left - 2, r = o.writeRow + o.top - 2;
    textscreen::Cell cell = textscreen::getCell(ed.screen.cells, c, r);
    textscreen::putCell(ed.screen.cells, c, r, textscreen::makeCell(textscreen::cellChar(cell), a));
  }
}

void ClearToEnd(Editor& ed) {
  OutputWindow& o = ed.screen.out;
  PutChars(ed, ' ', o.width - o.writeColumn + 1);
}

void ClearWindow(Editor& ed) {
  OutputWindow& o = ed.screen.out;
  for (int r = o.height; r >= 1; --r) {
    GotoXY(ed, 1, r);
    PutChars(ed, ' ', o.width);
  }
  GotoXY(ed, 1, 1);
}

void SetCursor(Editor& ed, int column, int row) {
  ed.screen.cells.cursorColumn = std::clamp(column - 1, 0, ed.screen.cells.columns - 1);
  ed.screen.cells.cursorRow = std::clamp(row - 1, 0, ed.screen.cells.rows - 1);
}

void SetCursorShape(Editor& ed, int mode) {
  if (!ed.set.InsertCursor) return;
  ed.screen.cells.cursorShape = mode == 0 ? 0 : (mode == 1 && (ed.set.CursorShapeMode || !ed.set.Insert)) ? 2 : 1;
}

u8 ScreenInit(Editor& ed) {
  DetectVideo(ed);
  ScreenInfo& i = ed.screen.info;
  if (ed.set.ColorMode == 2 || (ed.set.ColorMode == 0 && i.mode != 7)) ed.set.ScreenAttrs = ed.set.ColorAttrs;
  SetWindow(ed, 1, 1, i.columns, i.rows);
  i.userCursorRow = 1;
  i.userCursorColumn = 1;
  i.userAttr = 0x07;
  // The terminal keeps the user's own screen while the editor runs and shows it again at
  // the end, so nothing of it needs saving here.
  return 1;
}

void StartLineMode(Editor& ed) {
  ed.windows.allRows = ed.windows.statusRebuild = 1;
}

void ScreenDone(Editor& ed) {
  SetCursorShape(ed, 2);
  ed.screen.out.attr = ed.screen.info.userAttr;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  ClearWindow(ed);
  SetCursor(ed, 1, 1);
}

void SoundBeep(Editor& ed) {
  if (ed.backend.beep) ed.backend.beep(ed.backend.self);
}

u8 IsMono(const Editor& ed) { return ed.screen.info.mode == 7; }

void ShowScreen(Editor& ed) {
  if (ed.backend.show) ed.backend.show(ed.backend.self, ed.screen.cells);
}

u8 TakeUpScreenSize(Editor& ed) {
  if (!ed.backend.size) return 0;
  int columns = 80, rows = 25;
  ed.backend.size(ed.backend.self, columns, rows);
  columns = std::max(columns, 80);
  rows = std::max(rows, 25);
  if (columns == ed.screen.info.columns && rows == ed.screen.info.rows) return 0;
  u8 a = ed.screen.out.attr;
  DetectVideo(ed);
  ed.screen.out.attr = a;
  ScreenSizeChanged(ed);
  return 1;
}

}  // namespace tavlo
