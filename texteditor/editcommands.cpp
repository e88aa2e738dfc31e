// The editing commands: cursor and word moves, deleting characters, words and lines,
// typing, Enter with autoindent, the line commands, goto, tabs and the option toggles.
#include "texteditor/editcommands.h"

#include "texteditor/block.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "texteditor/boxdraw.h"
#include "texteditor/block.h"
#include "texteditor/commands.h"
#include "texteditor/files.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/paragraphs.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/textutil.h"

namespace tavlo {

namespace {

// Carries out the editing commands on the cursor line, held in ed.line, and on the linked list of
// stored lines behind it. AddEditCommands enters the handlers in the command table; they answer 1
// when done and 0 when refused. Columns count from 1, so column c is text[c - 1], and the cursor
// may stand past the end of the text. A changed buffer is marked dirty and has to be flushed
// before another line is loaded over it. Commands that change several rows set allRows to have the
// window redrawn.
bool pastText(const Editor& ed) { return ed.files.cur.column > ed.line.length; }

// Back to a line after a look at the lines above it, on the same window row.
void returnToLine(Editor& ed, u16 line, u16 row) {
  if (ed.files.cur.lineNo == line) return;
  GotoLineNo(ed, line);
  // Set after the jump, so that the remembered row wins over the one the jump chose.
  ed.files.cur.cursorRow = row;
  ed.windows.allRows = 1;
}

bool wordByte(const Editor& ed, u8 c) { return TestBit(ed.set.WordSet[ed.set.WordSetSelected].data(), c); }

s16 CursorMove(Editor& ed) {
  if (ed.text.boxDraw) {
    // The table follows the order of the command bytes 3 to 6: CursorRight is 5, 5 - 3 = 2, and
    // entry 2 is BoxRight. The range test on the next lines keeps other bytes from indexing it.
    static const int direction[] = {BoxDown, BoxLeft, BoxRight, BoxUp};
    u8 c = ed.loop.CommandByte;
    return c >= cmd::CursorDown && c <= cmd::CursorUp ? BoxStep(ed, direction[c - cmd::CursorDown]) : 0;
  }
  switch (ed.loop.CommandByte) {
    case cmd::CursorDown: return LineDown(ed);
    case cmd::CursorLeft: return ColumnLeft(ed);
    case cmd::CursorRight: return ColumnRight(ed);
    case cmd::CursorUp: return LineUp(ed);
    default: return 0;
  }
}

// Swaps the current position with the saved one, so running it twice returns to the start. Both
// are copied before the first move, because the moves change the file record.
s16 PrevPosition(Editor& ed) {
  FileRecord& f = ed.files.cur;
  u16 line = f.lineNo, row = f.cursorRow, column = f.column;
  u16 toLine = f.savedLine, toColumn = f.savedColumn, toRow = f.savedRow;
  GotoLineNo(ed, toLine);
  SetColumn(ed, toColumn);
  SetCursorRow(ed, toRow);
  f.savedLine = line;
  f.savedRow = row;
  f.savedColumn = column;
  return 1;
}

// Goes past the rest of the current word, then past what separates it from the next. In "ab  cd"
// from column 1 the first loop stops at 3 and the second at 5. Trailing blanks do not count as
// text, so the cursor can stop just after the last word.
s16 WordRight(Editor& ed) {
  u16 t = TrimmedLength(ed.line.text.data(), ed.line.length);
  // Past the last nonblank, or at the last possible column, the search goes on in the next line.
  // From its column 1 only the skipping of non-word characters runs, so a word that starts there
  // is not passed over.
  if (t < ed.files.cur.column || ed.files.cur.column == LineMax) {
    if (!LineDown(ed)) return 0;
    SetColumn(ed, 1);
    t = TrimmedLength(ed.line.text.data(), ed.line.length);
  } else {
    while (IsWordChar(ed) && ed.files.cur.column <= t)
      if (!ColumnRight(ed)) break;
  }
  while (!IsWordChar(ed) && ed.files.cur.column <= t)
    if (!ColumnRight(ed)) break;
  return 1;
}

// Skips back to a word character, then to the first one of that word. If column 1 comes before any
// word character, the cursor goes to the end of the line above, or stays at column 1 on the first
// line.
s16 WordLeft(Editor& ed) {
  if (ed.files.cur.column == 1) {
    if (!LineUp(ed)) return 0;
    EndLine(ed);
    return 1;
  }
  for (;;) {
    ColumnLeft(ed);
    if (IsWordChar(ed)) break;
    if (ed.files.cur.column == 1) {
      if (LineUp(ed)) EndLine(ed);
      return 1;
    }
  }
  while (ed.files.cur.column > 1) {
    ColumnLeft(ed);
    if (!IsWordChar(ed)) {
      // The loop went one character too far to see the word's start, so it steps back.
      ColumnRight(ed);
      break;
    }
  }
  return 1;
}

}  // namespace

// Brings the next line up behind this one. If it fits whole, it is appended and its node deleted;
// if not, only as much as fits moves up and the rest stays where it was. It refuses a full line,
// the last line and the end-of-file row. The cursor returns to its old place at the end.
s16 JoinLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (ed.line.length >= LineMax || f.lineNo >= f.lineCount) return 0;
  SavedPosition at = SavePosition(ed);
  // Trailing blanks that storing would drop do not decide where the next line goes.
  if (ed.set.TrimTrailing) ed.line.length = TrimmedLength(ed.line.text.data(), ed.line.length);
  // With the cursor past the text, the line is first filled with blanks, so that the next line's
  // text arrives at the cursor.
  PadToCursor(ed);
  u16 oldLength = ed.line.length;
  int room = LineMax - oldLength;
  FarPtr nextNode = nodeNext(ed, f.curNode);
  // The low 15 bits are the length; the top bit is a flag and must not be counted.
  u16 nextLength = nodeLength(ed, nextNode) & 0x7FFF;
  std::vector<u8> next(nodeText(ed, nextNode), nodeText(ed, nextNode) + nextLength);
  std::vector<u8> expanded(LineMax);
  // From here nextLength counts characters with tabs expanded, the same measure as ed.line.length,
  // so it can be compared with room.
  nextLength = BufferText(ed, next.data(), nextLength, expanded.data(), f.pTabWidth);
  u16 line = f.lineNo;
  if (nextLength <= room) {
    std::memcpy(ed.line.text.data() + oldLength, expanded.data(), nextLength);
    ed.line.length = static_cast<u16>(oldLength + nextLength);
    ed.line.dirty = 1;
    BlockState& b = ed.block;
    if (b.fileId && b.fileId == f.id) {
      bool charBlock = b.type == 0 || b.type == 1;
      auto up = [&](u16& markLine, u16* markColumn) {
        if (markLine == line + 1) {
          markLine = line;
          if (markColumn && charBlock) *markColumn = static_cast<u16>(*markColumn + oldLength);
        } else if (markLine > line + 1) {
          markLine--;
        }
      };
      up(b.beginLine, &b.beginColumn);
      up(b.endLine, &b.endColumn);
      up(b.anchorLine, nullptr);
    }
    u8 tracking = ed.block.tracking;
    // The marks were already moved by hand above, so tracking is held at 0 while the joined line
    // is deleted, then put back as it was.
    ed.block.tracking = 0;
    StepNext(ed);
    DeleteCurLine(ed);
    StepPrev(ed);
    ed.block.tracking = tracking;
    FlushLine(ed);
  } else {
    // Reformatting a paragraph cuts at the last blank that fits, so that no word is
    // broken; without one nothing is joined.
    if (ed.text.wordBoundary) {
      // Starts one past the room, because a blank there means that the text before it ends on a
      // whole word. With "the dog ran" and room 7 the blank at place 8 is found and "the dog"
      // moves; with room 6 the search goes back to place 4 and only "the" moves. The index stays
      // in range, since this branch has more than room characters.
      int p = room + 1;
      while (p >= 1 && expanded[static_cast<std::size_t>(p - 1)] != ' ') --p;
      room = std::max(p - 1, 0);
      if (room == 0) {
        RestorePosition(ed, at);
        return 0;
      }
    }
    std::memcpy(ed.line.text.data() + oldLength, expanded.data(), static_cast<std::size_t>(room));
    ed.line.length = static_cast<u16>(oldLength + room);
    ed.line.dirty = 1;
    if (!FlushLine(ed)) {
      // The next line has not been touched yet, so cutting the buffer back is enough to undo the
      // join.
      ed.line.length = oldLength;
      return 0;
    }
    StepNext(ed);
    LoadLine(ed);
    // The buffer now holds the next line. Its first room characters are already in the line above,
    // so the rest slides to the front; the two ranges can overlap, hence memmove.
    std::memmove(ed.line.text.data(), ed.line.text.data() + room, static_cast<std::size_t>(ed.line.length - room));
    ed.line.length = static_cast<u16>(ed.line.length - room);
    ed.line.dirty = 1;
    if (!FlushLine(ed)) {
      // The moved text is stored in the line above already: going back would drop this
      // line's edit and leave that text on both lines. The cursor stays with the edit.
      f.cursorRow = static_cast<u16>(std::min<int>(f.cursorRow + 1, ed.windows.cur.rows));
      SetColumn(ed, 1);
      ed.windows.allRows = 1;
      return 0;
    }
    StepPrev(ed);
    LoadLine(ed);
  }
  RestorePosition(ed, at);
  ed.windows.allRows = 1;
  return 1;
}

