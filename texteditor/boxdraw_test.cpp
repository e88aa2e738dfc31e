// Box drawing as grids: the lines and a cursor in, the cursor keys pressed with box
// drawing on, the lines (code page bytes) and the cursor out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texteditor/boxdraw.h"
#include "texteditor/linestore.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

// Line characters by their look, so that a grid reads as what it draws.
std::string grid(const std::string& utf8) {
  // Pairs each drawn character with its code page byte. The looks are UTF-8 strings of several
  // bytes, while the editor's lines hold one byte a column.
  static const struct {
    const char* look;
    u8 byte;
  } chars[] = {{"─", 196}, {"│", 179}, {"┐", 191}, {"┼", 197}, {"═", 205}, {"╕", 184}, {"┌", 218},
               {"┘", 217}, {"└", 192}, {"╗", 187}, {"║", 186}, {"╜", 189}};
  std::string out;
  // The index has no step in the loop head, because a match moves it by the length of the look and
  // any other byte moves it by one.
  for (std::size_t i = 0; i < utf8.size();) {
    bool found = false;
    for (const auto& c : chars) {
      std::size_t n = std::strlen(c.look);
      // Near the end of the string compare looks only at what is left, so a longer look simply
      // does not match.
      if (utf8.compare(i, n, c.look) == 0) {
        out += static_cast<char>(c.byte);
        i += n;
        found = true;
        break;
      }
    }
    // Blanks and letters pass through unchanged, and so does a line character that the table
    // lacks; add new looks above before using them in a grid.
    if (!found) out += utf8[i++];
  }
  return out;
}

struct Case {
  const char* what;
  std::vector<std::string> lines;
  u16 line, column;
  // The box style: 1 to 4 draw lines and 5 writes blanks.
  u16 style;
  std::vector<u8> keys;
  std::vector<std::string> after;
  u16 afterLine, afterColumn;
};

