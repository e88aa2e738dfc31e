// Find, Replace and RepeatFind: one search step over the stored lines, showing a match,
// and the replace loop with its questions.
#include "texteditor/search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "texteditor/block.h"
#include "texteditor/commands.h"
#include "texteditor/keyboard.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/scrollcommands.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

namespace {

// Looks for the text in ed.search line by line through the stored lines and moves the cursor to
// the match it accepts. The prompts fill that search state first, and a repeat later runs from
// what they left there. The replace loop calls the same single search step again and again,
// editing and flushing the line between calls. Matching reads the line store and not the line
// being edited, so a pending edit has to be flushed before each search.
u8 lowerOf(u8 c) { return c >= 'A' && c <= 'Z' ? static_cast<u8>(c + 0x20) : c; }
u8 upperOf(u8 c) { return c >= 'a' && c <= 'z' ? static_cast<u8>(c - 0x20) : c; }

// Cuts the text at 59 bytes to leave room for the terminator. The folded array holds the lower and
// upper form of each byte side by side, so "a1" gives a, A, 1, 1 and findIn can ignore case
// without folding the searched text.
void setSearchText(SearchState& s, const char* text) {
  std::size_t n = std::min<std::size_t>(std::strlen(text), 59);
  std::memcpy(s.text, text, n);
  s.text[n] = 0;
  s.length = static_cast<s16>(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<u8>(text[i]);
    s.folded[2 * i] = lowerOf(c);
    s.folded[2 * i + 1] = upperOf(c);
  }
}

// The first occurrence at or after `from` in text[0, limit): its index, or −1.
long findIn(const SearchState& s, const u8* text, std::size_t limit, std::size_t from) {
  auto n = static_cast<std::size_t>(s.length);
  // The test of limit against n comes before the subtraction, which would otherwise wrap below
  // zero. With limit 5 and n 3 the last possible start is 2.
  if (n == 0 || limit < n || from > limit - n) return -1;
  const auto* pattern = reinterpret_cast<const u8*>(s.text);
  if (!s.ignoreCase) {
    const void* at = memmem(text + from, limit - from, pattern, n);
    return at ? static_cast<const u8*>(at) - text : -1;
  }
  u8 lo = s.folded[0], hi = s.folded[1];
  for (std::size_t i = from; i + n <= limit; ++i) {
    u8 c = text[i];
    if (c != lo && c != hi) continue;
    std::size_t k = 1;
    while (k < n && (text[i + k] == s.folded[2 * k] || text[i + k] == s.folded[2 * k + 1])) ++k;
    if (k == n) return static_cast<long>(i);
  }
  return -1;
}

bool wordByte(const Editor& ed, u8 c) { return TestBit(ed.set.WordSet[ed.set.WordSetSelected].data(), c); }

// Whether a match at index i of a stored line of `length` bytes is taken.
bool accepted(Editor& ed, const u8* text, std::size_t length, std::size_t i, u16 line) {
  const SearchState& s = ed.search;
  auto n = static_cast<std::size_t>(s.length);
  // The neighbours are looked up in the whole line, not within the search limit, so a backward
  // search cut off at the cursor still sees the byte that follows a match.
  if (s.wholeWords && ((i > 0 && wordByte(ed, text[i - 1])) || (i + n < length && wordByte(ed, text[i + n]))))
    return false;
  if (s.local) {
    const FileRecord& f = ed.files.cur;
    // Block edges are screen columns, so the first and last byte of the match are converted from
    // 0-based indexes with tabs counted. Without tabs, "ab" at index 3 covers columns 4 and 5 and
    // fits a block of columns 3 to 6.
    u16 column = IndexToColumn(text, static_cast<u16>(length), static_cast<u16>(i + 1), ed.set.TabsExpand, f.pTabWidth);
    u16 endColumn = IndexToColumn(text, static_cast<u16>(length), static_cast<u16>(i + n), ed.set.TabsExpand, f.pTabWidth);
    int first, last;
    BlockFillColumnsOnLine(ed, line, first, last);
    if (column < first || endColumn > last) return false;
  }
  return true;
}

// The accepted match on a line: forwards the first at or after `from`, backwards the last
// that ends at or before `limit`; −1 when none.
long matchOnLine(Editor& ed, const u8* text, std::size_t length, std::size_t from, std::size_t limit, u16 line) {
  const SearchState& s = ed.search;
  long found = -1;
  // Goes on one byte after the last hit rather than after its end, so overlapping matches count:
  // "aa" in "aaa" is found at 0 and 1, and a backward search keeps 1.
  for (long i = findIn(s, text, limit, from); i >= 0; i = findIn(s, text, limit, static_cast<std::size_t>(i) + 1)) {
    if (!accepted(ed, text, length, static_cast<std::size_t>(i), line)) continue;
    found = i;
    if (!s.back) break;
  }
  return found;
}

// The cursor's index in the stored text of the cursor line.
std::size_t cursorIndex(Editor& ed) {
  FileRecord& f = ed.files.cur;
  // On the row after the last line there is no stored text to index, so the answer is 0.
  if (!f.curNode || f.lineNo > f.lineCount) return 0;
  u16 length = nodeLength(ed, f.curNode) & 0x7FFF;
  // Both counts are 1-based there.
  return ColumnToIndex(nodeText(ed, f.curNode), length, f.column, ed.set.TabsExpand, f.pTabWidth) - 1u;
}

}  // namespace

