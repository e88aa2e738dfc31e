// Find, Replace and RepeatFind: the option matrix with the cursor before and after, and
// replacements longer, shorter and empty, through the prompts as a user answers them.
#include "texteditor/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texteditor/block.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

namespace k = textscreen::keys;
using textscreen::KeyWord;
// The tests queue keys in the terminal's script and then dispatch Find, Replace or RepeatFind, so
// each prompt takes its answer from the script in the order the keys were pushed. The order is the
// text, for Replace the replacement, then Ctrl-Y and the option letters, and last the keys for
// questions or boxes. What counts afterwards is the command's result, the cursor and the stored
// lines. The last test leaves the prompts out and gives answers straight to ParseSearchOptions.
constexpr KeyWord CtrlY = 0x1519;  // empties a prompt's answer


struct Marks {
  u8 type = 4;
  u16 beginLine = 0, beginColumn = 0, endLine = 0, endColumn = 0;
};

// Lines and columns count from 1. The after position and the result belong to the last command
// run, which is the Find itself only when repeats is 0.
struct FindCase {
  const char* what;
  std::vector<std::string> lines;
  u16 line, column;
  std::string text, options;
  u16 afterLine, afterColumn;
  s16 result;
  Marks marks = {};
  int repeats = 0;  // RepeatFind after the Find
};

TEST(Search, FindOptionMatrix) {
  const std::vector<std::string> text = {"Alpha beta", "gamma alpha", "alphabet", "x alpha"};
  // Two cases worked out: backwards from column 10 of "alpha alpha", the second word fills columns
  // 7 to 11 and so does not end before the cursor, which leaves the match at 1. In the column
  // block {3, 1, 3, 2, 6} the "ab" at column 1 lies outside columns 3 to 5, so the one at 4 is
  // found.
  const FindCase cases[] = {
      {"IG: the first occurrence in the file, whatever the cursor and the case", text, 3, 4, "alpha", "IG", 1, 1, 1},
      {"... and RepeatFind the next one after the cursor", text, 3, 4, "alpha", "IG", 2, 7, 1, {}, 1},
      {"... and again", text, 3, 4, "alpha", "IG", 3, 1, 1, {}, 2},
      {"without G from one right of the cursor: never the match at the cursor", text, 2, 7, "alpha", "", 3, 1, 1},
      {"case matters without I", text, 1, 1, "alpha", "", 2, 7, 1},
      {"U is I", text, 1, 1, "ALPHA", "u", 2, 7, 1},
      {"W takes whole words only", text, 2, 8, "alpha", "w", 4, 3, 1},
      {"W with I and G", text, 4, 1, "alpha", "wig", 1, 1, 1},
      {"a one-letter text between blanks, not inside a word", {"xax a"}, 1, 1, "a", "wg", 1, 5, 1},
      {"B finds backwards", text, 4, 1, "alpha", "b", 3, 1, 1},
      {"B on the cursor line finds only what ends before the cursor", {"alpha alpha"}, 1, 10, "alpha", "b", 1, 1, 1},
      {"BG starts at the last line", text, 1, 1, "alpha", "bg", 4, 3, 1},
      {"not found leaves the cursor", text, 2, 3, "omega", "ig", 2, 3, 0},
      {"a count is only for Replace", text, 1, 1, "alpha", "g3", 2, 7, 1},
      {"L searches inside the block", text, 1, 1, "alpha", "lg", 3, 1, 1, {2, 3, 1, 4, 1001}},
      {"L with a column block: the match must lie in its columns", {"ab ab", "ab ab"}, 1, 1, "ab", "lg", 1, 4, 1,
       {3, 1, 3, 2, 6}},
      {"L without a block fails", text, 1, 1, "alpha", "l", 1, 1, 0},
      {"L with the cursor outside the block starts at the block's begin", {"ab ab ab"}, 1, 7, "ab", "l", 1, 1, 1,
       {3, 1, 1, 1, 6}},
      {"... and RepeatFind stays in its columns", {"ab ab ab"}, 1, 7, "ab", "l", 1, 4, 1, {3, 1, 1, 1, 6}, 1},
      {"... and finds nothing past them", {"ab ab ab"}, 1, 7, "ab", "l", 1, 4, 0, {3, 1, 1, 1, 6}, 2},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    u16 id = t.openAt("notes", c.lines, c.line, c.column);
    // The block is written straight into the editor's state, under the id that openAt gave the
    // file, so no marking command has to work for these cases.
    if (c.marks.type != 4)
      t.ed.block = BlockState{id, c.marks.beginLine, c.marks.beginColumn, c.marks.endLine, c.marks.endColumn,
                              c.marks.type, 0, 0, 1};
    for (KeyWord w : typedAnswer(c.text)) t.term.script.push_back(w);
    t.term.script.push_back(CtrlY);
    for (KeyWord w : typedAnswer(c.options)) t.term.script.push_back(w);
    // These are queued for successful cases too. Nothing here checks that the script was used up,
    // so spare keys do no harm.
    for (int i = 0; i < 4; ++i) t.term.script.push_back(k::Esc);  // error boxes
    s16 result = Dispatch(t.ed, cmd::Find);
    // Each repeat overwrites the result. In the case with two repeats in "ab ab ab", the first
    // moves from column 1 to 4 and the second finds nothing, so 0 is expected with the cursor
    // still at column 4.
    for (int i = 0; i < c.repeats; ++i) result = Dispatch(t.ed, cmd::RepeatFind);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(t.ed.files.cur.lineNo, c.afterLine);
    EXPECT_EQ(t.ed.files.cur.column, c.afterColumn);
  }
}

