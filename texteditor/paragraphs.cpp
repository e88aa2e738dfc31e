// Paragraph moves, MatchPair, word wrap, WrapPara and CenterLine.
#include "texteditor/paragraphs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "texteditor/block.h"
#include "texteditor/editcommands.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/textutil.h"

namespace tavlo {

namespace {

bool blank(u8 c) { return c == ' ' || c == '\t'; }

// Returns a 1-based column, which leaves 0 free to mean a blank or empty line.
u16 firstNonblankOf(const std::vector<u8>& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!blank(text[i])) return static_cast<u16>(i + 1);
  return 0;
}

// The line below the cursor line: -1 when there is none, 0 when it is blank, else the
// column of its first nonblank character.
int nextLineIndent(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.lineNo >= f.lineCount || !f.curNode) return -1;
  // Reads the text as the line buffer would hold it, so the column can be compared with those of
  // the cursor line.
  return firstNonblankOf(BufferedNodeText(ed, nodeNext(ed, f.curNode)));
}

// Back to a line, the window row moved with it.
void goTo(Editor& ed, u16 line, u16 column, int row) {
  GotoLineNo(ed, line);
  SetColumn(ed, column);
  SetCursorRow(ed, row);
  ed.windows.allRows = 1;
}

}  // namespace

s16 NextPara(Editor& ed) {
  ed.windows.allRows = 1;
  while (FirstNonblank(ed))
    if (!LineDown(ed)) return 0;
  if (!FindNonblankBelow(ed)) return 0;
  SetColumn(ed, FirstNonblank(ed));
  return 1;
}

s16 BegPara(Editor& ed) {
  ed.windows.allRows = 1;
  // Stepping up first is what makes a second call, from a paragraph's first line, go on to the
  // paragraph before.
  if (FirstNonblank(ed) && !LineUp(ed)) return 0;
  if (!FindNonblankAbove(ed)) return 0;
  for (;;) {
    // At the top of the file there is no blank line to step back from, so the climb ends here.
    if (!LineUp(ed)) return 1;
    if (!FirstNonblank(ed)) break;
  }
  LineDown(ed);
  SetColumn(ed, FirstNonblank(ed));
  return 1;
}

// The loop over nextLineIndent stops both at a blank line (0) and at the end of the file (-1), so
// the last paragraph needs no case of its own.
s16 EndPara(Editor& ed) {
  ed.windows.allRows = 1;
  if (!FindNonblankBelow(ed)) return 0;
  while (nextLineIndent(ed) > 0) LineDown(ed);
  EndLine(ed);
  return 1;
}

s16 MatchPair(Editor& ed) {
  // Each opener sits at an even index with its closer right behind it. For '}' at index 3 the
  // partner is 3 ^ 1 = 2, '{', and the odd index means searching backwards.
  static const char brackets[] = "(){}[]";
  FileRecord& f = ed.files.cur;
  // The walk below reads stored lines, so pending edits of the cursor line must be stored first.
  if (!FlushLine(ed)) return 0;
  u16 line = f.lineNo, column = f.column, row = f.cursorRow;
  if (!f.curNode || f.lineNo > f.lineCount) return 0;
  u8 at = CharAtCursor(ed);
  // strchr also finds the terminating zero, so a character of 0 has to be ruled out beforehand;
  // the search further down has the same guard.
  const char* which = at ? std::strchr(brackets, at) : nullptr;
  // The text is walked line by line, as the buffer would hold each line.
  FarPtr node = f.curNode;
  u16 n = line;
  std::vector<u8> text = BufferedNodeText(ed, node);
  int c = column;  // 1-based position in text
  // Moves one character and crosses line ends. It loops because the next line may be empty: c is
  // then outside the text again and the walk goes on. False means the first or last line was
  // passed.
  auto step = [&](int direction) -> bool {
    c += direction;
    while (c < 1 || c > static_cast<int>(text.size())) {
      if (direction > 0 ? n >= f.lineCount : n <= 1) return false;
      node = direction > 0 ? nodeNext(ed, node) : nodePrev(ed, node);
      n = static_cast<u16>(n + direction);
      text = BufferedNodeText(ed, node);
      c = direction > 0 ? 1 : static_cast<int>(text.size());
    }
    return true;
  };
  // Off a bracket the cursor moves to the next bracket of any kind, but the result is still 0,
  // since no pair was matched.
  if (!which) {
    while (step(1))
      if (std::strchr(brackets, text[static_cast<std::size_t>(c - 1)]) && text[static_cast<std::size_t>(c - 1)]) {
        goTo(ed, n, static_cast<u16>(c), row + (n - line));
        return 0;
      }
    return 0;
  }
  int index = static_cast<int>(which - brackets);
  u8 partner = static_cast<u8>(brackets[index ^ 1]);
  int direction = index % 2 == 0 ? 1 : -1;
  int depth = 1;
  while (step(direction)) {
    u8 ch = text[static_cast<std::size_t>(c - 1)];
    // Only the two characters of this pair count. In "(a (b) c)" depth goes 1, 2, 1, 0 and the
    // search ends at the last bracket.
    if (ch == at) ++depth;
    else if (ch == partner && --depth == 0) {
      goTo(ed, n, static_cast<u16>(c), row + (n - line));
      return 1;
    }
  }
  ErrorBox(ed, "No match found.");
  goTo(ed, line, column, row);
  return 0;
}

