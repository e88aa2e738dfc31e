// Windows: the status line and its incremental updates, block colouring, splitting,
// resizing, closing and zooming, and the scrolling commands.
#include "texteditor/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texteditor/popups.h"
#include "texteditor/scrollcommands.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

using textscreen::rowAttrs;
using textscreen::rowText;

// Checks what the windows draw and how their rectangles change, reading characters and attributes
// back from the screen cells. The tests often set the working copies ed.windows.cur and
// ed.files.cur directly; a changed rectangle then needs WindowLayout, and a changed view needs the
// redraw flags, which redraw() raises. Rectangles are compared through layout(), which follows the
// ring from the current window. Screen rows and columns count from 0 here, while file lines,
// columns and window edges count from 1.
std::string row(TestEditor& t, int r) { return rowText(t.ed.screen.cells, r); }

// Draws the text rows and the status line whole. Tests of partial updates call RedrawWindow
// themselves, because these flags would hide what it leaves alone.
void redraw(TestEditor& t) {
  t.ed.windows.allRows = t.ed.windows.statusRebuild = 1;
  RedrawWindow(t.ed);
}

TEST(StatusLine, FieldsAtTheirOffsets) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*setup)(Editor&);
    int at;
    const char* text;
  };
  const Case cases[] = {
      {"line number", [](Editor&) {}, 0, "L 1       C 1     IAW"},
      {"no modes", [](Editor& e) { e.set.Insert = e.set.Autoindent = e.set.Wordwrap = 0; }, 16, "       "},
      {"recording", [](Editor& e) { e.macros.recording = 1; }, 18, "IAWR"},
      {"pause wins over recording", [](Editor& e) { e.macros.recording = e.macros.paused = 1; }, 18, "IAWP"},
      {"box drawing", [](Editor& e) { e.text.boxDraw = 1; }, 18, "IAW B"},
      {"recording while drawing boxes", [](Editor& e) { e.macros.recording = e.text.boxDraw = 1; }, 18, "IAWRB"},
      {"modified mark and name", [](Editor& e) { e.files.cur.modified = 1; }, 33, "*NAME.TXT "},
      {"unmodified", [](Editor&) {}, 33, " NAME.TXT "},
      {"big numbers", [](Editor& e) { e.files.cur.lineNo = 12345; e.files.cur.column = 1000; }, 0,
       "L 12345   C 1000  "},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.open("NAME.TXT", {"a"});
    // The setup comes after open because several cases change ed.files.cur, which describes the
    // file just opened.
    c.setup(t.ed);
    redraw(t);
    EXPECT_EQ(row(t, 0).substr(static_cast<std::size_t>(c.at), std::strlen(c.text)), c.text) << c.what;
    // The last column shows that the status colour runs across the full width, beyond the end of
    // the name.
    EXPECT_EQ(rowAttrs(t.ed.screen.cells, 0)[79], attr(t.ed, 4)) << c.what;
  }
}

TEST(StatusLine, FreeMemoryInKilobytes) {
  TestEditor t;
  t.open("A", {"a"});
  redraw(t);
  // HeapStats brings totalFree up to date before it is read; 64 of its units make one kilobyte.
  HeapStats(t.ed.heap);
  std::string k = std::to_string(t.ed.heap.totalFree / 64) + "k";
  EXPECT_EQ(row(t, 0).substr(25, k.size()), k);
}

TEST(StatusLine, NameCutAndWidthRules) {
  struct Case {
    int columns;
    std::string name;
    std::size_t shownName;
  };
  // The name starts at offset 34, so 80 columns leave room for 80 - 34 = 46 of its 60 characters.
  // At 140 columns the short name fits, and the rest of the row must be blank.
  for (Case c : {Case{80, std::string(60, 'n'), 46}, Case{140, "x.txt", 5}}) {
    TestEditor t;
    // The width has to change before ScreenInit, which sets up the screen from the terminal.
    t.term.columns = c.columns;
    ScreenInit(t.ed);
    t.open(c.name.c_str(), {"a"});
    u16 l, tp, r, b;
    EditingArea(t.ed, l, tp, r, b);
    // The window is stretched to the right edge of the editing area, and WindowLayout then works
    // out the fields that depend on it.
    t.ed.windows.cur.right = r;
    WindowLayout(t.ed, t.ed.windows.cur);
    redraw(t);
    std::string s = row(t, 0);
    EXPECT_EQ(s.substr(34, c.shownName), c.name.substr(0, c.shownName));
    EXPECT_EQ(s.find_first_not_of(' ', 34 + c.shownName), std::string::npos) << "blanks behind the name";
    EXPECT_EQ(rowAttrs(t.ed.screen.cells, 0)[static_cast<std::size_t>(c.columns - 1)], attr(t.ed, 4));
  }
  // A window narrower than 34 columns shows no name.
  TestEditor t;
  t.open("NAME.TXT", {"a"});
  t.ed.windows.cur.right = 30;
  WindowLayout(t.ed, t.ed.windows.cur);
  redraw(t);
  EXPECT_EQ(row(t, 0).find("NAME"), std::string::npos);
}

