// The pop-up stack, frames and boxes, status-line messages and the error box.
#include "texteditor/popups.h"

#include <algorithm>
#include <cstring>

#include "texteditor/keyboard.h"
#include "texteditor/screen.h"
#include "texteditor/windows.h"

namespace tavlo {

// Draws boxes over the editing screen and gives back what they covered. OpenPopup saves a
// rectangle's cells and the output window, then DrawFrame draws the border and narrows that window
// to the inside, where the caller writes. ClosePopup undoes this for the newest box, so boxes
// close in reverse order of opening. Messages go through statusText to the status line, which
// ErrorBox also uses when no box can be opened.
const char MainFrameMarker[] = "\x01";

const u8 BoxStyles[6][8] = {
    {0xDA, 0xC4, 0xC4, 0xBF, 0xC0, 0xD9, 0xB3, 0xB3},  // single: screen frame, menu bar, prompts
    {0xC9, 0xCD, 0xCD, 0xBB, 0xC8, 0xBC, 0xBA, 0xBA},  // double: error box
    {0xD5, 0xCD, 0xCD, 0xB8, 0xD4, 0xBE, 0xB3, 0xB3},  // double top and bottom: titled pick menus
    {0xD6, 0xC4, 0xC4, 0xB7, 0xD3, 0xBD, 0xBA, 0xBA},  // double sides
    {0xDC, 0xDC, 0xDF, 0xDC, 0xDF, 0xDF, 0xDD, 0xDE},  // half blocks
    {0xC2, 0xC4, 0xC4, 0xC2, 0xC0, 0xD9, 0xB3, 0xB3},  // pull-downs, joined to the menu bar
};

u8 OpenPopup(Editor& ed, int left, int top, int right, int bottom, int style, const char* title) {
  ScreenState& s = ed.screen;
  if (s.popupDepth >= s.popups.size()) return 0;
  // Only the part on the screen is saved, so that closing restores exactly what was there.
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, static_cast<int>(s.info.columns));
  bottom = std::min(bottom, static_cast<int>(s.info.rows));
  if (right < left || bottom < top) return 0;
  // Two bytes a cell, counted after clipping: columns 70 to 95 and rows 20 to 30 on an 80 by 25
  // screen leave 11 by 6 cells, 132 bytes.
  std::uint32_t size = static_cast<std::uint32_t>(right - left + 1) * (bottom - top + 1) * 2;
  FarPtr cells = FarAlloc(ed.heap, size);
  if (!cells) return 0;
  PopupEntry& e = s.popups[s.popupDepth];
  e.size = static_cast<u16>(std::min<std::uint32_t>(size, 0xFFFF));
  e.left = s.out.left;
  e.top = s.out.top;
  e.right = s.out.right;
  e.bottom = s.out.bottom;
  e.writeColumn = s.out.writeColumn;
  e.writeRow = s.out.writeRow;
  e.attr = s.out.attr;
  e.boxLeft = static_cast<u16>(left);
  e.boxTop = static_cast<u16>(top);
  e.boxRight = static_cast<u16>(right);
  e.boxBottom = static_cast<u16>(bottom);
  e.cells = cells;
  // CopyRect is given no rectangle, so the output window must cover the whole box first, and the
  // cells must be saved before the frame is drawn over them.
  SetWindow(ed, left, top, right, bottom);
  CopyRect(ed, 0, cells);
  e.framed = style != NoFrame;
  if (e.framed) DrawFrame(ed, style, title);
  s.popupDepth++;
  return 1;
}

void ClosePopup(Editor& ed) {
  ScreenState& s = ed.screen;
  if (s.popupDepth == 0) return;
  PopupEntry& e = s.popups[--s.popupDepth];
  u8 a = s.out.attr;
  // The box's stored corners are used because the caller may have moved the output window since.
  SetWindow(ed, e.boxLeft, e.boxTop, e.boxRight, e.boxBottom);
  CopyRect(ed, 1, e.cells);
  FarFree(ed.heap, e.cells, static_cast<std::uint32_t>(e.boxRight - e.boxLeft + 1) * (e.boxBottom - e.boxTop + 1) * 2);
  e.cells = 0;
  SetWindow(ed, e.left, e.top, e.right, e.bottom);
  // The attribute in use at closing stays in force, so a caller that changed it puts its own back.
  s.out.attr = a;
  PlaceCursor(ed, e.writeColumn, e.writeRow);
}

void DrawBox(Editor& ed, int style, u8 attribute, const char* title) {
  if (style < 0 || style >= NoFrame) return;
  OutputWindow& o = ed.screen.out;
  const u8* ch = BoxStyles[style];
  u8 before = o.attr;
  o.attr = attribute;
  int w = o.width, h = o.height;
  GotoXY(ed, 1, 1);
  WriteChar(ed, ch[0]);
  PutChars(ed, ch[1], w - 2);
  WriteChar(ed, ch[3]);
  int length = title ? static_cast<int>(std::strlen(title)) : 0;
  // A title needs a blank on each side. In a width of 11, "ab" has its first blank at column 11/2
  // - 3/2 = 4. A title that is too long is left out, not cut.
  if (length > 0 && length + 2 <= w) {
    GotoXY(ed, w / 2 - (length + 1) / 2, 1);
    WriteChar(ed, ' ');
    PutStr(ed, title);
    WriteChar(ed, ' ');
  }
  GotoXY(ed, 1, h);
  WriteChar(ed, ch[4]);
  PutChars(ed, ch[2], w - 2);
  WriteChar(ed, ch[5]);
  GotoXY(ed, 1, 2);
  PutCharsDown(ed, ch[6], h - 2);
  GotoXY(ed, w, 2);
  PutCharsDown(ed, ch[7], h - 2);
  o.attr = before;
}