// Puts the text from the cursor on into a new line below and leaves the cursor where it is. With
// length 10 and column 4, seven characters move and three stay. Past the end of the text the new
// line is empty and this one is not changed. The new line is inserted before this one is cut, so a
// failed insertion loses nothing.
s16 SplitLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  int c = f.column;
  u16 n = c <= ed.line.length ? static_cast<u16>(ed.line.length - c + 1) : 0;
  std::vector<u8> tail(ed.line.text.begin() + (c - 1), ed.line.text.begin() + (c - 1) + n);
  if (!InsertLineAfter(ed, n, tail.data())) return 0;
  if (n) {
    ed.line.length = static_cast<u16>(c - 1);
    ed.line.dirty = 1;
  }
  BlockState& b = ed.block;
  u16 line = f.lineNo;
  if (b.fileId && b.fileId == f.id) {
    if (b.type == 0 || b.type == 1) {
      // A begin mark at the cursor or after it goes with the moved text: column 6 with a split at
      // 4 becomes column 3 of the next line.
      if (b.beginLine == line && b.beginColumn >= c) {
        b.beginLine++;
        b.beginColumn = static_cast<u16>(b.beginColumn - (c - 1));
      }
      // Unlike the begin mark, an end mark exactly at the cursor stays, just past the text left on
      // this line.
      if (b.endLine == line && b.endColumn > c) {
        b.endLine++;
        b.endColumn = static_cast<u16>(b.endColumn - (c - 1));
      }
    } else if (b.type == 3) {
      // Type 3 marks change line but keep their columns.
      if (b.beginLine == line && b.beginColumn >= c) b.beginLine++;
      if (b.endLine == line && b.endColumn >= c) b.endLine++;
    }
  }
  ed.windows.allRows = 1;
  return 1;
}

