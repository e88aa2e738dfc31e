// Marking the block, the columns it covers, the cursor tests and the moves to its ends,
// and the commands that work on the block's lines in place: shifting, case, filling and
// sorting.
#include "texteditor/block.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "texteditor/commands.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

// Holds one block in ed.block: type 0 or 1 is a run of characters, 2 whole lines, 3 a rectangle
// and 4 none. Lines and columns count from 1, and the end column is the first one past the block.
// Marking commands set the ends from the cursor, or drop an anchor that UpdateBlockState follows
// until the block is completed. The shift, case and fill commands flush the line buffer, save the
// position, then load, change and flush line by line before they put the cursor back. Sort instead
// relinks the line nodes.
void UnmarkBlockState(Editor& ed) {
  u8 tracking = ed.block.tracking;
  ed.block = BlockState{};
  ed.block.type = 4;
  ed.block.tracking = tracking;
  ed.windows.allRows = 1;
}

bool IsBlockValid(const Editor& ed) {
  const BlockState& b = ed.block;
  if (b.fileId == 0 || b.beginLine == 0 || b.type > 3) return false;
  return b.beginLine < b.endLine || (b.beginLine == b.endLine && b.beginColumn < b.endColumn);
}

bool IsBlockHere(const Editor& ed) { return IsBlockValid(ed) && ed.block.fileId == ed.files.cur.id; }

namespace {

bool charBlock(const BlockState& b) { return b.type == 0 || b.type == 1; }

void setBeginAtCursor(Editor& ed) {
  BlockState& b = ed.block;
  b.beginLine = ed.files.cur.lineNo;
  b.beginColumn = ed.files.cur.column;
  // A line block covers its first line whole, wherever the cursor stands in it.
  if (b.type == 2) b.beginColumn = 1;
}

void setEndAtCursor(Editor& ed) {
  BlockState& b = ed.block;
  b.endLine = ed.files.cur.lineNo;
  // Types 0 and 3 take in the character under the cursor, type 1 stops before it: with the cursor
  // in column 4 the end is 5 for the former and 4 for the latter.
  b.endColumn = static_cast<u16>(ed.files.cur.column + (b.type == 0 || b.type == 3 ? 1 : 0));
  if (b.type == 2) b.endColumn = LineMax + 1;
}

void repaintFor(Editor& ed) {
  ed.windows.lineChanged = 1;
  const BlockState& b = ed.block;
  if (!(b.beginLine == ed.files.cur.lineNo && b.endLine == ed.files.cur.lineNo)) ed.windows.allRows = 1;
}

// The end-of-file row below the last line holds no text: a block set from the cursor
// there ends with the last line (a block that only that row would hold is none).
void keepBlockInText(Editor& ed) {
  BlockState& b = ed.block;
  u16 last = ed.files.cur.lineCount;
  if (b.fileId != ed.files.cur.id || b.endLine <= last) return;
  // With five lines and a block begun and ended on row 6, the begin stays at 6 and the end becomes
  // 5, which IsBlockValid refuses. A rectangle keeps its end column, since its width does not
  // depend on the last line.
  b.endLine = last;
  if (b.type != 3) b.endColumn = LineMax + 1;
}

// Gives the block to the current file: a block of another file is dropped.
void claimBlock(Editor& ed) {
  if (ed.block.fileId != ed.files.cur.id) {
    // Clearing also takes away an anchor dropped in the other file, so MarkBlock starts a new
    // block here instead of completing that one.
    UnmarkBlockState(ed);
    ed.block.fileId = ed.files.cur.id;
  }
}

}  // namespace

void UpdateBlockState(Editor& ed) {
  BlockState& b = ed.block;
  if (!b.anchorDropped || b.fileId != ed.files.cur.id) return;
  u16 line = ed.files.cur.lineNo, column = ed.files.cur.column;
  if (b.type == 3) {
    b.beginLine = std::min(line, b.anchorLine);
    b.endLine = std::max(line, b.anchorLine);
    b.beginColumn = std::min(column, b.anchorColumn);
    b.endColumn = static_cast<u16>(std::max(column, b.anchorColumn) + 1);
  } else if (line < b.anchorLine || (line == b.anchorLine && column < b.anchorColumn)) {
    // The cursor is before the anchor, so the two swap roles. Type 0 still covers the anchor's
    // character, type 1 does not: anchor column 5 and cursor column 2 give an end of 6 or 5.
    setBeginAtCursor(ed);
    b.endLine = b.anchorLine;
    b.endColumn = static_cast<u16>(b.anchorColumn + (b.type == 0 ? 1 : 0));
    if (b.type == 2) b.endColumn = LineMax + 1;
  } else {
    // The begin is set again from the anchor because an earlier update, with the cursor before the
    // anchor, may have moved it.
    b.beginLine = b.anchorLine;
    b.beginColumn = b.type == 2 ? 1 : b.anchorColumn;
    setEndAtCursor(ed);
  }
  keepBlockInText(ed);
  repaintFor(ed);
}

