// The window commands: split, close, one window, zoom, next, previous and the
// interactive resize.
#include <algorithm>

#include "texteditor/commands.h"
#include "texteditor/files.h"
#include "texteditor/keyboard.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/scrollcommands.h"
#include "texteditor/windows.h"

namespace tavlo {

namespace {

constexpr int MinSplitHeight = 6;  // two windows of 3 rows
constexpr int MinHeight = 3;       // a status line and two text rows

void layoutAndStore(Editor& ed, FarPtr p, WindowRecord& w) {
  WindowLayout(ed, w);
  writeWindowRecord(ed, p, w);
}

}  // namespace

s16 SplitWindow(Editor& ed) {
  if (ed.windows.current == 0) return 0;
  // While zoomed, the working copy holds the whole editing area and the other windows lie under
  // it. They are closed first, so the split leaves two windows.
  if (ed.windows.zoomed) {
    LeaveZoom(ed);
    OneWindow(ed);
  }
  WindowRecord& w = ed.windows.cur;
  if (w.height < MinSplitHeight) return 0;
  u16 oldBottom = w.bottom;
  // Rows 1 to 25 give 13: the upper window keeps 1 to 13 and the new one gets 14 to 25.
  u16 newBottom = static_cast<u16>((w.top + w.bottom) / 2);
  w.bottom = newBottom;
  WindowLayout(ed, w);
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  // The upper half is drawn now, while it is the current window; after NewWindow the flags apply
  // to the lower one.
  RedrawWindow(ed);
  SetCursorRow(ed, ed.files.cur.cursorRow);
  if (!NewWindow(ed, w.left, newBottom + 1, w.right, oldBottom)) {
    ed.windows.cur.bottom = oldBottom;
    WindowLayout(ed, ed.windows.cur);
    ed.windows.allRows = ed.windows.statusRebuild = 1;
    return 0;
  }
  NextFile(ed);
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  SetCursorRow(ed, ed.files.cur.cursorRow);
  if (ed.set.EditAfterSplit) EditFile(ed);
  return 1;
}

s16 CloseWindowCmd(Editor& ed) {
  if (ed.windows.count < 2) return 0;
  LeaveZoom(ed);
  // StoreFile can fail, so it runs before the ring is changed.
  if (!StoreFile(ed)) return 0;
  StoreWindow(ed);
  FarPtr rec = ed.windows.current;
  WindowRecord closing = ed.windows.cur;
  WindowRecord prev = readWindowRecord(ed, closing.prev);
  // The ring runs from top to bottom and wraps round, so the topmost window is the one whose
  // previous window lies lower on the screen.
  bool topmost = prev.top > closing.top;
  FarPtr grow = topmost ? closing.next : closing.prev;
  // A record starts with its next pointer, and the previous pointer follows at offset 4. With two
  // windows both writes go to the same record, which then points to itself.
  farPut32(ed.heap, closing.prev, closing.next);
  farPut32(ed.heap, closing.next + 4, closing.prev);
  // Read after the unlinking: a copy taken earlier would put the old links back when it is stored.
  WindowRecord g = readWindowRecord(ed, grow);
  if (topmost) g.top = closing.top;
  else g.bottom = closing.bottom;
  layoutAndStore(ed, grow, g);
  ed.windows.current = grow;
  EnterWindow(ed);
  FreeWindow(ed, rec);
  SetCursorRow(ed, ed.files.cur.cursorRow);
  // Drawn by the command loop (EnterWindow asked for it): a file being closed may have no
  // lines left to show yet.
  return 1;
}

s16 NextWindow(Editor& ed) { return SwitchWindow(ed, 0); }
s16 PrevWindow(Editor& ed) { return SwitchWindow(ed, 1); }

s16 ZoomWindow(Editor& ed) {
  if (ed.windows.count < 2) return 0;
  WindowState& ws = ed.windows;
  if (ws.zoomed) {
    LeaveZoom(ed);
    return 1;
  }
  WindowRecord& w = ws.cur;
  // The ring record cannot keep the old rectangle once the working copy is stored, so LeaveZoom
  // needs these four fields to restore it.
  ws.zoomLeft = w.left;
  ws.zoomTop = w.top;
  ws.zoomRight = w.right;
  ws.zoomBottom = w.bottom;
  EditingArea(ed, w.left, w.top, w.right, w.bottom);
  WindowLayout(ed, w);
  ws.zoomed = 1;
  ws.allRows = ws.statusRebuild = 1;
  return 1;
}

// Moves the border between the windows above and below it one row; the window that
// would shrink keeps at least MinHeight rows.
static bool moveBorder(Editor& ed, bool currentIsUpper, bool up) {
  WindowRecord& cur = ed.windows.cur;
  FarPtr otherPtr = currentIsUpper ? cur.next : cur.prev;
  WindowRecord other = readWindowRecord(ed, otherPtr);
  // upper and lower are references, so the changes below reach cur or other, whichever side the
  // current window is on.
  WindowRecord& upper = currentIsUpper ? cur : other;
  WindowRecord& lower = currentIsUpper ? other : cur;
  WindowRecord& shrinking = up ? upper : lower;
  if (shrinking.height <= MinHeight) return false;
  int delta = up ? -1 : 1;
  upper.bottom = static_cast<u16>(upper.bottom + delta);
  lower.top = static_cast<u16>(lower.top + delta);
  WindowLayout(ed, cur);
  layoutAndStore(ed, otherPtr, other);
  SetCursorRow(ed, ed.files.cur.cursorRow);
  StoreWindow(ed);
  return true;
}

s16 ResizeWindow(Editor& ed) {
  if (ed.windows.count < 2 || ed.windows.zoomed) return 0;
  for (;;) {
    ShowMessage(ed, " Press \x18\x19 to expand window up/down, <Esc> to quit.");
    u8 c = GetCommand(ed, 2);
    if (c == cmd::Escape || c == cmd::CReturn) break;
    if (c != cmd::CursorUp && c != cmd::CursorDown) continue;
    const WindowRecord& w = ed.windows.cur;
    // Tested again for each key from the neighbours' records; at the ends of the screen the ring
    // wraps round, which reverses the order of the tops.
    bool topmost = readWindowRecord(ed, w.prev).top > w.top;
    bool bottommost = readWindowRecord(ed, w.next).top < w.top;
    // The border that moves: the one on the status line's side, but the far one at the
    // screen's edge.
    bool currentIsUpper = ed.set.StatusLinePos ? !bottommost : topmost;
    if (moveBorder(ed, currentIsUpper, c == cmd::CursorUp)) {
      RedrawAllWindows(ed);
      RedrawWindow(ed);
    }
  }
  ed.windows.statusRebuild = 1;
  return 1;
}

// Grow, shrink and resize all lead to the same interactive command, where the arrow keys choose
// the direction.
void AddWindowCommands(Editor& ed) {
  ed.commands[cmd::CloseWindow] = CloseWindowCmd;
  ed.commands[cmd::GrowWindow] = ResizeWindow;
  ed.commands[cmd::SplitWindow] = SplitWindow;
  ed.commands[cmd::NextWindow] = NextWindow;
  ed.commands[cmd::OneWindow] = OneWindow;
  ed.commands[cmd::PrevWindow] = PrevWindow;
  ed.commands[cmd::ShrinkWindow] = ResizeWindow;
  ed.commands[cmd::ZoomWindow] = ZoomWindow;
  ed.commands[cmd::ResizeWindow] = ResizeWindow;
  AddScrollCommands(ed);
  AddScreenCommands(ed);
}

}  // namespace tavlo
