// The line store: storing the line buffer, size classes, insertion and deletion with the
// block and the other windows kept in step, the kill buffer.
#include "texteditor/linestore.h"

#include <gtest/gtest.h>

#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

// A node takes its text plus the 10 header bytes, rounded up to a multiple of 8. The lengths sit
// on both sides of each step.
TEST(LineStore, NodeBlockSizes) {
  struct Case {
    u16 length;
    std::uint32_t block;
  };
  // A length of 6 gives 16 bytes and just fits, 7 gives 17 and needs 24, and 15 gives 25 and needs
  // 32. The last case has bit 15 set and must size like a plain 5, because the flag is no part of
  // the length.
  for (Case c : {Case{0, 16}, {5, 16}, {6, 16}, {7, 24}, {14, 24}, {15, 32}, {1000, 1016},
                 {0x8000 | 5, 16}})
    EXPECT_EQ(nodeBlockSize(c.length), c.block) << c.length;
}

// A line whose new length falls in the same block size is stored in its old node. A change of
// size, up or down, needs a new one.
TEST(LineStore, FlushKeepsOrMovesTheNodeBySizeClass) {
  struct Case {
    const char* before;
    const char* after;
    bool sameNode;
  };
  // In blocks: 5 to 6 characters stays at 16 bytes, 6 to 7 goes from 16 to 24, 7 to 2 goes back to
  // 16, and 14 to 13 stays at 24.
  for (Case c : {Case{"abcde", "abcdef", true}, {"abcdef", "abcdefg", false}, {"abcdefg", "ab", false},
                 {"abcdefghijklmn", "abcdefghijklm", true}}) {
    TestEditor t;
    t.open("A.TXT", {c.before, "next"});
    // Taken before the edit, so that comparing it with curNode afterwards tells whether the flush
    // replaced the node.
    FarPtr node = t.ed.files.cur.curNode;
    t.typeInto(c.after);
    EXPECT_EQ(FlushLine(t.ed), 1);
    EXPECT_EQ(t.ed.files.cur.curNode == node, c.sameNode) << c.before << " -> " << c.after;
    EXPECT_EQ(t.stored(1), c.after);
    EXPECT_EQ(t.stored(2), "next");
    EXPECT_EQ(t.ed.files.cur.modified, 1);
    EXPECT_EQ(t.ed.line.dirty, 0);
  }
}

TEST(LineStore, OnlyTrailingBlanksAddedChangesNothing) {
  TestEditor t;
  t.open("A.TXT", {"text"});
  FarPtr node = t.ed.files.cur.curNode;
  // Trimmed, the buffer equals the stored text, so the flush succeeds without touching the node or
  // marking the file modified.
  t.typeInto("text  \t ");
  EXPECT_EQ(FlushLine(t.ed), 1);
  EXPECT_EQ(t.ed.files.cur.modified, 0);
  EXPECT_EQ(t.ed.files.cur.curNode, node);
  // With trimming off the blanks are part of the line, and the same kind of edit has to reach the
  // list.
  t.ed.set.TrimTrailing = 0;
  t.typeInto("text  ");
  FlushLine(t.ed);
  EXPECT_EQ(t.stored(1), "text  ");
}

// Takes the memory in 8-byte requests until one fails, so that no gap is left for a node. The
// pointers are dropped, and the heap stays full for the rest of the test.
void exhaustHeap(Editor& ed) {
  while (FarAlloc(ed.heap, 8)) {
  }
}

TEST(LineStore, AFailedFlushKeepsTheEditsAndRefusesTheMove) {
  TestEditor t;
  t.open("A.TXT", {"one", "two"});
  exhaustHeap(t.ed);
  // The out-of-memory box waits for Esc, so the keys must be queued before the first move that
  // fails.
  t.term.script = {textscreen::keys::Esc, textscreen::keys::Esc, textscreen::keys::Esc};
  // The 20 characters need a 32-byte block where "one" has 16, so the flush cannot reuse the old
  // node and has to ask the full heap.
  t.typeInto("one, now much longer");
  EXPECT_EQ(NextLine(t.ed), 0);
  EXPECT_EQ(t.ed.files.cur.lineNo, 1);
  EXPECT_EQ(t.line(), "one, now much longer");
  EXPECT_EQ(t.ed.line.dirty, 1);
  EXPECT_EQ(GotoLineNo(t.ed, 2), 0);
  EXPECT_EQ(t.line(), "one, now much longer");
  // The old node must still be in the list: it may be given up only once its replacement has been
  // allocated.
  EXPECT_EQ(t.stored(1), "one");
  EXPECT_NE(t.term.shown.cells.size(), 0u);
  EXPECT_NE(textscreen::screenText(t.term.shown).find("Out of memory - Press <Esc>"), std::string::npos);
}

