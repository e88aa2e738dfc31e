// The output window and the cell writers over the text screen's cell buffer, the cursor,
// the line modes as a terminal can take them, and the start and end of the screen.
#include "texteditor/screen.h"

#include <algorithm>
#include <cstring>

#include "texteditor/keyboard.h"
#include "texteditor/popups.h"
#include "texteditor/windows.h"

namespace tavlo {

namespace {

// Window position (column, row) to the 0-based screen cell; writes off the screen drop.
void put(Editor& ed, int column, int row, u8 ch, u8 a) {
  const OutputWindow& o = ed.screen.out;
  // Both systems are 1-based and the cell buffer is 0-based, hence the 2: window column 2 with
  // left 5 gives cell 5, the sixth screen column. The window's right and bottom edges are not
  // checked here, so a writer can run past its window as far as the screen's edge.
  textscreen::putCell(ed.screen.cells, column + o.left - 2, row + o.top - 2, textscreen::makeCell(ch, a));
}

// Uses the same mapping as put, so SetAttrs reads exactly the cell it then writes back.
textscreen::Cell get(const Editor& ed, int column, int row) {
  const OutputWindow& o = ed.screen.out;
  return textscreen::getCell(ed.screen.cells, column + o.left - 2, row + o.top - 2);
}

// The cells a writer may touch at most: the screen's width, so that a huge count cannot
// run on for ever.
int clipCount(const Editor& ed, int count) { return std::min(count, static_cast<int>(ed.screen.info.columns) + 1); }

// Going through SetWindow also returns the write position to 1,1.
void wholeScreen(Editor& ed) { SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows); }

// The frame around the whole screen when ScreenFrame is on; the output window is left on
// the editing area.
void screenFrame(Editor& ed) {
  // Done before the test of ScreenFrame, so with the frame off the output window is left on the
  // whole screen.
  wholeScreen(ed);
  if (!ed.set.ScreenFrame) return;
  DrawFrame(ed, 0, MainFrameMarker);
  u16 l, t, r, b;
  EditingArea(ed, l, t, r, b);
  SetWindow(ed, l, t, r, b);
}

}  // namespace

// Without a size callback the 80 × 25 defaults stand. The current attribute is reset on the way,
// so a caller that still needs it saves it first, as VideoCommand and TakeUpScreenSize do.
void DetectVideo(Editor& ed) {
  int columns = 80, rows = 25;
  if (ed.backend.size) ed.backend.size(ed.backend.self, columns, rows);
  ScreenInfo& i = ed.screen.info;
  // The editor is laid out for at least 80 × 25; a smaller terminal shows what fits.
  i.columns = static_cast<u16>(std::max(columns, 80));
  i.rows = static_cast<u16>(std::max(rows, 25));
  i.mode = 3;
  i.page = 0;
  i.egaOrVga = 1;
  i.vga = 1;
  i.ega = 0;
  i.snowCheck = 0;
  i.multitasker = 0;
  // Zero columns mark the first detection. The user's size is recorded only then and after the
  // raising to 80 × 25, so later calls leave it as the reference that userSize compares with.
  if (i.userColumns == 0) {
    i.userColumns = i.columns;
    i.userRows = i.rows;
  }
  // An unchanged size skips the resize, so detecting again leaves the cell buffer alone.
  if (ed.screen.cells.columns != i.columns || ed.screen.cells.rows != i.rows)
    textscreen::resizeScreen(ed.screen.cells, i.columns, i.rows);
  ed.screen.out.attr = 0x07;
}

// The edges are inclusive: 5 to 30 is 26 columns wide. Edges in reverse order give a width or
// height of 0, not a wrapped unsigned value. Edges beyond the screen are stored as given, since
// clipping happens cell by cell.
void SetWindow(Editor& ed, int left, int top, int right, int bottom) {
  OutputWindow& o = ed.screen.out;
  o.left = static_cast<u16>(left);
  o.top = static_cast<u16>(top);
  o.right = static_cast<u16>(right);
  o.bottom = static_cast<u16>(bottom);
  o.width = static_cast<u16>(std::max(0, right - left + 1));
  o.height = static_cast<u16>(std::max(0, bottom - top + 1));
  o.writeColumn = 1;
  o.writeRow = 1;
}