// RepeatFind must also work when the cursor has left the block since the Find. Column 7 is right
// of the block's columns, and the expected matches touch its edges: the "ab" at column 4 fills
// columns 4 and 5, the one at column 1 starts on the first.
TEST(Search, RepeatFindFromBesideABlockFindsTheMatchOnItsEdge) {
  struct Case {
    const char* what;
    std::string options;
    u16 line, column;  // where the cursor is put, beside the block, before RepeatFind
    u16 afterLine, afterColumn;
  };
  // A column block over columns 1 to 5 of both lines: "ab" at column 4 ends on its edge.
  const Case cases[] = {
      {"backwards: the match that ends on the block's last column", "bl", 2, 7, 1, 4},
      {"forwards: the match that starts on its first column", "l", 1, 7, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    u16 id = t.openAt("notes", {"ab ab x", "ab ab x"}, c.line, c.column);
    t.ed.block = BlockState{id, 1, 1, 2, 6, 3, 0, 0, 1};
    for (KeyWord w : typedAnswer("ab")) t.term.script.push_back(w);
    t.term.script.push_back(CtrlY);
    for (KeyWord w : typedAnswer(c.options)) t.term.script.push_back(w);
    // RepeatFind takes its text and options from this Find, so a failure here ends the test at
    // once.
    ASSERT_EQ(Dispatch(t.ed, cmd::Find), 1);
    // The Find has moved the cursor to its match, so it is put back beside the block before the
    // repeat.
    GotoLineNo(t.ed, c.line);
    SetColumn(t.ed, c.column);
    EXPECT_EQ(Dispatch(t.ed, cmd::RepeatFind), 1);
    EXPECT_EQ(t.ed.files.cur.lineNo, c.afterLine);
    EXPECT_EQ(t.ed.files.cur.column, c.afterColumn);
  }
}

// An answer as typed: a tab goes in through Literal (^P), as a user types one.
std::vector<KeyWord> typedWithTabs(const std::string& text) {
  std::vector<KeyWord> v;
  for (KeyWord w : typedAnswer(text)) {
    // One tab becomes two keys, 0x1910 and then k::Tab in place of the word typedAnswer gave.
    // Every other word passes through unchanged.
    if (w == textscreen::typedCharWord('\t')) v.push_back(0x1910);  // ^P
    v.push_back(w == textscreen::typedCharWord('\t') ? k::Tab : w);
  }
  return v;
}

// Here after holds the whole file's lines, and message only the start of the status line. An
// answer's first character is the key that is sent.
struct ReplaceCase {
  const char* what;
  std::vector<std::string> lines;
  u16 line, column;
  std::string text, replacement, options;
  std::vector<std::string> answers;  // typed one key each
  std::vector<std::string> after;
  std::string message;
  s16 result;
};

TEST(Search, ReplaceLoop) {
  const std::vector<std::string> text = {"one two one", "one", "none"};
  const ReplaceCase cases[] = {
      {"N: every one, no questions", text, 1, 1, "one", "1", "gn", {}, {"1 two 1", "1", "n1"}, "4 changes made.", 1},
      {"a longer replacement", text, 1, 1, "one", "three", "gn", {}, {"three two three", "three", "nthree"},
       "4 changes made.", 1},
      {"an empty replacement", text, 1, 1, "one", "", "gn", {}, {" two", "", "n"}, "4 changes made.", 1},
      {"W leaves the one inside none", text, 1, 1, "one", "1", "gnw", {}, {"1 two 1", "1", "none"},
       "3 changes made.", 1},
      {"a count changes at most that many", text, 1, 1, "one", "1", "g2", {}, {"1 two 1", "one", "none"},
       "2 changes made.", 1},
      {"a count of 0 changes nothing", text, 1, 1, "one", "1", "g0", {}, text, "0 changes made.", 0},
      {"No to every question: 0 changes made.", text, 1, 1, "one", "1", "g", {"n", "n", "n", "n"}, text,
       "0 changes made.", 0},
      {"Yes, No, Yes", text, 1, 1, "one", "1", "g", {"y", "n", "Y", "n"}, {"1 two one", "1", "none"},
       "2 changes made.", 1},
      {"Only changes this one and stops", text, 1, 1, "one", "1", "g", {"n", "o"}, {"one two 1", "one", "none"},
       "1 changes made.", 1},
      {"Rest changes this and all further ones", text, 1, 1, "one", "1", "g", {"n", "r"}, {"one two 1", "1", "n1"},
       "3 changes made.", 1},
      {"Quit changes nothing more", text, 1, 1, "one", "1", "g", {"y", "q"}, {"1 two one", "one", "none"},
       "1 changes made.", 1},
      {"Back from the end", text, 3, 5, "one", "1", "bn", {}, {"1 two 1", "1", "n1"}, "4 changes made.", 1},
      {"without G from the cursor on", text, 1, 2, "one", "1", "n", {}, {"one two 1", "1", "n1"},
       "3 changes made.", 1},
      {"ignore case", {"One oNe"}, 1, 1, "one", "x", "gni", {}, {"x x"}, "2 changes made.", 1},
      {"a tab is replaced where it was found, and every tab is found", {"name\tage\tcity", "\t\tx"}, 1, 1, "\t",
       ",", "gn", {}, {"name,age,city", ",,x"}, "4 changes made.", 1},
      {"... with a longer replacement", {"a\tb\tc"}, 1, 1, "\t", " | ", "gn", {}, {"a | b | c"}, "2 changes made.", 1},
      {"... text after a tab, backwards", {"\tab\tab"}, 1, 9, "ab", "x", "bn", {}, {"\tx\tx"}, "2 changes made.", 1},
      {"... asked about in turn", {"a\tb\tc"}, 1, 1, "\t", ";", "g", {"n", "y"}, {"a\tb;c"}, "1 changes made.", 1},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    t.openAt("notes", c.lines, c.line, c.column);
    std::string message;
    t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
      message = textscreen::rowText(s, 0);
    };
    for (KeyWord w : typedWithTabs(c.text)) t.term.script.push_back(w);
    // An empty replacement is an Enter alone at its prompt.
    if (c.replacement.empty()) t.term.script.push_back(k::Enter);
    else
      for (KeyWord w : typedWithTabs(c.replacement)) t.term.script.push_back(w);
    t.term.script.push_back(CtrlY);
    for (KeyWord w : typedAnswer(c.options)) t.term.script.push_back(w);
    // No Enter follows an answer, because a question is settled by a single key.
    for (const std::string& a : c.answers) t.term.script.push_back(textscreen::typedCharWord(static_cast<u8>(a[0])));
    s16 result = Dispatch(t.ed, cmd::Replace);
    EXPECT_EQ(result, c.result);
    // An empty script shows that the command asked exactly as often as the case has answers. After
    // "q", for instance, no further question may come, and a question too few would leave a key
    // here.
    EXPECT_TRUE(t.term.script.empty()) << t.term.script.size() << " keys left";
    ASSERT_TRUE(FlushLine(t.ed));
    std::vector<std::string> got;
    // Lines are numbered from 1. Comparing the whole vector also catches a line that was added or
    // lost.
    for (u16 i = 1; i <= t.ed.files.cur.lineCount; ++i) got.push_back(t.stored(i));
    EXPECT_EQ(got, c.after);
    // The count's message is on the status line when the next key is read.
    t.term.script.push_back(k::Esc);
    RedrawWindow(t.ed);
    ShowScreen(t.ed);
    EXPECT_EQ(textscreen::rowText(t.ed.screen.cells, 0).substr(0, c.message.size()), c.message);
  }
}

