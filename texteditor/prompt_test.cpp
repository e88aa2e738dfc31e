// The one-line prompt: its editing keys, digits-only answers, remembered answers, the
// box near the cursor and the status-line fallback.
#include "texteditor/prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texteditor/popups.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

using textscreen::KeyWord;
using textscreen::rowText;
using textscreen::typedCharWord;

// Calls AskLine directly with a scripted keyboard and checks its return value, the answer buffer,
// the remembered text and the screens it drew. Scripts are built by joining named keys with typed
// text, and they must end in Enter or Esc, because the prompt returns on nothing else. Where the
// drawing matters, a beforeKey hook copies the screen just before a key is read, so a captured
// screen shows the effect of the keys before it. Rows and columns of captured screens count from
// 0, while the editor's own coordinates count from 1.
constexpr KeyWord Home = 0x47E0, End = 0x4FE0, Left = 0x4BE0, Right = 0x4DE0, Bksp = 0x0E08, Del = 0x53E0,
                  AltD = 0x2000, F6 = 0x4000, Ins = 0x52E0, Enter = 0x1C0D, Esc = 0x011B, F1 = 0x3B00;

std::vector<KeyWord> typed(const char* s) {
  std::vector<KeyWord> k;
  // The cast to u8 keeps characters above 127 from turning into negative values.
  for (; *s; ++s) k.push_back(typedCharWord(static_cast<u8>(*s)));
  return k;
}

// The left operand is taken by value, so the keys are appended to a copy and the caller's list
// stays as it was.
std::vector<KeyWord> operator+(std::vector<KeyWord> a, const std::vector<KeyWord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Prompt, EditingKeys) {
  struct Case {
    const char* what;
    const char* remembered;  // nullptr: none
    int size;
    bool digits;
    bool insert;
    std::vector<KeyWord> keys;
    int result;
    const char* input;
    const char* rememberedAfter;
  };
  // Some traces: in "Backspace and Del" two Lefts put the cursor behind "ab", Backspace removes b,
  // Del removes c, and "ad" is left. Inserting 0 at the start of a full "12345" moves just four
  // characters, so the 5 is lost. In the digits case x first clears "42" as the first typed
  // character and is then dropped. F1 does not count as editing, so the x after it still replaces
  // "old".
  const std::vector<Case> cases = {
      {"typing replaces a pre-filled answer", "old", 10, false, true, typed("new") + std::vector<KeyWord>{Enter}, 3,
       "new", "new"},
      {"End first appends", "old", 10, false, true, std::vector<KeyWord>{End} + typed("er") + std::vector<KeyWord>{Enter},
       5, "older", "older"},
      {"Home then insert", "bc", 10, false, true, std::vector<KeyWord>{Home} + typed("a") + std::vector<KeyWord>{Enter},
       3, "abc", "abc"},
      {"Left and overwrite", "abc", 10, false, false,
       std::vector<KeyWord>{Left, Left} + typed("X") + std::vector<KeyWord>{Enter}, 3, "aXc", "aXc"},
      {"Backspace and Del", "abcd", 10, false, true, {Left, Left, Bksp, Del, Enter}, 2, "ad", "ad"},
      {"Backspace at the start does nothing", "ab", 10, false, true, {Home, Bksp, Enter}, 2, "ab", "ab"},
      {"Right stops at the end", "ab", 10, false, true, std::vector<KeyWord>{Right, Right} + typed("c") +
       std::vector<KeyWord>{Enter}, 3, "abc", "abc"},
      {"DelLine empties", "abc", 10, false, true, {AltD, Enter}, 0, "", ""},
      {"DelToEol cuts at the cursor", "abcd", 10, false, true, {Home, Right, F6, Enter}, 1, "a", "a"},
      {"Ins toggles insert", "abc", 10, false, true, std::vector<KeyWord>{Home, Ins} + typed("X") +
       std::vector<KeyWord>{Enter}, 3, "Xbc", "Xbc"},
      {"size 6 holds 5 characters", nullptr, 6, false, true, typed("123456") + std::vector<KeyWord>{Enter}, 5,
       "12345", nullptr},
      {"inserting into a full answer pushes the last out", nullptr, 6, false, true,
       typed("12345") + std::vector<KeyWord>{Home} + typed("0") + std::vector<KeyWord>{Enter}, 5, "01234", nullptr},
      {"a long remembered text is cut", "abcdefghij", 6, false, true, {End, Enter}, 5, "abcde", "abcde"},
      {"digits only drops a letter and empties", "42", 5, true, true, typed("x7") + std::vector<KeyWord>{Enter}, 1,
       "7", "7"},
      {"other keys are ignored and keep the pre-fill", "old", 10, false, true,
       std::vector<KeyWord>{F1} + typed("x") + std::vector<KeyWord>{Enter}, 1, "x", "x"},
      {"Enter on nothing stores nothing", "was", 10, false, true, {AltD, Enter}, 0, "", ""},
      {"Esc keeps the remembered text", "was", 10, false, true, typed("new") + std::vector<KeyWord>{Esc}, -1, "new",
       "was"},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.ed.set.Insert = c.insert;
    t.term.script.assign(c.keys.begin(), c.keys.end());
    char input[64];
    // The filler makes a missing NUL visible, since the comparison would run on into question
    // marks.
    std::memset(input, '?', sizeof input);
    char remembered[64] = {};
    if (c.remembered) std::strcpy(remembered, c.remembered);
    int r = AskLine(t.ed, "Question:", input, c.remembered ? remembered : nullptr, c.size, c.digits);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_STREQ(input, c.input) << c.what;
    if (c.rememberedAfter) {
      EXPECT_STREQ(remembered, c.rememberedAfter) << c.what;
    }
    // Leftover keys would mean that the prompt ended before its Enter or Esc.
    EXPECT_TRUE(t.term.script.empty()) << c.what;
  }
}