TEST(BoxDraw, Grids) {
  // In the first row the Down is pressed in column 4. The line to its left holds out arm 0x04, the
  // direction adds 0x01, and 0x05 is the arm code of byte 191, the corner. A step draws first and
  // moves afterwards, so the final cursor is one past the last character drawn.
  const Case cases[] = {
      {"Right three times, then Down", {""}, 1, 1, 1, {cmd::CursorRight, cmd::CursorRight, cmd::CursorRight, cmd::CursorDown}, {"───┐", ""}, 2, 4},
      {"a single line crosses a vertical one", {" │", " │", " │"}, 2, 1, 1, {cmd::CursorRight, cmd::CursorRight}, {" │", "─┼", " │"}, 2, 3},
      {"double top: right, then down joins a single vertical arm", {""}, 1, 1, 2, {cmd::CursorRight, cmd::CursorDown}, {"═╕", ""}, 2, 2},
      {"a box drawn round", {"", "", ""}, 1, 1, 1, {cmd::CursorRight, cmd::CursorRight, cmd::CursorDown, cmd::CursorDown, cmd::CursorLeft, cmd::CursorLeft, cmd::CursorUp, cmd::CursorUp},
       {"──┐", "│ │", "└─┘"}, 1, 1},
      {"double lines", {""}, 1, 1, 4, {cmd::CursorRight, cmd::CursorDown, cmd::CursorDown}, {"═╗", " ║", ""}, 3, 2},
      {"double side: down then left", {"", ""}, 1, 2, 3, {cmd::CursorDown, cmd::CursorLeft}, {" ║", " ╜"}, 2, 1},
      {"drawing down from the last line adds lines", {"x"}, 1, 2, 1, {cmd::CursorDown, cmd::CursorDown}, {"x│", " │", ""}, 3, 2},
      {"the eraser writes blanks", {"───"}, 1, 1, 5, {cmd::CursorRight, cmd::CursorRight}, {"  ─"}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    std::vector<std::string> lines;
    for (const std::string& l : c.lines) lines.push_back(grid(l));
    t.openAt("notes", lines, c.line, c.column);
    // The style is set directly, which keeps the menu and its keys out of these rows.
    t.ed.text.boxStyle = c.style;
    EXPECT_EQ(Dispatch(t.ed, cmd::ToggleBoxDraw), 1);
    for (u8 k : c.keys) {
      t.ed.loop.CommandByte = k;
      Dispatch(t.ed, k);
    }
    // The last line drawn may still be only in the buffer, while stored() reads the line store.
    FlushLine(t.ed);
    std::vector<std::string> after;
    for (u16 n = 1; n <= t.ed.files.cur.lineCount; ++n) after.push_back(t.stored(n));
    std::vector<std::string> expected;
    for (const std::string& l : c.after) expected.push_back(grid(l));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(t.ed.files.cur.lineNo, c.afterLine);
    EXPECT_EQ(t.ed.files.cur.column, c.afterColumn);
  }
}

// Each step is drawn on the screen as the command loop repaints after it, also the line
// that a move up or down leaves.
TEST(BoxDraw, TheScreenShowsEveryStep) {
  TestEditor t;
  t.openAt("notes", {"", "", ""});
  // The flag is set without the toggle command, and the style stays at its default, which has to
  // be the single line for the rows expected below.
  t.ed.text.boxDraw = 1;
  RedrawWindow(t.ed);
  for (u8 k : {cmd::CursorRight, cmd::CursorRight, cmd::CursorDown, cmd::CursorDown, cmd::CursorLeft, cmd::CursorLeft, cmd::CursorUp}) {
    t.ed.loop.CommandByte = k;
    Dispatch(t.ed, k);
    // Redrawing after each step is the point: a corner drawn just before a move up or down must
    // show although the cursor has left its line.
    RedrawWindow(t.ed);
  }
  int top = TextTop(t.ed, t.ed.windows.cur);
  const std::string rows[] = {grid("──┐"), grid("  │"), grid("└─┘")};
  for (int r = 0; r < 3; ++r) EXPECT_EQ(textscreen::rowText(t.ed.screen.cells, top - 1 + r).substr(0, 3), rows[r]);
}

TEST(BoxDraw, EveryArmCodeFindsItsCharacterAndOffTheCursorKeysOnlyMove) {
  for (int ch = 179; ch <= 218; ++ch) {
    u8 arms = BoxArms(static_cast<u8>(ch));
    EXPECT_NE(arms, 0) << ch;
    // The arms are compared rather than the bytes, because BoxCharacter returns the first
    // character with those arms.
    EXPECT_EQ(BoxArms(BoxCharacter(arms)), arms) << ch;
  }
  EXPECT_EQ(BoxArms('x'), 0);
  // This is the code that a style 1 step right on an empty line asks for first. BoxStep then adds
  // the arm pointing back, and 0x44 gives the horizontal line, byte 196.
  EXPECT_EQ(BoxCharacter(0x40), 0) << "a single arm has no character";

  TestEditor t;
  t.open("notes", {"abc"});
  t.ed.loop.CommandByte = cmd::CursorRight;
  EXPECT_EQ(Dispatch(t.ed, cmd::CursorRight), 1);
  EXPECT_EQ(t.line(), "abc");
}

TEST(BoxDraw, BoxTypeIsChosenFromItsMenuAndWordwrapComesBack) {
  TestEditor t;
  t.open("notes", {""});
  t.term.script = {'d'};
  EXPECT_EQ(Dispatch(t.ed, cmd::ToggleBoxType), 1);
  EXPECT_EQ(t.ed.text.boxStyle, 4);
  // This key leaves the menu without a choice, so the command returns 0 and the style chosen
  // before stays.
  t.term.script = {0x011B};
  EXPECT_EQ(Dispatch(t.ed, cmd::ToggleBoxType), 0);
  EXPECT_EQ(t.ed.text.boxStyle, 4);
  t.ed.set.Wordwrap = 1;
  // Five characters run well past a margin of 2, so wrapping would show if BoxStep did not switch
  // it off for each step. Style 4, still set from the menu, makes the lines double.
  t.ed.set.RightMargin = 2;
  t.ed.text.boxDraw = 1;
  for (int i = 0; i < 5; ++i) {
    t.ed.loop.CommandByte = cmd::CursorRight;
    Dispatch(t.ed, cmd::CursorRight);
  }
  EXPECT_EQ(t.line(), grid("═════")) << "drawing never wraps";
  // BoxStep puts the setting back after drawing, so it must still be on here.
  EXPECT_EQ(t.ed.set.Wordwrap, 1);
}

}  // namespace
}  // namespace tavlo