void GotoXY(Editor& ed, int column, int row) {
  ed.screen.out.writeColumn = static_cast<u16>(column);
  ed.screen.out.writeRow = static_cast<u16>(row);
}

// The width is clipped first and the length then cut to it. Length 2 in width 5 writes two
// characters and three blanks; a negative length writes blanks only and does not read the text.
// The write column moves by the clipped width, whatever the length was.
void PutStrPad(Editor& ed, const u8* text, int length, int width) {
  OutputWindow& o = ed.screen.out;
  width = clipCount(ed, width);
  int n = std::max(0, std::min(length, width));
  for (int i = 0; i < n; ++i) put(ed, o.writeColumn + i, o.writeRow, text[i], o.attr);
  for (int i = n; i < width; ++i) put(ed, o.writeColumn + i, o.writeRow, ' ', o.attr);
  if (width > 0) o.writeColumn = static_cast<u16>(o.writeColumn + width);
}

void PutChars(Editor& ed, u8 ch, int count) {
  OutputWindow& o = ed.screen.out;
  count = clipCount(ed, count);
  for (int i = 0; i < count; ++i) put(ed, o.writeColumn + i, o.writeRow, ch, o.attr);
  if (count > 0) o.writeColumn = static_cast<u16>(o.writeColumn + count);
}

void WriteChar(Editor& ed, u8 ch) { PutChars(ed, ch, 1); }

void PutStr(Editor& ed, const char* text) {
  int n = static_cast<int>(std::strlen(text));
  PutStrPad(ed, reinterpret_cast<const u8*>(text), n, n);
}

// Clipped by the number of rows rather than columns. The write position stays where it was, unlike
// after PutChars.
void PutCharsDown(Editor& ed, u8 ch, int count) {
  OutputWindow& o = ed.screen.out;
  count = std::min(count, static_cast<int>(ed.screen.info.rows) + 1);
  for (int i = 0; i < count; ++i) put(ed, o.writeColumn, o.writeRow + i, ch, o.attr);
}

// Each cell keeps its character and only gets a new attribute. Neither the current attribute nor
// the write position changes, so text can still be written at the same place afterwards.
void SetAttrs(Editor& ed, u8 a, int count) {
  OutputWindow& o = ed.screen.out;
  count = clipCount(ed, count);
  for (int i = 0; i < count; ++i)
    put(ed, o.writeColumn + i, o.writeRow, textscreen::cellChar(get(ed, o.writeColumn + i, o.writeRow)), a);
}

void ClearToEnd(Editor& ed) {
  OutputWindow& o = ed.screen.out;
  // In a window 10 wide with the write column at 4 this is 7 cells, columns 4 to 10. Past the
  // right edge the count is zero or negative and nothing is written.
  PutChars(ed, ' ', o.width - o.writeColumn + 1);
}

void ClearWindow(Editor& ed) {
  OutputWindow& o = ed.screen.out;
  for (int r = o.height; r >= 1; --r) {
    // Needed for every row, because PutChars leaves the write column behind the last blank.
    GotoXY(ed, 1, r);
    PutChars(ed, ' ', o.width);
  }
  GotoXY(ed, 1, 1);
}

void CopyRect(Editor& ed, int direction, FarPtr buffer) {
  const OutputWindow& o = ed.screen.out;
  // The cast comes first so that the whole product is computed in 32 bits; a window of 80 × 25
  // needs 4000 bytes. The far block must hold that many.
  std::uint32_t n = static_cast<std::uint32_t>(o.width) * o.height * 2;
  if (n == 0) return;
  u8* b = farBytes(ed.heap, buffer, n);
  for (int r = 1; r <= o.height; ++r)
    for (int c = 1; c <= o.width; ++c, b += 2) {
      if (direction == 0) {
        textscreen::Cell cell = get(ed, c, r);
        b[0] = textscreen::cellChar(cell);
        b[1] = textscreen::cellAttr(cell);
      } else {
        put(ed, c, r, b[0], b[1]);
      }
    }
}