namespace {

s16 DelCh(Editor& ed) {
  // Past the end there is no character to delete; the next line is joined only if the setting asks
  // for it.
  if (pastText(ed) && ed.set.DelJoinsLines) return JoinLine(ed);
  return DeleteChar(ed);
}

// With insert off, the character is replaced by a blank so that the text to its right keeps its
// columns. At column 1 the line is joined to the one above, with the cursor where the two meet.
s16 BackSpace(Editor& ed) {
  if (ed.files.cur.column > 1) {
    ColumnLeft(ed);
    if (ed.set.Insert) {
      DeleteChar(ed);
    } else {
      PutChar(ed, ' ');
      ColumnLeft(ed);
    }
    return 1;
  }
  if (!LineUp(ed)) return 0;
  EndLine(ed);
  return JoinLine(ed);
}

// Collects the deleted characters so that they enter the kill buffer as one piece. The count
// includes the character at the cursor: length 10 and column 4 give 7.
s16 DelToEol(Editor& ed) {
  ed.edit.accumulate = 1;
  ed.edit.accLength = 0;
  DeleteChars(ed, ed.line.length - ed.files.cur.column + 1);
  KillAccumulated(ed);
  return 1;
}

s16 DelRtWord(Editor& ed) {
  if (pastText(ed)) return JoinLine(ed);
  ed.edit.accumulate = 1;
  ed.edit.accLength = 0;
  int c = ed.files.cur.column;
  // Looks at the character before the cursor. A word deleted from its start takes the blanks after
  // it along, so "one two" at column 1 leaves "two"; from column 2 the blank stays and leaves "o
  // two", which keeps the remainder apart from the next word.
  bool atStart = c == 1 || !wordByte(ed, ed.line.text[static_cast<std::size_t>(c - 2)]);
  // The cursor stays put while the text shrinks towards it, so this is what ends the loops at the
  // end of the line.
  auto more = [&] { return !pastText(ed); };
  if (IsWordChar(ed)) {
    while (more() && IsWordChar(ed)) DeleteChar(ed);
    if (atStart)
      while (more() && IsBlankAtCursor(ed)) DeleteChar(ed);
  } else if (IsBlankAtCursor(ed)) {
    while (more() && IsBlankAtCursor(ed)) DeleteChar(ed);
  } else {
    DeleteChar(ed);
  }
  KillAccumulated(ed);
  return 1;
}

// Deletes the word to the left and the blanks before it: "foo bar" with the cursor at the end
// becomes "foo". Starting on blanks it deletes just those, and any other character goes alone.
s16 DelLtWord(Editor& ed) {
  if (ed.files.cur.column == 1) return BackSpace(ed);
  ColumnLeft(ed);
  // Far past the text nothing is deleted; the cursor only comes back to the end of the line.
  if (pastText(ed)) {
    EndLine(ed);
    return 1;
  }
  bool blanks = IsBlankAtCursor(ed);
  if (IsWordChar(ed)) {
    for (;;) {
      DeleteChar(ed);
      if (ed.files.cur.column == 1) return 1;
      ColumnLeft(ed);
      if (!IsWordChar(ed)) break;
    }
    if (!IsBlankAtCursor(ed)) {
      // The last step left landed on a character that stays, so the cursor goes back to its right.
      ColumnRight(ed);
      return 1;
    }
    blanks = true;
  } else if (!blanks) {
    DeleteChar(ed);
    return 1;
  }
  for (;;) {
    DeleteChar(ed);
    if (ed.files.cur.column == 1) return 1;
    ColumnLeft(ed);
    if (!IsBlankAtCursor(ed)) break;
  }
  ColumnRight(ed);
  return 1;
}

s16 DelLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  bool exists = f.lineNo >= 1 && f.lineNo <= f.lineCount;
  // On an empty end-of-file row there is nothing to delete.
  if (!exists && ed.line.length == 0) return 0;
  if (f.killBuffer) AddToKillBuffer(ed, f.killBuffer, ed.line.length, ed.line.text.data());
  // Cleared first, so that the buffer of the line being removed is not stored again.
  ed.line.dirty = 0;
  if (exists) DeleteCurLine(ed);
  LoadLine(ed);
  ed.windows.allRows = 1;
  return 1;
}

