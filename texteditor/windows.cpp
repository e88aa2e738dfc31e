// The window ring, the window layout, and drawing a window's lines and status line.
#include "texteditor/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/textutil.h"

namespace tavlo {

void EditingArea(Editor& ed, u16& left, u16& top, u16& right, u16& bottom) {
  left = 1;
  top = 1;
  right = ed.screen.info.columns;
  bottom = ed.screen.info.rows;
}

void WindowLayout(Editor& ed, WindowRecord& w) {
  w.height = static_cast<u16>(w.bottom - w.top + 1);
  w.width = static_cast<u16>(w.right - w.left + 1);
  w.rows = static_cast<u16>(w.height > 1 ? w.height - 1 : 1);
  w.statusRow = ed.set.StatusLinePos ? w.bottom : w.top;
  w.maxRow = w.rows;
}

static u16 textTop(Editor& ed, const WindowRecord& w) {
  return ed.set.StatusLinePos ? w.top : static_cast<u16>(w.top + 1);
}

u8 NewWindow(Editor& ed, int left, int top, int right, int bottom) {
  FarPtr rec = FarAlloc(ed.heap, WindowRecordSize);
  if (!rec) return OutOfMemory(ed), 0;
  WindowRecord w = ed.windows.cur;
  if (ed.windows.current == 0) {
    w = WindowRecord{};
    w.next = w.prev = rec;
  } else {
    StoreWindow(ed);
    FarPtr cur = ed.windows.current;
    FarPtr after = farGet32(ed.heap, cur);
    w = readWindowRecord(ed, cur);
    w.prev = cur;
    w.next = after;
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
  writeWindowRecord(ed, rec, ed.windows.cur);
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  return 1;
}

u8 SwitchWindow(Editor& ed, int direction) {
  if (ed.windows.count < 2) return 0;
  if (!StoreFile(ed)) return 0;
  StoreWindow(ed);
  FarPtr to = direction == 0 ? ed.windows.cur.next : ed.windows.cur.prev;
  ed.windows.current = to;
  LoadWindow(ed);
  WindowRecord& w = ed.windows.cur;
  if (w.file) {
    ed.files.current = w.file;
    ed.files.cur = readFileRecord(ed, w.file);
    FileRecord& f = ed.files.cur;
    f.cursorX = w.view.cursorX;
    f.cursorRow = w.view.cursorRow;
    f.column = w.view.column;
    f.scrollOffset = w.view.scrollOffset;
    f.lineNo = w.view.lineNo;
    f.curNode = w.view.curNode;
    LoadLine(ed);
  }
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  return 1;
}

void FreeWindow(Editor& ed, FarPtr record) {
  FarFree(ed.heap, record, WindowRecordSize);
  ed.windows.count--;
}

s16 CloseWindowCmd(Editor& ed) {
  if (ed.windows.count < 2) return 0;
  WindowRecord closing = ed.windows.cur;
  FarPtr rec = ed.windows.current;
  WindowRecord prev = readWindowRecord(ed, closing.prev);
  bool topmost = prev.top > closing.top;
  FarPtr grow = topmost ? closing.next : closing.prev;
  farPut32(ed.heap, closing.prev, closing.next);
  farPut32(ed.heap, closing.next + 4, closing.prev);
  WindowRecord g = readWindowRecord(ed, grow);
  if (topmost) g.top = closing.top;
  else g.bottom = closing.bottom;
  WindowLayout(ed, g);
  writeWindowRecord(ed, grow, g);
  FreeWindow(ed, rec);
  ed.windows.current = grow;
  LoadWindow(ed);
  if (g.file) {
    ed.files.current = g.file;
    ed.files.cur = readFileRecord(ed, g.file);
    LoadLine(ed);
  }
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  return 1;
}

s16 OneWindow(Editor& ed) {
  ed.windows.zoomed = 0;
  while (ed.windows.count > 1) {
    FarPtr other = ed.windows.cur.next;
    WindowRecord o = readWindowRecord(ed, other);
    farPut32(ed.heap, o.prev, o.next);
    farPut32(ed.heap, o.next + 4, o.prev);
    if (o.next == ed.windows.current) ed.windows.cur.prev = o.prev;
    ed.windows.cur.next = o.next == other ? ed.windows.current : o.next;
    FreeWindow(ed, other);
  }
  WindowRecord& w = ed.windows.cur;
  w.next = w.prev = ed.windows.current;
  EditingArea(ed, w.left, w.top, w.right, w.bottom);
  WindowLayout(ed, w);
  SetCursorRow(ed, ed.files.cur.cursorRow);
  if (ed.windows.current) writeWindowRecord(ed, ed.windows.current, w);
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  return 1;
}

int DrawTextLine(Editor& ed, int row, u8 attribute, const u8* text, u16 length) {
  u8 expanded[LineMax];
  u16 n = ExpandLine(text, length, expanded, LineMax, ed.set.TabsExpand, ed.files.cur.pTabWidth);
  const WindowRecord& w = ed.windows.cur;
  int offset = ed.files.cur.scrollOffset;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  GotoXY(ed, w.left, row);
  ed.screen.out.attr = attribute;
  int visible = n > offset ? n - offset : 0;
  PutStrPad(ed, expanded + std::min<int>(offset, n), visible, w.width);
  return row + 1;
}

void DrawStatusLine(Editor& ed) {
  if (ed.windows.keepMessage) {
    ed.windows.keepMessage = 0;
    return;
  }
  if (ed.loop.ScreenUpdatesOff) return;
  char s[133];
  std::memset(s, ed.set.StatusChars[0], 132);
  s[132] = 0;
  const FileRecord& f = ed.files.cur;
  auto place = [&](int at, const char* text, int max) {
    for (int i = 0; text[i] && i < max && at + i < 132; ++i) s[at + i] = text[i];
  };
  char num[16];
  place(0, "L", 1);
  NumberToText(f.lineNo, num);
  place(2, num, 7);
  place(10, "C", 1);
  NumberToText(f.column, num);
  place(12, num, 4);
  if (ed.set.Insert) s[18] = 'I';
  if (ed.set.Autoindent) s[19] = 'A';
  if (ed.set.Wordwrap) s[20] = 'W';
  if (ed.macros.paused) s[21] = 'P';
  else if (ed.macros.recording) s[21] = 'R';
  HeapStats(ed.heap);
  std::snprintf(num, sizeof num, "%uk", static_cast<unsigned>(ed.heap.totalFree / 64));
  place(25, num, 8);
  s[33] = f.modified ? '*' : ' ';
  place(34, f.name, 46);
  const WindowRecord& w = ed.windows.cur;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  GotoXY(ed, w.left, w.statusRow);
  ed.screen.out.attr = attr(ed, 4);
  PutStrPad(ed, reinterpret_cast<const u8*>(s), std::min<int>(132, w.width), w.width);
  ed.windows.statusRebuild = 0;
}

void RedrawWindow(Editor& ed) {
  FileRecord& f = ed.files.cur;
  WindowRecord& w = ed.windows.cur;
  if (ed.files.current == 0 || ed.windows.current == 0) return;
  if (f.cursorRow > w.rows) f.cursorRow = w.rows;
  if (f.cursorRow > f.lineNo && f.lineNo >= 1) f.cursorRow = f.lineNo;
  if (f.cursorRow < 1) f.cursorRow = 1;
  DrawStatusLine(ed);
  if (ed.loop.ScreenUpdatesOff) return;
  if (f.lineNo > f.lineCount && ed.line.length) EnsureLine(ed);
  int top = textTop(ed, w);
  int l = std::max(1, f.lineNo - f.cursorRow + 1);
  FarPtr node = f.sentinel;
  if (f.lineCount > 0) {
    int at = f.lineCount;
    node = nodePrev(ed, f.sentinel);
    if (f.lineNo >= 1 && f.lineNo <= f.lineCount && f.curNode) {
      node = f.curNode;
      at = f.lineNo;
    }
    for (; at > l && at > 1; --at) node = nodePrev(ed, node);
  }
  bool eofShown = false;
  for (int row = top; row < top + w.rows; ++l) {
    if (l == f.lineNo && l <= f.lineCount) {
      row = DrawTextLine(ed, row, attr(ed, 5), ed.line.text.data(), ed.line.length);
    } else if (l <= f.lineCount) {
      row = DrawTextLine(ed, row, attr(ed, 3), nodeText(ed, node), nodeLength(ed, node) & 0x7FFF);
    } else if (!eofShown && ed.set.ShowEofMarker) {
      const char* marker = "<*** End of File ***>";
      row = DrawTextLine(ed, row, attr(ed, 12), reinterpret_cast<const u8*>(marker), 21);
      eofShown = true;
    } else {
      row = DrawTextLine(ed, row, attr(ed, 3), nullptr, 0);
    }
    if (l <= f.lineCount) node = nodeNext(ed, node);
  }
  ed.windows.allRows = ed.windows.lineChanged = 0;
  SetCursor(ed, w.left + f.cursorX - 1, top + f.cursorRow - 1);
  ed.windows.lastRow = f.cursorRow;
}

void RedrawAllWindows(Editor& ed) {
  if (ed.files.current == 0 || ed.windows.current == 0) return;
  u16 start = ed.windows.cur.id;
  for (u16 i = 0; i < ed.windows.count; ++i) {
    RedrawWindow(ed);
    if (ed.windows.count > 1) SwitchWindow(ed, 0);
  }
  for (u16 i = 0; i < ed.windows.count && ed.windows.cur.id != start; ++i) SwitchWindow(ed, 0);
  RedrawWindow(ed);
}

void ScrollTextDown(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.cursorRow > 1) {
    f.cursorRow--;
    ed.windows.allRows = 1;
  }
}

void ScreenSizeChanged(Editor& ed) {
  if (ed.windows.current == 0) return;
  OneWindow(ed);
  ed.windows.redrawAllWindows = 1;
}

}  // namespace tavlo