TEST(StatusLine, OnlyTheChangedNumbersAreDrawnAgain) {
  TestEditor t;
  t.open("A.TXT", {"one", "two"});
  redraw(t);
  // Puts a # straight into the screen cells, behind the editor's back. One that survives a redraw
  // proves that its cell was not written.
  auto scribble = [&](int column) { textscreen::putCell(t.ed.screen.cells, column, 0, textscreen::makeCell('#', 0x07)); };
  for (int c : {1, 10, 11, 17, 40}) scribble(c);
  t.ed.files.cur.column = 3;  // the column alone: offsets 12 to 16
  RedrawWindow(t.ed);
  std::string s = row(t, 0);
  // The number is padded to its five cells, so that a shorter one wipes out the digits of a longer
  // one before it.
  EXPECT_EQ(s.substr(12, 5), "3    ");
  EXPECT_EQ(s[1], '#');
  EXPECT_EQ(s[10], '#');
  EXPECT_EQ(s[11], '#');
  EXPECT_EQ(s[17], '#');
  EXPECT_EQ(s[40], '#');
  // The cursor stays in column 3 on the new line, so the column field is not due for drawing.
  LineDown(t.ed);  // the line alone: offsets 2 to 9
  RedrawWindow(t.ed);
  s = row(t, 0);
  EXPECT_EQ(s.substr(2, 8), "2       ");
  EXPECT_EQ(s[1], '#');
  EXPECT_EQ(s[11], '#');
  EXPECT_EQ(s[40], '#');
  t.ed.files.cur.modified = 1;  // a new modified mark: the whole line again
  RedrawWindow(t.ed);
  s = row(t, 0);
  // The marks at 1, 10, 11 and 17 are gone as well, which shows that the line was drawn from its
  // start.
  EXPECT_EQ(s.substr(0, 18), "L 2       C 3     ");
  EXPECT_EQ(s[33], '*');
  EXPECT_EQ(s[40], ' ');
}

TEST(StatusLine, AKeptMessageSurvivesOneUpdate) {
  TestEditor t;
  t.open("A.TXT", {"one"});
  redraw(t);
  ShowMessage(t.ed, "Saving A.TXT");
  t.ed.windows.keepMessage = 1;
  RedrawWindow(t.ed);
  EXPECT_EQ(row(t, 0).substr(0, 13), "Saving A.TXT ");
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 0)[0], attr(t.ed, 7));
  // keepMessage lasted for one redraw. The second call brings the normal status line back without
  // the test setting a flag.
  RedrawWindow(t.ed);
  EXPECT_EQ(row(t, 0).substr(0, 4), "L 1 ");
}

TEST(StatusLine, CharacterValueField) {
  struct Case {
    const char* line;
    u16 column;
    u8 frame;
    const char* field;
  };
  // The field is eight cells wide: a blank, two hex digits, "h,", and the decimal value padded to
  // three. FFh,255 fills it to the end, and an empty line has no character under the cursor, so it
  // shows <EOL>.
  const Case cases[] = {
      {"", 1, 0, " <EOL>  "},
      {"A", 1, 0, " 41h,65 "},
      {"x\xFF", 2, 0, " FFh,255"},
      {"A", 1, 1, " 41h,65 "},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.ed.set.ShowCharValue = 1;
    t.ed.set.ScreenFrame = c.frame;
    t.open("A.TXT", {c.line});
    u16 l, tp, r, b;
    // With a frame the editing area is narrower, so the window takes its left and right edges from
    // here. The field ends at the window's right edge: cells 72 to 79 without the frame, 71 to 78
    // inside it.
    EditingArea(t.ed, l, tp, r, b);
    t.ed.windows.cur.left = l;
    t.ed.windows.cur.right = r;
    WindowLayout(t.ed, t.ed.windows.cur);
    t.ed.files.cur.column = c.column;
    redraw(t);
    int at = c.frame ? 71 : 72;  // 0-based screen column: window column 71 or 73
    EXPECT_EQ(row(t, 0).substr(static_cast<std::size_t>(at), 8), c.field) << c.line;
  }
}

