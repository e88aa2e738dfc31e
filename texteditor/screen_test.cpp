// Screen output: the writers and their clipping, the cursor shapes, the attribute sets,
// the line modes as a terminal takes them, the screen frame and the user's screen.
#include "texteditor/screen.h"

#include <gtest/gtest.h>

#include "texteditor/popups.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

using textscreen::rowText;

// The window starts at screen column 5, so window column 2 is screen column 6. The text is cut or
// filled with blanks to `width`, and the write position moves by `width` whatever the text's
// length: "ab" in 5 cells goes from column 6 to 11.
TEST(Screen, PutStrPadCutsAndPads) {
  struct Case {
    const char* text;
    int length, width;
    const char* shown;  // columns 5 to 12 of the row, the write starting at column 6
    int columnAfter;
  };
  const Case cases[] = {
      {"abcdef", 6, 3, "-abc----", 9},
      {"ab", 2, 5, "-ab   --", 11},
      {"ab", -1, 3, "-   ----", 9},
      {"ab", 0, 0, "--------", 6},
      {"a\0b", 3, 3, "-a\0b----", 9},
  };
  for (const Case& c : cases) {
    TestEditor t;
    // A fill of dashes tells cells the writer left alone from the blanks it pads with.
    textscreen::fillScreen(t.ed.screen.cells, textscreen::makeCell('-', 7));
    SetWindow(t.ed, 5, 2, 30, 10);
    GotoXY(t.ed, 2, 1);
    PutStrPad(t.ed, reinterpret_cast<const u8*>(c.text), c.length, c.width);
    // The expected string is built with an explicit length of 8, because the last case holds a
    // zero byte that would otherwise end it early.
    EXPECT_EQ(rowText(t.ed.screen.cells, 1).substr(4, 8), std::string(c.shown, 8)) << c.text << " " << c.width;
    // writeColumn counts from the window's left edge: screen column 9 is 9 - 4 = 5.
    EXPECT_EQ(t.ed.screen.out.writeColumn, c.columnAfter - 4) << c.text << " " << c.width;
  }
}

TEST(Screen, WritesAreClippedToTheScreen) {
  TestEditor t;
  textscreen::TextScreen blank = t.ed.screen.cells;
  // The window itself reaches far past the 80 by 25 screen, so the screen's edge and not the
  // window's has to stop the writes.
  SetWindow(t.ed, 75, 24, 200, 100);
  GotoXY(t.ed, 1, 1);
  PutChars(t.ed, 'x', 40);  // to column 114
  GotoXY(t.ed, 1, 2);
  PutChars(t.ed, 'y', 10);
  GotoXY(t.ed, 1, 3);
  PutChars(t.ed, 'z', 10);  // row 26: off the screen
  GotoXY(t.ed, 1, 1);
  // Starts on the first x and runs down ten rows from row 24, of which only 24 and 25 exist. It
  // replaces the first x and the first y, hence one bar and five letters in columns 75 to 80.
  PutCharsDown(t.ed, '|', 10);
  SetAttrs(t.ed, 0x4F, 1000);
  EXPECT_EQ(rowText(t.ed.screen.cells, 23).substr(74), "|xxxxx");
  EXPECT_EQ(rowText(t.ed.screen.cells, 24).substr(74), "|yyyyy");
  EXPECT_EQ(rowText(t.ed.screen.cells, 22), rowText(blank, 22)) << "nothing wrapped onto other rows";
  EXPECT_EQ(rowText(t.ed.screen.cells, 0), rowText(blank, 0));
  EXPECT_EQ(textscreen::rowAttrs(t.ed.screen.cells, 23)[79], 0x4F);
}