TEST(Prompt, ABoxBelowTheCursorLineThatLeavesNoTrace) {
  TestEditor t;
  t.open("A.TXT", {"one", "two"});
  // Both flags are set so that the window is fully painted before the snapshot, which the last
  // check compares with the screen after the box has closed.
  t.ed.windows.allRows = t.ed.windows.statusRebuild = 1;
  RedrawWindow(t.ed);
  textscreen::TextScreen before = t.ed.screen.cells;
  std::vector<textscreen::TextScreen> shown;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) { shown.push_back(s); };
  char remembered[20] = "12";
  t.term.script = {End, typedCharWord('3'), Enter};
  char input[20];
  EXPECT_EQ(AskLine(t.ed, "Go to line:", input, remembered, 20, true), 3);
  // One screen per key: before End, before the 3 and before Enter.
  ASSERT_EQ(shown.size(), 3u);
  // The cursor is on screen row 2: no room above, so the box takes rows 3 to 6.
  // Columns 1 to 1 + 2 + the capacity of 19.
  EXPECT_EQ(rowText(shown[0], 2).substr(0, 23), "\xDA" + std::string(20, '\xC4') + "\xBF ");
  EXPECT_EQ(rowText(shown[0], 3).substr(0, 23), "\xB3" "Go to line:         \xB3 ");
  EXPECT_EQ(rowText(shown[0], 4).substr(0, 4), "\xB3" "12 ");
  EXPECT_EQ(textscreen::rowAttrs(shown[0], 4)[1], attr(t.ed, 1)) << "a pre-filled answer until the first key";
  // End alone changes the colour, because moving the cursor already counts as editing the answer.
  EXPECT_EQ(textscreen::rowAttrs(shown[1], 4)[1], attr(t.ed, 7));
  EXPECT_EQ(shown[2].cursorRow, 4);
  // The answer begins in column 2, inside the frame; behind the three characters of "123" the
  // cursor is in column 5, which is 4 counted from 0.
  EXPECT_EQ(shown[2].cursorColumn, 4);
  EXPECT_EQ(t.ed.screen.cells.cells, before.cells);
}

TEST(Prompt, TheViewFollowsTheCursor) {
  TestEditor t;
  std::vector<textscreen::TextScreen> shown;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) { shown.push_back(s); };
  std::vector<KeyWord> keys = typed(std::string(90, 'x').append("yz").c_str());
  keys.push_back(Enter);
  t.term.script.assign(keys.begin(), keys.end());
  char input[200];
  // 90 + 2 characters fit the capacity of 199, though not the box, so the view has to scroll.
  EXPECT_EQ(AskLine(t.ed, "Find:", input, nullptr, 200, false), 92);
  const textscreen::TextScreen& last = shown.back();
  // A box of 80 columns: 78 inner cells; the cursor stays on the last one.
  EXPECT_EQ(last.cursorColumn, 78);
  // The view starts at offset 92 + 1 - 78 = 15, which shows 77 characters and leaves the last cell
  // blank for the cursor.
  EXPECT_EQ(rowText(last, 2).substr(76, 3), "yz ");
}