void ShowFound(Editor& ed, int length) {
  ed.windows.allRows = 1;
  if (ed.loop.ScreenUpdatesOff) return;
  // Centring and redrawing come before the colouring, because the attributes are laid over cells
  // that the redraw has written.
  if (ed.set.CenterFinds) MakeCtrOfScreen(ed);
  RedrawWindow(ed);
  const WindowRecord& w = ed.windows.cur;
  const FileRecord& f = ed.files.cur;
  // Keeps the marking inside the window: with width 80 and the cursor at 78, at most 3 cells are
  // coloured.
  int n = std::min<int>(length, w.width - f.cursorX + 1);
  if (n <= 0) return;
  OutputWindow saved = ed.screen.out;
  // The position below is computed in screen coordinates, so the whole screen becomes the output
  // window until the saved one is put back.
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  GotoXY(ed, w.left + f.cursorX - 1, TextTop(ed, w) + f.cursorRow - 1);
  SetAttrs(ed, attr(ed, 9), n);
  ed.screen.out = saved;
}

namespace {

// Where the cursor was when a search step began: put back when the step finds nothing.
struct SearchOrigin {
  u16 line, row;
  FarPtr node;
  SavedPosition at;
};

SearchOrigin saveOrigin(Editor& ed) {
  const FileRecord& f = ed.files.cur;
  return {f.lineNo, f.cursorRow, f.curNode, SavePosition(ed)};
}

void returnToOrigin(Editor& ed, const SearchOrigin& o) {
  FileRecord& f = ed.files.cur;
  f.lineNo = o.line;
  f.curNode = o.node;
  LoadLine(ed);
  RestorePosition(ed, o.at);
  f.cursorRow = o.row;
}

// The lines a search step walks, from `start` to `stop` (0: none). In the start line the
// search begins at startIndex (backwards: ends there) unless it runs from the line's start.
struct SearchRange {
  u16 start = 0, stop = 0;
  std::size_t startIndex = 0;
  bool fromLineStart = false;
  bool startSet = false;  // startIndex is already the place to begin
};

// A local search walks the marked block; false when the step ends before it begins.
bool rangeInBlock(Editor& ed, SearchRange& r, bool continuing, const SearchOrigin& origin) {
  const SearchState& s = ed.search;
  u16 line = origin.line;
  if (!IsBlockHere(ed)) {
    ErrorBox(ed, "Block not marked");
    return false;
  }
  const BlockState& b = ed.block;
  r.stop = s.back ? b.beginLine : b.endLine;
  if (continuing && !CursorInBlock(ed)) {
    if (line < b.beginLine || line > b.endLine) {
      ErrorBox(ed, "Cursor not in block");
      return false;
    }
    u16 next = static_cast<u16>(s.back ? line - 1 : line + 1);
    int first, last;
    BlockFillColumnsOnLine(ed, next, first, last);
    GotoLineNo(ed, next);
    SetColumn(ed, s.back ? last : first);
    if (next < 1 || !CursorInBlock(ed)) {
      returnToOrigin(ed, origin);
      return false;
    }
    r.start = next;
    // Backwards the character in the block's last column is searched too: a match may
    // end there.
    r.startIndex = cursorIndex(ed) + (s.back ? 1 : 0);
    r.startSet = true;
  } else if (CursorInBlock(ed) && !(s.global && !continuing)) {
    r.start = line;
  } else {
    r.start = s.back ? b.endLine : b.beginLine;
    r.fromLineStart = true;
  }
  return true;
}

// The lines to walk: from the cursor line to the file's end (backwards: its start), the
// whole file for a new global search, the block for a local one.
bool chooseRange(Editor& ed, SearchRange& r, bool continuing, const SearchOrigin& origin) {
  const SearchState& s = ed.search;
  const FileRecord& f = ed.files.cur;
  r.stop = s.back ? 1 : f.lineCount;
  r.start = origin.line;
  if (s.local) return rangeInBlock(ed, r, continuing, origin);
  if (s.global && !continuing) {
    r.start = s.back ? f.lineCount : 1;
    r.fromLineStart = true;
  }
  return true;
}

// The match a walk over the stored lines found: its line, node and index, or index −1.
struct LineMatch {
  FarPtr node = 0;
  u16 line = 0;
  long index = -1;
  bool interrupted = false;  // the user broke off the walk
};

// Walks the stored lines from the start line; only the line of a match is loaded.
LineMatch walkLines(Editor& ed, const SearchRange& r) {
  const SearchState& s = ed.search;
  FileRecord& f = ed.files.cur;
  SetLineNo(ed, r.start);
  LineMatch m;
  FarPtr node = f.curNode;
  u16 n = f.lineNo;
  for (bool first = true;; first = false) {
    if (!node || n < 1 || n > f.lineCount || r.stop == 0) break;
    u16 length = nodeLength(ed, node) & 0x7FFF;
    const u8* text = length ? nodeText(ed, node) : nullptr;
    std::size_t from = 0, limit = length;
    if (first && !r.fromLineStart) {
      if (s.back) limit = std::min<std::size_t>(r.startIndex, length);
      else from = r.startIndex;
    }
    if (text && from <= limit) m.index = matchOnLine(ed, text, length, from, limit, n);
    if (m.index >= 0) {
      m.line = n;
      m.node = node;
      break;
    }
    if (n == r.stop) break;
    if ((n & 0x3FF) == 0) {
      PollBreak(ed);
      if (ed.loop.BreakFlag) {
        m.interrupted = true;
        break;
      }
    }
    if (s.back) {
      node = nodePrev(ed, node);
      --n;
    } else {
      node = nodeNext(ed, node);
      ++n;
    }
  }
  return m;
}

// Puts the cursor on the match, the window's rows following the cursor row.
void goToMatch(Editor& ed, const LineMatch& m, const SearchOrigin& origin) {
  const SearchState& s = ed.search;
  FileRecord& f = ed.files.cur;
  f.lineNo = m.line;
  f.curNode = m.node;
  LoadLine(ed);
  u16 length = nodeLength(ed, m.node) & 0x7FFF;
  int column = IndexToColumn(nodeText(ed, m.node), length, static_cast<u16>(m.index + 1), ed.set.TabsExpand, f.pTabWidth);
  f.column = static_cast<u16>(column);
  ShowColumnSpan(ed, s.length);
  SetCursorRow(ed, origin.row + (static_cast<int>(m.line) - static_cast<int>(origin.line)));
  ed.windows.allRows = 1;
  if (!s.inReplace) ShowFound(ed, s.length);
}

s16 reportNoMatch(Editor& ed, bool interrupted) {
  const SearchState& s = ed.search;
  if (interrupted) {
    ed.loop.BreakFlag = 0;
    return ErrorBox(ed, "INTERRUPTED");
  }
  if (!s.inReplace) {
    ShowMessage(ed, JoinStrings(ed, {s.text, " Not found."}));
    ed.windows.keepMessage = 1;
    if (ed.set.Beep) SoundBeep(ed);
  }
  return 0;
}

}  // namespace

