// The window ring, the window layout, and drawing a window's lines and status line.
#include "texteditor/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/scrollcommands.h"
#include "texteditor/textutil.h"

namespace tavlo {

namespace {

// Keeps the windows as a circular doubly linked list of heap records, with a working copy of the
// current one in ed.windows.cur and of its file in ed.files.cur. Switching stores both copies,
// moves ed.windows.current and lets EnterWindow load the next pair, so the heap is current only
// after a store. Drawing follows request flags: RedrawWindow updates the status line, then
// repaints all rows, the cursor line alone or only colours. WindowLayout derives heights, widths
// and the status row, and must run again after a rectangle changes.
constexpr char EofMarker[] = "<*** End of File ***>";
constexpr int StatusWidth = 132;

// Draws in screen coordinates and puts the output window back afterwards, so that a
// redraw under an open box leaves the box's window alone.
struct ScreenCoordinates {
  Editor& ed;
  OutputWindow saved;
  // The member initializer copies the output window before the body's SetWindow replaces it; the
  // other order would save the full-screen window.
  explicit ScreenCoordinates(Editor& e) : ed(e), saved(e.screen.out) {
    SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  }
  // The attribute is part of the output window, so a colour set while drawing is undone here too.
  ~ScreenCoordinates() { ed.screen.out = saved; }
};

// A valid block in the current window's file.
bool blockShown(const Editor& ed) {
  const BlockState& b = ed.block;
  if (b.fileId == 0 || b.fileId != ed.files.cur.id || b.type > 3 || b.beginLine == 0) return false;
  // endColumn is exclusive, so begin 3 and end 3 on one line mark nothing. Across several lines
  // the columns are not compared here; blockColumns rejects an empty span.
  return b.beginLine < b.endLine || (b.beginLine == b.endLine && b.beginColumn < b.endColumn);
}

// The text columns [first, last] of the block on line n; false when the line has none.
bool blockColumns(const Editor& ed, u16 n, int& first, int& last) {
  const BlockState& b = ed.block;
  if (n < b.beginLine || n > b.endLine) return false;
  // The whole line is the default. It stands for line blocks (type 2) and for the lines between
  // the first and last of a character block.
  first = 1;
  last = LineMax + 1;
  if (b.type == 3) {
    first = b.beginColumn;
    last = b.endColumn - 1;
  } else if (b.type != 2) {
    if (n == b.beginLine) first = b.beginColumn;
    if (n == b.endLine) last = b.endColumn - 1;
  }
  return first <= last;
}

// Which line the row's text is: the current line number less the rows above the cursor.
u16 lineOfRow(const Editor& ed, int row) {
  const WindowRecord& w = ed.windows.cur;
  return static_cast<u16>(ed.files.cur.lineNo - ed.files.cur.cursorRow + (row - TextTop(ed, w)) + 1);
}

void clampCursorRow(Editor& ed) {
  FileRecord& f = ed.files.cur;
  int rows = std::max<int>(1, ed.windows.cur.rows);
  int r = std::min<int>(f.cursorRow, rows);
  if (f.lineNo >= 1) r = std::min<int>(r, f.lineNo);
  f.cursorRow = static_cast<u16>(std::max(r, 1));
}

// Writes the digits from the left and drops those beyond room. It does not erase, so the caller
// fills the field first, or 7 written over 12345 would read 72345.
void placeNumber(std::array<char, StatusWidth>& s, int at, int room, unsigned value) {
  char num[12];
  int n = std::snprintf(num, sizeof num, "%u", value);
  for (int i = 0; i < n && i < room; ++i) s[static_cast<std::size_t>(at + i)] = num[i];
}

// Draws offsets [from, to] of the status image at the current window's status row.
void drawStatusPart(Editor& ed, int from, int to) {
  const WindowRecord& w = ed.windows.cur;
  if (from >= w.width) return;
  to = std::min<int>(to, w.width - 1);
  ScreenCoordinates at(ed);
  GotoXY(ed, w.left + from, w.statusRow);
  ed.screen.out.attr = attr(ed, 4);
  // Counts only offsets the image has. In a window 140 columns wide, a full draw takes 132
  // characters from the image and pads the other 8.
  int n = std::max(0, std::min(to, StatusWidth - 1) - from + 1);
  PutStrPad(ed, reinterpret_cast<const u8*>(ed.windows.statusImage.data()) + from, n, to - from + 1);
}

// Writes straight to the screen and not into statusImage, so it has to come after the image is
// drawn or a whole redraw would cover it.
void drawCharValue(Editor& ed) {
  const FileRecord& f = ed.files.cur;
  char field[9];
  if (f.column > ed.line.length) {
    std::memcpy(field, " <EOL>  ", 9);
  } else {
    unsigned c = ed.line.text[static_cast<std::size_t>(f.column - 1)];
    // The longest text, " FFh,255", has 8 characters and fills field exactly with its NUL.
    std::snprintf(field, sizeof field, " %Xh,%u", c, c);
  }
  const WindowRecord& w = ed.windows.cur;
  // On 80 columns both places leave 8 columns at the window's right edge: 80 - 73 + 1 without the
  // frame, 78 - 71 + 1 inside it. A narrower window cuts the field or drops it.
  int column = ed.set.ScreenFrame ? 71 : 73;
  ScreenCoordinates at(ed);
  GotoXY(ed, w.left + column - 1, w.statusRow);
  ed.screen.out.attr = attr(ed, 4);
  int room = std::min(8, w.width - column + 1);
  if (room > 0) PutStrPad(ed, reinterpret_cast<const u8*>(field), static_cast<int>(std::strlen(field)), room);
}


}  // namespace

// The window that ed.windows.current names becomes the working copy, its file the
// current file with this window's own view of it.
void EnterWindow(Editor& ed) {
  LoadWindow(ed);
  WindowRecord& w = ed.windows.cur;
  if (w.file) {
    ed.files.current = w.file;
    ed.files.cur = readFileRecord(ed, w.file);
    FileRecord& f = ed.files.cur;
    // The view counts only if it was saved for this file; otherwise the position in the file
    // record stands. This lets two windows show one file at different lines.
    if (w.view.fileId == f.id) {
      f.cursorX = w.view.cursorX;
      f.cursorRow = w.view.cursorRow;
      f.column = w.view.column;
      f.scrollOffset = w.view.scrollOffset;
      f.lineNo = w.view.lineNo;
      f.curNode = w.view.curNode;
    }
    LoadLine(ed);
  }
  ed.windows.allRows = ed.windows.statusRebuild = 1;
}

// On an 80 by 25 screen the result is columns 1 to 80 and rows 1 to 25 without a frame. With one
// it is columns 2 to 79, and rows 1 to 24 or, with status lines at the bottom, 2 to 25.
void EditingArea(Editor& ed, u16& left, u16& top, u16& right, u16& bottom) {
  left = 1;
  top = 1;
  right = ed.screen.info.columns;
  bottom = ed.screen.info.rows;
  if (!ed.set.ScreenFrame) return;
  left = 2;
  right = static_cast<u16>(right - 1);
  if (ed.set.StatusLinePos) top = 2;
  else bottom = static_cast<u16>(bottom - 1);
}

// Works only from the rectangle and StatusLinePos, so a change of that setting needs a new layout
// too. Nothing is written to the heap; the caller stores the record.
void WindowLayout(Editor& ed, WindowRecord& w) {
  w.height = static_cast<u16>(w.bottom - w.top + 1);
  w.width = static_cast<u16>(w.right - w.left + 1);
  // One row goes to the status line, so a window of 12 rows has 11 for text. A window of one row
  // still reports 1, never 0.
  w.rows = static_cast<u16>(w.height > 1 ? w.height - 1 : 1);
  w.statusRow = ed.set.StatusLinePos ? w.bottom : w.top;
  w.maxRow = w.rows;
}

int TextTop(const Editor& ed, const WindowRecord& w) { return ed.set.StatusLinePos ? w.top : w.top + 1; }

u8 NewWindow(Editor& ed, int left, int top, int right, int bottom) {
  // Allocated before anything is linked, so running out of memory leaves the ring and the current
  // window as they were.
  FarPtr rec = FarAlloc(ed.heap, WindowRecordSize);
  if (!rec) return OutOfMemory(ed), 0;
  WindowRecord w;
  if (ed.windows.current == 0) {
    w.next = w.prev = rec;
  } else {
    // Brings the heap record up to date, including a bottom that SplitWindow has just moved, since
    // the new window starts as a copy of it and so shows the same file.
    StoreWindow(ed);
    FarPtr cur = ed.windows.current;
    w = readWindowRecord(ed, cur);
    FarPtr after = w.next;
    w.prev = cur;
    w.next = after;
    // A record holds its next link at offset 0 and its prev link at offset 4. With a single
    // window, after and cur are the same record, and these two writes point both its links at the
    // new one.
    farPut32(ed.heap, after + 4, rec);
    farPut32(ed.heap, cur, rec);
  }
  w.id = ++ed.windows.idCounter;
  w.left = static_cast<u16>(left);
  w.top = static_cast<u16>(top);
  w.right = static_cast<u16>(right);
  w.bottom = static_cast<u16>(bottom);
  WindowLayout(ed, w);
  ed.windows.current = rec;
  ed.windows.cur = w;
  ed.windows.count++;
  SaveWindowView(ed);
  // Written from ed.windows.cur and not from w, so that a view saved there reaches the heap as
  // well.
  writeWindowRecord(ed, rec, ed.windows.cur);
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  return 1;
}

u8 SwitchWindow(Editor& ed, int direction) {
  LeaveZoom(ed);
  if (ed.windows.count < 2) return 0;
  // A cursor line that cannot be stored keeps the editor on its window.
  if (!StoreFile(ed)) return 0;
  StoreWindow(ed);
  ed.windows.current = direction == 0 ? ed.windows.cur.next : ed.windows.cur.prev;
  EnterWindow(ed);
  return 1;
}

// Releases memory and count only. The caller must already have unlinked the record and entered
// another window, as CloseWindowCmd does.
void FreeWindow(Editor& ed, FarPtr record) {
  FarFree(ed.heap, record, WindowRecordSize);
  ed.windows.count--;
  if (ed.windows.count == 1 && ed.windows.current) {
    // A lone window is its own neighbour; the links are set in the working copy and the heap so
    // that the two agree.
    ed.windows.cur.next = ed.windows.cur.prev = ed.windows.current;
    farPut32(ed.heap, ed.windows.current, ed.windows.current);
    farPut32(ed.heap, ed.windows.current + 4, ed.windows.current);
  }
}

void LeaveZoom(Editor& ed) {
  if (!ed.windows.zoomed) return;
  // Cleared before the redraw below, which goes through SwitchWindow and so calls LeaveZoom again;
  // that inner call must return at once.
  ed.windows.zoomed = 0;
  WindowRecord& w = ed.windows.cur;
  w.left = ed.windows.zoomLeft;
  w.top = ed.windows.zoomTop;
  w.right = ed.windows.zoomRight;
  w.bottom = ed.windows.zoomBottom;
  WindowLayout(ed, w);
  // The smaller rectangle may have fewer rows than the zoomed one, so a cursor in row 20 is pulled
  // up into it.
  clampCursorRow(ed);
  StoreWindow(ed);
  RedrawAllWindows(ed);
}

s16 OneWindow(Editor& ed) {
  // No LeaveZoom here: the old rectangle is replaced below anyway, and restoring it would redraw
  // windows about to be freed.
  ed.windows.zoomed = 0;
  FarPtr current = ed.windows.current;
  if (current == 0) return 1;
  for (FarPtr p = ed.windows.cur.next; p != current && ed.windows.count > 1;) {
    // The link is read before the record is freed.
    FarPtr next = farGet32(ed.heap, p);
    FarFree(ed.heap, p, WindowRecordSize);
    ed.windows.count--;
    p = next;
  }
  ed.windows.count = 1;
  WindowRecord& w = ed.windows.cur;
  w.next = w.prev = current;
  EditingArea(ed, w.left, w.top, w.right, w.bottom);
  WindowLayout(ed, w);
  clampCursorRow(ed);
  StoreWindow(ed);
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  return 1;
}

int DrawTextLine(Editor& ed, int row, u8 attribute, const u8* text, u16 length) {
  // Never more than the line buffer holds, whatever the stored length says.
  u8 expanded[LineMax];
  u16 n = ExpandLine(text, std::min<u16>(length, LineMax), expanded, LineMax, ed.set.TabsExpand,
                     ed.files.cur.pTabWidth);
  const WindowRecord& w = ed.windows.cur;
  int offset = ed.files.cur.scrollOffset;
  int width = w.width;
  auto piece = [&](int from, int to, u8 a) {  // window columns, inclusive
    if (from > to) return;
    GotoXY(ed, w.left + from - 1, row);
    ed.screen.out.attr = a;
    int start = offset + from - 1;  // index of the first character
    // With 10 expanded characters, scroll offset 3 and 80 columns, start is 3, 7 characters are
    // drawn and 73 columns are padded. Scrolled past the end, have is 0 and the pointer below
    // stays at the text's end.
    int have = std::clamp(static_cast<int>(n) - start, 0, to - from + 1);
    PutStrPad(ed, expanded + std::min<int>(start, n), have, to - from + 1);
  };
  ScreenCoordinates at(ed);
  int first, last;
  if (!blockShown(ed)) {
    piece(1, width, attribute);
  } else if (!blockColumns(ed, lineOfRow(ed, row), first, last) || last - offset < 1 || first - offset > width) {
    // While a block is marked in this file the attribute argument is not used, so the cursor line
    // loses its highlight as well.
    piece(1, width, attr(ed, 3));
  } else {
    // Block columns 3 to 5 at scroll offset 3 become window columns 1 to 2.
    int from = std::max(1, first - offset), to = std::min(width, last - offset);
    piece(1, from - 1, attr(ed, 3));
    piece(from, to, attr(ed, 1));
    piece(to + 1, width, attr(ed, 3));
  }
  return row + 1;
}

void DrawStatusLine(Editor& ed) {
  WindowState& ws = ed.windows;
  if (ws.keepMessage) {
    // A pending command holds the message for further updates. The early return leaves
    // statusRebuild set, so a rebuild asked for meanwhile happens once the message is released.
    if (!ed.loop.PendingCommand) ws.keepMessage = 0;
    return;
  }
  if (ed.loop.ScreenUpdatesOff || ed.windows.current == 0) return;
  const FileRecord& f = ed.files.cur;
  std::array<char, StatusWidth>& s = ws.statusImage;
  char fill = static_cast<char>(ed.set.StatusChars[0]);
  HeapStats(ed.heap);
  // 64 units make one k, so a totalFree of 640 shows as 10k.
  u16 freeK = static_cast<u16>(ed.heap.totalFree / 64);
  u8 modified = f.modified ? 1 : 0;
  bool full = ws.statusRebuild || modified != ws.shownModified || freeK != ws.shownFree;
  if (full) {
    s.fill(fill);
    // 0xFFFF stands for no number shown, so the comparisons below write both numbers back into the
    // image just filled.
    ws.shownLine = ws.shownColumn = 0xFFFF;
    s[0] = 'L';
    s[10] = 'C';
    if (ed.set.Insert) s[18] = 'I';
    if (ed.set.Autoindent) s[19] = 'A';
    if (ed.set.Wordwrap) s[20] = 'W';
    if (ed.macros.paused) s[21] = 'P';
    else if (ed.macros.recording) s[21] = 'R';
    if (ed.text.boxDraw) s[22] = 'B';
    char num[12];
    int n = std::snprintf(num, sizeof num, "%uk", static_cast<unsigned>(freeK));
    for (int i = 0; i < n && i < 8; ++i) s[static_cast<std::size_t>(25 + i)] = num[i];
    s[33] = modified ? '*' : ' ';
    // A long path keeps its end, where the file's own name is.
    std::size_t nameLength = std::strlen(f.name);
    // A path of 60 characters starts at its 15th, and the 46 left fill offsets 34 to 79.
    const char* name = f.name + (nameLength > 46 ? nameLength - 46 : 0);
    for (int i = 0; i < 46 && name[i]; ++i) s[static_cast<std::size_t>(34 + i)] = name[i];
    ws.shownModified = modified;
    ws.shownFree = freeK;
  }
  bool lineDiffers = f.lineNo != ws.shownLine, columnDiffers = f.column != ws.shownColumn;
  if (lineDiffers) {
    std::fill(s.begin() + 2, s.begin() + 9, fill);
    placeNumber(s, 2, 7, f.lineNo);
    ws.shownLine = f.lineNo;
  }
  if (columnDiffers) {
    std::fill(s.begin() + 12, s.begin() + 16, fill);
    placeNumber(s, 12, 4, f.column);
    ws.shownColumn = f.column;
  }
  if (full) drawStatusPart(ed, 0, ed.windows.cur.width - 1);
  else if (lineDiffers && columnDiffers) drawStatusPart(ed, 2, 16);
  else if (lineDiffers) drawStatusPart(ed, 2, 9);
  else if (columnDiffers) drawStatusPart(ed, 12, 16);
  ws.statusRebuild = 0;
  // Runs on each update that gets this far, because the character can change while line and column
  // do not. On 80 columns it lies over the end of the name field.
  if (ed.set.ShowCharValue) drawCharValue(ed);
}

void RedrawWindow(Editor& ed) {
  FileRecord& f = ed.files.cur;
  WindowRecord& w = ed.windows.cur;
  if (ed.files.current == 0 || ed.windows.current == 0) return;
  clampCursorRow(ed);
  DrawStatusLine(ed);
  // The row flags stay set, so the rows are drawn when updates are on again.
  if (ed.loop.ScreenUpdatesOff) return;
  if (f.lineNo > f.lineCount && ed.line.length) EnsureLine(ed);
  int top = TextTop(ed, w);
  int cursorRow = top + f.cursorRow - 1;
  bool block = blockShown(ed);
  // A block that follows the cursor changes on every row between the old and new place.
  if (block && ed.block.anchorDropped && f.cursorRow != ed.windows.lastRow) ed.windows.allRows = 1;
  if (ed.windows.allRows) {
    // The line in the first text row, for example 15 - 5 + 1 = 11.
    int l = f.lineNo - f.cursorRow + 1;
    FarPtr node = f.sentinel;
    if (f.lineCount > 0 && l <= f.lineCount) {
      int at = f.lineCount;
      // The list is circular, so the sentinel's predecessor is the last line. The walk back starts
      // there unless curNode is usable, which is nearer: cursorRow - 1 steps away.
      node = nodePrev(ed, f.sentinel);
      if (f.lineNo >= 1 && f.lineNo <= f.lineCount && f.curNode) {
        node = f.curNode;
        at = f.lineNo;
      }
      for (; at > l && at > 1; --at) node = nodePrev(ed, node);
    }
    int row = top;
    for (; row < top + w.rows && l <= f.lineCount; ++l) {
      // The cursor line comes from the line buffer, which may hold edits the stored line lacks.
      // For the others, the top bit of the stored length is masked off.
      if (l == f.lineNo) row = DrawTextLine(ed, row, attr(ed, 5), ed.line.text.data(), ed.line.length);
      else row = DrawTextLine(ed, row, attr(ed, 3), nodeText(ed, node), nodeLength(ed, node) & 0x7FFF);
      node = nodeNext(ed, node);
    }
    ScreenCoordinates at(ed);
    // Only the first row after the text can carry the marker; the rest are blanked.
    for (bool marker = ed.set.ShowEofMarker; row < top + w.rows; ++row, marker = false) {
      GotoXY(ed, w.left, row);
      ed.screen.out.attr = attr(ed, marker ? 12 : 3);
      PutStrPad(ed, reinterpret_cast<const u8*>(EofMarker), marker ? 21 : 0, w.width);
    }
  } else if (ed.windows.lineChanged || ed.line.dirty) {
    // Takes the highlight off the row the cursor left. With a block there is none to remove, and
    // lastRow may lie outside a window that has shrunk.
    if (f.cursorRow != ed.windows.lastRow && !block && ed.windows.lastRow >= 1 && ed.windows.lastRow <= w.rows) {
      ScreenCoordinates at(ed);
      GotoXY(ed, w.left, top + ed.windows.lastRow - 1);
      SetAttrs(ed, attr(ed, 3), w.width);
    }
    if (f.lineNo <= f.lineCount) DrawTextLine(ed, cursorRow, attr(ed, 5), ed.line.text.data(), ed.line.length);
  } else if (!block && f.cursorRow != ed.windows.lastRow) {
    ScreenCoordinates at(ed);
    if (ed.windows.lastRow >= 1 && ed.windows.lastRow <= w.rows) {
      GotoXY(ed, w.left, top + ed.windows.lastRow - 1);
      SetAttrs(ed, attr(ed, 3), w.width);
    }
    if (f.lineNo <= f.lineCount) {
      GotoXY(ed, w.left, cursorRow);
      SetAttrs(ed, attr(ed, 5), w.width);
    }
  }
  // statusRebuild is left out: DrawStatusLine clears it when it really draws.
  ed.windows.allRows = ed.windows.lineChanged = 0;
  SetCursor(ed, w.left + f.cursorX - 1, cursorRow);
  ed.windows.lastRow = f.cursorRow;
}

void RedrawAllWindows(Editor& ed) {
  if (ed.files.current == 0 || ed.windows.current == 0) return;
  u8 anchor = ed.block.anchorDropped;
  // A message kept for the current window survives this redraw and the one that follows
  // it; the other windows' status lines are drawn whole.
  u8 keep = ed.windows.keepMessage;
  u16 shown = ed.windows.cur.id;
  if (!ed.windows.zoomed)
    for (u16 i = 1; i < ed.windows.count; ++i) {
      ed.windows.allRows = ed.windows.statusRebuild = 1;
      ed.windows.keepMessage = ed.windows.cur.id == shown ? keep : 0;
      RedrawWindow(ed);
      if (!SwitchWindow(ed, 0)) break;
    }
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  ed.windows.keepMessage = ed.windows.cur.id == shown ? keep : 0;
  RedrawWindow(ed);
  // Drawing the status line used the flag up; putting it back lets the message survive the next
  // redraw too.
  ed.windows.keepMessage = keep;
  if (!ed.windows.zoomed && ed.windows.count > 1) SwitchWindow(ed, 0);
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  ed.block.anchorDropped = anchor;
}

void ScrollTextDown(Editor& ed) { ScrollDown(ed); }

void ScreenSizeChanged(Editor& ed) {
  if (ed.windows.current == 0) return;
  // Closes the other windows and takes the rectangle from ed.screen.info, which must hold the new
  // size by now.
  OneWindow(ed);
  ed.windows.redrawAllWindows = 1;
}

}  // namespace tavlo
