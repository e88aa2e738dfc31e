// Blocks and scratch buffers: (text, marks, cursor, commands) → (text, marks, cursor).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "texteditor/block.h"
#include "texteditor/scratch.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

namespace k = textscreen::keys;

struct Marks {
  u8 type = 4;  // 4: no block
  u16 beginLine = 0, beginColumn = 0, endLine = 0, endColumn = 0;
};

struct Case {
  const char* what;
  std::vector<std::string> lines;
  // The block before the first command. A row that leaves it at type 4 starts without one.
  Marks marks;
  u16 line, column;
  std::vector<u8> commands;
  std::vector<std::string> after;
  Marks afterMarks;  // type 4: no block
  // The result of the last command only. Earlier results in the row are not checked.
  s16 result = 1;
  // Runs after the block is placed, to change settings such as the sort flags or insert mode.
  std::function<void(Editor&)> setup = [](Editor&) {};
  // Queued before the first command, in the order in which the prompts will read them.
  std::vector<textscreen::KeyWord> keys = {};
};

std::vector<Case> cases() {
  // The flags are those that Sort tests: 1 ignores case, 2 sorts descending and 0 does neither.
  auto sortFlags = [](u8 f) { return [f](Editor& e) { e.set.SortFlags = f; }; };
  return {
      {"a character block moved out joins its first line's head to its last line's rest",
       {"first", "abcdefgh", "middle", "ABCDEFGH", "last"}, {1, 2, 5, 4, 3}, 1, 1, {cmd::Cut},
       {"first", "abcdCDEFGH", "last"}, {}},
      {"... and pasted in mid-line, its first line follows the text before the cursor",
       {"0123456789", "xy"}, {1, 1, 3, 1, 6}, 2, 2, {cmd::Cut, cmd::Paste}, {"0156789", "x234y"}, {1, 2, 2, 2, 5}},
      {"a multi-line character block pasted in mid-line joins its last line to the rest",
       {"one two", "three four", "XY"}, {1, 1, 5, 2, 6}, 3, 2, {cmd::Copy, cmd::Paste},
       {"one two", "three four", "Xtwo", "threeY"}, {1, 3, 2, 4, 6}},
      {"a three-line block pasted at the end of its own first line",
       {"ains1", "ins2", "ins3b"}, {1, 1, 2, 3, 5}, 1, 1, {cmd::Copy, cmd::EndLine, cmd::Paste},
       {"ains1ins1", "ins2", "ins3", "ins2", "ins3b"}, {1, 1, 6, 3, 5}, 1,
       [](Editor& e) { e.set.Insert = 1; }},
      {"a column paste pads a short line with blanks to the block's width",
       {"abcdef", "gh", "ijklmn", "XY", "XY", "XY"}, {3, 1, 3, 3, 7}, 4, 2, {cmd::Copy, cmd::Paste},
       {"abcdef", "gh", "ijklmn", "XcdefY", "X    Y", "XklmnY"}, {3, 4, 2, 6, 6}},
      {"PasteOver of a column block overwrites",
       {"abcd", "efgh", "123456", "789012"}, {3, 1, 2, 2, 4}, 3, 3, {cmd::Copy, cmd::PasteOver},
       {"abcd", "efgh", "12bc56", "78fg12"}, {3, 3, 3, 4, 5}},
      {"Copy without a block takes the cursor line; Paste puts it below and marks it",
       {"one", "two"}, {}, 1, 2, {cmd::Copy, cmd::Paste}, {"one", "one", "two"}, {2, 2, 1, 2, 1001}},
      {"Copy without a block fails when LineIfNoBlock is off",
       {"one"}, {}, 1, 1, {cmd::Copy}, {"one"}, {}, 0, [](Editor& e) { e.set.LineIfNoBlock = 0; }},
      {"MoveBlock of lines to below another line",
       {"a", "b", "c", "d"}, {2, 1, 1, 2, 1001}, 4, 1, {cmd::MoveBlock}, {"c", "d", "a", "b"}, {2, 3, 1, 4, 1001}},
      {"CopyBlock of a character block inside a line",
       {"hello world"}, {1, 1, 1, 1, 6}, 1, 7, {cmd::CopyBlock}, {"hello helloworld"}, {1, 1, 7, 1, 12}},
      {"MarkWord in mid-word marks exactly the word",
       {"int counter = 0;"}, {}, 1, 7, {cmd::MarkWord}, {"int counter = 0;"}, {1, 1, 5, 1, 12}},
      {"MarkWord on a blank fails", {"int counter"}, {}, 1, 4, {cmd::MarkWord}, {"int counter"}, {}, 0},
      {"MarkLine twice marks the lines between",
       {"a", "b", "c"}, {}, 1, 1, {cmd::MarkLine, cmd::CursorDown, cmd::MarkLine}, {"a", "b", "c"}, {2, 1, 1, 2, 1001}},
      {"MarkColumn twice marks the rectangle with the cursor inside",
       {"abcd", "efgh"}, {}, 1, 2, {cmd::MarkColumn, cmd::CursorDown, cmd::CursorRight, cmd::MarkColumn}, {"abcd", "efgh"},
       {3, 1, 2, 2, 4}},
      {"MarkCharacter twice stops before the cursor",
       {"abcd", "efgh"}, {}, 1, 2, {cmd::MarkCharacter, cmd::CursorDown, cmd::MarkCharacter}, {"abcd", "efgh"}, {1, 1, 2, 2, 2}},
      {"a sort of a column block ascending: lines shorter than the block first",
       {"x b", "x a", "x", "x c"}, {3, 1, 3, 4, 4}, 1, 1, {cmd::Sort}, {"x", "x a", "x b", "x c"}, {3, 1, 3, 4, 4}, 1,
       sortFlags(0)},
      {"descending", {"x b", "x a", "x", "x c"}, {3, 1, 3, 4, 4}, 1, 1, {cmd::Sort}, {"x c", "x b", "x a", "x"},
       {3, 1, 3, 4, 4}, 1, sortFlags(2)},
      {"ignoring case", {"b", "A", "a", "B"}, {3, 1, 1, 4, 2}, 1, 1, {cmd::Sort}, {"A", "a", "b", "B"}, {3, 1, 1, 4, 2},
       1, sortFlags(1)},
      {"stable: equal keys keep their order", {"1 z", "0 y", "1 x", "0 w"}, {3, 1, 1, 4, 2}, 1, 1, {cmd::Sort},
       {"0 y", "0 w", "1 z", "1 x"}, {3, 1, 1, 4, 2}, 1, sortFlags(0)},
      {"case matters without the flag", {"b", "A", "a", "B"}, {3, 1, 1, 4, 2}, 1, 1, {cmd::Sort}, {"A", "B", "a", "b"},
       {3, 1, 1, 4, 2}, 1, sortFlags(0)},
      {"a sort of a line block fails", {"b", "a"}, {2, 1, 1, 2, 1001}, 1, 1, {cmd::Sort}, {"b", "a"}, {2, 1, 1, 2, 1001}, 0},
      {"ShiftLeft in the block's lines shifts them all", {"  a", "  b", "  c"}, {2, 1, 1, 2, 1001}, 1, 1,
       {cmd::ShiftLeft}, {" a", " b", "  c"}, {2, 1, 1, 2, 1001}},
      {"ShiftLeft outside the block's lines shifts only the cursor line", {"  a", "  b", "  c"}, {2, 1, 1, 1, 1001},
       3, 1, {cmd::ShiftLeft}, {"  a", "  b", " c"}, {2, 1, 1, 1, 1001}},
      {"ShiftRight of a column block keeps the text right of it in place", {"ab  cd", "ef  gh"}, {3, 1, 1, 2, 5},
       1, 1, {cmd::ShiftRight}, {" ab cd", " ef gh"}, {3, 1, 1, 2, 5}},
      {"DelBlock then UnKill brings back the block's last line", {"a", "b", "c", "d"}, {2, 2, 1, 3, 1001}, 1, 1,
       {cmd::DelBlock, cmd::UnKill}, {"c", "a", "d"}, {}},
      {"Upper over a block", {"abc", "def"}, {1, 1, 2, 2, 2}, 1, 2, {cmd::Upper}, {"aBC", "Def"}, {1, 1, 2, 2, 2}},
      {"Flip outside the block flips the character under the cursor", {"abc", "dEf"}, {1, 1, 1, 1, 2}, 2, 2,
       {cmd::Flip}, {"abc", "def"}, {1, 1, 1, 1, 2}},
      {"FillBlock of a line block fills to column 1000", {"ab"}, {2, 1, 1, 1, 1001}, 1, 1, {cmd::FillBlock},
       {std::string(1000, '-')}, {2, 1, 1, 1, 1001}, 1, [](Editor&) {}, {textscreen::typedCharWord('-'), k::Enter}},
      {"a split before the block moves it down", {"xyz", "abc"}, {1, 2, 1, 2, 3}, 1, 2, {cmd::SplitLine},
       {"x", "yz", "abc"}, {1, 3, 1, 3, 3}},
      {"a split inside it carries its end to the new line", {"abcdef"}, {1, 1, 2, 1, 5}, 1, 3, {cmd::SplitLine},
       {"ab", "cdef"}, {1, 1, 2, 2, 3}},
      {"a join brings the marks up with their columns shifted", {"ab", "cdef"}, {1, 2, 2, 2, 4}, 1, 1, {cmd::JoinLine},
       {"abcdef"}, {1, 1, 4, 1, 6}},
      {"StoreScratch, then GetScratch of that name", {"word", ""}, {1, 1, 1, 1, 5}, 2, 1, {cmd::StoreScratch, cmd::GetScratch},
       {"word", "word"}, {1, 2, 1, 2, 5}, 1, [](Editor&) {},
       {textscreen::typedCharWord('q'), k::Enter, textscreen::typedCharWord('q'), k::Enter}},
  };
}