s16 WrapIndent(Editor& ed, bool lookAhead) {
  int indent = 1;
  if (ed.set.Autoindent) {
    indent = FirstNonblank(ed);
    if (lookAhead) {
      int next = nextLineIndent(ed);
      if (next > 0) indent = next;
    }
    // An indent at the margin would leave no room for text on the new line.
    if (indent >= ed.set.RightMargin) indent = 1;
  }
  ed.text.wrapIndent = static_cast<s16>(indent);
  return ed.text.wrapIndent;
}

// Relies on WrapIndent having set wrapIndent. With margin 75, indent 3, a blank in column 72 and
// the cursor at 77, the break falls at 73 and the cursor lands in column 77 + 3 - 73 = 7 of the
// new line.
s16 WrapLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  const int a = f.column, indent = ed.text.wrapIndent, start = ed.set.RightMargin + 1;
  auto giveUp = [&] {
    SetColumn(ed, a);
    return static_cast<s16>(NotWrapped);
  };
  // Refuses a break with nothing but indentation before it, which would leave a blank line above.
  auto textLeftOf = [&](int column) {
    for (int i = 0; i < column - 1 && i < ed.line.length; ++i)
      if (!blank(ed.line.text[static_cast<std::size_t>(i)])) return true;
    return false;
  };
  SetColumn(ed, start);
  int breakAt = 0;
  if (!IsBlankAtCursor(ed)) {
    while (f.column > indent && f.column > 1) {
      ColumnLeft(ed);
      if (IsBlankAtCursor(ed)) {
        ColumnRight(ed);
        if (textLeftOf(f.column)) breakAt = f.column;
        break;
      }
    }
    // The word reaches back to the indent, so it stays whole and the break moves to the first
    // blank after it.
    if (!breakAt) {
      SetColumn(ed, start);
      while (!IsBlankAtCursor(ed))
        if (!ColumnRight(ed)) return giveUp();
    }
  }
  if (!breakAt) {
    while (IsBlankAtCursor(ed)) {
      // Past the line's length only trailing blanks were left, so there is nothing to carry down.
      if (f.column > ed.line.length || !ColumnRight(ed)) return giveUp();
    }
    breakAt = f.column;
  }
  if (!SplitLine(ed)) return giveUp();
  if (!LineDown(ed)) return WrappedHere;
  SetColumn(ed, 1);
  InsertRepeated(ed, ' ', indent - 1);
  if (a < breakAt) {
    // The break is behind the cursor: the cursor's character stayed on the line above,
    // and so does the cursor, or typing would go on in the wrong place.
    LineUp(ed);
    SetColumn(ed, a);
    return WrappedHere;
  }
  if (a + indent - breakAt > 0) SetColumn(ed, a + indent - breakAt);
  return WrappedDown;
}

void WrapAfterTyping(Editor& ed, u8 ch) {
  // The cursor is already behind the typed character: with margin 75, a letter in column 75 leaves
  // it at 76 and does not wrap, one in column 76 does.
  if (!ed.set.Wordwrap || ch == ' ' || ed.files.cur.column <= ed.set.RightMargin + 1) return;
  WrapIndent(ed, false);
  WrapLine(ed);
}

namespace {

// Gives the cursor line the indentation of the wrap indent; a blank line is left alone.
void setIndentation(Editor& ed, int indent) {
  int first = FirstNonblank(ed);
  if (!first) return;
  SavedPosition at = SavePosition(ed);
  SetColumn(ed, 1);
  // wrapIndent is 0 when it came from a blank line; max treats that as column 1, so no text is
  // deleted.
  if (first > indent) DeleteChars(ed, first - std::max(indent, 1));
  else if (first < indent) InsertRepeated(ed, ' ', indent - first);
  RestorePosition(ed, at);
}

}  // namespace

