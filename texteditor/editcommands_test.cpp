// The editing commands as tables: a file, a cursor and keys in; the text, the cursor and
// the last command's result out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "texteditor/linestore.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

// One step: a command byte, or a typed character (SelfInsert) when ch is set.
struct Step {
  u8 command = cmd::SelfInsert;
  u8 ch = 0;
};
std::vector<Step> typed(const char* text) {
  std::vector<Step> s;
  // Stops at the terminating NUL, so a zero byte can't be typed this way. The cast is needed
  // because braces refuse the narrowing from char to u8, and it keeps bytes from 80h up as 128 to
  // 255.
  for (const char* p = text; *p; ++p) s.push_back({cmd::SelfInsert, static_cast<u8>(*p)});
  return s;
}
// Steps made here carry ch 0, so a command never sees the character of a step typed before it.
std::vector<Step> cmds(std::initializer_list<u8> bytes) {
  std::vector<Step> s;
  for (u8 b : bytes) s.push_back({b, 0});
  return s;
}
// The steps of a run first, then those of b. a is taken by value, so the caller's list stays as it
// was.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rows of cases() fill these fields by position, so a new field belongs at the end with a
// default, as keys has; elsewhere it would shift the values of the rows.
struct Case {
  const char* what;
  const char* name;
  std::vector<std::string> lines;
  // Both count from 1. The column may lie beyond the text: the DelCh rows start at column 5 of
  // "ab".
  u16 line, column;
  std::function<void(Editor&)> setup;
  std::vector<Step> steps;
  std::vector<std::string> after;
  // Where the cursor stands after the last step, taken before the line is flushed.
  u16 afterLine, afterColumn;
  // What the last step alone returned. In "DelToEol past the end keeps nothing" the 0 is UnKill's,
  // which found nothing to bring back.
  s16 result;
  // The low byte is the character: 0x0B30 answers "0", and 0x1C0D is the Enter that ends the
  // answer.
  std::vector<textscreen::KeyWord> keys = {};  // answers to prompts
};

// For rows that need no setup. It is a real function because calling an empty std::function
// throws.
void none(Editor&) {}

// Sized around LineMax. 990 + 20 is 1010, so JoinLine can move 10 of the b's and must leave 10
// behind. X1000 has no room left. X999 leaves just column 1000, where "a" lands, the cursor stays,
// and "b" then replaces it.
const std::string A990(990, 'a'), B20(20, 'b'), X1000(1000, 'x'), X999(999, 'x');