TEST(Blocks, Table) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // A new editor for each row keeps blocks, settings and scratch contents from reaching the next
    // one.
    TestEditor t;
    CreateFile(t.ed, "++sys1++", TypeScratch);
    // The number of the current file is taken right after each CreateFile, before the next one or
    // openAt can make another file current.
    t.ed.files.scrap = t.ed.files.current;
    CreateFile(t.ed, "++sys2++", TypeScratch);
    t.ed.files.sys2 = t.ed.files.current;
    t.openAt("notes", c.lines, c.line, c.column, [&](Editor& e) {
      // The block gets the id of the file just opened. With another id IsBlockHere would refuse
      // it, and the marking commands would drop it.
      if (c.marks.type != 4)
        e.block = BlockState{e.files.cur.id, c.marks.beginLine, c.marks.beginColumn, c.marks.endLine,
                             c.marks.endColumn, c.marks.type, c.marks.beginLine, 0, 1};
      c.setup(e);
    });
    for (auto w : c.keys) t.term.script.push_back(w);
    // Neither 0 nor 1, so a row without commands cannot pass by accident.
    s16 result = -1;
    for (u8 command : c.commands) {
      // Brings a block that is still being marked up to the cursor before the next command sees
      // it. Without a dropped anchor it returns at once.
      UpdateBlockState(t.ed);
      // The loop's fields name the same command that Dispatch gets, so code that looks at either
      // sees one command.
      t.ed.loop.CommandByte = command;
      t.ed.loop.CurrentKey.command = command;
      result = Dispatch(t.ed, command);
    }
    EXPECT_EQ(result, c.result);
    // The comparison reads stored lines, and a command may leave its change in the buffer, as Flip
    // does for a single character. A failed flush ends the whole table, since ASSERT_TRUE returns
    // from the test.
    ASSERT_TRUE(FlushLine(t.ed));
    FileRecord& f = t.ed.files.cur;
    std::vector<std::string> got;
    for (u16 i = 1; i <= f.lineCount; ++i) got.push_back(t.stored(i));
    EXPECT_EQ(got, c.after);
    const BlockState& b = t.ed.block;
    // For no block, only validity counts: the fields may hold leftovers, as when both ends
    // coincide. They are printed to show which block was found, with the type as an int because a
    // u8 would print as a character.
    if (c.afterMarks.type == 4) {
      EXPECT_FALSE(IsBlockValid(t.ed)) << int(b.type) << " " << b.beginLine << "," << b.beginColumn << " "
                                       << b.endLine << "," << b.endColumn;
    } else {
      // Each field has its own check, so a failure tells which end or column is off.
      EXPECT_EQ(b.type, c.afterMarks.type);
      EXPECT_EQ(b.beginLine, c.afterMarks.beginLine);
      EXPECT_EQ(b.beginColumn, c.afterMarks.beginColumn);
      EXPECT_EQ(b.endLine, c.afterMarks.endLine);
      EXPECT_EQ(b.endColumn, c.afterMarks.endColumn);
    }
  }
}

}  // namespace
}  // namespace tavlo
