// Pop-up boxes: placement and frames, the stack of saved rectangles, the error box and
// the row a box takes near the cursor.
#include "texteditor/popups.h"

#include <gtest/gtest.h>

#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

using textscreen::rowText;

// Every cell different, so that a cell put back in the wrong place shows.
void pattern(Editor& ed) {
  // One row down adds 7 to the character and 1 to the attribute, one column right adds 1 to both,
  // before the character wraps at 90. Row 1, column 2 gets '!' + 9, which is '*', with attribute
  // 3.
  for (int r = 0; r < ed.screen.cells.rows; ++r)
    for (int c = 0; c < ed.screen.cells.columns; ++c)
      textscreen::putCell(ed.screen.cells, c, r, textscreen::makeCell(static_cast<u8>('!' + (r * 7 + c) % 90), static_cast<u8>(r + c)));
}

TEST(Popups, FramesAndTitles) {
  struct Case {
    const char* what;
    int left, right, style;
    const char* title;
    const char* top;  // the box's top row
  };
  // The third and fourth cases sit on either side of the title limit in a box 10 wide: 8
  // characters and two blanks cover even the corners, while 9 would need 11 columns.
  const Case cases[] = {
      {"no title", 1, 10, 0, "", "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
      {"centred", 1, 11, 2, "ab", "\xD5\xCD\xCD" " ab " "\xCD\xCD\xCD\xB8"},
      {"width - 2 fills the line", 1, 10, 1, "12345678", " 12345678 "},
      {"one more is left out", 1, 10, 1, "123456789", "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB"},
      {"pull-down corners", 3, 6, 5, "", "\xC2\xC4\xC4\xC2"},
  };
  for (const Case& c : cases) {
    TestEditor t;
    ASSERT_EQ(OpenPopup(t.ed, c.left, 2, c.right, 5, c.style, c.title), 1) << c.what;
    // The cell functions count from 0 and OpenPopup from 1, so row 1 here is screen row 2, the top
    // of the box.
    std::string top = rowText(t.ed.screen.cells, 1).substr(static_cast<std::size_t>(c.left - 1), std::strlen(c.top));
    EXPECT_EQ(top, c.top) << c.what;
    const OutputWindow& o = t.ed.screen.out;
    EXPECT_EQ(o.left, c.left + 1) << c.what << ": the output window is the inside";
    EXPECT_EQ(o.top, 3);
    EXPECT_EQ(o.bottom, 4);
    // The cell just below the top left corner: it shows both the frame's attribute and the left
    // side's character.
    EXPECT_EQ(textscreen::cellAttr(textscreen::getCell(t.ed.screen.cells, c.left - 1, 2)), attr(t.ed, 8));
    EXPECT_EQ(textscreen::cellChar(textscreen::getCell(t.ed.screen.cells, c.left - 1, 2)), BoxStyles[c.style][6]);
    EXPECT_EQ(textscreen::cellChar(textscreen::getCell(t.ed.screen.cells, c.right - 1, 4)), BoxStyles[c.style][5]);
    ClosePopup(t.ed);
  }
  // The marker is recognised by its content, and the frame then takes attribute 6 in place of 8.
  TestEditor t;
  OpenPopup(t.ed, 1, 1, 80, 25, 0, MainFrameMarker);
  EXPECT_EQ(textscreen::cellAttr(textscreen::getCell(t.ed.screen.cells, 0, 0)), attr(t.ed, 6));
  EXPECT_EQ(rowText(t.ed.screen.cells, 0).find('\x01'), std::string::npos) << "the marker is no title";
}

TEST(Popups, NestedBoxesRestoreEveryCell) {
  TestEditor t;
  pattern(t.ed);
  // A window and write position unlike the full screen, so that their return after the last close
  // can be told from a reset.
  SetWindow(t.ed, 3, 4, 50, 20);
  GotoXY(t.ed, 7, 2);
  textscreen::TextScreen before = t.ed.screen.cells;
  std::uint32_t freeBefore = TotalFree(t.ed.heap);
  // The boxes overlap, so closing them in the wrong order would leave wrong cells behind. The
  // fourth reaches past the right and bottom edges and is clipped to columns 70 to 80 and rows 20
  // to 25.
  const int boxes[5][4] = {{1, 1, 80, 25}, {5, 5, 30, 10}, {20, 8, 60, 12}, {70, 20, 95, 30}, {2, 2, 4, 4}};
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(OpenPopup(t.ed, boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3], i == 2 ? NoFrame : 1, "t"), 1) << i;
  textscreen::TextScreen four = t.ed.screen.cells;
  EXPECT_EQ(OpenPopup(t.ed, 2, 2, 4, 4, 0, ""), 0) << "a fifth box";
  EXPECT_EQ(t.ed.screen.cells.cells, four.cells) << "the refused box draws nothing";
  for (int i = 0; i < 4; ++i) ClosePopup(t.ed);
  ClosePopup(t.ed);  // nothing open: nothing happens
  EXPECT_EQ(t.ed.screen.cells.cells, before.cells) << "characters and attributes";
  EXPECT_EQ(t.ed.screen.out.left, 3);
  EXPECT_EQ(t.ed.screen.out.bottom, 20);
  EXPECT_EQ(t.ed.screen.out.writeColumn, 7);
  EXPECT_EQ(t.ed.screen.out.writeRow, 2);
  // Column 7 in a window starting at 3 is screen column 9, which is 8 counted from 0; row 2 in a
  // window starting at 4 gives 4 in the same way.
  EXPECT_EQ(t.ed.screen.cells.cursorColumn, 8) << "the cursor goes back to the write position";
  EXPECT_EQ(t.ed.screen.cells.cursorRow, 4);
  // Each close must free exactly the bytes its open took, for the clipped box too.
  EXPECT_EQ(TotalFree(t.ed.heap), freeBefore);
}

