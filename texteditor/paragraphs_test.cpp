// Paragraph moves, MatchPair, word wrap, WrapPara, CenterLine and the text commands, as
// tables: lines and a cursor in; the lines, the cursor and the result out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "texteditor/keyboard.h"
#include "texteditor/linestore.h"
#include "texteditor/testing/testfixture.h"
#include "texteditor/textcommands.h"
#include "texteditor/textutil.h"

namespace tavlo {
namespace {

using Lines = std::vector<std::string>;

// Rows are filled by position, so the order of the fields matters. keys comes last with a default,
// and only the cases that answer a prompt give it.
struct Case {
  const char* what;
  Lines lines;
  u16 line, column;
  std::function<void(Editor&)> setup;
  std::vector<u8> commands;  // Type takes the next character of typed
  const char* typed;
  Lines after;
  u16 afterLine, afterColumn;
  s16 result;
  std::vector<textscreen::KeyWord> keys = {};
};

void none(Editor&) {}

// The text of a prompt's answer and Enter, as key words ('\b' is Backspace).
std::vector<textscreen::KeyWord> answer(const std::string& text) {
  std::vector<textscreen::KeyWord> k;
  // A plain character becomes a key word with a zero high byte, while Backspace and Enter carry
  // their scan codes as well.
  for (char c : text) k.push_back(c == '\b' ? 0x0E08 : static_cast<u8>(c));
  k.push_back(0x1C0D);
  return k;
}

// Runs one case to its end in the constructor and keeps the editor, so the test can look at the
// state left behind.
struct Outcome {
  TestEditor t;
  s16 result = -1;
  explicit Outcome(const Case& c) {
    t.openAt("notes", c.lines);
    // The settings go in before the cursor is placed, because tab width and tab display decide
    // which column a position in the text has.
    c.setup(t.ed);
    GotoLineNo(t.ed, c.line);
    SetColumn(t.ed, c.column);
    for (auto k : c.keys) t.term.script.push_back(k);
    // An error box is answered with Esc.
    t.term.beforeKey = [](textscreen::HeadlessTerminal& h, const textscreen::TextScreen&) {
      // Supplies a key only when the script has run out, so scripted answers to a prompt are used
      // up first and an unexpected box cannot stall the case.
      if (h.script.empty()) h.script.push_back(0x011B);
    };
    const char* typed = c.typed;
    for (u8 command : c.commands) {
      t.ed.loop.CommandByte = command;
      // typed moves on for SelfInsert alone, so a row needs at least as many characters there as
      // it has SelfInsert commands.
      if (command == cmd::SelfInsert) t.ed.loop.CurrentKey.ch = static_cast<u8>(*typed++);
      // Only the last command's result is kept; a failure earlier in the list shows just in the
      // text or the cursor.
      result = Dispatch(t.ed, command);
    }
  }
  Lines lines() {
    // Edits of the cursor line live in the line buffer until they are flushed, and stored() would
    // return the old text.
    FlushLine(t.ed);
    Lines out;
    for (u16 i = 1; i <= t.ed.files.cur.lineCount; ++i) out.push_back(t.stored(i));
    return out;
  }
};

// One SelfInsert per character, to go with the same string in typed.
std::vector<u8> typing(const char* text) { return std::vector<u8>(std::strlen(text), cmd::SelfInsert); }

// Two blanks and 14 groups of five make 72 characters. With "xyz" behind it the line is 75 long,
// exactly the default margin, so the next letter typed is the first one past it.
const std::string Abcd14 = [] {
  std::string s = "  ";
  for (int i = 0; i < 14; ++i) s += "abcd ";
  return s;
}();

std::vector<Case> cases() {
  // Returns a setup function that holds its own copy of m, so it stays valid after this call.
  auto margin = [](u16 m) { return [m](Editor& e) { e.set.RightMargin = m; }; };
  auto tabs4 = [](Editor& e) { e.files.cur.pTabWidth = 4; };
  // A trace of the second row, margin 20: "  one two three four" is exactly 20 long, so five goes
  // to a new line with the second line's indent, column 5. That line is 29 long; column 21 falls
  // inside eight, the blank before it is column 19, and the break comes at 20. In the
  // UndoCursorline row the text returns to "abc" but the cursor stays at 4 + 2 = 6.
  return {
      {"WrapPara fills lines up to the margin, breaking at blanks, and ends on the blank line after",
       {"The quick brown fox jumps over the lazy dog and runs far away from", "the hunter who waits in the woods",
        "with his old gun and a small bag of bread for the long day ahead of him in the cold", "", "next"},
       1, 5, none, {cmd::WrapPara}, "",
       {"The quick brown fox jumps over the lazy dog and runs far away from the",
        "hunter who waits in the woods with his old gun and a small bag of bread for",
        "the long day ahead of him in the cold", "", "next"},
       4, 1, 1},
      {"WrapPara indents the lines after the first like the second line",
       {"  one two three four", "    five six seven eight nine", ""}, 1, 1, margin(20), {cmd::WrapPara}, "",
       {"  one two three four", "    five six seven", "    eight nine", ""}, 4, 5, 1},
      {"WrapPara leaves a word longer than the margin on its line, broken at the blank after it",
       {"abcdefghijklmnop qrs tu"}, 1, 1, margin(10), {cmd::WrapPara}, "", {"abcdefghijklmnop", "qrs tu"}, 2, 1, 1},
      {"WrapPara on blank lines to the end fails", {"a", "", "  "}, 2, 1, none, {cmd::WrapPara}, "", {"a", "", "  "}, 3, 1,
       0},
      {"typing past the margin takes the word to a new line indented like this one, cursor after the letter",
       {Abcd14 + "xyz"}, 1, 76, none, {cmd::SelfInsert}, "q", {Abcd14.substr(0, 71), "  xyzq"}, 2, 7, 1},
      {"typing a blank past the margin does not wrap", {Abcd14 + "xyz"}, 1, 76, none, {cmd::SelfInsert}, " ",
       {Abcd14 + "xyz"}, 1, 77, 1},
      {"without Wordwrap typing past the margin does not wrap", {Abcd14 + "xyz"}, 1, 76,
       [](Editor& e) { e.set.Wordwrap = 0; }, {cmd::SelfInsert}, "q", {Abcd14 + "xyzq"}, 1, 77, 1},
      {"typing a word longer than the margin leaves it on its line", {"  abcdefghij"}, 1, 13, margin(10), typing("kl"),
       "kl", {"  abcdefghijkl"}, 1, 15, 1},
      {"typing inside a word that runs past the margin breaks after it and keeps the cursor",
       {std::string(80, 'a') + " bbb"}, 1, 76, none, typing("xy"), "xy",
       {std::string(75, 'a') + "xy" + std::string(5, 'a'), "bbb"}, 1, 78, 1},
      {"CenterLine puts a 10-character word at column 34", {"abcdefghij"}, 1, 3, none, {cmd::CenterLine}, "",
       {std::string(33, ' ') + "abcdefghij"}, 1, 3, 1},
      {"CenterLine moves a line right of the centre back", {std::string(60, ' ') + "abcdefghij"}, 1, 1, none,
       {cmd::CenterLine}, "", {std::string(33, ' ') + "abcdefghij"}, 1, 1, 1},
      {"CenterLine of a line block centres every line",
       {"ab", "abcd"}, 1, 1, [](Editor& e) { e.block = BlockState{e.files.cur.id, 1, 1, 2, 1001, 2, 1, 0, 1}; },
       {cmd::CenterLine}, "", {std::string(37, ' ') + "ab", std::string(36, ' ') + "abcd"}, 1, 1, 1},
      {"MatchPair goes to the partner of a nested brace", {"int f() {", "  if (x) {", "    g();", "  }", "}"}, 1, 9,
       none, {cmd::MatchPair}, "", {"int f() {", "  if (x) {", "    g();", "  }", "}"}, 5, 1, 1},
      {"MatchPair counts a brace inside a string", {"f() {", "  s = \"{\";", "  }", "}"}, 1, 5, none, {cmd::MatchPair},
       "", {"f() {", "  s = \"{\";", "  }", "}"}, 4, 1, 1},
      {"MatchPair from a closer searches backwards", {"(a [b] c)"}, 1, 9, none, {cmd::MatchPair}, "", {"(a [b] c)"}, 1,
       1, 1},
      {"MatchPair without a partner says so and stays", {"x", "(a b", "c"}, 2, 1, none, {cmd::MatchPair}, "",
       {"x", "(a b", "c"}, 2, 1, 0},
      {"MatchPair off a bracket moves to the next one, across empty lines, and fails", {"ab", "", "x]"}, 1, 1, none,
       {cmd::MatchPair}, "", {"ab", "", "x]"}, 3, 2, 0},
      {"MatchPair off a bracket with none after stays", {"ab", "cd"}, 1, 1, none, {cmd::MatchPair}, "", {"ab", "cd"}, 1, 1,
       0},
      {"NextPara goes to the first word of the next paragraph", {"a", "b", "", "", "  c", "d"}, 1, 1, none,
       {cmd::NextPara}, "", {"a", "b", "", "", "  c", "d"}, 5, 3, 1},
      {"NextPara in the last paragraph fails", {"a", "", "c"}, 3, 1, none, {cmd::NextPara}, "", {"a", "", "c"}, 3, 1, 0},
      {"BegPara inside a paragraph goes to its first line", {"a", "", "b", "c", "d"}, 5, 1, none, {cmd::BegPara}, "",
       {"a", "", "b", "c", "d"}, 3, 1, 1},
      {"BegPara on a first line goes to the paragraph before", {"a", "b", "", "c"}, 4, 1, none, {cmd::BegPara}, "",
       {"a", "b", "", "c"}, 1, 1, 1},
      {"EndPara goes to the end of the paragraph's last line", {"a", "bcd", "", "e"}, 1, 1, none, {cmd::EndPara}, "",
       {"a", "bcd", "", "e"}, 2, 4, 1},
      {"CompressTabs with width 4 leaves blanks after a quote alone", {"        x = '    y'"}, 1, 1, tabs4,
       {cmd::CompressTabs}, "", {"\t\tx = '    y'"}, 1, 1, 0},
      {"ExpandTabs with the tabs shown as stored", {"\tx", "a\tb"}, 2, 1,
       [](Editor& e) { e.files.cur.pTabWidth = 4, e.set.TabsExpand = 0; }, {cmd::ExpandTabs}, "", {"    x", "a   b"}, 2,
       1, 0},
      {"CompressTabs leaves a line it does not change as it was", {"a  ", "        x  "}, 1, 1, tabs4,
       {cmd::CompressTabs}, "", {"a  ", "\t\tx"}, 1, 1, 1},
      {"UndoCursorline drops the edits of the cursor line", {"abc"}, 1, 4, none, {cmd::SelfInsert, cmd::SelfInsert, cmd::UndoCursorline}, "xy",
       {"abc"}, 1, 6, 1},
      {"SetRightMargin takes 1 to 1000 and switches Wordwrap on", {"a"}, 1, 1,
       [](Editor& e) { e.set.Wordwrap = 0; }, {cmd::SetRightMargin}, "", {"a"}, 1, 1, 1, answer("\b\b72")},
      {"SetRightMargin refuses 0", {"a"}, 1, 1, none, {cmd::SetRightMargin}, "", {"a"}, 1, 1, 0, answer("\b\b0")},
      {"SetVarTabs refuses a sign", {"a"}, 1, 1, none, {cmd::SetVarTabs}, "", {"a"}, 1, 1, 0, answer(" -8")},
      {"SetTabType picks Variable", {"a"}, 1, 1, none, {cmd::SetTabType}, "", {"a"}, 1, 1, 1, {'V'}},
  };
}

// Position and text are compared separately, so a move that ends in the right place but alters the
// lines still fails.
TEST(Paragraphs, Table) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    Outcome r(c);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.t.ed.files.cur.lineNo, c.afterLine);
    EXPECT_EQ(r.t.ed.files.cur.column, c.afterColumn);
    EXPECT_EQ(r.lines(), c.after);
  }
}