void SetCursor(Editor& ed, int column, int row) {
  // Positions outside the screen are pulled to the nearest edge: column 0 becomes the first cell,
  // and column 200 the last one of an 80-column screen.
  ed.screen.cells.cursorColumn = std::clamp(column - 1, 0, ed.screen.cells.columns - 1);
  ed.screen.cells.cursorRow = std::clamp(row - 1, 0, ed.screen.cells.rows - 1);
}

void GetCursor(const Editor& ed, int& column, int& row) {
  column = ed.screen.cells.cursorColumn + 1;
  row = ed.screen.cells.cursorRow + 1;
}

u8 ReadCellAttribute(const Editor& ed) {
  // The cursor is stored in 0-based screen cells, so the output window plays no part here.
  return textscreen::cellAttr(
      textscreen::getCell(ed.screen.cells, ed.screen.cells.cursorColumn, ed.screen.cells.cursorRow));
}

void SetCursorShape(Editor& ed, int mode) {
  constexpr int OverwriteHeight = 1, InsertHeight = 4;
  int lines = ed.screen.info.mode == 7 ? 14 : 8;
  // With InsertCursor off no mode has an effect, not even hiding: the shape stays as it is.
  if (!ed.set.InsertCursor) return;
  int start, end;
  if (mode == 0) {
    start = 0x20;
    end = 0;
  } else {
    end = lines - 1;
    // Tested before CursorShapeMode, so the default cursor is the same in block mode. With 8 lines
    // the end is 7: mode 2 starts at 6, block mode at 0, insert at 3 and overwrite at 6.
    if (mode == 2) start = end - 1;
    else if (ed.set.CursorShapeMode) start = 0;
    else if (mode == 1) start = end - (ed.set.Insert ? InsertHeight : OverwriteHeight);
    else start = end;
  }
  ed.screen.cells.cursorStart = start;
  ed.screen.cells.cursorEnd = end;
  ed.screen.cells.cellLines = lines;
}

u8 SetLines25(Editor&) { return 1; }
u8 SetLines28(Editor&) { return 0; }
u8 SetLines43or50(Editor&) { return 0; }

void RestoreUserLines(Editor& ed) {
  u16 rows = ed.screen.info.userRows;
  // Any other height, such as 30 rows, has no line mode to go back to, so nothing is called or
  // detected again.
  if (rows != 25 && rows != 28 && rows != 43 && rows != 50) return;
  if (rows == 25) SetLines25(ed);
  else if (rows == 28) SetLines28(ed);
  else SetLines43or50(ed);
  DetectVideo(ed);
}

// The old size and attribute are taken before the action, since DetectVideo overwrites both. The
// frame is drawn only after the new size is known, and the windows are laid out before they are
// redrawn.
s16 VideoCommand(Editor& ed, Handler action) {
  u8 a = ed.screen.out.attr;
  u16 rows = ed.screen.info.rows, columns = ed.screen.info.columns;
  wholeScreen(ed);
  s16 result = action(ed);
  DetectVideo(ed);
  ed.screen.out.attr = a;
  SetCursorShape(ed, 1);
  screenFrame(ed);
  if (rows != ed.screen.info.rows || columns != ed.screen.info.columns) ScreenSizeChanged(ed);
  // Set before the redraw so that every row and the status line are rebuilt, as the action may
  // have written over any cell.
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  RedrawAllWindows(ed);
  return result;
}