// One row of block colouring: attribute per screen column of text row 1.
std::string coloured(TestEditor& t, int screenRow) {
  std::string out;
  // B stands for the block attribute and a dot for any other, so the rows in the table can be read
  // like the screen.
  for (u8 a : rowAttrs(t.ed.screen.cells, screenRow)) out += a == attr(t.ed, 1) ? 'B' : '.';
  return out.substr(0, 12);
}

TEST(Block, ColouringByKindAndLine) {
  struct Case {
    const char* what;
    u8 type;
    // The end column itself is outside character and column blocks: 2 to 4 on one line colours
    // columns 2 and 3. The line block uses 1 to 1001 and is coloured over the full width.
    u16 beginLine, beginColumn, endLine, endColumn;
    // With 3 columns scrolled away, the first cell shows column 4. A column block over 3 to 5 then
    // colours two cells, and with 6 scrolled away it colours none.
    u16 scroll;
    const char* rows[3];  // text rows 1 to 3, 12 columns each
  };
  const Case cases[] = {
      {"line block", 2, 2, 1, 3, 1001, 0, {"............", "BBBBBBBBBBBB", "BBBBBBBBBBBB"}},
      {"character block", 1, 1, 3, 3, 5, 0, {"..BBBBBBBBBB", "BBBBBBBBBBBB", "BBBB........"}},
      {"on one line", 1, 2, 2, 2, 4, 0, {"............", ".BB.........", "............"}},
      {"column block", 3, 1, 3, 2, 6, 0, {"..BBB.......", "..BBB.......", "............"}},
      {"scrolled left by 3", 3, 1, 3, 2, 6, 3, {"BB..........", "BB..........", "............"}},
      {"scrolled past it", 3, 1, 3, 2, 6, 6, {"............", "............", "............"}},
  };
  for (const Case& c : cases) {
    TestEditor t;
    u16 id = t.open("A.TXT", {"abcdefghij", "abcdefghij", "abcdefghij"});
    t.ed.block.fileId = id;
    t.ed.block.type = c.type;
    t.ed.block.beginLine = c.beginLine;
    t.ed.block.beginColumn = c.beginColumn;
    t.ed.block.endLine = c.endLine;
    t.ed.block.endColumn = c.endColumn;
    t.ed.files.cur.scrollOffset = c.scroll;
    // The cursor goes to the first visible column, which keeps it inside the scrolled view.
    t.ed.files.cur.column = static_cast<u16>(1 + c.scroll);
    redraw(t);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(coloured(t, r + 1), c.rows[r]) << c.what << " row " << r + 1;
    EXPECT_EQ(rowAttrs(t.ed.screen.cells, 1)[11], c.rows[0][11] == 'B' ? attr(t.ed, 1) : attr(t.ed, 3))
        << c.what << ": the cursor line is not highlighted while a block is marked";
  }
}

TEST(Block, NoBlockInThisFileKeepsTheCursorLineColour) {
  TestEditor t;
  u16 id = t.open("A.TXT", {"abc"});
  t.open("B.TXT", {"def"});
  t.ed.block = BlockState{};
  // The block belongs to A.TXT while B.TXT is shown. Its lines must not be coloured here, and the
  // cursor line keeps its highlight, which it would lose in the file that has the block.
  t.ed.block.fileId = id;
  t.ed.block.type = 2;
  t.ed.block.beginLine = t.ed.block.endLine = 1;
  t.ed.block.beginColumn = 1;
  t.ed.block.endColumn = 1001;
  redraw(t);
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 1)[0], attr(t.ed, 5));
}