TEST(LineStore, OtherWindowsOnTheFileFollowInsertsAndDeletes) {
  struct Case {
    const char* what;
    u16 otherLine;  // the other window's line
    u16 cursor;     // the current window's line when the change is made
    int change;     // +1 insert below the cursor, −1 delete the cursor line
    u16 expected;
    bool nodeFollows;  // the other window's node becomes the file's current one
  };
  // An insert goes below the cursor: with the cursor on 2 the new line is 3, so a window on 5
  // moves to 6, while one on the cursor's own line stays. Deleting the line both windows show
  // keeps the number 3, but its node is gone, so the other view must take over the node that is
  // now current.
  const Case cases[] = {
      {"insert above the other window", 5, 2, +1, 6, false},
      {"insert below the other window", 2, 4, +1, 2, false},
      {"insert on the other window's line", 3, 3, +1, 3, false},
      {"delete above the other window", 5, 2, -1, 4, false},
      {"delete the other window's line", 3, 3, -1, 3, true},
      {"delete below the other window", 2, 4, -1, 2, false},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.open("A.TXT", {"1", "2", "3", "4", "5", "6"});
    GotoLineNo(t.ed, c.otherLine);
    // A second window on the same file at otherLine: split the screen by hand.
    NewWindow(t.ed, 1, 13, 80, 25);
    // This is the window from before the split. After the switch it is the one being edited, and
    // cur.next is the new window, which was left on otherLine.
    FarPtr other = t.ed.windows.cur.prev;
    SwitchWindow(t.ed, 1);
    ASSERT_EQ(t.ed.windows.current, other);
    GotoLineNo(t.ed, c.cursor);
    if (c.change > 0) InsertLineAfter(t.ed, 1, reinterpret_cast<const u8*>("x"));
    else DeleteCurLine(t.ed);
    // Read only after the change, since w is a copy and would not follow it.
    WindowRecord w = readWindowRecord(t.ed, t.ed.windows.cur.next);
    EXPECT_EQ(w.view.lineNo, c.expected) << c.what;
    if (c.nodeFollows) {
      EXPECT_EQ(w.view.curNode, t.ed.files.cur.curNode) << c.what;
    }
  }
}

TEST(LineStore, ANewNodeForTheLineMovesTheOtherWindowToIt) {
  TestEditor t;
  t.open("A.TXT", {"123456", "b"});
  NewWindow(t.ed, 1, 13, 80, 25);  // on line 1 as well
  // The seventh character takes the line from a 16-byte to a 24-byte block, so the flush replaces
  // the node. The other window's view still holds the old pointer unless it is adjusted too.
  t.typeInto("1234567");
  FlushLine(t.ed);
  WindowRecord w = readWindowRecord(t.ed, t.ed.windows.cur.next);
  EXPECT_EQ(w.view.curNode, t.ed.files.cur.curNode);
}

TEST(LineStore, DeletingLinesKeepsTheBlockInStep) {
  struct Case {
    const char* what;
    u16 deleted;
    u16 beginLine, beginColumn, endLine, endColumn;  // after; beginLine 0: block gone
  };
  // The block: a character block from line 3 column 4 to line 5 column 2.
  const Case cases[] = {
      {"a line above", 1, 2, 4, 4, 2},
      {"the first line", 3, 3, 1, 4, 2},
      {"the last line", 5, 3, 4, 4, 1000},
      {"a line below", 6, 3, 4, 5, 2},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.open("A.TXT", {"1", "2", "3", "4", "5", "6"});
    t.ed.block = BlockState{t.ed.files.cur.id, 3, 4, 5, 2, 1, 3, 0, 1};
    GotoLineNo(t.ed, c.deleted);
    DeleteCurLine(t.ed);
    const BlockState& b = t.ed.block;
    EXPECT_EQ(b.beginLine, c.beginLine) << c.what;
    EXPECT_EQ(b.beginColumn, c.beginColumn) << c.what;
    EXPECT_EQ(b.endLine, c.endLine) << c.what;
    EXPECT_EQ(b.endColumn, c.endColumn) << c.what;
  }
  TestEditor t;
  t.open("A.TXT", {"1", "2", "3"});
  t.ed.block = BlockState{t.ed.files.cur.id, 2, 1, 2, 1001, 2, 2, 0, 1};
  GotoLineNo(t.ed, 2);
  DeleteCurLine(t.ed);
  EXPECT_EQ(t.ed.block.fileId, 0) << "deleting the only line of the block removes it";
}