TEST(Prompt, TheStatusLineWhenNoBoxOpens) {
  struct Case {
    int windowWidth;
    int size;
    int capacity;  // characters taken
  };
  // The question takes 10 cells and the cursor one. Width 80 leaves room for 69, but the buffer of
  // 10 limits the answer to 9; width 20 leaves 9 and width 12 leaves 1. Width 8 cannot show the
  // whole question, so nothing can be typed and Enter returns 0.
  for (Case c : {Case{80, 10, 9}, Case{20, 40, 9}, Case{12, 40, 1}, Case{8, 40, 0}}) {
    TestEditor t;
    t.open("A.TXT", {"one"});
    t.ed.windows.cur.right = static_cast<u16>(c.windowWidth);
    // The layout is worked out again after the right edge changes, because the prompt takes its
    // place from the window's width and status row.
    WindowLayout(t.ed, t.ed.windows.cur);
    for (int i = 0; i < 4; ++i) OpenPopup(t.ed, 70, 20, 72, 22, 0, "");  // the stack is full
    // 45 characters are more than the largest buffer here can hold, so the limit is reached in
    // each case.
    std::vector<KeyWord> keys = typed(std::string(45, 'a').c_str());
    keys.push_back(Enter);
    t.term.script.assign(keys.begin(), keys.end());
    std::string shown;
    t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) { shown = rowText(s, 0); };
    // Eight extra bytes behind the size given to AskLine keep their '#' unless it writes too far.
    std::vector<char> input(static_cast<std::size_t>(c.size) + 8, '#');
    EXPECT_EQ(AskLine(t.ed, "File name:", input.data(), nullptr, c.size, false), c.capacity) << c.windowWidth;
    EXPECT_EQ(input[static_cast<std::size_t>(c.size)], '#') << "nothing written past the buffer";
    EXPECT_EQ(shown.substr(0, 8), "File nam") << "the question is cut at the window's width";
    EXPECT_EQ(shown.find_last_not_of(' ') < static_cast<std::size_t>(c.windowWidth), true) << c.windowWidth;
    EXPECT_EQ(t.ed.windows.statusRebuild, 1);
  }
}

TEST(Prompt, WithTheScreenOffNothingIsDrawnAndNothingCut) {
  TestEditor t;
  t.open("A.TXT", {"one"});
  t.ed.loop.ScreenUpdatesOff = 1;
  textscreen::TextScreen before = t.ed.screen.cells;
  std::vector<KeyWord> keys = typed(std::string(70, 'a').c_str());
  keys.push_back(Enter);
  t.term.script.assign(keys.begin(), keys.end());
  char input[80];
  // Behind this 32-character question an 80-column status line would have room for 47 characters.
  // The limit shrinks only when something is drawn, so all 70 are taken.
  EXPECT_EQ(AskLine(t.ed, "A question of some thirty chars:", input, nullptr, 80, false), 70);
  EXPECT_EQ(t.ed.screen.cells.cells, before.cells);
  EXPECT_EQ(t.ed.screen.popupDepth, 0);
}

TEST(Prompt, PasteAndFileNameArriveAsTypedText) {
  TestEditor t;
  u16 scrapId = CreateFile(t.ed, "++sys1++", TypeScratch);
  ASSERT_NE(scrapId, 0);
  // The new scratch file is the current one at this point, so its address is stored as the scrap
  // buffer before another file is opened.
  t.ed.files.scrap = t.ed.files.current;
  t.ed.files.cur.loaded = 1;
  InsertLineAfter(t.ed, 5, reinterpret_cast<const u8*>("12ab3"));
  t.open("NOTE.TXT", {"x"});
  t.term.script = {0x372A, Enter};  // grey * pastes
  // Paste queues the line as typed keys, which the prompt then reads one by one ahead of Enter; a
  // and b are dropped on the way.
  char input[20];
  EXPECT_EQ(AskLine(t.ed, "Line:", input, nullptr, 20, true), 3);
  EXPECT_STREQ(input, "123") << "pasted text goes through the digits-only filter";
  t.term.script = {0x2E00 /* Alt-C unbound here */, Enter};
  // The key table is indexed by the high byte of the key word, 0x2E for 0x2E00.
  t.ed.keys.KeyTable[0x2E] = cmd::InsertFilename;
  EXPECT_EQ(AskLine(t.ed, "Name:", input, nullptr, 20, false), 8);
  EXPECT_STREQ(input, "NOTE.TXT");
}

}  // namespace
}  // namespace tavlo