// The table sees only the state after the command, and the message is gone by then; here the
// screen is read while the box waits.
TEST(Paragraphs, MatchPairWithoutPartnerShowsTheMessage) {
  bool shown = false;
  TestEditor t;
  t.open("notes", {"x", "(a"});
  GotoLineNo(t.ed, 2);
  t.term.beforeKey = [&](textscreen::HeadlessTerminal& h, const textscreen::TextScreen& s) {
    // The |= keeps a hit from an earlier row or an earlier wait.
    for (int row = 0; row < 25; ++row) shown |= textscreen::rowText(s, row).find("No match found.") != std::string::npos;
    h.script.push_back(0x011B);
  };
  EXPECT_EQ(Dispatch(t.ed, cmd::MatchPair), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(t.ed.files.cur.lineNo, 2);
}

TEST(Paragraphs, RightMarginAndTabStopsAnswers) {
  struct Answer {
    const char* what;
    u8 command;
    std::string typed;
    s16 result;
    u16 margin;
    std::vector<int> stops;
  };
  // The stops of a new editor. Each refused answer has to leave this list, and the margin of 75,
  // exactly as they were.
  const std::vector<int> shipped = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
  // The prompts open with the current value filled in, so the answers erase it first: two
  // Backspaces for 75, and 60 for the stops, whose text is 36 digits and 19 blanks, 55 characters.
  // The rows 1000 and 1001, and the stop 256, sit right at the limits.
  const Answer answers[] = {
      {"a margin of 1000", cmd::SetRightMargin, "\b\b1000", 1, 1000, shipped},
      {"a margin past 1000", cmd::SetRightMargin, "\b\b1001", 0, 75, shipped},
      {"an empty margin", cmd::SetRightMargin, "\b\b", 0, 75, shipped},
      {"three stops", cmd::SetVarTabs, std::string(60, '\b') + "4 8  12", 1, 75, {4, 8, 12}},
      {"a stop past 255", cmd::SetVarTabs, std::string(60, '\b') + "4 256", 0, 75, shipped},
      {"a stop of 0", cmd::SetVarTabs, std::string(60, '\b') + "0 4", 0, 75, shipped},
      {"letters", cmd::SetVarTabs, std::string(60, '\b') + "4 x", 0, 75, shipped},
      {"only blanks", cmd::SetVarTabs, std::string(60, '\b') + "  ", 0, 75, shipped},
      {"a stop with a letter behind it", cmd::SetVarTabs, std::string(60, '\b') + "12a", 0, 75, shipped},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.what);
    TestEditor t;
    t.open("notes", {"x"});
    for (auto k : answer(a.typed)) t.term.script.push_back(k);
    EXPECT_EQ(Dispatch(t.ed, a.command), a.result);
    EXPECT_EQ(t.ed.set.RightMargin, a.margin);
    std::vector<int> stops;
    // c is an int because a u8 could never exceed 255 and the loop would not end. Stop numbers are
    // used directly as bit numbers, from 1.
    for (int c = 1; c <= 255; ++c)
      if (TestBit(t.ed.set.VarTabStops.data(), static_cast<u8>(c))) stops.push_back(c);
    EXPECT_EQ(stops, a.stops);
  }
}