// The fixed-stop rows expect stops two columns apart: Tab goes from 1 to 3 and Shift-Tab from 9 to
// 7. The C mode rows agree: Enter below an indentation of 2 puts the cursor at column 5, and a
// closing brace typed at 5 lands in column 3, leaving the cursor at 4. After that Enter the new
// line is still expected empty, as the cursor alone holds the indentation.
std::vector<Case> cases() {
  return {
      {"BackSpace at column 1 of line 1 fails", "notes", {"abc"}, 1, 1, none, cmds({cmd::BackSpace}), {"abc"}, 1, 1, 0},
      {"BackSpace at column 1 joins after the last nonblank", "notes", {"ab  ", "cd"}, 2, 1, none,
       cmds({cmd::BackSpace}), {"abcd"}, 1, 3, 1},
      {"BackSpace in overwrite mode leaves a blank", "notes", {"abc"}, 1, 3, [](Editor& e) { e.set.Insert = 0; },
       cmds({cmd::BackSpace}), {"a c"}, 1, 2, 1},
      {"DelCh past the end joins there with blanks", "notes", {"ab", "cd"}, 1, 5, none, cmds({cmd::DelCh}),
       {"ab  cd"}, 1, 5, 1},
      {"DelCh past the end without joining fails", "notes", {"ab", "cd"}, 1, 5,
       [](Editor& e) { e.set.DelJoinsLines = 0; }, cmds({cmd::DelCh}), {"ab", "cd"}, 1, 5, 0},
      {"DelRtWord takes the word and its blank, UnKill puts them back", "notes", {"abc def"}, 1, 1, none,
       cmds({cmd::DelRtWord}), {"def"}, 1, 1, 1},
      {"... and UnKill puts them back before the cursor", "notes", {"abc def"}, 1, 1, none,
       cmds({cmd::DelRtWord, cmd::UnKill}), {"abc def"}, 1, 1, 1},
      {"DelToEol past the end keeps nothing", "notes", {"abc"}, 1, 4, none, cmds({cmd::DelToEol, cmd::UnKill}), {"abc"}, 1,
       4, 0},
      {"DelToEol and UnKill", "notes", {"abcdef"}, 1, 3, none, cmds({cmd::DelToEol, cmd::UnKill}), {"abcdef"}, 1, 3, 1},
      {"DelLtWord takes the word left of the cursor and the blanks before it", "notes", {"abc def"}, 1, 8, none,
       cmds({cmd::DelLtWord}), {"abc"}, 1, 4, 1},
      {"DelLine then UnKill brings the line back above the cursor", "notes", {"one", "two", "three"}, 2, 2, none,
       cmds({cmd::DelLine, cmd::UnKill}), {"one", "two", "three"}, 2, 2, 1},
      {"DelLine removes the line", "notes", {"one", "two", "three"}, 2, 2, none, cmds({cmd::DelLine}),
       {"one", "three"}, 2, 2, 1},
      {"with KillMax 0 nothing comes back", "notes", {"one", "two"}, 1, 1, [](Editor& e) { e.set.KillMax = 0; },
       cmds({cmd::DelLine, cmd::UnKill}), {"two"}, 1, 1, 0},
      {"an opening bracket brings its closer", "notes", {""}, 1, 1, [](Editor& e) { e.set.EnterMatching = 1; },
       typed("("), {"()"}, 1, 2, 1},
      {"a brace in C mode brings none", "main.c", {""}, 1, 1, [](Editor& e) { e.set.EnterMatching = 1; },
       typed("{"), {"{"}, 1, 2, 1},
      {"Enter after an opening brace in C mode indents one stop more", "main.c", {"  if (x) {"}, 1, 11, none,
       cmds({cmd::CReturn}), {"  if (x) {", ""}, 2, 5, 1},
      {"a closing brace on a blank line goes back one stop", "main.c", {"    "}, 1, 5, none, typed("}"),
       {"  }"}, 1, 4, 1},
      {"Tab without expansion inserts a tab byte", "notes", {"ab"}, 1, 1,
       [](Editor& e) { e.set.TabsExpand = 0; }, cmds({cmd::TabRight}), {"\tab"}, 1, 2, 1},
      {"Tab with expansion inserts blanks to the next stop", "notes", {"ab"}, 1, 1,
       [](Editor& e) { e.set.TabType = 0; }, cmds({cmd::TabRight}), {"  ab"}, 1, 3, 1},
      {"variable stops: column 1 goes to 2", "notes", {"abc"}, 1, 1,
       [](Editor& e) { e.set.TabType = 2, e.set.Insert = 0; }, cmds({cmd::TabRight}), {"abc"}, 1, 2, 1},
      {"variable stops: from 40 the fixed width", "notes", {"abc"}, 1, 40,
       [](Editor& e) { e.set.TabType = 2, e.set.Insert = 0; }, cmds({cmd::TabRight}), {"abc"}, 1, 41, 1},
      {"smart tab goes under the next word above", "notes", {"int  value", ""}, 2, 1, none, cmds({cmd::TabRight}),
       {"int  value", ""}, 2, 6, 1},
      {"Shift-Tab in insert mode takes two blanks", "notes", {"        x"}, 1, 9,
       [](Editor& e) { e.set.TabType = 0; }, cmds({cmd::TabLeft}), {"      x"}, 1, 7, 1},
      {"Shift-Tab in overwrite mode only moves", "notes", {"        x"}, 1, 9,
       [](Editor& e) { e.set.TabType = 0, e.set.Insert = 0; }, cmds({cmd::TabLeft}), {"        x"}, 1, 7, 1},
      {"JoinLine moves only what fits", "notes", {A990, B20}, 1, 1, none, cmds({cmd::JoinLine}),
       {A990 + std::string(10, 'b'), std::string(10, 'b')}, 1, 1, 1},
      {"JoinLine on the last line fails", "notes", {"ab"}, 1, 1, none, cmds({cmd::JoinLine}), {"ab"}, 1, 1, 0},
      {"a full line refuses one more character", "notes", {X1000}, 1, 1, none, typed("y"), {X1000}, 1, 1, 0},
      {"typing at column 1000 overwrites it", "notes", {X999}, 1, 1000, [](Editor& e) { e.set.Insert = 0; },
       typed("ab"), {X999 + "b"}, 1, 1000, 1},
      {"WordRight to the next word", "notes", {"abc  def"}, 1, 1, none, cmds({cmd::WordRight}), {"abc  def"}, 1, 6, 1},
      {"WordRight at the end goes to the next line's first word", "notes", {"abc", "  def"}, 1, 4, none,
       cmds({cmd::WordRight}), {"abc", "  def"}, 2, 3, 1},
      {"WordLeft to the start of the word", "notes", {"abc def"}, 1, 8, none, cmds({cmd::WordLeft}), {"abc def"}, 1, 5,
       1},
      {"WordLeft at column 1 goes to the end of the line above", "notes", {"abc", "def"}, 2, 1, none,
       cmds({cmd::WordLeft}), {"abc", "def"}, 1, 4, 1},
      {"WordLeft at column 1 of line 1 fails", "notes", {"abc"}, 1, 1, none, cmds({cmd::WordLeft}), {"abc"}, 1, 1, 0},
      {"SplitLine keeps the cursor", "notes", {"abcdef"}, 1, 4, none, cmds({cmd::SplitLine}), {"abc", "def"}, 1, 4, 1},
      {"Enter keeps the indentation", "notes", {"  abcdef"}, 1, 5, none, cmds({cmd::CReturn}), {"  ab", "  cdef"}, 2,
       3, 1},
      {"Enter without autoindent", "notes", {"  abcdef"}, 1, 5, [](Editor& e) { e.set.Autoindent = 0; },
       cmds({cmd::CReturn}), {"  ab", "cdef"}, 2, 1, 1},
      {"Enter in overwrite mode only moves down", "notes", {"  ab", "cd"}, 1, 3, [](Editor& e) { e.set.Insert = 0; },
       cmds({cmd::CReturn}), {"  ab", "cd"}, 2, 1, 1},
      {"AddLine below", "notes", {"a", "b"}, 1, 2, none, cmds({cmd::AddLine}), {"a", "", "b"}, 2, 2, 1},
      {"InsertLine above", "notes", {"a", "b"}, 2, 1, none, cmds({cmd::InsertLine}), {"a", "", "b"}, 2, 1, 1},
      {"DupLine copies the unsaved edits", "notes", {"a"}, 1, 2, none, typed("b") + cmds({cmd::DupLine}),
       {"ab", "ab"}, 2, 3, 1},
      {"CopyCharAbove", "notes", {"xyz", ""}, 2, 2, none, cmds({cmd::CopyCharAbove}), {"xyz", " y"}, 2, 3, 1},
      {"CopyCharAbove past the line above fails", "notes", {"x", ""}, 2, 3, none, cmds({cmd::CopyCharAbove}),
       {"x", ""}, 2, 3, 0},
      {"AlignLine takes the indentation from above", "notes", {"    a", "b", "c"}, 2, 1, none, cmds({cmd::AlignLine}),
       {"    a", "    b", "c"}, 3, 1, 1},
      {"PrevPosition goes back to where the cursor was", "notes", {"a", "bcd", "e"}, 1, 1,
       [](Editor& e) { e.files.cur.savedLine = 2, e.files.cur.savedColumn = 3, e.files.cur.savedRow = 2; },
       cmds({cmd::PrevPosition}), {"a", "bcd", "e"}, 2, 3, 1},
      {"... and twice comes back", "notes", {"a", "bcd", "e"}, 1, 1,
       [](Editor& e) { e.files.cur.savedLine = 2, e.files.cur.savedColumn = 3, e.files.cur.savedRow = 2; },
       cmds({cmd::PrevPosition, cmd::PrevPosition}), {"a", "bcd", "e"}, 1, 1, 1},
      {"GotoLine 0 goes to line 1", "notes", {"a", "b", "c"}, 3, 1, none, cmds({cmd::GotoLine}), {"a", "b", "c"}, 1, 1,
       1, {0x0B30, 0x1C0D}},
      {"GotoLine past the end goes to the last line", "notes", {"a", "b", "c"}, 1, 1, none, cmds({cmd::GotoLine}),
       {"a", "b", "c"}, 3, 1, 1, {0x0A39, 0x0A39, 0x1C0D}},
      {"GotoLine where the cursor is fails", "notes", {"a", "b", "c"}, 3, 1, none, cmds({cmd::GotoLine}),
       {"a", "b", "c"}, 3, 1, 0, {0x0A39, 0x1C0D}},
  };
}