// The first call drops an anchor and the next one completes the block at the cursor. With a
// finished block and the cursor outside it, a call extends the block to the cursor instead.
s16 MarkBlock(Editor& ed, u8 type) {
  if (!FlushLine(ed)) return 0;
  claimBlock(ed);
  BlockState& b = ed.block;
  b.type = type;
  ed.windows.allRows = 1;
  if (b.anchorDropped) {
    // UpdateBlockState does nothing without a dropped anchor, so the flag is cleared only after
    // the call. The block takes the type of this second command, even if the first one had
    // another.
    UpdateBlockState(ed);
    b.anchorDropped = 0;
  } else if (!IsBlockValid(ed) || CursorInBlock(ed)) {
    b.anchorDropped = 1;
    setBeginAtCursor(ed);
    // For type 1 both ends now coincide, so the block stays empty until the cursor moves. Types 0
    // and 3 start with one character.
    setEndAtCursor(ed);
    b.anchorLine = ed.files.cur.lineNo;
    b.anchorColumn = type == 2 ? 1 : ed.files.cur.column;
  } else if (type == 3) {
    u16 line = ed.files.cur.lineNo, column = ed.files.cur.column;
    // A rectangle only grows: with columns 3 up to 5 and the cursor in column 8, the begin stays 3
    // and the end becomes 9.
    b.beginLine = std::min(b.beginLine, line);
    b.endLine = std::max(b.endLine, line);
    b.beginColumn = std::min(b.beginColumn, column);
    b.endColumn = std::max<u16>(b.endColumn, static_cast<u16>(column + 1));
  } else {
    u16 line = ed.files.cur.lineNo, column = ed.files.cur.column;
    // A cursor inside the block went to the branch that starts afresh, so this one moves whichever
    // end the cursor lies beyond.
    if (line < b.beginLine || (line == b.beginLine && column <= b.beginColumn)) setBeginAtCursor(ed);
    else setEndAtCursor(ed);
  }
  keepBlockInText(ed);
  return 1;
}

s16 UnmarkBlock(Editor& ed) {
  UnmarkBlockState(ed);
  return 1;
}

void BlockColumnsOnLine(const Editor& ed, u16 line, u16 length, int& first, int& last) {
  const BlockState& b = ed.block;
  bool column = b.type == 3;
  first = column || line == b.beginLine ? (b.type == 2 ? 1 : b.beginColumn) : 1;
  last = b.endColumn <= length && (column || (line == b.endLine && b.type != 2)) ? b.endColumn - 1 : length;
}

void BlockFillColumnsOnLine(const Editor& ed, u16 line, int& first, int& last) {
  const BlockState& b = ed.block;
  bool column = b.type == 3;
  first = column || line == b.beginLine ? (b.type == 2 ? 1 : b.beginColumn) : 1;
  // The line length plays no part, so the range can reach past the text.
  last = column || (charBlock(b) && line == b.endLine) ? b.endColumn - 1 : LineMax;
}

bool CursorInBlock(const Editor& ed) {
  if (!IsBlockHere(ed)) return false;
  const BlockState& b = ed.block;
  u16 line = ed.files.cur.lineNo;
  if (line < b.beginLine || line > b.endLine) return false;
  int first, last;
  // The fill range lets a cursor beyond a line's text count as inside, where the block runs on
  // past that text.
  BlockFillColumnsOnLine(ed, line, first, last);
  return ed.files.cur.column >= first && ed.files.cur.column <= last;
}