s16 SearchOnce(Editor& ed, int offset, bool continuing) {
  SearchState& s = ed.search;
  if (s.length <= 0) return 0;
  FileRecord& f = ed.files.cur;
  if (!FlushLine(ed)) return 0;
  SearchOrigin origin = saveOrigin(ed);
  if (f.lineCount == 0) return 0;
  SearchRange r;
  if (!chooseRange(ed, r, continuing, origin)) return 0;
  if (!s.inReplace) ShowMessage(ed, JoinStrings(ed, {"Searching for: ", s.text}));
  if (!r.startSet && !r.fromLineStart && r.start == origin.line) r.startIndex = cursorIndex(ed) + (s.back ? 0 : offset);
  if (r.start > f.lineCount) {
    // From the end-of-file row only a backward search finds anything: in the last line.
    r.start = f.lineCount;
    r.fromLineStart = true;
    if (!s.back) r.stop = 0;
  }
  LineMatch m = walkLines(ed, r);
  if (m.index >= 0) {
    goToMatch(ed, m, origin);
    return 1;
  }
  returnToOrigin(ed, origin);
  return reportNoMatch(ed, m.interrupted);
}

namespace {

bool askSearch(Editor& ed) {
  SearchState& s = ed.search;
  char answer[60], remembered[60];
  std::memcpy(remembered, s.text, sizeof remembered);
  int n = AskLine(ed, "Search for:", answer, remembered, 60, false);
  // An empty answer ends the command too, and the earlier search text stays in place.
  if (n <= 0) return false;
  setSearchText(s, answer);
  return true;
}

bool askReplacement(Editor& ed) {
  SearchState& s = ed.search;
  char answer[60];
  int n = AskLine(ed, "Replace with:", answer, s.replacement, 60, false);
  // Unlike the search text, an empty replacement is accepted; it deletes the matches.
  if (n < 0) return false;
  s.replacementLength = static_cast<s16>(std::strlen(answer));
  return true;
}

bool askOptions(Editor& ed, bool replace) {
  SearchState& s = ed.search;
  char answer[9];
  // The defaults are copied in at each question, so options from an earlier search are not offered
  // again.
  std::snprintf(s.options, sizeof s.options, "%s", replace ? ed.set.ReplaceDefaults : ed.set.FindDefaults);
  const char* question = replace ? "Options [BGLIWN] (Back Global Local Ignore-case Whole-words No-prompting):"
                                 : "Options [BGLIW] (Back Global Local Ignore-case Whole-words):";
  if (AskLine(ed, question, answer, s.options, 9, false) < 0) return false;
  ParseSearchOptions(s, answer);
  return true;
}

}  // namespace