TEST(EditCommands, Table) {
  for (const Case& c : cases()) {
    // A new editor for each row, so settings, kill buffers and unread keys of one row can't reach
    // the next.
    TestEditor t;
    t.openAt(c.name, c.lines, c.line, c.column, c.setup);
    // Queued before the steps run, because a prompt reads its answer while Dispatch is still
    // inside the command.
    for (auto k : c.keys) t.term.script.push_back(k);
    // Neither 0 nor 1, so a row without steps can't pass by accident.
    s16 result = -1;
    for (const Step& s : c.steps) {
      // Dispatch is called directly here, without the command loop, so the test fills in the key
      // and the command byte that handlers may read from the loop state.
      t.ed.loop.CurrentKey.ch = s.ch;
      t.ed.loop.CommandByte = s.command;
      result = Dispatch(t.ed, s.command);
    }
    SCOPED_TRACE(c.what);
    // A reference and not a copy, so that lineCount below is the value after the flush.
    FileRecord& f = t.ed.files.cur;
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(f.lineNo, c.afterLine);
    EXPECT_EQ(f.column, c.afterColumn);
    // The cursor line's edits may still be only in the line buffer, and the comparison below reads
    // stored lines. A failed ASSERT returns from the test, so the rows after this one don't run.
    ASSERT_TRUE(FlushLine(t.ed));
    // Must hold before the loop, which indexes c.after by the file's line count.
    ASSERT_EQ(f.lineCount, c.after.size());
    for (u16 i = 0; i < f.lineCount; ++i) EXPECT_EQ(t.stored(static_cast<u16>(i + 1)), c.after[i]) << "line " << i + 1;
  }
}