// Restores the newest entry of the kill buffer, itself a file record with its own list of lines. A
// partial line goes into the text at the cursor, a whole one becomes a line of its own. Each early
// return comes before the entry is unlinked, so a failed restore can be tried again.
s16 UnKill(Editor& ed) {
  FarPtr killPtr = ed.files.cur.killBuffer;
  if (!killPtr) return 0;
  FileRecord kill = readFileRecord(ed, killPtr);
  if (kill.lineCount == 0 || !kill.curNode || kill.curNode == kill.sentinel) return 0;
  u16 word = nodeLength(ed, kill.curNode);
  u16 n = word & 0x7FFF;
  std::vector<u8> text(nodeText(ed, kill.curNode), nodeText(ed, kill.curNode) + n);
  if (word & PartialLine) {
    if (!EnsureLine(ed)) return 0;
    PadToCursor(ed);
    // Checked after the padding, which may have made the line longer.
    if (ed.line.length + n > LineMax) {
      SoundBeep(ed);
      return 0;
    }
    SavedPosition at = SavePosition(ed);
    InsertText(ed, text.data(), n);
    RestorePosition(ed, at);
  } else if (ed.files.cur.lineNo > ed.files.cur.lineCount) {
    // On the end-of-file row the line goes after the last one: the row itself is no
    // line, and making it one would leave a blank line behind the restored one.
    FileRecord& f = ed.files.cur;
    if (!FlushLine(ed)) return 0;
    if (f.lineCount) {
      SetLineNo(ed, f.lineCount);
    } else {
      f.lineNo = 0;
      f.curNode = f.sentinel;
    }
    if (!InsertLineAfter(ed, n, text.data())) {
      // Puts the cursor back on the end-of-file row, which has a number but no node.
      f.lineNo = static_cast<u16>(f.lineCount + 1);
      f.curNode = 0;
      LoadLine(ed);
      return 0;
    }
    StepNext(ed);
    LoadLine(ed);
  } else {
    // The restored line takes the cursor's row and the lines below it move down: the
    // window keeps its first line.
    u16 row = ed.files.cur.cursorRow;
    if (!InsertLineBefore(ed, n, text.data())) return 0;
    LineUp(ed);
    ed.files.cur.cursorRow = row;
  }
  kill = readFileRecord(ed, killPtr);
  FarPtr newest = kill.curNode;
  // The entry before it becomes the newest, so repeated calls restore in reverse order of
  // deletion. It has to be read before the node is unlinked.
  kill.curNode = nodePrev(ed, newest);
  UnlinkLine(ed, newest);
  kill.lineCount--;
  kill.lineNo = kill.lineCount;
  writeFileRecord(ed, killPtr, kill);
  ed.windows.allRows = 1;
  return 1;
}