s16 WrapPara(Editor& ed) {
  FileRecord& f = ed.files.cur;
  const int margin = ed.set.RightMargin;
  ed.windows.allRows = 1;
  if (!FindNonblankBelow(ed)) return 0;
  WrapIndent(ed, true);
  const int indent = ed.text.wrapIndent;
  // Each pass finishes one output line. The inner loop pulls text up from below until the line
  // passes the margin, the paragraph ends or no word fits; WrapLine then carries the surplus down
  // to the next pass.
  for (bool first = true;; first = false) {
    if (!first) setIndentation(ed, indent);
    bool ended = false, full = false;
    for (;;) {
      u16 t = TrimmedLength(ed.line.text.data(), ed.line.length);
      if (t > margin) break;
      int next = t == 0 ? -1 : nextLineIndent(ed);
      if (next <= 0) {
        // The blank line after the paragraph is where the cursor ends.
        if (next == 0) LineDown(ed);
        ended = true;
        break;
      }
      // Column t + 2 leaves one blank between the words. When trailing blanks are kept and the
      // line ends in exactly two, t + 3 preserves both.
      int at = t + 2;
      if (!ed.set.TrimTrailing && ed.line.length == t + 2) at = t + 3;
      SetColumn(ed, at);
      // Set for this one join so that a line too long to fit is cut at a blank; it is cleared at
      // once so later joins are not affected.
      ed.text.wordBoundary = 1;
      s16 joined = JoinLine(ed);
      ed.text.wordBoundary = 0;
      if (!joined) {
        // Not a word of the next line fits: it starts an output line of its own.
        full = true;
        break;
      }
      DeleteBlanks(ed);
      if (f.column > margin) break;
    }
    if (ended) break;
    if (full) {
      if (LineDown(ed)) continue;
      break;
    }
    EndLine(ed);
    s16 r = WrapLine(ed);
    // NotWrapped means an overlong word with no text after it: it stays, and the work goes on
    // below.
    if (r == WrappedDown || (r == NotWrapped && LineDown(ed))) continue;
    break;
  }
  SetColumn(ed, ed.text.wrapIndent);
  ed.windows.allRows = 1;
  return 1;
}

s16 CenterLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  int left = 1, right = ed.set.RightMargin;
  u16 from = f.lineNo, to = f.lineNo;
  const BlockState& b = ed.block;
  if (CursorInBlock(ed) && (b.type == 2 || b.type == 3)) {
    from = b.beginLine;
    to = b.endLine;
    // endColumn lies one past the block, so the last column to centre within is one less.
    if (b.type == 3) left = b.beginColumn, right = b.endColumn - 1;
  }
  if (left >= right) return 0;
  if (!EnsureLine(ed)) return 0;
  u16 line = f.lineNo, row = f.cursorRow;
  SavedPosition at = SavePosition(ed);
  for (u16 n = from; n <= to; ++n) {
    if (f.lineNo != n) GotoLineNo(ed, n);
    int first = FirstNonblank(ed);
    if (!first) continue;
    int t = TrimmedLength(ed.line.text.data(), ed.line.length);
    // Lines up the two midpoints. A 10-character word at column 1 has c = 5, margin 75 gives d =
    // 38, so 33 blanks put it at column 34.
    int d = (left + right) / 2, c = (first + t) / 2;
    f.column = 1;
    // The limit first - 1 keeps the deletion inside the indentation, so text is never removed.
    if (c > d) DeleteChars(ed, std::min(c - d, first - 1));
    else if (c < d) InsertRepeated(ed, ' ', d - c);
  }
  if (f.lineNo != line) GotoLineNo(ed, line);
  f.cursorRow = row;
  RestorePosition(ed, at);
  ed.windows.allRows = 1;
  return 1;
}

void AddParagraphCommands(Editor& ed) {
  ed.commands[cmd::MatchPair] = MatchPair;
  ed.commands[cmd::WrapPara] = WrapPara;
  ed.commands[cmd::NextPara] = NextPara;
  ed.commands[cmd::BegPara] = BegPara;
  ed.commands[cmd::EndPara] = EndPara;
  ed.commands[cmd::CenterLine] = CenterLine;
}

}  // namespace tavlo