TEST(EditCommands, AFullLineBeepsInsteadOfLosingItsLastCharacter) {
  TestEditor t;
  std::string full(1000, 'x');
  // A last character unlike the rest shows a loss: had the insertion pushed it out, the line would
  // end in "x".
  full[999] = 'z';
  t.open("notes", {full.c_str()});
  t.ed.loop.CurrentKey.ch = 'y';
  EXPECT_EQ(Dispatch(t.ed, cmd::SelfInsert), 0);
  EXPECT_EQ(t.term.beeps, 1);
  EXPECT_EQ(t.line().back(), 'z');
}

TEST(EditCommands, InsertingAndDeletingMoveTheMarksOfACharacterBlock) {
  TestEditor t;
  u16 id = t.open("notes", {"abcdefgh"});
  t.ed.block = BlockState{id, 1, 3, 1, 6, 1, 0, 0, 1};
  SetColumn(t.ed, 2);
  t.ed.loop.CurrentKey.ch = 'X';
  Dispatch(t.ed, cmd::SelfInsert);
  // The X goes in at column 2, left of both marks, so each moves one to the right: 3 to 4 and 6 to
  // 7.
  EXPECT_EQ(t.ed.block.beginColumn, 4);
  EXPECT_EQ(t.ed.block.endColumn, 7);
  SetColumn(t.ed, 1);
  Dispatch(t.ed, cmd::DelRtWord);  // DelRtWord takes the whole word, marks and all
  // The word ran from column 1 to 9 and held both marks, so both fall back to the column where the
  // deletion began.
  EXPECT_EQ(t.ed.block.beginColumn, 1);
  EXPECT_EQ(t.ed.block.endColumn, 1);
}