namespace {

s16 markBegin(Editor& ed, bool begin) {
  if (!FlushLine(ed)) return 0;
  claimBlock(ed);
  BlockState& b = ed.block;
  // Whatever the block was, it becomes type 1. Only the end at the cursor is set, so the block may
  // stay invalid until the other end is marked too.
  b.type = 1;
  b.anchorDropped = 0;
  if (begin) {
    setBeginAtCursor(ed);
    b.anchorLine = b.beginLine;
    b.anchorColumn = b.beginColumn;
  } else {
    setEndAtCursor(ed);
  }
  keepBlockInText(ed);
  ed.windows.allRows = 1;
  return 1;
}

s16 MarkWord(Editor& ed) {
  if (!IsWordChar(ed)) return 0;
  // An old block or anchor would make the first MarkBlock below extend or complete it instead of
  // dropping an anchor at the word's start.
  UnmarkBlockState(ed);
  u16 column = ed.files.cur.column;
  while (ed.files.cur.column > 1) {
    ColumnLeft(ed);
    if (!IsWordChar(ed)) {
      // The loop has gone one column too far, onto the character before the word. A word that
      // starts in column 1 ends the loop by its condition and needs no step back.
      ColumnRight(ed);
      break;
    }
  }
  MarkBlock(ed, 1);
  // A word that fills the line to its last column ends there: the cursor goes no further.
  while (ed.files.cur.column <= ed.line.length && IsWordChar(ed) && ColumnRight(ed)) {
  }
  // Completes the block just past the word. In "int counter = 0;" from column 7 the anchor falls
  // in column 5 and the cursor stops in column 12, which type 1 leaves out.
  MarkBlock(ed, 1);
  SetColumn(ed, column);
  return 1;
}

s16 gotoBlockEnd(Editor& ed, bool begin) {
  BlockState& b = ed.block;
  if (!IsBlockValid(ed) || b.anchorDropped) return 0;
  if (b.fileId != ed.files.cur.id) {
    if (!SelectFileById(ed, b.fileId)) return 0;
    LoadLine(ed);
  }
  FileRecord& f = ed.files.cur;
  u16 line = begin ? b.beginLine : b.endLine;
  int moved = static_cast<int>(line) - static_cast<int>(f.lineNo);
  int row = f.cursorRow + moved;
  GotoLineNo(ed, line);
  // A line block has no columns of interest, so the cursor column is left alone.
  if (b.type != 2) SetColumn(ed, begin ? b.beginColumn : b.endColumn);
  SetCursorRow(ed, row);
  ed.windows.statusRebuild = 1;
  return 1;
}

s16 IsCursorInBlock(Editor& ed) { return CursorInBlock(ed) ? 1 : 0; }

// The lines a shift works on: the block's when the cursor line is one of them (a character
// block ending in column 1 leaves that line out), else the cursor line.
void shiftLines(Editor& ed, u16& from, u16& to) {
  const BlockState& b = ed.block;
  u16 line = ed.files.cur.lineNo;
  from = to = line;
  if (IsBlockHere(ed) && line >= b.beginLine && line <= b.endLine) {
    from = b.beginLine;
    to = b.endLine;
    if (charBlock(b) && b.endColumn == 1 && to > from) to--;
  }
}

}  // namespace

s16 ShiftBlock(Editor& ed, bool left) {
  FileRecord& f = ed.files.cur;
  if (!EnsureLine(ed) || !FlushLine(ed)) return 0;
  u16 line = f.lineNo, row = f.cursorRow;
  SavedPosition at = SavePosition(ed);
  u16 from, to;
  shiftLines(ed, from, to);
  const BlockState& b = ed.block;
  bool column = IsBlockHere(ed) && b.type == 3 && line >= b.beginLine && line <= b.endLine;
  // The columns are copied before the loop because the line store adjusts the block to edits, and
  // each line must be shifted at the same columns.
  int at1 = column ? b.beginColumn : 1;
  int endColumn = column ? b.endColumn : 0;
  for (u16 n = from; n <= to; ++n) {
    GotoLineNo(ed, n);
    if (left) {
      // The blank goes in at the end column before the delete at the begin, while that column
      // still counts from the unshifted text. Text right of the rectangle then moves right and
      // back again. Lines that end before it need no blank.
      if (column && ed.line.length >= endColumn) {
        SetColumn(ed, endColumn);
        InsertChar(ed, ' ');
      }
      SetColumn(ed, at1);
      DeleteChars(ed, 1);
    } else {
      // The last column of the rectangle is given up to make room: in "ab  cd" with columns 1 to
      // 4, column 4 goes, then a blank enters at column 1, giving " ab cd".
      if (column && ed.line.length >= endColumn - 1) {
        SetColumn(ed, endColumn - 1);
        DeleteChars(ed, 1);
      }
      SetColumn(ed, at1);
      // A line that ends before the column has nothing to push right and gets no trailing blank.
      if (at1 <= ed.line.length) InsertChar(ed, ' ');
    }
    if (!FlushLine(ed)) break;
  }
  GotoLineNo(ed, line);
  RestorePosition(ed, at);
  f.cursorRow = row;
  ed.windows.allRows = 1;
  return 1;
}