TEST(Popups, ABoxStillRestoresWhenItsWindowWasMovedInside) {
  TestEditor t;
  pattern(t.ed);
  textscreen::TextScreen before = t.ed.screen.cells;
  ASSERT_EQ(OpenPopup(t.ed, 10, 5, 30, 9, 0, ""), 1);
  SetWindow(t.ed, 12, 6, 14, 6);  // a caller moved the output window
  ClearWindow(t.ed);
  ClosePopup(t.ed);
  EXPECT_EQ(t.ed.screen.cells.cells, before.cells);
}

TEST(Popups, NoMemoryNoBox) {
  TestEditor t(0x40);  // 1 kilobyte of far memory
  pattern(t.ed);
  textscreen::TextScreen before = t.ed.screen.cells;
  // The full screen needs 80 * 25 * 2 = 4000 bytes. The refusal has to come before the window or
  // the screen is touched.
  EXPECT_EQ(OpenPopup(t.ed, 1, 1, 80, 25, 0, ""), 0);
  EXPECT_EQ(t.ed.screen.cells.cells, before.cells);
  EXPECT_EQ(t.ed.screen.popupDepth, 0);
}

TEST(Popups, ErrorBoxWaitsForEscAndGivesTheScreenBack) {
  TestEditor t;
  t.open("A.TXT", {"text"});
  // The window is drawn in full first, so that the copy below holds a finished screen to compare
  // with.
  t.ed.windows.allRows = t.ed.windows.statusRebuild = 1;
  RedrawWindow(t.ed);
  t.ed.set.Beep = 1;
  textscreen::TextScreen before = t.ed.screen.cells;
  std::vector<std::string> shown;
  t.term.script = {0x1E61, 0x1C0D, 0x3B00, 0x011B};  // a, Enter, F1, then Esc
  // Runs before each key is handed over, so shown gets one entry a key, taken while the box is
  // still open.
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    shown.push_back(rowText(s, 1));
  };
  EXPECT_EQ(ErrorBox(t.ed, "Read error."), 0);
  EXPECT_TRUE(t.term.script.empty()) << "every key before Esc is swallowed";
  ASSERT_EQ(shown.size(), 4u);
  // The 25 characters of the message, the spare column and the two sides make 28.
  EXPECT_EQ(shown[0].substr(0, 28), "\xBARead error. - Press <Esc> \xBA");
  EXPECT_EQ(t.term.beeps, 1);
  EXPECT_EQ(t.ed.screen.cells.cells, before.cells);
}