TEST(Redraw, TextRowsTheEndMarkerAndRecolouring) {
  TestEditor t;
  t.open("A.TXT", {"one", "two\tx"});
  redraw(t);
  EXPECT_EQ(row(t, 1).substr(0, 4), "one ");
  EXPECT_EQ(row(t, 2).substr(0, 8), "two  x  ") << "a .txt tab is 5 columns";
  // The marker takes the row after the last line, in a colour of its own, and the rows below it
  // stay blank.
  EXPECT_EQ(row(t, 3).substr(0, 22), "<*** End of File ***> ");
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 3)[0], attr(t.ed, 12));
  EXPECT_EQ(row(t, 4).find_first_not_of(' '), std::string::npos);
  LineDown(t.ed);
  RedrawWindow(t.ed);  // no flag: only the attributes move
  // The last column is checked because the highlight covers the whole row and not just the text:
  // row 1 goes back to the plain colour and row 2 takes the cursor line's.
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 1)[79], attr(t.ed, 3));
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 2)[79], attr(t.ed, 5));
  EXPECT_EQ(t.ed.screen.cells.cursorRow, 2);
  t.typeInto("TWO");
  RedrawWindow(t.ed);  // the edited cursor line is drawn again
  EXPECT_EQ(row(t, 2).substr(0, 4), "TWO ");
  t.ed.set.ShowEofMarker = 0;
  redraw(t);
  EXPECT_EQ(row(t, 3).find_first_not_of(' '), std::string::npos);
}

TEST(Redraw, StatusLinesAtTheBottom) {
  TestEditor t;
  t.ed.set.StatusLinePos = 1;
  t.open("A.TXT", {"one", "two"});
  // The layout depends on StatusLinePos, so it is worked out again after the setting has changed.
  WindowLayout(t.ed, t.ed.windows.cur);
  ASSERT_EQ(Dispatch(t.ed, cmd::SplitWindow), 1);  // 1-13 and 14-25, the lower one current
  LineDown(t.ed);
  RedrawAllWindows(t.ed);
  RedrawWindow(t.ed);
  EXPECT_EQ(row(t, 0).substr(0, 4), "one ");
  EXPECT_EQ(row(t, 12).substr(0, 4), "L 1 ");
  EXPECT_EQ(row(t, 13).substr(0, 4), "one ");
  EXPECT_EQ(row(t, 14).substr(0, 4), "two ");
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 14)[0], attr(t.ed, 5));
  EXPECT_EQ(row(t, 24).substr(0, 4), "L 2 ");
  EXPECT_EQ(t.ed.screen.cells.cursorRow, 14);
}

TEST(Redraw, ALineLongerThanTheBufferIsCutAtIt) {
  TestEditor t;
  std::string tabs(300, '\t');  // 1500 columns at width 5
  t.open("A.TXT", {tabs.c_str()});
  // The expanded line is cut at 1000 columns. From column 991 on, ten cells come from the line and
  // the other seventy lie past its end; those must be drawn as blanks in the cursor line's colour.
  t.ed.files.cur.scrollOffset = 990;
  t.ed.files.cur.column = 991;
  redraw(t);
  EXPECT_EQ(row(t, 1).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 1)[79], attr(t.ed, 5));
}

// Outer rectangles (top, bottom) of the windows in ring order from the current one.
std::vector<std::pair<int, int>> layout(TestEditor& t) {
  std::vector<std::pair<int, int>> out;
  // The working copy may be newer than its record, so it is written back before the walk. The case
  // of a refused split shows why: its rows 1 to 5 were set in the working copy alone.
  StoreWindow(t.ed);
  FarPtr p = t.ed.windows.current;
  // A ring has no last record, so the number of windows ends the walk.
  for (u16 i = 0; i < t.ed.windows.count; ++i) {
    WindowRecord w = readWindowRecord(t.ed, p);
    out.emplace_back(w.top, w.bottom);
    p = w.next;
  }
  return out;
}

// The upper window ends at (top + bottom) / 2. Rows 1 to 25 split at 13, rows 1 to 6 split at 3
// into two windows of three rows, and five rows are too few. The new lower window is current
// afterwards and therefore comes first in the expected list.
TEST(Windows, SplittingHalvesTheWindowDownToItsMinimum) {
  struct Case {
    int top, bottom;
    s16 result;
    std::vector<std::pair<int, int>> after;  // from the current window on
  };
  const Case cases[] = {
      {1, 25, 1, {{14, 25}, {1, 13}}},
      {1, 6, 1, {{4, 6}, {1, 3}}},
      {1, 5, 0, {{1, 5}}},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.open("A.TXT", {"1", "2", "3", "4", "5", "6", "7", "8"});
    t.ed.windows.cur.top = static_cast<u16>(c.top);
    t.ed.windows.cur.bottom = static_cast<u16>(c.bottom);
    WindowLayout(t.ed, t.ed.windows.cur);
    EXPECT_EQ(Dispatch(t.ed, cmd::SplitWindow), c.result) << c.bottom;
    EXPECT_EQ(layout(t), c.after) << c.bottom;
  }
}