TEST(Screen, CursorShapes) {
  struct Case {
    const char* what;
    int mode;
    u8 insert, blockMode, insertCursor;
    int start, end;
    textscreen::CursorLook look;
  };
  using L = textscreen::CursorLook;
  const Case cases[] = {
      {"hidden", 0, 1, 0, 1, 0x20, 0, L::Hidden},
      {"insert", 1, 1, 0, 1, 3, 7, L::Block},
      {"overwrite", 1, 0, 0, 1, 6, 7, L::Underline},
      {"block while editing", 1, 0, 1, 1, 0, 7, L::Block},
      {"the default cursor", 2, 1, 1, 1, 6, 7, L::Underline},
      {"InsertCursor off leaves it alone", 0, 1, 0, 0, 1, 2, L::Underline},
  };
  for (const Case& c : cases) {
    TestEditor t;
    // No other case expects the shape 1 to 2, so finding it afterwards shows that the call changed
    // nothing.
    t.ed.screen.cells.cursorStart = 1;
    t.ed.screen.cells.cursorEnd = 2;
    t.ed.set.Insert = c.insert;
    t.ed.set.CursorShapeMode = c.blockMode;
    t.ed.set.InsertCursor = c.insertCursor;
    SetCursorShape(t.ed, c.mode);
    EXPECT_EQ(t.ed.screen.cells.cursorStart, c.start) << c.what;
    EXPECT_EQ(t.ed.screen.cells.cursorEnd, c.end) << c.what;
    EXPECT_EQ(textscreen::cursorLook(t.ed.screen.cells), c.look) << c.what;
  }
}

TEST(Screen, AttributeSets) {
  struct Case {
    u8 colorMode;
    u16 statusAttr;
  };
  for (Case c : {Case{0, 0x1D}, Case{1, 0x70}, Case{2, 0x1D}, Case{7, 0x70}}) {
    Editor ed;
    // The mode has to be set ahead of ScreenInit, since the attribute is read straight after it.
    ed.set.ColorMode = c.colorMode;
    textscreen::HeadlessTerminal term;
    ed.backend = textscreen::headlessBackend(term);
    ScreenInit(ed);
    EXPECT_EQ(attr(ed, 4), c.statusAttr) << int(c.colorMode);
  }
}

TEST(Screen, LineModesAsATerminalTakesThem) {
  struct Case {
    u8 (*set)(Editor&);
    s16 result;
  };
  for (Case c : {Case{SetLines25, 1}, Case{SetLines28, 0}, Case{SetLines43or50, 0}}) {
    TestEditor t;
    t.open("A.TXT", {"a"});
    Dispatch(t.ed, cmd::SplitWindow);
    // A static can be used in a lambda without a capture, and only a lambda without captures
    // converts to a plain function pointer. It is assigned apart from its declaration because a
    // static's initializer would run for the first case only.
    static u8 (*run)(Editor&);
    run = c.set;
    EXPECT_EQ(VideoCommand(t.ed, [](Editor& e) -> s16 { return run(e); }), c.result);
    EXPECT_EQ(t.ed.screen.info.rows, 25);
    EXPECT_EQ(t.ed.windows.count, 2) << "the same size keeps the windows";
    // Holds for the refused modes too: the windows are redrawn even when the action returns 0.
    EXPECT_EQ(rowText(t.ed.screen.cells, 13).substr(0, 4), "L 1 ") << "and redraws them";
  }
}

TEST(Screen, AVideoCommandThatChangesTheSizeLeavesOneWindow) {
  TestEditor t;
  t.open("A.TXT", {"a"});
  Dispatch(t.ed, cmd::SplitWindow);
  static textscreen::HeadlessTerminal* term;
  term = &t.term;
  // The action only resizes the terminal; VideoCommand has to notice the 40 rows after it returns
  // and lay the windows out again.
  VideoCommand(t.ed, [](Editor&) -> s16 {
    term->rows = 40;
    return 1;
  });
  EXPECT_EQ(t.ed.screen.info.rows, 40);
  EXPECT_EQ(t.ed.windows.count, 1);
  EXPECT_EQ(t.ed.windows.cur.bottom, 40);
}