s16 AddLine(Editor& ed) {
  if (!InsertLineAfter(ed, 0, nullptr)) return 0;
  ed.windows.allRows = 1;
  return LineDown(ed);
}

s16 InsertLine(Editor& ed) {
  if (!InsertLineBefore(ed, 0, nullptr)) return 0;
  ed.windows.allRows = 1;
  return LineUp(ed);
}

s16 DupLine(Editor& ed) {
  std::vector<u8> copy(ed.line.text.begin(), ed.line.text.begin() + ed.line.length);
  if (!InsertLineAfter(ed, static_cast<u16>(copy.size()), copy.data())) return 0;
  ed.windows.allRows = 1;
  return LineDown(ed);
}

// Gives the line the indent of the nearest nonblank line above, then moves down, so that repeating
// the command aligns line after line. FirstNonblank answers a column, or 0 for a blank line: with
// 5 above and 3 here, two blanks go in at column 1. A blank line, or one with no text above it, is
// left as it is.
s16 AlignLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (FirstNonblank(ed)) {
    u16 line = f.lineNo, row = f.cursorRow;
    u16 indent = 0;
    if (LineUp(ed) && FindNonblankAbove(ed)) indent = FirstNonblank(ed);
    returnToLine(ed, line, row);
    if (indent) {
      SavedPosition at = SavePosition(ed);
      f.column = 1;
      while (FirstNonblank(ed) && FirstNonblank(ed) < indent)
        if (!InsertChar(ed, ' ')) break;
      f.column = 1;
      while (FirstNonblank(ed) > indent) DeleteChar(ed);
      RestorePosition(ed, at);
    }
  }
  return LineDown(ed);
}

s16 TypeChar(Editor& ed, u8 ch) {
  if (!EnsureLine(ed)) return 0;
  bool cMode = ed.files.cur.cMode;
  // A closing brace typed on a blank line in C mode first moves one tab stop left.
  if (cMode && ch == '}' && FirstNonblank(ed) == 0) TabLeft(ed);
  if (!(ed.set.Insert ? InsertChar(ed, ch) : PutChar(ed, ch))) return 0;
  if (ed.set.EnterMatching && !(ch == '{' && cMode)) {
    // MatchPairs holds four opening characters and, four places on, their closing ones. The
    // closing one is inserted even in overwrite mode, and the cursor steps back to stand between
    // the two.
    for (int i = 0; i < 4; ++i)
      if (static_cast<u8>(ed.set.MatchPairs[i]) == ch) {
        if (InsertChar(ed, static_cast<u8>(ed.set.MatchPairs[i + 4]))) ColumnLeft(ed);
        break;
      }
  }
  return 1;
}