TEST(Popups, ErrorBoxWithoutMemoryUsesTheStatusLine) {
  TestEditor t(0x130);
  t.open("A.TXT", {"text"});
  // Once no 64 bytes can be had, the box for this message, 30 by 3 cells or 180 bytes, cannot be
  // opened either.
  while (FarAlloc(t.ed.heap, 64)) {
  }
  t.term.script = {0x011B};
  std::string shown;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) { shown = rowText(s, 0); };
  ErrorBox(t.ed, "Out of memory");
  // The message has 27 characters; the blank behind it comes from the padding to the window's
  // width.
  EXPECT_EQ(shown.substr(0, 28), "Out of memory - Press <Esc> ");
  EXPECT_EQ(t.ed.windows.statusRebuild, 1);
}

TEST(Popups, MessagesStayInTheStatusLine) {
  TestEditor t;
  t.open("A.TXT", {"text"});
  ShowMessage(t.ed, std::string(100, 'm').c_str());
  EXPECT_EQ(rowText(t.ed.screen.cells, 0), std::string(80, 'm'));
  // The file's text has not been drawn here, so this row stays blank unless the message runs on
  // into it.
  EXPECT_EQ(rowText(t.ed.screen.cells, 1).substr(0, 4), std::string(4, ' ')) << "cut at the window's width";
  t.ed.loop.ScreenUpdatesOff = 1;
  t.ed.windows.statusRebuild = 0;
  ShowMessage(t.ed, "hidden");
  // The old message still stands, yet the flag cleared above is set again.
  EXPECT_EQ(rowText(t.ed.screen.cells, 0)[0], 'm');
  EXPECT_EQ(t.ed.windows.statusRebuild, 1);
}

TEST(Popups, RowNearTheCursor) {
  struct Case {
    const char* what;
    bool file;
    u16 cursorRow;  // text row; the text starts on screen row 2
    int n;
    int row;
  };
  // With the cursor on text row 10, screen row 11, a box of 2 + 2 rows starts at 7 and ends just
  // above it. On text row 2, screen row 3, it starts below at 4. With 22 inner rows it needs 24
  // and fits neither way, so it starts at row 1 over the cursor.
  const Case cases[] = {
      {"above the cursor", true, 10, 2, 7},
      {"no room above: below", true, 2, 2, 4},
      {"no room at all", true, 2, 22, 1},
      {"no file", false, 10, 2, 1},
  };
  for (const Case& c : cases) {
    TestEditor t;
    if (c.file) {
      t.open("A.TXT", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
      GotoLineNo(t.ed, c.cursorRow);
      // PopupRow reads this field, so it is set directly and the case does not depend on where
      // GotoLineNo leaves it.
      t.ed.files.cur.cursorRow = c.cursorRow;
    }
    EXPECT_EQ(PopupRow(t.ed, c.n), c.row) << c.what;
  }
}

TEST(Popups, JoinStringsKeepsToItsBuffer) {
  TestEditor t;
  EXPECT_STREQ(JoinStrings(t.ed, {"Saving ", "A.TXT", "..."}), "Saving A.TXT...");
  // The result is copied at once because the buffer is shared. All 50 of the first text fit, then
  // 29 of the second, which leaves the last byte for the closing zero.
  std::string joined = JoinStrings(t.ed, {std::string(50, 'a').c_str(), std::string(50, 'b').c_str()});
  EXPECT_EQ(joined.size(), 79u);
}

}  // namespace
}  // namespace tavlo