TEST(Screen, TheFrameAroundTheScreen) {
  struct Case {
    u8 statusAtBottom;
    u16 top, bottom;
  };
  // The frame takes columns 1 and 80, but only one row of the editing area: with the status line
  // at the top the area is rows 1 to 24, at the bottom 2 to 25.
  for (Case c : {Case{0, 1, 24}, Case{1, 2, 25}}) {
    TestEditor t;
    t.ed.set.ScreenFrame = 1;
    t.ed.set.StatusLinePos = c.statusAtBottom;
    ScreenInit(t.ed);
    EXPECT_EQ(textscreen::cellChar(textscreen::getCell(t.ed.screen.cells, 0, 0)), 0xDA);
    EXPECT_EQ(textscreen::cellChar(textscreen::getCell(t.ed.screen.cells, 79, 24)), 0xD9);
    EXPECT_EQ(textscreen::cellAttr(textscreen::getCell(t.ed.screen.cells, 0, 12)), attr(t.ed, 6));
    u16 l, tp, r, b;
    EditingArea(t.ed, l, tp, r, b);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(r, 79);
    EXPECT_EQ(tp, c.top) << "the status line lies on the frame's border";
    EXPECT_EQ(b, c.bottom);
  }
}

TEST(Screen, TheUserScreenIsShownUntilAKey) {
  TestEditor t;
  t.open("A.TXT", {"a"});
  bool shownDuringWait = false;
  t.term.script = {0x1E61};
  // The flag is sampled during the wait for the key, as it is already false again once the command
  // returns.
  t.term.beforeKey = [&](textscreen::HeadlessTerminal& term, const textscreen::TextScreen&) {
    shownDuringWait = term.userScreen;
  };
  EXPECT_EQ(Dispatch(t.ed, cmd::ShowDosScreen), 1);
  EXPECT_TRUE(shownDuringWait);
  EXPECT_FALSE(t.term.userScreen) << "the editor takes the terminal back";
  EXPECT_EQ(rowText(t.ed.screen.cells, 0).substr(0, 4), "L 1 ");

  t.ed.set.SaveDosScreen = 0;
  EXPECT_EQ(ShowDosScreen(t.ed), 0);
  t.ed.set.SaveDosScreen = 1;
  t.term.rows = 30;
  // The editor must take up the 30 rows first, so that its size differs from that of the user's
  // screen.
  TakeUpScreenSize(t.ed);
  EXPECT_EQ(ShowDosScreen(t.ed), 0) << "not at another size than the user's";
}

TEST(Screen, LineModeCommandsKeepTheTerminalsSize) {
  struct Case {
    u8 command;
    int rows;
    s16 result;
  };
  // Toggling fails from 25 rows and succeeds from 40, yet the terminal keeps its rows in both
  // cases.
  for (Case c : {Case{cmd::ScreenLinesMax, 25, 0}, Case{cmd::ScreenLines25, 25, 1}, Case{cmd::ToggleScreenLines, 25, 0},
                 Case{cmd::ToggleScreenLines, 40, 1}}) {
    TestEditor t;
    t.term.rows = c.rows;
    ScreenInit(t.ed);
    t.open("A.TXT", {"a"});
    EXPECT_EQ(Dispatch(t.ed, c.command), c.result) << int(c.command) << " " << c.rows;
    EXPECT_EQ(t.ed.screen.info.rows, c.rows);
  }
}

TEST(Screen, TheEndGivesTheCursorBack) {
  TestEditor t;
  SetCursorShape(t.ed, 1);
  ScreenDone(t.ed);
  EXPECT_EQ(t.ed.screen.cells.cursorStart, 6);
  EXPECT_EQ(t.ed.screen.cells.cursorRow, 0);
  t.ed.set.SaveDosScreen = 0;
  // Moves the cursor off the top row, so that the row 0 checked at the end must come from the
  // second ScreenDone.
  SetCursor(t.ed, 10, 10);
  GotoXY(t.ed, 1, 1);
  PutStr(t.ed, "left over");
  ScreenDone(t.ed);
  EXPECT_EQ(rowText(t.ed.screen.cells, 0).find_first_not_of(' '), std::string::npos) << "cleared";
  EXPECT_EQ(t.ed.screen.cells.cursorRow, 0);
}

}  // namespace
}  // namespace tavlo