// Only typed characters can wrap the line; CopyCharAbove calls TypeChar directly and does not.
s16 SelfInsert(Editor& ed) {
  u8 ch = ed.loop.CurrentKey.ch;
  if (!TypeChar(ed, ch)) return 0;
  WrapAfterTyping(ed, ch);
  return 1;
}

s16 CopyCharAbove(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.lineNo <= 1 || f.lineCount == 0) return 0;
  // The end-of-file row has no node of its own, so the line above it is the last one, found just
  // before the sentinel.
  FarPtr above = (f.lineNo > f.lineCount || !f.curNode) ? nodePrev(ed, f.sentinel) : nodePrev(ed, f.curNode);
  std::vector<u8> text = BufferedNodeText(ed, above);
  if (text.size() < f.column) return 0;
  return TypeChar(ed, text[static_cast<std::size_t>(f.column - 1)]);
}

// Finds the indent first, then either splits the line or moves to the next one, and sets the
// column last. The indent comes from the nearest nonblank line, which may be the cursor line
// itself.
s16 CReturn(Editor& ed) {
  FileRecord& f = ed.files.cur;
  bool split = ed.set.Insert && !ed.set.EnterNoSplit;
  int indent = 0;
  bool brace = false;
  if (!EnsureLine(ed)) return 0;
  u16 line = f.lineNo, row = f.cursorRow;
  int column = f.column;
  if (f.cMode || ed.set.Autoindent) {
    if (FindNonblankAbove(ed)) {
      bool cursorLine = f.lineNo == line;
      if (f.cMode) {
        // On the cursor line only the text before the cursor counts, because what follows moves to
        // the new line.
        int from = (cursorLine && column <= ed.line.length) ? column - 1 : ed.line.length;
        // Searches backwards for the last brace. "if (x) {" ends in an open one and earns an extra
        // tab stop, while in "{ a }" the closing brace is met first and ends the search.
        for (int i = from; i >= 1; --i) {
          u8 c = ed.line.text[static_cast<std::size_t>(i - 1)];
          if (c == '{') {
            brace = true;
            break;
          }
          if (c == '}') break;
        }
      }
      if (ed.set.Autoindent && (ed.set.IndentFromAbove || cursorLine)) indent = FirstNonblank(ed);
    }
  }
  // The search may have moved to another line; the split has to happen on the original one.
  returnToLine(ed, line, row);
  if (split) {
    // With the cursor inside the leading blanks, splitting there would carry some of them down and
    // add the indent on top. Moving to the indent column first avoids that.
    if (indent > f.column) SetColumn(ed, indent);
    if (!SplitLine(ed)) return 0;
    if (LineDown(ed) && ed.set.Autoindent) {
      SetColumn(ed, 1);
      // The indent is a column, so column 5 needs four blanks.
      InsertRepeated(ed, ' ', indent - 1);
    }
  } else {
    if (f.lineNo >= f.lineCount) AddLine(ed);
    else LineDown(ed);
    if (ed.set.Autoindent) {
      // A next line that already has text keeps its own indent.
      u16 first = FirstNonblank(ed);
      if (first) indent = first;
    }
  }
  SetColumn(ed, indent ? indent : 1);
  if (brace) TabRight(ed);
  ed.windows.allRows = 1;
  return 1;
}

// The answer of a digits-only prompt as a number; an empty or cancelled answer is -1.
long askNumber(Editor& ed, const char* question, char* remembered, int size) {
  char answer[8] = {};
  if (AskLine(ed, question, answer, remembered, size, true) <= 0) return -1;
  return std::strtol(answer, nullptr, 10);
}

s16 GotoLine(Editor& ed) {
  long n = askNumber(ed, "Goto line:", ed.edit.gotoLineAnswer, 6);
  FileRecord& f = ed.files.cur;
  if (n < 0 || f.lineCount == 0) return 0;
  u16 line = static_cast<u16>(std::clamp<long>(n, 1, f.lineCount));
  if (line == f.lineNo) return 0;
  GotoLineNo(ed, line);
  ed.windows.allRows = 1;
  return 1;
}