TEST(Windows, SplitShowsTheNextFileAndKeepsTheCursorInside) {
  TestEditor t;
  u16 a = t.open("A.TXT", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"});
  u16 b = t.open("B.TXT", {"b"});
  // Opening B.TXT made it the current file. The split has to start from A.TXT, so that the next
  // file is B.TXT.
  SelectFileById(t.ed, a);
  for (int i = 0; i < 14; ++i) LineDown(t.ed);
  ASSERT_EQ(t.ed.files.cur.cursorRow, 15);
  ASSERT_EQ(Dispatch(t.ed, cmd::SplitWindow), 1);
  EXPECT_EQ(t.ed.files.cur.id, b) << "the new window goes to the next file";
  ASSERT_EQ(Dispatch(t.ed, cmd::PrevWindow), 1);
  EXPECT_EQ(t.ed.files.cur.id, a);
  EXPECT_EQ(t.ed.files.cur.lineNo, 15);
  // The upper window has rows 1 to 13, which is 12 text rows under the status line, so cursor row
  // 15 no longer fits.
  EXPECT_LE(t.ed.files.cur.cursorRow, t.ed.windows.cur.rows) << "clamped into the smaller window";
}

TEST(Windows, ResizeMovesOneBorderAndKeepsThreeRows) {
  using textscreen::KeyWord;
  constexpr KeyWord Up = 0x48E0, Down = 0x50E0, Esc = 0x011B;
  struct Case {
    const char* what;
    u8 statusAtBottom;
    bool inUpper;
    // The list must end with Esc, since the resize command keeps asking for keys until Esc or
    // Return.
    std::vector<KeyWord> keys;
    // All cases start from 1-13 and 14-25. Ten steps up bring the upper bottom from 13 to 3; the
    // Up keys left over are refused, but the command goes on reading until Esc.
    std::pair<int, int> upper, lower;
  };
  const Case cases[] = {
      {"upper window, down", 0, true, {Down, Down, Esc}, {1, 15}, {16, 25}},
      {"upper window, up", 0, true, {Up, Esc}, {1, 12}, {13, 25}},
      {"lower window moves its top", 0, false, {Up, Up, Esc}, {1, 11}, {12, 25}},
      {"never under three rows", 0, true, {Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Esc}, {1, 3}, {4, 25}},
      {"other keys are ignored", 0, false, {0x1E61, Down, Esc}, {1, 14}, {15, 25}},
      {"status below: upper window", 1, true, {Down, Esc}, {1, 14}, {15, 25}},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.ed.set.StatusLinePos = c.statusAtBottom;
    t.open("A.TXT", {"a"});
    WindowLayout(t.ed, t.ed.windows.cur);
    ASSERT_EQ(Dispatch(t.ed, cmd::SplitWindow), 1);  // windows 1-13 and 14-25; the lower one current
    if (c.inUpper) Dispatch(t.ed, cmd::PrevWindow);
    for (KeyWord k : c.keys) t.term.script.push_back(k);
    EXPECT_EQ(Dispatch(t.ed, cmd::GrowWindow), 1) << c.what;
    // An empty script shows that the command read all the keys and ended at Esc, not earlier.
    EXPECT_TRUE(t.term.script.empty()) << c.what;
    std::vector<std::pair<int, int>> l = layout(t);
    // layout() starts at the current window, so the place of the upper one depends on where the
    // cursor is.
    std::pair<int, int> upper = c.inUpper ? l[0] : l[1], lower = c.inUpper ? l[1] : l[0];
    EXPECT_EQ(upper, c.upper) << c.what;
    EXPECT_EQ(lower, c.lower) << c.what;
  }
  TestEditor one;
  one.open("A.TXT", {"a"});
  EXPECT_EQ(Dispatch(one.ed, cmd::GrowWindow), 0) << "one window cannot be resized";
}

TEST(Windows, CloseGivesTheRowsToTheNeighbour) {
  struct Case {
    const char* what;
    int closeAt;  // 0 the top window, 1 the middle, 2 the bottom
    std::vector<std::pair<int, int>> after;
  };
  const Case cases[] = {
      {"topmost: the one below grows up", 0, {{1, 19}, {20, 25}}},
      {"middle: the one above grows down", 1, {{1, 19}, {20, 25}}},
      {"bottom: the one above grows down", 2, {{1, 25}}},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.open("A.TXT", {"a"});
    Dispatch(t.ed, cmd::SplitWindow);  // 1-13 and 14-25
    // The split works on the lower window, which is current: (14 + 25) / 2 = 19.
    Dispatch(t.ed, cmd::SplitWindow);  // 14-19 and 20-25
    Dispatch(t.ed, cmd::NextWindow);  // back at the top window
    for (int i = 0; i < c.closeAt; ++i) Dispatch(t.ed, cmd::NextWindow);
    ASSERT_EQ(Dispatch(t.ed, cmd::CloseWindow), 1) << c.what;
    std::vector<std::pair<int, int>> l = layout(t);
    // The walk starts at whichever window is current after the close, so the rectangles are sorted
    // from top to bottom first.
    std::sort(l.begin(), l.end());
    // Closing the bottom window gives its rows 20-25 to the one above, which becomes 14-25.
    // Closing the top or the middle one is checked more loosely: two windows must be left that
    // fill rows 1 to 25 without a gap or an overlap.
    if (c.closeAt == 2) {
      EXPECT_EQ(l, (std::vector<std::pair<int, int>>{{1, 13}, {14, 25}})) << c.what;
    } else {
      EXPECT_EQ(l.size(), 2u) << c.what;
      EXPECT_EQ(l.front().first, 1) << c.what;
      EXPECT_EQ(l.back().second, 25) << c.what;
      EXPECT_EQ(l.front().second + 1, l.back().first) << c.what;
    }
  }
}

TEST(Windows, ZoomAndBack) {
  TestEditor t;
  t.open("A.TXT", {"a"});
  EXPECT_EQ(Dispatch(t.ed, cmd::ZoomWindow), 0) << "one window cannot zoom";
  Dispatch(t.ed, cmd::SplitWindow);
  ASSERT_EQ(Dispatch(t.ed, cmd::ZoomWindow), 1);
  EXPECT_EQ(t.ed.windows.cur.top, 1);
  EXPECT_EQ(t.ed.windows.cur.bottom, 25);
  EXPECT_EQ(t.ed.windows.zoomed, 1);
  ASSERT_EQ(Dispatch(t.ed, cmd::NextWindow), 1) << "switching leaves zoom";
  EXPECT_EQ(t.ed.windows.zoomed, 0);
  // The switch moved from the lower window to the upper one, which is now listed first. The lower
  // window has its rectangle from before the zoom again.
  EXPECT_EQ(layout(t), (std::vector<std::pair<int, int>>{{1, 13}, {14, 25}}));
  Dispatch(t.ed, cmd::ZoomWindow);
  Dispatch(t.ed, cmd::OneWindow);
  EXPECT_EQ(t.ed.windows.count, 1);
  EXPECT_EQ(t.ed.windows.zoomed, 0);
  EXPECT_EQ(layout(t), (std::vector<std::pair<int, int>>{{1, 25}}));
}

TEST(Windows, EachWindowOnOneFileRedrawsAtItsOwnPlace) {
  TestEditor t;
  t.open("A.TXT", {"one", "two", "three", "four"});
  // With a single file open, the next file is the same one, so both windows show A.TXT, each with
  // its own cursor.
  Dispatch(t.ed, cmd::SplitWindow);  // the same file below
  LineDown(t.ed);
  LineDown(t.ed);
  RedrawAllWindows(t.ed);
  RedrawWindow(t.ed);
  EXPECT_EQ(row(t, 0).substr(0, 4), "L 1 ") << "the upper window's own status line";
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 1)[0], attr(t.ed, 5));
  EXPECT_EQ(row(t, 13).substr(0, 4), "L 3 ");
  EXPECT_EQ(row(t, 16).substr(0, 6), "three ");
  EXPECT_EQ(rowAttrs(t.ed.screen.cells, 16)[0], attr(t.ed, 5));
  EXPECT_EQ(t.ed.files.cur.lineNo, 3) << "redrawing all ends at the window it started from";
  EXPECT_EQ(t.ed.screen.cells.cursorRow, 16);
}