namespace {

s16 ShiftLeft(Editor& ed) { return ShiftBlock(ed, true); }
s16 ShiftRight(Editor& ed) { return ShiftBlock(ed, false); }

// Runs the case routine over the block's columns of every block line when the cursor is in
// the block, else over the character under the cursor.
s16 forBlockText(Editor& ed, void (*routine)(u8*, std::size_t)) {
  FileRecord& f = ed.files.cur;
  if (!CursorInBlock(ed)) {
    // Past the end of the line there is no character to change, yet the command still succeeds. A
    // change made here stays in the line buffer, marked dirty.
    if (f.column <= ed.line.length) {
      routine(ed.line.text.data() + f.column - 1, 1);
      ed.line.dirty = 1;
      ed.windows.lineChanged = 1;
    }
    return 1;
  }
  if (!FlushLine(ed)) return 0;
  u16 line = f.lineNo;
  SavedPosition at = SavePosition(ed);
  for (u16 n = ed.block.beginLine; n <= ed.block.endLine; ++n) {
    GotoLineNo(ed, n);
    int first, last;
    BlockColumnsOnLine(ed, n, ed.line.length, first, last);
    last = std::min<int>(last, ed.line.length);
    // The line is too short to reach the block. Going on could turn a negative count into a huge
    // size_t.
    if (last < first) continue;
    routine(ed.line.text.data() + first - 1, static_cast<std::size_t>(last - first + 1));
    ed.line.dirty = 1;
    if (!FlushLine(ed)) break;
  }
  GotoLineNo(ed, line);
  RestorePosition(ed, at);
  ed.windows.allRows = 1;
  return 1;
}

s16 Upper(Editor& ed) { return forBlockText(ed, UpperText); }
s16 Lower(Editor& ed) { return forBlockText(ed, LowerText); }
s16 Flip(Editor& ed) { return forBlockText(ed, FlipText); }

s16 FillBlock(Editor& ed) {
  if (!IsBlockHere(ed)) return 0;
  char answer[2];
  if (AskLine(ed, "Fill block with:", answer, ed.edit.fillAnswer, 2, false) != 1) return 0;
  u8 c = static_cast<u8>(answer[0]);
  // The flush waits until the prompt is answered, so cancelling leaves everything as it was.
  if (!FlushLine(ed)) return 0;
  FileRecord& f = ed.files.cur;
  u16 line = f.lineNo;
  SavedPosition at = SavePosition(ed);
  for (u16 n = ed.block.beginLine; n <= ed.block.endLine; ++n) {
    GotoLineNo(ed, n);
    int first, lastColumn;
    BlockFillColumnsOnLine(ed, n, first, lastColumn);
    lastColumn = std::min(lastColumn, LineMax);
    if (lastColumn < first) continue;
    LineBuffer& lb = ed.line;
    // A short line is first padded with blanks up to the block: filling columns 5 to 8 of "ab"
    // blanks columns 3 and 4 and makes the length 8.
    if (lb.length < first - 1) std::fill(lb.text.begin() + lb.length, lb.text.begin() + (first - 1), ' ');
    std::fill(lb.text.begin() + (first - 1), lb.text.begin() + lastColumn, c);
    lb.length = std::max<u16>(lb.length, static_cast<u16>(lastColumn));
    lb.dirty = 1;
    if (!FlushLine(ed)) break;
  }
  GotoLineNo(ed, line);
  RestorePosition(ed, at);
  ed.windows.allRows = 1;
  return 1;
}

s16 Sort(Editor& ed) {
  const BlockState& b = ed.block;
  if (ed.windows.count != 1 || !IsBlockHere(ed) || b.type != 3) return 0;
  ShowMessage(ed, "Sorting");
  if (!FlushLine(ed)) return 0;
  FileRecord& f = ed.files.cur;
  u16 line = f.lineNo, row = f.cursorRow;
  SavedPosition at = SavePosition(ed);
  // The keys are columns: the block's tabs become blanks first.
  for (u16 n = b.beginLine; n <= b.endLine; ++n) {
    GotoLineNo(ed, n);
    u16 stored = LineLength(ed);
    std::vector<u8> expanded(LineMax);
    u16 n2 = ExpandLine(nodeText(ed, f.curNode), stored, expanded.data(), LineMax, true, f.pTabWidth);
    // The bytes are compared only when the lengths agree, and lines that expansion leaves
    // unchanged are not stored again.
    if (n2 != stored || std::memcmp(expanded.data(), nodeText(ed, f.curNode), stored) != 0) {
      std::memcpy(ed.line.text.data(), expanded.data(), n2);
      ed.line.length = n2;
      ed.line.dirty = 1;
      if (!FlushLine(ed)) return 0;
    }
  }
  GotoLineNo(ed, b.beginLine);
  std::vector<FarPtr> nodes;
  for (u16 n = b.beginLine; n <= b.endLine; ++n) {
    nodes.push_back(f.curNode);
    StepNext(ed);
  }
  // The nodes around the block are read before relinking, while the outer links still lead to
  // them.
  FarPtr before = nodePrev(ed, nodes.front()), after = nodeNext(ed, nodes.back());
  int from = b.beginColumn, width = b.endColumn - b.beginColumn;
  auto key = [&](FarPtr node, std::size_t& length) -> const u8* {
    int n = nodeLength(ed, node) & 0x7FFF;
    // The key is the part of the line inside the rectangle. With begin column 3 and width 1, the
    // line "x" gives 1 - 2, clamped to 0: an empty key, which sorts first when ascending.
    int k = std::clamp(n - (from - 1), 0, width);
    length = static_cast<std::size_t>(k);
    return nodeText(ed, node) + (k ? from - 1 : 0);
  };
  bool noCase = ed.set.SortFlags & 1, descending = ed.set.SortFlags & 2;
  std::stable_sort(nodes.begin(), nodes.end(), [&](FarPtr x, FarPtr y) {
    std::size_t lx, ly;
    const u8* kx = key(x, lx);
    const u8* ky = key(y, ly);
    int c = noCase ? CompareTextNoCase(kx, lx, ky, ly) : CompareText(kx, lx, ky, ly);
    // Descending turns the comparison round rather than the result, so lines with equal keys keep
    // their order both ways.
    return descending ? c > 0 : c < 0;
  });
  FarPtr prev = before;
  for (FarPtr node : nodes) {
    // A node begins with the link to the next node and has the link to the previous one at offset
    // 4. Both are rewritten in sorted order, and no text moves.
    farPut32(ed.heap, prev, node);
    farPut32(ed.heap, node + 4, prev);
    prev = node;
  }
  farPut32(ed.heap, prev, after);
  farPut32(ed.heap, after + 4, prev);
  f.modified = 1;
  // The line numbers are the same; the nodes under them changed.
  f.lineNo = 0;
  f.curNode = f.sentinel;
  SetLineNo(ed, line);
  LoadLine(ed);
  RestorePosition(ed, at);
  f.cursorRow = row;
  ed.windows.allRows = 1;
  return 1;
}

s16 ToggleSortCase(Editor& ed) {
  // Bit 0 ignores case and bit 1, toggled below, sorts descending. Sort reads both.
  ed.set.SortFlags ^= 1;
  return 1;
}
s16 ToggleSortOrder(Editor& ed) {
  ed.set.SortFlags ^= 2;
  return 1;
}

}  // namespace