s16 GotoColumn(Editor& ed) {
  long n = askNumber(ed, "Goto column:", ed.edit.gotoColumnAnswer, 5);
  if (n < 0) return 0;
  if (!SetColumn(ed, static_cast<int>(std::clamp<long>(n, 1, LineMax)))) return 0;
  ed.windows.allRows = 1;
  return 1;
}

}  // namespace

// Tab and Shift-Tab on a marked block shift it by the tab width when TabKeyMode asks so.
static bool shiftsBlock(Editor& ed) { return ed.set.TabKeyMode && ed.set.Insert && CursorInBlock(ed); }

// Shifts one column at a time, so a tab width of 4 makes four calls. If one fails, the shifts
// already made remain.
static s16 shiftBlockByTab(Editor& ed, bool left) {
  for (int i = std::max<int>(1, ed.files.cur.cTabWidth); i > 0; --i)
    if (!ShiftBlock(ed, left)) return 0;
  return 1;
}

// Shifts a marked block, or moves only the cursor with insert off, or else inserts blanks or a tab
// character as TabsExpand says.
s16 TabRight(Editor& ed) {
  if (shiftsBlock(ed)) return shiftBlockByTab(ed, false);
  if (!ed.set.Insert) return SetColumn(ed, ed.files.cur.column + TabDistance(ed, TabToRight));
  // The end-of-file row becomes a line first, so that smart tabs measure from the line
  // above it, as for a typed character.
  if (!EnsureLine(ed)) return 0;
  int d = TabDistance(ed, TabToRight);
  if (ed.set.TabsExpand) return InsertRepeated(ed, ' ', d);
  return InsertChar(ed, '\t');
}

// Works out a negative number of columns, then moves left by it. With insert on, it deletes the
// blanks it crosses and stops at the first other character.
s16 TabLeft(Editor& ed) {
  if (shiftsBlock(ed)) return shiftBlockByTab(ed, true);
  int w = std::max<int>(1, ed.files.cur.cTabWidth);
  int b;
  if (ed.set.TabType == 2) {
    b = -TabDistance(ed, TabToLeft);
  } else {
    b = TabDistance(ed, TabToLeft) - w;
    // Already on a tab stop, so it goes back a whole width instead of staying; at column 1 it
    // stays.
    if (b == 0 && ed.files.cur.column > 1) b = -w;
  }
  if (!ed.set.Insert) {
    SetColumn(ed, ed.files.cur.column + b);
    return 1;
  }
  while (b < 0 && ColumnLeft(ed)) {
    ++b;
    if (!IsBlankAtCursor(ed)) break;
    DeleteChar(ed);
  }
  return 1;
}

namespace {

s16 setTabWidth(Editor& ed, const char* question, bool physical) {
  FileRecord& f = ed.files.cur;
  char shown[3];
  NumberToText(physical ? f.pTabWidth : f.cTabWidth, shown);
  long n = askNumber(ed, question, shown, 3);
  if (n < 1 || n > 12) return 0;
  if (!physical) {
    f.cTabWidth = static_cast<u16>(n);
    return 1;
  }
  // Stored tabs are expanded with this width, so the line is stored under the old one and loaded
  // again under the new. The cursor tab width touches no stored text and needs neither step.
  if (!FlushLine(ed)) return 0;
  f.pTabWidth = static_cast<u16>(n);
  LoadLine(ed);
  ed.windows.allRows = 1;
  return 1;
}

s16 SetCTabWidth(Editor& ed) { return setTabWidth(ed, "Cursor tab width [1..12]:", false); }
s16 SetPTabWidth(Editor& ed) { return setTabWidth(ed, "Physical tab width [1..12]:", true); }

s16 ToggleSmartTabs(Editor& ed) {
  // Smart and variable tabs share this one field, so switching one on switches the other off, and
  // switching either off gives 0.
  ed.set.TabType = ed.set.TabType == 1 ? 0 : 1;
  return 1;
}
s16 ToggleVarTabs(Editor& ed) {
  ed.set.TabType = ed.set.TabType == 2 ? 0 : 2;
  return 1;
}
s16 ToggleTabsExpand(Editor& ed) {
  // Stores pending edits under the old setting before the line is loaded again under the new one.
  if (!FlushLine(ed)) return 0;
  ed.set.TabsExpand = !ed.set.TabsExpand;
  LoadLine(ed);
  ed.windows.allRows = 1;
  return 1;
}
// A switch the status line shows.
template <u8 Settings::*Field>
s16 ToggleShownSetting(Editor& ed) {
  ToggleSetting<Field>(ed);
  ed.windows.statusRebuild = 1;
  return 1;
}
s16 ToggleInsert(Editor& ed) {
  ed.set.Insert = !ed.set.Insert;
  SetCursorShape(ed, 1);
  ed.windows.statusRebuild = 1;
  return 1;
}
s16 ToggleSwap(Editor& ed) {
  ed.set.Swap = ed.set.Swap ? 0 : 2;
  return 1;
}

s16 ExitAndEditFile(Editor& ed) {
  if (!ExitFile(ed)) return 0;
  return EditFile(ed);
}

s16 EraseDiskFile(Editor& ed) {
  // Of a file loaded in part the disk holds the only whole copy, and saving is refused.
  if (ed.files.cur.partial) return ErrorBox(ed, "Cannot erase or rename original file"), 0;
  if (unlink(ed.files.cur.name) != 0) return 0;
  ShowMessage(ed, "Current file erased.");
  ed.windows.keepMessage = 1;
  // The text is still in memory but no longer on disk, so it counts as unsaved.
  ed.files.cur.modified = 1;
  return 1;
}

}  // namespace