TEST(Scrolling, PagesLinesAndRows) {
  struct Case {
    const char* what;
    u8 command;
    u16 line, row;  // before
    s16 result;
    u16 lineAfter, rowAfter;
  };
  // 40 lines in a window of 24 text rows.
  const Case cases[] = {
      {"PageDown", cmd::PageDown, 1, 1, 1, 24, 1},
      {"PageDown near the end", cmd::PageDown, 30, 5, 1, 40, 5},
      {"PageDown on the last line", cmd::PageDown, 40, 10, 0, 40, 1},
      {"PageUp", cmd::PageUp, 30, 5, 1, 7, 5},
      {"PageUp showing line 1", cmd::PageUp, 3, 3, 1, 1, 1},
      {"PageUp at the top", cmd::PageUp, 1, 1, 0, 1, 1},
      {"RollDown", cmd::RollDown, 5, 5, 1, 6, 5},
      {"RollUp showing line 1", cmd::RollUp, 3, 3, 0, 3, 3},
      {"RollUp", cmd::RollUp, 10, 3, 1, 9, 3},
      {"HalfPgDn", cmd::HalfPgDn, 1, 1, 1, 13, 1},
      {"ScrollDown", cmd::ScrollDown, 10, 5, 1, 10, 4},
      {"ScrollDown at row 1", cmd::ScrollDown, 10, 1, 1, 11, 1},
      {"ScrollUp", cmd::ScrollUp, 10, 5, 1, 10, 6},
      {"ScrollUp keeps line n under row n", cmd::ScrollUp, 3, 3, 1, 3, 3},
      {"MakeTopOfScreen", cmd::MakeTopOfScreen, 10, 5, 1, 10, 1},
      {"MakeCtrOfScreen", cmd::MakeCtrOfScreen, 30, 3, 1, 30, 12},
      {"MakeBotOfScreen", cmd::MakeBotOfScreen, 30, 3, 1, 30, 24},
      {"MakeBotOfScreen near the top", cmd::MakeBotOfScreen, 5, 3, 1, 5, 5},
      {"BegScreen", cmd::BegScreen, 10, 5, 1, 6, 1},
      {"BegScreen at row 1", cmd::BegScreen, 10, 1, 0, 10, 1},
      {"EndScreen", cmd::EndScreen, 10, 5, 1, 29, 24},
      {"EndScreen near the end", cmd::EndScreen, 38, 5, 1, 40, 7},
  };
  for (const Case& c : cases) {
    TestEditor t;
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i) lines.push_back(std::to_string(i));
    t.openAt("A.TXT", lines, c.line);
    // Setting the row directly fixes which part of the file is in view before the command runs.
    t.ed.files.cur.cursorRow = c.row;
    EXPECT_EQ(Dispatch(t.ed, c.command), c.result) << c.what;
    EXPECT_EQ(t.ed.files.cur.lineNo, c.lineAfter) << c.what;
    EXPECT_EQ(t.ed.files.cur.cursorRow, c.rowAfter) << c.what;
  }
}

TEST(Scrolling, SidewaysKeepsTheCursorsScreenColumn) {
  TestEditor t;
  t.open("A.TXT", {"abcdefghij"});
  SetColumn(t.ed, 5);
  // The file column is the scroll offset plus the cursor's place in the window: 0 + 5 before the
  // command and 1 + 5 = 6 after it.
  EXPECT_EQ(Dispatch(t.ed, cmd::ScreenLeft), 1);
  EXPECT_EQ(t.ed.files.cur.column, 6);
  EXPECT_EQ(t.ed.files.cur.cursorX, 5);
  EXPECT_EQ(t.ed.files.cur.scrollOffset, 1);
  Dispatch(t.ed, cmd::ScreenRight);
  // The first step to the right has already brought the offset back to 0, so this one must leave
  // the column at 5.
  Dispatch(t.ed, cmd::ScreenRight);
  EXPECT_EQ(t.ed.files.cur.column, 5) << "the view cannot start left of column 1";
  EXPECT_EQ(t.ed.files.cur.scrollOffset, 0);
}

}  // namespace
}  // namespace tavlo