void AddBlockCommands(Editor& ed) {
  // A command takes only the editor, so lambdas supply the block type or the direction.
  AddCommands(ed, {
      {cmd::GotoBlockEnd, [](Editor& e) { return gotoBlockEnd(e, false); }},
      {cmd::GotoBlockBeg, [](Editor& e) { return gotoBlockEnd(e, true); }},
      {cmd::DropAnchor, [](Editor& e) { return MarkBlock(e, 0); }},
      {cmd::MarkBlockBegin, [](Editor& e) { return markBegin(e, true); }},
      {cmd::MarkBlockEnd, [](Editor& e) { return markBegin(e, false); }},
      {cmd::MarkLine, [](Editor& e) { return MarkBlock(e, 2); }},
      {cmd::MarkWord, MarkWord},
      {cmd::ShiftLeft, ShiftLeft},
      {cmd::ShiftRight, ShiftRight},
      {cmd::UnmarkBlock, UnmarkBlock},
      {cmd::MarkCharacter, [](Editor& e) { return MarkBlock(e, 1); }},
      {cmd::MarkColumn, [](Editor& e) { return MarkBlock(e, 3); }},
      {cmd::Upper, Upper},
      {cmd::Lower, Lower},
      {cmd::Flip, Flip},
      {cmd::Sort, Sort},
      {cmd::FillBlock, FillBlock},
      {cmd::IsCursorInBlock, IsCursorInBlock},
      {cmd::ToggleSortCase, ToggleSortCase},
      {cmd::ToggleSortOrder, ToggleSortOrder},
  });
}

}  // namespace tavlo