// The four cursor bytes share one handler, which reads the command byte to tell them apart. A
// toggle that needs no further work uses ToggleSetting directly.
void AddEditCommands(Editor& ed) {
  for (u8 b : {cmd::CursorDown, cmd::CursorLeft, cmd::CursorRight, cmd::CursorUp}) ed.commands[b] = CursorMove;
  AddCommands(ed, {
      {cmd::GotoLine, GotoLine},
      {cmd::PrevPosition, PrevPosition},
      {cmd::WordLeft, WordLeft},
      {cmd::WordRight, WordRight},
      {cmd::AddLine, AddLine},
      {cmd::AlignLine, AlignLine},
      {cmd::BackSpace, BackSpace},
      {cmd::DelCh, DelCh},
      {cmd::DelLine, DelLine},
      {cmd::DelLtWord, DelLtWord},
      {cmd::DelRtWord, DelRtWord},
      {cmd::DelToEol, DelToEol},
      {cmd::DupLine, DupLine},
      {cmd::CopyCharAbove, CopyCharAbove},
      {cmd::SelfInsert, SelfInsert},
      {cmd::InsertLine, InsertLine},
      {cmd::JoinLine, JoinLine},
      {cmd::CReturn, CReturn},
      {cmd::SplitLine, SplitLine},
      {cmd::UnKill, UnKill},
      {cmd::ExitAndEditFile, ExitAndEditFile},
      {cmd::EraseDiskFile, EraseDiskFile},
      {cmd::SetPTabWidth, SetPTabWidth},
      {cmd::SetCTabWidth, SetCTabWidth},
      {cmd::TabLeft, TabLeft},
      {cmd::TabRight, TabRight},
      {cmd::ToggleTabsExpand, ToggleTabsExpand},
      {cmd::ToggleInsert, ToggleInsert},
      {cmd::ToggleSmartTabs, ToggleSmartTabs},
      {cmd::GotoColumn, GotoColumn},
      {cmd::ToggleSwap, ToggleSwap},
      {cmd::ToggleVarTabs, ToggleVarTabs},
      {cmd::ToggleTabsOut, ToggleSetting<&Settings::TabsOut>},
      {cmd::ToggleBackups, ToggleSetting<&Settings::Backups>},
      {cmd::ToggleEnterMatching, ToggleSetting<&Settings::EnterMatching>},
      {cmd::ToggleIndent, ToggleShownSetting<&Settings::Autoindent>},
      {cmd::ToggleWordwrap, ToggleShownSetting<&Settings::Wordwrap>},
      {cmd::ToggleShowChar, ToggleShownSetting<&Settings::ShowCharValue>},
  });
}

}  // namespace tavlo