TEST(Paragraphs, SetVarTabsOffersTheCurrentStops) {
  TestEditor t;
  t.open("notes", {"x"});
  std::string prompt;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal& h, const textscreen::TextScreen& s) {
    for (int row = 0; row < 25; ++row) prompt += textscreen::rowText(s, row) + "\n";
    h.script.push_back(0x1C0D);
  };
  // Enter alone accepts the offered text, so the result 1 also shows that the command can read
  // back the list it wrote.
  EXPECT_EQ(Dispatch(t.ed, cmd::SetVarTabs), 1);
  EXPECT_NE(prompt.find("2 4 6 8 10"), std::string::npos);
}

TEST(Paragraphs, DateAndTimeWithAFixedClock) {
  struct Clock {
    const char* what;
    u8 command;
    u8 dateFormat, timeFormat;
    // Hundredths of a second since midnight: 4695000 is 46950 seconds, or 13 hours, 2 minutes and
    // 30 seconds. 30000 is five minutes past midnight, which the 12-hour clock has to show as 12,
    // not 00.
    std::uint32_t hundredths;
    const char* typed;
  };
  const Clock clocks[] = {
      {"month, day, year", cmd::InsertDate, 1, 1, 0, "Sat  03-07-26"},
      {"day, month, year", cmd::InsertDate, 2, 1, 0, "Sat  07-03-26"},
      {"year, month, day", cmd::InsertDate, 3, 1, 0, "Sat  26-03-07"},
      {"another format: only the weekday", cmd::InsertDate, 0, 1, 0, "Sat  "},
      {"24-hour clock", cmd::InsertTime, 1, 1, 4695000, "13:02:30"},
      {"five past midnight, 12-hour clock", cmd::InsertTime, 1, 2, 30000, "12:05 am"},
      {"noon", cmd::InsertTime, 1, 2, 4320000, "12:00 pm"},
      {"afternoon", cmd::InsertTime, 1, 2, 4695000, "01:02 pm"},
      {"another format types nothing", cmd::InsertTime, 1, 3, 4695000, ""},
  };
  for (const Clock& c : clocks) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    t.open("notes", {"[]"});
    // Between the brackets the inserted text has a visible end, so the two blanks after a lone
    // weekday are checked as well.
    SetColumn(t.ed, 2);
    t.ed.set.DateFormat = c.dateFormat;
    t.ed.set.TimeFormat = c.timeFormat;
    t.term.clock = c.hundredths;
    // A format that types nothing still counts as success.
    EXPECT_EQ(Dispatch(t.ed, c.command), 1);
    EXPECT_EQ(t.line(), std::string("[") + c.typed + "]");
  }
}