// Only the first run of digits counts, while letters are looked for anywhere and in either case:
// "n12x3" gives a count of 12 and sets noPrompting.
void ParseSearchOptions(SearchState& s, const char* answer) {
  s.counted = 0;
  s.count = 0;
  const char* p = answer;
  while (*p && (*p < '0' || *p > '9')) ++p;
  if (*p) {
    s.counted = 1;
    // A count too large for the field's digits is taken as the largest, never wrapped.
    for (; *p >= '0' && *p <= '9'; ++p) s.count = std::min<std::uint32_t>(s.count * 10 + static_cast<std::uint32_t>(*p - '0'), 99999999u);
  }
  std::string lower(answer);
  for (char& c : lower) c = static_cast<char>(ToLowerChar(static_cast<u8>(c)));
  auto has = [&](char c) { return lower.find(c) != std::string::npos ? u8{1} : u8{0}; };
  s.back = has('b');
  s.ignoreCase = has('i') | has('u');
  s.wholeWords = has('w');
  s.noPrompting = has('n');
  s.global = has('g');
  s.local = has('l');
}

s16 ReplaceLoop(Editor& ed, bool firstRun) {
  SearchState& s = ed.search;
  if (s.length <= 0) return 0;
  FileRecord& f = ed.files.cur;
  bool asking = !s.noPrompting && !s.counted;
  int search = s.length, replacement = s.replacementLength;
  int common = std::min(search, replacement);
  int del = std::max(0, search - replacement), ins = std::max(0, replacement - search);
  std::uint32_t changes = 0;
  bool changingShown = false;
  s.inReplace = 1;
  u16 askedLine = f.lineNo, askedRow = f.cursorRow;
  SavedPosition asked = SavePosition(ed);
  int skip = 0;
  bool continuing = !firstRun;
  bool lastFound = true;
  // A count of 0 changes nothing: the count is the most changes to make.
  bool done = s.counted && s.count == 0;
  while (!done) {
    if (!SearchOnce(ed, skip, continuing)) {
      lastFound = false;
      break;
    }
    continuing = true;
    skip = 0;
    if (asking) {
      askedLine = f.lineNo;
      askedRow = f.cursorRow;
      asked = SavePosition(ed);
      ShowFound(ed, search);
      ShowMessage(ed, "Replace (Yes/No/Only/Rest/Quit):");
      int answer = 0;  // 1 yes, 2 no, 3 only, 4 rest, 5 quit
      while (!answer) {
        u8 c = GetCommand(ed, 2);
        u8 k = ToUpperChar(ed.loop.CurrentKey.ch);
        if (c == cmd::CReturn) answer = 1;
        else if (c == cmd::Escape) answer = 5;
        else if (c == cmd::SelfInsert) answer = k == 'Y' ? 1 : k == 'N' ? 2 : k == 'O' ? 3 : k == 'R' ? 4 : k == 'Q' ? 5 : 0;
      }
      ed.windows.statusRebuild = 1;
      if (answer == 5) break;
      if (answer == 2) {
        skip = 1;
        if (s.back) skip = 0;
        continue;
      }
      if (answer == 3) done = true;
      if (answer == 4) asking = false;
    }
    if (!changingShown) {
      ShowMessage(ed, "Changing...");
      changingShown = true;
    }
    int matchColumn = f.column;
    // The match was found in the stored line, where a tab is one byte: the change is made
    // there too, on the line loaded as stored, so that it lands where the match was and
    // the line's other tabs stay tabs to be found.
    u16 matchIndex = static_cast<u16>(cursorIndex(ed) + 1);
    SavedPosition atMatch = SavePosition(ed);
    u8 expand = ed.set.TabsExpand;
    ed.set.TabsExpand = 0;
    LoadLine(ed);
    if (ed.line.length + ins > LineMax) {
      // The line has no room for the longer text: this one stays as it is.
      ed.set.TabsExpand = expand;
      LoadLine(ed);
      RestorePosition(ed, atMatch);
      SoundBeep(ed);
      skip = 1;
      if (s.back) skip = 0;
      continue;
    }
    f.column = matchIndex;
    if (del) DeleteChars(ed, del);
    PutText(ed, reinterpret_cast<const u8*>(s.replacement), static_cast<u16>(common));
    if (ins) InsertText(ed, reinterpret_cast<const u8*>(s.replacement) + common, static_cast<u16>(ins));
    u16 behindIndex = f.column;
    bool stored = FlushLine(ed);
    ed.set.TabsExpand = expand;
    RestorePosition(ed, atMatch);
    if (!stored) break;
    LoadLine(ed);
    {
      u16 length = nodeLength(ed, f.curNode) & 0x7FFF;
      SetColumn(ed, IndexToColumn(nodeText(ed, f.curNode), length, behindIndex, expand, f.pTabWidth));
    }
    changes++;
    if (s.counted && changes >= s.count) break;
    if (s.back) {
      if (matchColumn == 1) {
        if (f.lineNo <= 1) break;
        LineUp(ed);
        EndLine(ed);
        SetColumn(ed, ed.line.length + 1);
      } else {
        SetColumn(ed, matchColumn);
      }
    } else if (f.column >= LineMax) {
      if (f.lineNo >= f.lineCount) break;
      LineDown(ed);
      SetColumn(ed, 1);
    }
  }
  s.inReplace = 0;
  if (!lastFound) {
    GotoLineNo(ed, askedLine);
    RestorePosition(ed, asked);
    f.cursorRow = askedRow;
  }
  ed.windows.allRows = 1;
  char number[12];
  std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(changes));
  ShowMessage(ed, JoinStrings(ed, {number, " changes made."}));
  ed.windows.keepMessage = 1;
  return changes > 0 ? 1 : 0;
}

s16 Find(Editor& ed) {
  ed.search.lastKind = 1;
  if (!askSearch(ed) || !askOptions(ed, false)) return 0;
  return SearchOnce(ed, 1, false);
}

s16 Replace(Editor& ed) {
  ed.search.lastKind = 2;
  if (!askSearch(ed) || !askReplacement(ed) || !askOptions(ed, true)) return 0;
  // The loop starts with offset 0, so a match right at the cursor is replaced too, whereas Find
  // passes 1 and skips it.
  return ReplaceLoop(ed, true);
}

s16 RepeatFind(Editor& ed) {
  SearchState& s = ed.search;
  // With no search text yet there is nothing to repeat, so the prompts of Find are run instead.
  if (s.length <= 0) return Find(ed);
  if (s.lastKind == 2) return ReplaceLoop(ed, false);
  return SearchOnce(ed, 1, true);
}

void AddSearchCommands(Editor& ed) {
  ed.commands[cmd::Find] = Find;
  ed.commands[cmd::Replace] = Replace;
  ed.commands[cmd::RepeatFind] = RepeatFind;
  ed.commands[cmd::ToggleCenterFinds] = ToggleSetting<&Settings::CenterFinds>;
}

}  // namespace tavlo