u8 ScreenInit(Editor& ed) {
  DetectVideo(ed);
  ScreenInfo& i = ed.screen.info;
  // Relies on the mode set by DetectVideo. ColorMode 2 takes the colour set in any mode, 0 takes
  // it unless the mode is 7, and other values keep ScreenAttrs as they are.
  if (ed.set.ColorMode == 2 || (ed.set.ColorMode == 0 && i.mode != 7)) ed.set.ScreenAttrs = ed.set.ColorAttrs;
  wholeScreen(ed);
  i.userCursorRow = 1;
  i.userCursorColumn = 1;
  i.userAttr = 0x07;
  // The user's screen stays the terminal's own while the editor runs (the terminal shows
  // it again when the editor gives it back), so nothing of it is copied here.
  screenFrame(ed);
  return 1;
}

void StartLineMode(Editor& ed) {
  switch (ed.set.ScreenLineMode) {
    case 1: VideoCommand(ed, [](Editor& e) -> s16 { return SetLines25(e); }); break;
    case 2: VideoCommand(ed, [](Editor& e) -> s16 { return SetLines28(e); }); break;
    case 3: VideoCommand(ed, [](Editor& e) -> s16 { return SetLines43or50(e); }); break;
    default: break;
  }
}

static bool userSize(const Editor& ed) {
  const ScreenInfo& i = ed.screen.info;
  return i.rows == i.userRows && i.columns == i.userColumns;
}

void ScreenDone(Editor& ed) {
  SetCursorShape(ed, 2);
  if (!userSize(ed)) RestoreUserLines(ed);
  // The size is compared again because RestoreUserLines may have detected a new one. When it
  // matches, only the cursor moves and the cells are left alone; otherwise the screen is blanked
  // in the user's attribute.
  if (ed.set.SaveDosScreen && userSize(ed)) {
    SetCursor(ed, ed.screen.info.userCursorColumn, ed.screen.info.userCursorRow);
    return;
  }
  ed.screen.out.attr = ed.screen.info.userAttr;
  wholeScreen(ed);
  ClearWindow(ed);
  SetCursor(ed, 1, 1);
}

s16 ShowDosScreen(Editor& ed) {
  // All three conditions are checked before anything is touched, so a refusal leaves the cursor
  // and the terminal as they were.
  if (!ed.set.SaveDosScreen || !userSize(ed) || !ed.backend.showUserScreen) return 0;
  SetCursorShape(ed, 0);
  // The hidden cursor exists only in the cell buffer until this call hands it to the backend.
  // VideoCommand sets the editing shape again after the command.
  ShowScreen(ed);
  ed.backend.showUserScreen(ed.backend.self);
  GetCommand(ed, 4);
  if (ed.backend.resume) ed.backend.resume(ed.backend.self);
  return 1;
}

void SoundBeep(Editor& ed) {
  if (ed.backend.beep) ed.backend.beep(ed.backend.self);
}

u8 IsMono(const Editor& ed) { return ed.screen.info.mode == 7; }

void ShowScreen(Editor& ed) {
  // With screen updates off the terminal keeps its picture too; a box that waits for an
  // answer is shown all the same.
  if (ed.loop.ScreenUpdatesOff && ed.screen.popupDepth == 0) return;
  if (ed.backend.show) ed.backend.show(ed.backend.self, ed.screen.cells);
}

u8 TakeUpScreenSize(Editor& ed) {
  if (!ed.backend.size) return 0;
  int columns = 80, rows = 25;
  ed.backend.size(ed.backend.self, columns, rows);
  // Must raise the size just as DetectVideo does. Otherwise a terminal of 70 columns would differ
  // from the stored 80 on every call and be taken for a change each time.
  columns = std::max(columns, 80);
  rows = std::max(rows, 25);
  if (columns == ed.screen.info.columns && rows == ed.screen.info.rows) return 0;
  u8 a = ed.screen.out.attr;
  DetectVideo(ed);
  ed.screen.out.attr = a;
  screenFrame(ed);
  ScreenSizeChanged(ed);
  return 1;
}

}  // namespace tavlo