// The command does not change the line itself. It queues the name as type-ahead, and GetCommand
// hands it back one SelfInsert at a time.
TEST(Paragraphs, InsertFilenameTypesTheWholeNameOrNothing) {
  TestEditor t;
  t.open("/tmp/some/notes.txt", {"ab"});
  EXPECT_EQ(Dispatch(t.ed, cmd::InsertFilename), 1);
  std::string typed;
  while (t.ed.keys.typeAheadCount) {
    ASSERT_EQ(GetCommand(t.ed, 0), cmd::SelfInsert);
    typed += static_cast<char>(t.ed.loop.CurrentKey.ch);
  }
  EXPECT_EQ(typed, "/tmp/some/notes.txt");

  // The name is 19 characters long, so the line would reach 1009. The command refuses as a whole,
  // and the queue must stay empty instead of holding the part that fits.
  std::string full(990, 'x');
  TestEditor u;
  u.open("/tmp/some/notes.txt", {full.c_str()});
  EXPECT_EQ(Dispatch(u.ed, cmd::InsertFilename), 0) << "no room for the whole name";
  EXPECT_EQ(u.ed.keys.typeAheadCount, 0);
}

TEST(Paragraphs, WrapParaKeepsWordsWholeWhenAJoinDoesNotFit) {
  // The next line is too long to join whole: the join cuts it at a blank.
  std::string a(500, 'a'), b;
  // 120 words of 8 characters make 960; with the 500 of the first line and a blank between them
  // that is 1461, well past the margin of 1000.
  for (int i = 0; i < 120; ++i) b += "bbbbbbb ";
  TestEditor t;
  t.open("notes", {a.c_str(), b.c_str()});
  t.ed.set.RightMargin = 1000;
  EXPECT_EQ(Dispatch(t.ed, cmd::WrapPara), 1);
  // The last line worked on may still be in the buffer, and the loop reads stored lines.
  FlushLine(t.ed);
  for (u16 n = 1; n <= t.ed.files.cur.lineCount; ++n) {
    std::string l = t.stored(n);
    EXPECT_LE(l.size(), 1000u);
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i] == 'b') {
        std::size_t e = l.find(' ', i);
        // Each word was seven letters long. A shorter run means the join or the wrap cut a word, a
        // longer one that two were run together without a blank.
        EXPECT_EQ((e == std::string::npos ? l.size() : e) - i, 7u) << "line " << n << " breaks a word";
        // Jumps to the blank behind the word, so the next b found is the start of another word; at
        // the end of the line it stops the loop.
        i = e == std::string::npos ? l.size() : e;
      }
  }
}

}  // namespace
}  // namespace tavlo