TEST(LineStore, InsertingAboveLineOneKeepsTheCursorOnItsLine) {
  TestEditor t;
  t.open("A.TXT", {"first", "second"});
  EXPECT_EQ(InsertLineBefore(t.ed, 3, reinterpret_cast<const u8*>("new")), 1);
  EXPECT_EQ(t.ed.files.cur.lineNo, 2);
  EXPECT_EQ(t.stored(1), "new");
  EXPECT_EQ(t.stored(2), "first");
  EXPECT_EQ(t.ed.files.cur.lineCount, 3);
}

TEST(LineStore, TypingOnTheEndOfFileRowOfAnEmptyFileMakesLineOne) {
  TestEditor t;
  t.open("A.TXT", {"only"});
  DeleteCurLine(t.ed);
  EXPECT_EQ(t.ed.files.cur.lineCount, 0);
  EXPECT_EQ(t.ed.files.cur.curNode, 0u);
  // Fills the buffer for the row without a node before anything is typed. The flush then has to
  // create a line, because curNode is 0 and there is nothing to replace.
  LoadLine(t.ed);
  t.typeInto("typed");
  EXPECT_EQ(FlushLine(t.ed), 1);
  EXPECT_EQ(t.ed.files.cur.lineCount, 1);
  EXPECT_EQ(t.ed.files.cur.lineNo, 1);
  EXPECT_EQ(t.stored(1), "typed");
}

TEST(LineStore, SteppingStopsAtBothEnds) {
  TestEditor t;
  t.open("A.TXT", {"a", "b", "c"});
  EXPECT_EQ(StepPrev(t.ed), 0);
  EXPECT_EQ(SetLineNo(t.ed, 99), 1);
  EXPECT_EQ(t.ed.files.cur.lineNo, 3);
  EXPECT_EQ(StepNext(t.ed), 0);
  EXPECT_EQ(SetLineNo(t.ed, 3), 0);
  EXPECT_EQ(SetLineNo(t.ed, 0), 1);
  EXPECT_EQ(t.ed.files.cur.lineNo, 1);
  // The row below the last line has the number lineCount + 1 and no node, so StepPrev cannot
  // follow a prev link from it and must still arrive at "c".
  t.ed.files.cur.lineNo = 4;  // the end-of-file row
  t.ed.files.cur.curNode = 0;
  EXPECT_EQ(StepPrev(t.ed), 1);
  LoadLine(t.ed);
  EXPECT_EQ(t.line(), "c");
  EXPECT_EQ(DeleteCurLine(t.ed), 1);
  EXPECT_EQ(DeleteCurLine(t.ed), 0) << "nothing to delete below the last line";
}

TEST(LineStore, TheKillBufferKeepsAtMostKillMaxLines) {
  struct Case {
    u16 killMax;
    int deleted;
    u16 kept;
    const char* oldest;
  };
  // The lines are numbered from 0, so 31 deletions with room for 30 push out "0" and leave "1" as
  // the oldest. With a KillMax of 0 nothing is kept, yet each call still reports success.
  for (Case c : {Case{30, 31, 30, "1"}, {30, 5, 5, "0"}, {1, 3, 1, "2"}, {0, 3, 0, ""}}) {
    TestEditor t;
    t.ed.set.KillMax = c.killMax;
    t.open("A.TXT", {"x"});
    FarPtr kill = t.ed.files.cur.killBuffer;
    for (int i = 0; i < c.deleted; ++i) {
      std::string s = std::to_string(i);
      EXPECT_EQ(AddToKillBuffer(t.ed, kill, static_cast<u16>(s.size()), reinterpret_cast<const u8*>(s.data())), 1);
    }
    FileRecord k = readFileRecord(t.ed, kill);
    EXPECT_EQ(k.lineCount, c.kept) << c.killMax;
    if (c.kept) {
      // The oldest line follows the sentinel, and curNode of the record is the newest.
      FarPtr first = nodeNext(t.ed, k.sentinel);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(nodeText(t.ed, first)), nodeLength(t.ed, first)), c.oldest);
      std::string newest = std::to_string(c.deleted - 1);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(nodeText(t.ed, k.curNode)), nodeLength(t.ed, k.curNode)),
                newest);
    }
  }
}

TEST(LineStore, FreeAllLinesGivesTheMemoryBack) {
  TestEditor t;
  std::uint32_t before = TotalFree(t.ed.heap);
  t.open("A.TXT", {"a", "bb", "a much longer line than the others"});
  FreeAllLines(t.ed);
  EXPECT_EQ(t.ed.files.cur.lineCount, 0);
  // Only the lines are given back. Still in use are two file records, each with a 16-byte block,
  // the size of a node without text, and one window record.
  std::uint32_t records = 2 * (granule(FileRecordSize) + 16) + granule(WindowRecordSize);
  EXPECT_EQ(TotalFree(t.ed.heap), before - records);
}

}  // namespace
}  // namespace tavlo