void DrawFrame(Editor& ed, int style, const char* title) {
  bool main = title && std::strcmp(title, MainFrameMarker) == 0;
  DrawBox(ed, style, attr(ed, main ? 6 : 8), main ? "" : title);
  const OutputWindow& o = ed.screen.out;
  // o is the live window, but all four sums are worked out before SetWindow changes it.
  SetWindow(ed, o.left + 1, o.top + 1, o.right - 1, o.bottom - 1);
}

void PlaceCursor(Editor& ed, int column, int row) {
  GotoXY(ed, column, row);
  SetCursor(ed, column + ed.screen.out.left - 1, row + ed.screen.out.top - 1);
}

// Where the current window's status line is; the top row of the editing area before the
// first window exists.
static void statusPlace(Editor& ed, int& left, int& row, int& width) {
  const WindowRecord& w = ed.windows.cur;
  if (ed.windows.current && w.width) {
    left = w.left;
    row = w.statusRow;
    width = w.width;
    return;
  }
  u16 l, t, r, b;
  EditingArea(ed, l, t, r, b);
  left = l;
  row = ed.set.StatusLinePos ? b : t;
  width = r - l + 1;
}

// Writes text at the status line, clipped and padded to its width; the output window is
// left as it was. Returns the screen column just behind the text.
static int statusText(Editor& ed, const char* text, u8 attribute) {
  int left, row, width;
  statusPlace(ed, left, row, width);
  // The whole structure is kept, so that window, write position and attribute come back together.
  OutputWindow saved = ed.screen.out;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  GotoXY(ed, left, row);
  ed.screen.out.attr = attribute;
  int n = std::min(static_cast<int>(std::strlen(text)), width);
  PutStrPad(ed, reinterpret_cast<const u8*>(text), n, width);
  ed.screen.out = saved;
  return left + n;
}

void ShowMessage(Editor& ed, const char* text) {
  // Set before the test below, so that even a message held back asks for a new status line.
  ed.windows.statusRebuild = 1;
  if (ed.loop.ScreenUpdatesOff) return;
  statusText(ed, text, attr(ed, 7));
}

s16 ErrorBox(Editor& ed, const char* text) {
  const char* joined = JoinStrings(ed, {text, " - Press <Esc>"});
  int length = static_cast<int>(std::strlen(joined));
  u8 before = ed.screen.out.attr;
  // The width is the text, two frame columns and one spare column for the cursor: 25 characters
  // make a box of 28.
  bool opened = OpenPopup(ed, 1, 1, length + 3, 3, 1, "");
  if (opened) {
    ed.screen.out.attr = attr(ed, 2);
    GotoXY(ed, 1, 1);
    int n = std::min(length, static_cast<int>(ed.screen.out.width));
    PutStrPad(ed, reinterpret_cast<const u8*>(joined), n, n);
    PlaceCursor(ed, ed.screen.out.writeColumn, 1);
    ClearToEnd(ed);
  } else {
    int behind = statusText(ed, joined, attr(ed, 2));
    int left, row, width;
    statusPlace(ed, left, row, width);
    SetCursor(ed, behind, row);
  }
  if (ed.set.Beep) SoundBeep(ed);
  while (GetCommand(ed, 2) != cmd::Escape) {
  }
  if (opened) ClosePopup(ed);
  else ed.windows.statusRebuild = 1;
  ed.screen.out.attr = before;
  return 0;
}

s16 ErrorBoxNaming(Editor& ed, const std::string& text, const std::string& name) {
  // The box holds the text, " - Press <Esc>" and its frame within the screen's width.
  int room = static_cast<int>(ed.screen.info.columns) - 3 - 14 - static_cast<int>(text.size()) - 2;
  std::string shown = name;
  // The name's end is kept. On 80 columns a text of 20 leaves room for 41, so a name of 50 becomes
  // "..." and its last 38 characters. With a room of 3 or less a name that does not fit is
  // dropped, and its colon with it.
  if (room < static_cast<int>(shown.size())) shown = room > 3 ? "..." + shown.substr(shown.size() - (room - 3)) : "";
  return ErrorBox(ed, (shown.empty() ? text : text + ": " + shown).c_str());
}

// Needs no far memory, since ErrorBox can fall back on the status line.
s16 OutOfMemory(Editor& ed) { return ErrorBox(ed, "Out of memory"); }

// Null texts are skipped. The result lasts until the next call. It may be passed on as the first
// text, which is copied onto itself, but not as a later one, which would be overwritten first.
const char* JoinStrings(Editor& ed, std::initializer_list<const char*> texts) {
  char* b = ed.screen.joinBuffer;
  std::size_t room = sizeof ed.screen.joinBuffer - 1, n = 0;
  for (const char* t : texts)
    for (; t && *t && n < room; ++t) b[n++] = *t;
  b[n] = 0;
  return b;
}

int PopupRow(Editor& ed, int n) {
  if (ed.files.fileCount == 0 || ed.windows.current == 0) return 1;
  const WindowRecord& w = ed.windows.cur;
  // r is the cursor's screen row and h the box with its frame. With the text from row 2 and n = 3,
  // cursor row 6 gives r = 7 and a box on rows 2 to 6; cursor row 3 gives r = 4, too near the top,
  // so the box takes rows 5 to 9.
  int r = TextTop(ed, w) + ed.files.cur.cursorRow - 1;
  int h = n + 2;
  if (r - h >= 1) return r - h;
  if (r + h <= ed.screen.info.rows) return r + 1;
  return 1;
}

}  // namespace tavlo
