// Putting, inserting and deleting characters on the cursor line, with the block marks of
// a character block on that line kept in step.
#include "texteditor/linechars.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "texteditor/linestore.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/textutil.h"

namespace tavlo {

namespace {

// Tests one end of the block only, the begin or the end mark as `begin` says, since the two may
// lie on different lines. Blocks of types other than 0 and 1 are left out, so edits on the line
// don't shift their columns.
bool charBlockOnLine(const Editor& ed, u16 line, bool begin) {
  const BlockState& b = ed.block;
  if (!b.fileId || b.fileId != ed.files.cur.id || (b.type != 0 && b.type != 1)) return false;
  return (begin ? b.beginLine : b.endLine) == line;
}

// Without the dirty flag FlushLine would return at once, and the next LoadLine would overwrite the
// edit with the stored text.
void touched(Editor& ed) {
  ed.line.dirty = 1;
  ed.windows.lineChanged = 1;
}

}  // namespace

u8 PadToCursor(Editor& ed) {
  LineBuffer& lb = ed.line;
  int c = ed.files.cur.column;
  // Columns count from 1, so column c is text[c − 1]. With length 5 and column 10, indices 5 to 8
  // become blanks and the length 9, which leaves column 10 as the next free place. At length + 1
  // there is no gap to fill.
  if (c > lb.length + 1) {
    std::fill(lb.text.begin() + lb.length, lb.text.begin() + (c - 1), ' ');
    lb.length = static_cast<u16>(c - 1);
    lb.dirty = 1;
  }
  return 1;
}

u8 PutChar(Editor& ed, u8 ch) {
  PadToCursor(ed);
  LineBuffer& lb = ed.line;
  int c = ed.files.cur.column;
  lb.text[static_cast<std::size_t>(c - 1)] = ch;
  if (lb.length < c) lb.length = static_cast<u16>(c);
  touched(ed);
  // PutText and PutRepeated depend on this step: they call PutChar again and again and never set
  // the column themselves.
  ColumnRight(ed);
  return 1;
}

u8 PutText(Editor& ed, const u8* text, u16 count) {
  for (u16 i = 0; i < count; ++i) PutChar(ed, text[i]);
  return 1;
}

u8 PutRepeated(Editor& ed, u8 ch, u16 count) {
  for (u16 i = 0; i < count; ++i) PutChar(ed, ch);
  return 1;
}

// Inside the line the tail moves one place right and PutChar then overwrites the gap. With length
// 5 and column 3, three bytes move. Beyond the end nothing has to move, and PutChar pads and
// appends.
u8 InsertChar(Editor& ed, u8 ch) {
  LineBuffer& lb = ed.line;
  int c = ed.files.cur.column;
  if (c <= lb.length) {
    if (lb.length >= LineMax) {
      SoundBeep(ed);
      return 0;
    }
    std::memmove(lb.text.data() + c, lb.text.data() + c - 1, static_cast<std::size_t>(lb.length - c + 1));
    lb.length++;
    BlockState& b = ed.block;
    u16 line = ed.files.cur.lineNo;
    // A mark exactly at the cursor moves too, since the character it stood on has moved right.
    // Marks to the left stay.
    if (charBlockOnLine(ed, line, true) && b.beginColumn >= c) b.beginColumn++;
    if (charBlockOnLine(ed, line, false) && b.endColumn >= c) b.endColumn++;
  }
  return PutChar(ed, ch);
}

// Stops at the first refused character. Those inserted before it stay in the line, so a result of
// 0 doesn't mean that the line is unchanged.
u8 InsertText(Editor& ed, const u8* text, u16 count) {
  for (u16 i = 0; i < count; ++i)
    if (!InsertChar(ed, text[i])) return 0;
  return 1;
}

u8 InsertRepeated(Editor& ed, u8 ch, int count) {
  for (int i = 0; i < count; ++i)
    if (!InsertChar(ed, ch)) return 0;
  return 1;
}

u8 DeleteChars(Editor& ed, int n) {
  LineBuffer& lb = ed.line;
  int c = ed.files.cur.column;
  if (c > lb.length || n <= 0) return 0;
  // Cuts the count at the end of the line: with length 10, column 8 and n = 5, only 3 characters
  // are deleted.
  int k = std::min(n, lb.length - c + 1);
  EditState& e = ed.edit;
  // The characters must be gathered before the memmove below overwrites them. The accumulator
  // takes at most LineMax bytes, counting what earlier calls put there.
  if (e.accumulate) {
    int room = LineMax - e.accLength;
    int take = std::min(k, room);
    std::memcpy(e.accumulator.data() + e.accLength, lb.text.data() + c - 1, static_cast<std::size_t>(take));
    e.accLength = static_cast<s16>(e.accLength + take);
  }
  std::memmove(lb.text.data() + c - 1, lb.text.data() + c - 1 + k, static_cast<std::size_t>(lb.length - (c - 1) - k));
  lb.length = static_cast<u16>(lb.length - k);
  BlockState& b = ed.block;
  u16 line = ed.files.cur.lineNo;
  // Marks right of the cursor move left by k, but never past it, so a mark inside the deleted
  // stretch ends up at the cursor. With c = 4 and k = 5, column 12 becomes 7 and column 6 becomes
  // 4.
  if (charBlockOnLine(ed, line, true) && b.beginColumn > c) b.beginColumn = static_cast<u16>(std::max(c, b.beginColumn - k));
  if (charBlockOnLine(ed, line, false) && b.endColumn > c) b.endColumn = static_cast<u16>(std::max(c, b.endColumn - k));
  touched(ed);
  return 1;
}

u8 DeleteChar(Editor& ed) { return DeleteChars(ed, 1); }

u8 DeleteBlank(Editor& ed) {
  if (!IsBlankAtCursor(ed)) return 0;
  DeleteChar(ed);
  return 1;
}

// DeleteChar closes the gap without moving the cursor, so each round tests the same column again.
// The result is 0 however many blanks were deleted.
u8 DeleteBlanks(Editor& ed) {
  while (ed.files.cur.column <= ed.line.length && IsBlankAtCursor(ed)) DeleteChar(ed);
  return 0;
}

SavedPosition SavePosition(const Editor& ed) {
  const FileRecord& f = ed.files.cur;
  return {static_cast<s16>(f.column), static_cast<s16>(f.cursorX), static_cast<s16>(f.scrollOffset)};
}

void RestorePosition(Editor& ed, const SavedPosition& p) {
  FileRecord& f = ed.files.cur;
  // The comparison must come before the assignment below: a different scroll offset shifts every
  // row, so all of them are marked for redrawing.
  if (f.scrollOffset != static_cast<u16>(p.scrollOffset)) ed.windows.allRows = 1;
  f.column = static_cast<u16>(p.column);
  f.cursorX = static_cast<u16>(p.cursorX);
  f.scrollOffset = static_cast<u16>(p.scrollOffset);
}

// The PartialLine bit marks the entry as a piece of a line. Gathering ends here even when nothing
// was stored, while accLength keeps its value.
void KillAccumulated(Editor& ed) {
  EditState& e = ed.edit;
  if (e.accumulate && e.accLength > 0 && ed.files.cur.killBuffer)
    AddToKillBuffer(ed, ed.files.cur.killBuffer, static_cast<u16>(e.accLength | PartialLine), e.accumulator.data());
  e.accumulate = 0;
}

namespace {

int fixedDistance(const Editor& ed, int n) {
  int w = std::max<int>(1, ed.files.cur.cTabWidth);
  // Gives 1 to w columns, never 0. With width 8, column 1 gives 8, column 8 gives 1 and column 9
  // gives 8 again. The max above keeps a zero width from dividing by zero.
  return w - (n - 1) % w;
}

// The smart distance: to the start of the next word of the nearest nonblank line above.
int smartDistance(Editor& ed, int n) {
  // f refers to the live record, so its line number changes as the search moves up. The starting
  // line and row are saved here for the way back.
  FileRecord& f = ed.files.cur;
  u16 line = f.lineNo, row = f.cursorRow;
  int distance = 0;
  if (LineUp(ed) && FindNonblankAbove(ed)) {
    const LineBuffer& lb = ed.line;
    int len = lb.length, c = n;
    auto at = [&](int col) { return lb.text[static_cast<std::size_t>(col - 1)]; };
    while (c < len && at(c) != ' ') ++c;
    while (c < len && at(c) == ' ') ++c;
    // When the word runs to the end of the line, the target is the column just after it. With "ab
    // cd" above, column 1 gives distance 3, to the c, and column 4 gives 2, to column 6.
    if (c == len && len >= 1 && at(c) != ' ') ++c;
    distance = c - n;
  }
  // The search leaves the cursor and the line buffer on another line. GotoLineNo brings both back,
  // and the screen row is then restored separately.
  if (f.lineNo != line) {
    GotoLineNo(ed, line);
    f.cursorRow = row;
    ed.windows.allRows = 1;
  }
  // The distance is 0 when no nonblank line was found or the cursor is already past that line's
  // end. The fixed width then applies.
  return distance > 0 ? distance : fixedDistance(ed, n);
}

}  // namespace

int TabDistance(Editor& ed, TabDirection direction) {
  int n = ed.files.cur.column;
  const u8* stops = ed.set.VarTabStops.data();
  // Type 2 looks for the nearest set bit in a bit table of columns. With stops at 9 and 17, column
  // 10 gives 7 to the right and 1 to the left. With no stop on the left the distance leads to
  // column 1, so column 1 itself gives 0.
  if (ed.set.TabType == 2) {
    if (direction == TabToRight) {
      for (int m = n + 1; m <= 255; ++m)
        if (TestBit(stops, static_cast<u8>(m))) return m - n;
      return fixedDistance(ed, n);
    }
    for (int m = std::min(n - 1, 255); m >= 1; --m)
      if (TestBit(stops, static_cast<u8>(m))) return n - m;
    return n - 1;
  }
  if (direction == TabToRight && ed.set.TabType == 1 && !ed.files.cur.cMode) return smartDistance(ed, n);
  return fixedDistance(ed, n);
}

}  // namespace tavlo