TEST(EditCommands, JoinLineCarriesTheMarksOfTheNextLineUp) {
  TestEditor t;
  u16 id = t.open("notes", {"ab", "cdef", "gh"});
  t.ed.block = BlockState{id, 2, 2, 3, 2, 1, 0, 0, 1};
  Dispatch(t.ed, cmd::JoinLine);
  EXPECT_EQ(t.ed.block.beginLine, 1);
  // "ab" is 2 long, so column 2 of the joined line becomes 2 + 2 = 4.
  EXPECT_EQ(t.ed.block.beginColumn, 4);
  EXPECT_EQ(t.ed.block.endLine, 2);
  EXPECT_EQ(t.ed.block.endColumn, 2);
}

// A join that moves part of the next line up stores two lines; when memory runs out
// before the second is stored, the moved text is still in one place only.
TEST(EditCommands, AJoinThatRunsOutOfMemoryKeepsEveryCharacterOnce) {
  TestEditor t;
  // With 999 characters there is room for one more, so the join can move just the "b".
  std::string first(999, 'a');
  // The first line grows within its size class; the second shrinks into a smaller one,
  // which takes a new block.
  t.open("notes", {first.c_str(), "bcdefgh"});
  // Takes blocks until FarAlloc returns 0. They are never given back, so not even 8 bytes can be
  // had during the join.
  while (FarAlloc(t.ed.heap, 8)) {
  }
  // Answers for prompts that may come up when a store fails.
  t.term.script = {textscreen::keys::Esc, textscreen::keys::Esc, textscreen::keys::Esc};
  Dispatch(t.ed, cmd::JoinLine);
  FlushLine(t.ed);  // still no memory: the pending text stays in the buffer
  std::string text;
  // While the cursor line is dirty its text is the one in the buffer and the stored copy is out of
  // date; other lines are read from the store.
  for (u16 n = 1; n <= t.ed.files.cur.lineCount; ++n)
    text += (n == t.ed.files.cur.lineNo && t.ed.line.dirty ? t.line() : t.stored(n)) + "\n";
  // The "b" must appear once: missing means it was lost, and twice means it was stored above
  // without leaving the line below.
  EXPECT_EQ(text, first + "b\ncdefgh\n");
  EXPECT_EQ(t.ed.line.dirty, 1) << "the line that could not be stored is still to be stored";
}

// A line whose tabs would take it past the buffer's 1000 columns: an edit of it must not
// cut off its end when the line is stored.
TEST(EditCommands, ALineTooWideWithItsTabsKeepsItsEndWhenEdited) {
  // Hides the outer Case inside this test.
  struct Case {
    const char* what;
    std::string text;
    std::string stored;  // after DelCh at column 1 and a move down
  };
  const std::string a995(995, 'a'), a999(999, 'a');
  // With stops 8 apart, a leading tab and 995 characters need 1003 columns, so the tab stays a tab
  // and DelCh removes it whole. With 992 characters they need exactly 1000, so the tab becomes 8
  // blanks and DelCh leaves 7. 200 tabs would need 1600 columns, and DelCh takes one of them.
  const Case cases[] = {
      {"a tab that takes it past", "\t" + a995, a995},
      {"many tabs", std::string(200, '\t') + "end", std::string(199, '\t') + "end"},
      {"just fitting: expanded as usual", "\t" + std::string(992, 'a'), "       " + std::string(992, 'a')},
      {"no tabs", "b" + a999, a999},
  };
  for (const Case& c : cases) {
    TestEditor t;
    // Both settings are made before the file is opened, so they are in force when its first line
    // is loaded.
    t.ed.set.TabsExpand = 1;
    t.ed.set.DefaultPTab = 8;
    // The second line gives NextLine somewhere to go.
    t.open("notes", {c.text.c_str(), "next"});
    Dispatch(t.ed, cmd::DelCh);
    // Leaving the line is what stores it, so stored(1) is read without a FlushLine.
    EXPECT_EQ(NextLine(t.ed), 1) << c.what;
    EXPECT_EQ(t.stored(1), c.stored) << c.what;
  }
}

}  // namespace
}  // namespace tavlo
