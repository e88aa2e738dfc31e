// The scratch buffers: copying and moving the block into one, pasting one at the cursor,
// and the commands built on the two (the scrap buffer, the named buffers, the kill buffer).
#include "texteditor/scratch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "texteditor/block.h"
#include "texteditor/commands.h"
#include "texteditor/editcommands.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/menus.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/windows.h"

namespace tavlo {

namespace {

// The record of a file or buffer by name, without changing the current file; 0 when none.
FarPtr recordByName(Editor& ed, const char* name) {
  // The search starts at the current record and follows the next links. The count bounds it, so it
  // also ends when the links lead back to the start.
  FarPtr p = ed.files.current;
  for (u16 i = 0; i < ed.files.recordCount && p; ++i) {
    // The current file's live record is ed.files.cur, and what is stored for it may be behind, so
    // it is not read from the store.
    FileRecord r = p == ed.files.current ? ed.files.cur : readFileRecord(ed, p);
    if (std::strcmp(r.name, name) == 0) return p;
    p = r.next;
  }
  return 0;
}

// The scratch buffer of this name, made when there is none; the current file stays.
FarPtr scratchByName(Editor& ed, const char* name) {
  FarPtr p = recordByName(ed, name);
  if (p) {
    FileRecord r = p == ed.files.current ? ed.files.cur : readFileRecord(ed, p);
    // A name that belongs to something other than a scratch buffer gives 0, so a block never goes
    // over the text of an ordinary file.
    return r.type == TypeScratch ? p : 0;
  }
  // CreateFile makes the new buffer the current file. The id is kept so that the caller's file can
  // be selected again and its line loaded.
  u16 back = ed.files.current ? ed.files.cur.id : 0;
  if (!CreateFile(ed, name, TypeScratch)) return 0;
  p = ed.files.current;
  ed.files.cur.loaded = 1;
  if (back) {
    SelectFileById(ed, back);
    LoadLine(ed);
  }
  return p;
}

FileRecord record(Editor& ed, FarPtr p) { return p == ed.files.current ? ed.files.cur : readFileRecord(ed, p); }

// Goes with record(): the current file's record is changed in ed.files.cur, any other in the
// store. Writing to the wrong one would let the two copies drift apart.
void putRecord(Editor& ed, FarPtr p, const FileRecord& r) {
  if (p == ed.files.current) ed.files.cur = r;
  else writeFileRecord(ed, p, r);
}

// Splits the line at a column (the text from there becomes the next line).
bool splitAt(Editor& ed, u16 line, int column) {
  GotoLineNo(ed, line);
  SetColumn(ed, column);
  PadToCursor(ed);
  return SplitLine(ed) != 0;
}

// Joins line `line` with the next, the next one's text going to `column`.
bool joinAt(Editor& ed, u16 line, int column) {
  GotoLineNo(ed, line);
  SetColumn(ed, column);
  return JoinLine(ed) != 0;
}

// The block to copy; with none marked, the cursor line when LineIfNoBlock says so.
bool blockOrCursorLine(Editor& ed) {
  if (IsBlockValid(ed)) return true;
  if (!ed.set.LineIfNoBlock) return false;
  MarkBlock(ed, 2);
  ed.block.anchorDropped = 0;
  return IsBlockValid(ed);
}

// Empties the buffer unless appending, and gives it the block's kind and width.
void startBuffer(Editor& ed, FarPtr target, u8 flags, const BlockState& b) {
  FileRecord buffer = record(ed, target);
  if (!(flags & 2)) FreeAllLinesOf(ed, buffer);
  buffer.blockType = b.type;
  buffer.blockWidth = static_cast<u16>(b.endColumn - b.beginColumn);
  if (flags & 16) buffer.scratchFlag = 1;
  putRecord(ed, target, buffer);
}

// The whole lines a block is copied from, once its edge lines are split.
struct BlockLines {
  u16 first, last;
  u8 tail = 0;  // the buffer's paste flag: 1 the block ends behind its last line, 2 whole lines
  bool beginSplit = false, endSplit = false;
};

// A character block's edge lines are split at its columns so that it is whole lines;
// false when a split fails.
bool splitBlockEdges(Editor& ed, const BlockState& b, BlockLines& lines) {
  if (b.type == 0 || b.type == 1) {
    GotoLineNo(ed, b.endLine);
    if (b.endColumn > ed.line.length + 1) {
      lines.tail = 1;
    } else if (b.endColumn == 1) {
      lines.tail = 2;
      lines.last = static_cast<u16>(b.endLine - 1);
    } else {
      lines.endSplit = splitAt(ed, b.endLine, b.endColumn);
      if (!lines.endSplit) return false;
    }
    if (b.beginColumn > 1) {
      lines.beginSplit = splitAt(ed, b.beginLine, b.beginColumn);
      if (lines.beginSplit) {
        lines.first++;
        lines.last++;
      }
    }
  } else if (b.type == 2) {
    lines.tail = 2;
  }
  return true;
}

// Adds the block's lines to the buffer (a column block's columns of each), taking them
// out of the file when moving; false when the buffer could not take them all.
bool copyBlockLines(Editor& ed, FarPtr target, const BlockState& b, const BlockLines& lines, bool move) {
  FileRecord& f = ed.files.cur;
  u16 first = lines.first, last = lines.last;
  bool ok = true;
  GotoLineNo(ed, first);
  for (u16 done = 0; done <= static_cast<u16>(last - first) && ok; ++done) {
    if (b.type == 3) {
      int from = b.beginColumn, width = b.endColumn - b.beginColumn;
      int k = std::clamp(ed.line.length - (from - 1), 0, width);
      ok = AddToKillBuffer(ed, target, static_cast<u16>(k), ed.line.text.data() + (k ? from - 1 : 0)) != 0;
      if (ok && move && k) {
        SetColumn(ed, from);
        DeleteChars(ed, width);
      }
      if (!FlushLine(ed)) ok = false;
      if (done < last - first) NextLine(ed);
    } else {
      ok = AddToKillBuffer(ed, target, static_cast<u16>(LineLength(ed)), nodeText(ed, f.curNode)) != 0;
      if (!ok) break;
      if (move) {
        DeleteCurLine(ed);
        LoadLine(ed);
      } else if (done < last - first) {
        NextLine(ed);
      }
    }
  }
  return ok;
}

// Joins what splitBlockEdges split: around the gap a move left, or around the block.
void joinBlockEdges(Editor& ed, const BlockState& b, const BlockLines& lines, bool move) {
  u16 first = lines.first, last = lines.last;
  if (move) {
    if (lines.beginSplit) joinAt(ed, static_cast<u16>(first - 1), b.beginColumn);
  } else {
    if (lines.endSplit) joinAt(ed, last, b.endColumn - (last == first && lines.beginSplit ? b.beginColumn - 1 : 0));
    if (lines.beginSplit) joinAt(ed, static_cast<u16>(first - 1), b.beginColumn);
  }
}

// The cursor keeps its place in the text around a block that was moved out: `inside`
// says it was in the block, `removed` is the number of lines the move took out.
void keepPlaceAroundMovedBlock(const BlockState& b, bool inside, u16 removed, u16& line, int& column, u16& row) {
  bool charType = b.type == 0 || b.type == 1;
  if (inside) {
    if (b.type != 3) line = b.beginLine;
    column = b.type == 2 ? column : b.beginColumn;
  } else if (b.type == 3) {
    if (line >= b.beginLine && line <= b.endLine && column >= b.endColumn) column -= b.endColumn - b.beginColumn;
  } else if (charType && line == b.endLine && column >= b.endColumn) {
    row = static_cast<u16>(std::max(1, row - (line - b.beginLine)));
    column += b.beginColumn - b.endColumn;
    line = b.beginLine;
  } else if (line > b.endLine || (line == b.endLine && b.type == 2)) {
    line = static_cast<u16>(line - removed);
    row = static_cast<u16>(std::max(1, row - removed));
  }
}

}  // namespace

s16 CopyToRecord(Editor& ed, FarPtr target, u8 flags) {
  if (!blockOrCursorLine(ed)) return 0;
  if (!target || target == ed.files.current) return 0;
  bool move = flags & 1;
  u16 startId = ed.files.cur.id;
  if (!FlushLine(ed)) return 0;
  BlockState b = ed.block;
  startBuffer(ed, target, flags, b);
  if (b.fileId != ed.files.cur.id && !SelectFileById(ed, b.fileId)) return 0;
  FileRecord& f = ed.files.cur;
  LoadLine(ed);
  u8 modified = f.modified;
  u16 line = f.lineNo, row = f.cursorRow;
  int column = f.column;
  u16 countBefore = f.lineCount;
  bool inside = CursorInBlock(ed);
  u8 tracking = ed.block.tracking;
  ed.block.tracking = 0;

  BlockLines lines{b.beginLine, b.endLine};
  if (!splitBlockEdges(ed, b, lines)) return ed.block.tracking = tracking, 0;
  bool ok = copyBlockLines(ed, target, b, lines, move);
  joinBlockEdges(ed, b, lines, move);
  auto removed = static_cast<u16>(countBefore - f.lineCount);
  ed.block.tracking = tracking;
  ed.block = b;
  if (move || !(flags & 4)) UnmarkBlockState(ed);

  if (move && f.id == b.fileId) keepPlaceAroundMovedBlock(b, inside, removed, line, column, row);
  GotoLineNo(ed, line);
  SetColumn(ed, std::max(1, column));
  SetCursorRow(ed, row);
  FileRecord buffer = record(ed, target);
  buffer.pasteFlag = lines.tail;
  putRecord(ed, target, buffer);
  if (!move) f.modified = modified;
  if (f.id != startId) {
    SelectFileById(ed, startId);
    LoadLine(ed);
  }
  ed.windows.allRows = 1;
  return ok ? 1 : 0;
}

s16 CopyToBuffer(Editor& ed, const char* name, u8 flags) {
  FarPtr target = scratchByName(ed, name);
  if (!target) return 0;
  return CopyToRecord(ed, target, flags);
}

// Opens a gap at the cursor for a character block, adds the buffer's lines and closes the gap with
// joins; a column block goes into the existing lines instead. Flag 1 empties the buffer
// afterwards, 4 leaves the pasted text marked, and 8 inserts a column block where it would
// otherwise overwrite.
s16 PasteFromBuffer(Editor& ed, const char* name, u8 flags) {
  FarPtr source = recordByName(ed, name);
  if (!source || source == ed.files.current) return 0;
  FileRecord buffer = readFileRecord(ed, source);
  if (buffer.type != TypeScratch || buffer.lineCount == 0) return 0;
  FileRecord& f = ed.files.cur;
  if (!EnsureLine(ed)) return 0;
  u16 startLine = f.lineNo, row = f.cursorRow;
  int startColumn = f.column;
  SavedPosition at = SavePosition(ed);
  u8 type = buffer.blockType;
  bool charType = type == 0 || type == 1;
  // For lines that go above the cursor line, a split at column 1 leaves an empty line in front.
  // The first pasted line is joined to that one later, so no blank line stays.
  bool aboveCursorLine = type == 2 && ed.set.PasteCursorMode;
  bool split = charType || aboveCursorLine;
  if (split && !splitAt(ed, startLine, charType ? startColumn : 1)) return 0;
  u8 tracking = ed.block.tracking;
  ed.block.tracking = 0;
  UnmarkBlockState(ed);

  std::vector<u8> text;
  FarPtr node = nodeNext(ed, buffer.sentinel);
  u16 n = 0, lastLength = 0;
  bool ok = true;
  GotoLineNo(ed, startLine);
  for (; n < buffer.lineCount && node != buffer.sentinel && ok; ++n, node = nodeNext(ed, node)) {
    // The top bit of the stored value is not part of the length.
    u16 length = nodeLength(ed, node) & 0x7FFF;
    text.assign(nodeText(ed, node), nodeText(ed, node) + length);
    lastLength = length;
    if (type == 3) {
      if (n > 0) {
        // A column block may reach below the last line, and the file then gets a new empty line
        // for each further row.
        if (f.lineNo >= f.lineCount) ok = InsertLineAfter(ed, 0, nullptr);
        if (ok) NextLine(ed);
      }
      if (!ok) break;
      SetColumn(ed, startColumn);
      std::vector<u8> padded(text);
      // Short rows are filled with blanks to the block's width, so that text to the right moves
      // evenly. The count below then stops at LineMax: from column LineMax only one character
      // still fits.
      padded.resize(std::max<std::size_t>(padded.size(), buffer.blockWidth), ' ');
      auto k = static_cast<u16>(std::min<std::size_t>(padded.size(), static_cast<std::size_t>(LineMax - startColumn + 1)));
      if (flags & 8) ok = InsertText(ed, padded.data(), k);
      else ok = PutText(ed, padded.data(), k);
      if (!FlushLine(ed)) ok = false;
    } else {
      ok = InsertLineAfter(ed, length, text.data());
      if (ok) NextLine(ed);
    }
  }
  u16 lastLine = f.lineNo;
  BlockState mark;
  mark.fileId = f.id;
  mark.type = type;
  if (type == 3) {
    mark.beginLine = startLine;
    mark.beginColumn = static_cast<u16>(startColumn);
    mark.endLine = lastLine;
    mark.endColumn = static_cast<u16>(startColumn + buffer.blockWidth);
  } else if (charType) {
    // The last line takes up the text that followed the cursor (unless the block ended
    // with its line), the first one the text before it.
    if (buffer.pasteFlag == 0 && ok) joinAt(ed, lastLine, lastLength + 1);
    // This join comes second because it takes away a line, after which lastLine would point one
    // line too far down.
    joinAt(ed, startLine, startColumn);
    mark.beginLine = startLine;
    mark.beginColumn = static_cast<u16>(startColumn);
    mark.endLine = static_cast<u16>(startLine + std::max<u16>(n, 1) - 1);
    int base = n == 1 ? startColumn - 1 : 0;
    // For "cd" pasted at column 3 the base is 2 and the block ends in column 2 + 2 + 1 = 5. With
    // pasteFlag 1 it is one more, which lies past the line's end, so that copying the marked block
    // takes the line end again.
    mark.endColumn = static_cast<u16>(buffer.pasteFlag == 2 ? LineMax + 1 : base + lastLength + (buffer.pasteFlag == 1 ? 2 : 1));
  } else {
    if (aboveCursorLine) joinAt(ed, startLine, 1);
    mark.beginLine = static_cast<u16>(aboveCursorLine ? startLine : startLine + 1);
    mark.endLine = static_cast<u16>(mark.beginLine + std::max<u16>(n, 1) - 1);
    mark.beginColumn = 1;
    mark.endColumn = LineMax + 1;
  }
  mark.tracking = tracking;
  ed.block = mark;
  if (!(flags & 4)) UnmarkBlockState(ed);
  ed.block.tracking = tracking;
  if (flags & 1) {
    // The source is emptied only after its lines have been inserted, and its record is written
    // back because it is not the current file.
    buffer = readFileRecord(ed, source);
    FreeAllLinesOf(ed, buffer);
    writeFileRecord(ed, source, buffer);
  }
  GotoLineNo(ed, startLine);
  RestorePosition(ed, at);
  f.cursorRow = row;
  ed.windows.allRows = 1;
  return ok ? 1 : 0;
}

namespace {

constexpr const char* Scrap = "++sys1++";
// Copying and moving a block go through this buffer, so what the user has in the scrap buffer
// stays there.
constexpr const char* Passing = "++sys2++";

s16 Copy(Editor& ed) { return CopyToBuffer(ed, Scrap, 0); }
s16 Cut(Editor& ed) { return CopyToBuffer(ed, Scrap, 1); }
s16 Paste(Editor& ed) { return PasteFromBuffer(ed, Scrap, 4 | 8); }
s16 PasteOver(Editor& ed) { return PasteFromBuffer(ed, Scrap, 4); }

s16 copyThrough(Editor& ed, u8 copyFlags, u8 pasteFlags) {
  // Checked here because CopyToRecord might otherwise mark the cursor line itself when
  // LineIfNoBlock is set. After a move, the paste starts from the cursor position that
  // CopyToRecord has already corrected.
  if (!IsBlockValid(ed)) return 0;
  if (!CopyToBuffer(ed, Passing, copyFlags)) return 0;
  return PasteFromBuffer(ed, Passing, pasteFlags);
}

s16 CopyBlock(Editor& ed) { return copyThrough(ed, 0, 1 | 4 | 8); }
s16 MoveBlock(Editor& ed) { return copyThrough(ed, 1, 1 | 4 | 8); }
s16 CopyOverBlock(Editor& ed) {
  if (ed.block.type != 3) return 0;
  return copyThrough(ed, 0, 1 | 4);
}

s16 DelBlock(Editor& ed) {
  if (!IsBlockHere(ed) || !ed.files.cur.killBuffer) return 0;
  // Flags 1 and 2 move the block out and append it, so text deleted earlier stays in the file's
  // kill buffer.
  return CopyToRecord(ed, ed.files.cur.killBuffer, 1 | 2);
}

// The name a scratch prompt asks for: typed, or picked from the named buffers on an
// empty answer.
bool askBufferName(Editor& ed, const char* question, char* name) {
  char answer[80];
  // A negative result ends the command without a name. The limit of 79 leaves room for the closing
  // null in the 80 bytes.
  if (AskLine(ed, question, answer, nullptr, 79, false) < 0) return false;
  if (answer[0]) {
    std::memcpy(name, answer, sizeof answer);
    return true;
  }
  return PickScratchBuffer(ed, name);
}

s16 StoreScratch(Editor& ed) {
  char name[80];
  if (!IsBlockValid(ed) || !askBufferName(ed, "Store to buffer:", name)) return 0;
  return CopyToBuffer(ed, name, 4 | 16);
}

s16 AppendScratch(Editor& ed) {
  char name[80];
  if (!IsBlockValid(ed) || !askBufferName(ed, "Append to buffer:", name)) return 0;
  return CopyToBuffer(ed, name, 2 | 4 | 16);
}

s16 GetScratch(Editor& ed) {
  char name[80];
  if (!askBufferName(ed, "Get from buffer:", name)) return 0;
  return PasteFromBuffer(ed, name, 4 | 8);
}

s16 DelScratch(Editor& ed) {
  char name[80];
  if (!askBufferName(ed, "Delete which buffer:", name)) return 0;
  FarPtr p = recordByName(ed, name);
  if (!p || p == ed.files.current) return 0;
  FileRecord r = readFileRecord(ed, p);
  // An empty buffer counts as not there, as it does for pasting, and the type check keeps a typed
  // file name from closing an open file.
  if (r.type != TypeScratch || r.lineCount == 0) return 0;
  CloseFile(ed, r.id);
  LoadLine(ed);
  return 1;
}

}  // namespace

void AddScratchCommands(Editor& ed) {
  AddCommands(ed, {
      {cmd::AppendScratch, AppendScratch},
      {cmd::Copy, Copy},
      {cmd::CopyBlock, CopyBlock},
      {cmd::Cut, Cut},
      {cmd::DelBlock, DelBlock},
      {cmd::GetScratch, GetScratch},
      {cmd::MoveBlock, MoveBlock},
      {cmd::Paste, Paste},
      {cmd::StoreScratch, StoreScratch},
      {cmd::CopyOverBlock, CopyOverBlock},
      {cmd::PasteOver, PasteOver},
      {cmd::DelScratch, DelScratch},
  });
}

}  // namespace tavlo