// The first line has 998 + 2 = 1000 characters and would grow to 1002 with "abcd". It must stay
// whole, but the refusal must not end the run: the second line is still changed, so the result is
// 1, with a single beep for the refused match.
TEST(Search, AReplacementThatWouldOverfillTheLineIsRefused) {
  TestEditor t;
  std::string full(998, 'x');
  full += "ab";
  t.open("notes", {full.c_str(), "ab"});
  for (KeyWord w : typedAnswer("ab")) t.term.script.push_back(w);
  for (KeyWord w : typedAnswer("abcd")) t.term.script.push_back(w);
  t.term.script.push_back(CtrlY);
  for (KeyWord w : typedAnswer("gn")) t.term.script.push_back(w);
  EXPECT_EQ(Dispatch(t.ed, cmd::Replace), 1);
  ASSERT_TRUE(FlushLine(t.ed));
  EXPECT_EQ(t.stored(1), full) << "never cut";
  EXPECT_EQ(t.stored(2), "abcd");
  EXPECT_EQ(t.term.beeps, 1);
}

TEST(Search, OptionsAreReadFromTheAnswer) {
  struct Case {
    const char* answer;
    u8 back, ignore, whole, none, global, local, counted;
    std::uint32_t count;
  };
  // In "n12x3" the count ends at the x, so it is 12 and the later 3 is not joined to it. "bwNl"
  // shows that capital and small letters mean the same, and "u" sets the same flag as I.
  const Case cases[] = {
      {"IG", 0, 1, 0, 0, 1, 0, 0, 0},      {"bwNl", 1, 0, 1, 1, 0, 1, 0, 0},
      {"n12x3", 0, 0, 0, 1, 0, 0, 1, 12},  {"99999999", 0, 0, 0, 0, 0, 0, 1, 99999999},
      {"u", 0, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A new state for each case keeps flags of the answer before from showing up in this one.
    // Where no digits are given, the count is expected to be 0.
    SearchState s;
    ParseSearchOptions(s, c.answer);
    EXPECT_EQ(s.back, c.back);
    EXPECT_EQ(s.ignoreCase, c.ignore);
    EXPECT_EQ(s.wholeWords, c.whole);
    EXPECT_EQ(s.noPrompting, c.none);
    EXPECT_EQ(s.global, c.global);
    EXPECT_EQ(s.local, c.local);
    EXPECT_EQ(s.counted, c.counted);
    EXPECT_EQ(s.count, c.count);
  }
}

}  // namespace
}  // namespace tavlo
