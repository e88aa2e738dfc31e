// File and window records, the ring, per-extension settings and the cursor primitives.
#include "texteditor/records.h"

#include <gtest/gtest.h>

#include "texteditor/files.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

// Guards the packed layout that the record readers and writers share. A round trip alone would
// still pass if both sides moved a field together, so the raw bytes are checked too: the last byte
// must be scratchFlag's 5, and view.curNode must lie 44 bytes into a window record.
TEST(Records, PackedSizesAndFieldsRoundTrip) {
  TestEditor t;
  FarPtr p = FarAlloc(t.ed.heap, FileRecordSize);
  FileRecord r;
  r.next = 0x12345678;
  r.id = 7;
  r.lineNo = 999;
  std::strcpy(r.name, "SOME.TXT");
  r.attributes = 0x8001;
  r.scratchFlag = 5;
  writeFileRecord(t.ed, p, r);
  FileRecord back = readFileRecord(t.ed, p);
  EXPECT_EQ(back.next, r.next);
  EXPECT_EQ(back.lineNo, 999);
  EXPECT_STREQ(back.name, "SOME.TXT");
  EXPECT_EQ(back.attributes, 0x8001);
  EXPECT_EQ(back.scratchFlag, 5);
  EXPECT_EQ(farBytes(t.ed.heap, p, FileRecordSize)[FileRecordSize - 1], 5) << "the last field ends the record";
  FarPtr w = FarAlloc(t.ed.heap, WindowRecordSize);
  WindowRecord wr;
  wr.view.curNode = 0xCAFEF00D;
  writeWindowRecord(t.ed, w, wr);
  EXPECT_EQ(farGet32(t.ed.heap, w + 44), 0xCAFEF00D);
}

TEST(Records, AFileComesWithItsKillBufferInFront) {
  TestEditor t;
  u16 id = t.open("/work/a.txt", {"line"});
  // Opening one file makes two records: recordCount counts the kill buffer as well, fileCount does
  // not.
  EXPECT_EQ(t.ed.files.recordCount, 2);
  EXPECT_EQ(t.ed.files.fileCount, 1);
  FileRecord kill = readFileRecord(t.ed, t.ed.files.cur.killBuffer);
  // The kill buffer's name is the file's with its first character replaced by a plus sign, so the
  // leading slash of /work/a.txt is lost.
  EXPECT_STREQ(kill.name, "+work/a.txt");
  EXPECT_EQ(kill.type, TypeKill);
  EXPECT_EQ(kill.next, t.ed.files.current) << "the file is linked right behind its kill buffer";
  // Measured with the first file already open, so the comparison after the quit covers B.TXT's
  // memory alone.
  std::uint32_t before = TotalFree(t.ed.heap);
  t.open("B.TXT", {"other"});
  ForceQuitFile(t.ed);
  EXPECT_EQ(t.ed.files.recordCount, 2);
  EXPECT_EQ(t.ed.files.cur.id, id);
  EXPECT_EQ(TotalFree(t.ed.heap), before) << "the file, its kill buffer and its line are given back";
}

TEST(Records, TabWidthsAndCModeFromTheExtension) {
  struct Case {
    const char* name;
    u16 pTab, cTab;
    u8 cMode;
  };
  // The extension is matched without regard to case (doc.Doc gets 5 like README.TXT) and is looked
  // for in the last path component: the dot in dir.txt/NOTES belongs to the directory, so that
  // name keeps the widths of a name without extension.
  for (Case c : {Case{"NOTES", 2, 2, 0}, {"MAIN.C", 2, 2, 1}, {"README.TXT", 5, 5, 0},
                 {"src/main.cpp", 2, 2, 1}, {"x.cxx", 2, 2, 1}, {"doc.Doc", 5, 5, 0},
                 {"dir.txt/NOTES", 2, 2, 0}, {"trailing.", 2, 2, 0}}) {
    TestEditor t;
    t.open(c.name, {"x"});
    EXPECT_EQ(t.ed.files.cur.pTabWidth, c.pTab) << c.name;
    EXPECT_EQ(t.ed.files.cur.cTabWidth, c.cTab) << c.name;
    EXPECT_EQ(t.ed.files.cur.cMode, c.cMode) << c.name;
  }
  TestEditor t;
  // Must be cleared before the open, because cMode is already in the record when open returns.
  t.ed.set.CModeByExtension = 0;
  t.open("MAIN.C", {"x"});
  EXPECT_EQ(t.ed.files.cur.cMode, 0);
}

TEST(Records, FindOrCreateRefusesAFileWhereABufferWasAsked) {
  TestEditor t;
  u16 a = t.open("A.TXT", {"a"});
  u16 b = t.open("B.TXT", {"b"});
  // B.TXT was opened last, so finding A.TXT also makes it current; the refused request for B.TXT
  // must then leave A.TXT selected.
  EXPECT_EQ(FindOrCreate(t.ed, "A.TXT", TypeFile), a);
  EXPECT_EQ(FindOrCreate(t.ed, "B.TXT", TypeScratch), 0);
  EXPECT_EQ(t.ed.files.cur.id, a) << "the file current before stays current";
  u16 s = FindOrCreate(t.ed, "scratch", TypeScratch);
  EXPECT_NE(s, 0);
  EXPECT_EQ(t.ed.files.scratchCount, 1);
  // A.TXT and B.TXT both have a kill buffer called +.TXT, so the name alone does not tell which
  // one is found. The test therefore compares with the current record and its type.
  u16 k = FindOrCreate(t.ed, "+.TXT", TypeScratch);
  EXPECT_EQ(k, t.ed.files.cur.id);
  EXPECT_EQ(t.ed.files.cur.type, TypeKill) << "a kill buffer counts as a buffer";
  u16 lower = FindOrCreate(t.ed, "a.txt", TypeFile);
  EXPECT_NE(lower, 0);
  EXPECT_NE(lower, a) << "names are compared with their case, as the file system does";
  (void)b;
}

// With one file the ring still holds its kill buffer. The search must pass over that buffer, and
// coming back to the starting file counts as failure. With two files either direction reaches the
// other one.
TEST(Records, NextFileSkipsBuffersAndFailsWithOneFile) {
  TestEditor t;
  u16 a = t.open("A.TXT", {"a"});
  EXPECT_EQ(NextFileRecord(t.ed, false), 0);
  EXPECT_EQ(t.ed.files.cur.id, a);
  u16 b = t.open("B.TXT", {"b"});
  EXPECT_EQ(NextFileRecord(t.ed, false), 1);
  EXPECT_EQ(t.ed.files.cur.id, a);
  EXPECT_EQ(NextFileRecord(t.ed, true), 1);
  EXPECT_EQ(t.ed.files.cur.id, b);
}

TEST(Records, SwitchingFilesKeepsEachFilesEdits) {
  TestEditor t;
  u16 a = t.open("A.TXT", {"a1", "a2"});
  u16 b = t.open("B.TXT", {"b1"});
  SelectFileById(t.ed, a);
  // The typed text is still in the shared line buffer here; selecting the other file has to store
  // it before that buffer is loaded with b1.
  t.typeInto("edited");
  SelectFileById(t.ed, b);
  EXPECT_EQ(t.line(), "b1");
  SelectFileById(t.ed, a);
  EXPECT_EQ(t.line(), "edited");
  EXPECT_EQ(AnyModified(t.ed), 1);
}

TEST(Records, NoMemoryForANewFileLeavesTheCurrentOneUsable) {
  TestEditor t;
  u16 a = t.open("A.TXT", {"a1"});
  t.typeInto("changed");
  while (LargestFree(t.ed.heap) >= 2048) FarAlloc(t.ed.heap, 1024);
  t.term.script = {textscreen::keys::Esc};
  EXPECT_EQ(CreateFile(t.ed, "B.TXT", TypeFile), 0);
  EXPECT_EQ(t.ed.files.cur.id, a);
  EXPECT_EQ(t.line(), "changed");
  // The first shortage leaves room for small pieces; this loop takes that too, so now even the
  // cursor line cannot be stored. CreateRecord must then give up before it leaves the current
  // file, since switching would overwrite the edit in the line buffer.
  while (FarAlloc(t.ed.heap, 8)) {
  }
  t.term.script = {textscreen::keys::Esc};
  EXPECT_EQ(CreateRecord(t.ed, "C", TypeScratch), 0);
  EXPECT_EQ(t.ed.files.cur.id, a);
  EXPECT_EQ(t.line(), "changed") << "the line that could not be stored stays in the buffer";
  EXPECT_EQ(t.ed.line.dirty, 1);
  // Still A.TXT and its kill buffer: neither failed call may leave a half-made record in the ring.
  EXPECT_EQ(t.ed.files.recordCount, 2);
}

TEST(Records, ClosingAFileMovesOrClosesTheWindowsThatShowIt) {
  struct Case {
    const char* what;
    u8 closeQuitWindows;
    int windows;
    u16 windowsAfter;
  };
  for (Case c : {Case{"one window switches to the other file", 1, 1, 1},
                 {"two windows on it close down to one", 1, 2, 1},
                 {"without the setting both windows switch", 0, 2, 2}}) {
    TestEditor t;
    u16 a = t.open("A.TXT", {"a"});
    u16 b = t.open("B.TXT", {"b"});
    if (c.windows == 2) NewWindow(t.ed, 1, 13, 80, 25);
    t.ed.set.CloseQuitWindows = c.closeQuitWindows;
    ForceQuitFile(t.ed);
    EXPECT_EQ(t.ed.files.fileCount, 1) << c.what;
    EXPECT_EQ(t.ed.files.cur.id, a) << c.what;
    EXPECT_EQ(t.ed.windows.count, c.windowsAfter) << c.what;
    FarPtr w = t.ed.windows.current;
    for (u16 i = 0; i < t.ed.windows.count; ++i) {
      // The current window's live state is the working copy in windows.cur, and its record in far
      // memory may lag behind. The others are read from their records, reached through next.
      WindowRecord r = i == 0 ? t.ed.windows.cur : readWindowRecord(t.ed, w);
      EXPECT_NE(r.view.fileId, b) << c.what << ": window " << i << " still shows the closed file";
      w = r.next;
    }
    EXPECT_EQ(t.line(), "a") << c.what;
  }
}

TEST(Cursor, ColumnsAndTheViewStayInsideTheLine) {
  TestEditor t;
  t.open("A.TXT", {"x"});
  FileRecord& f = t.ed.files.cur;
  EXPECT_EQ(SetColumn(t.ed, 1000), 1);
  EXPECT_EQ(f.cursorX, 80);
  // The column is the sum of the hidden columns and the one-based screen position, here 920 + 80 =
  // 1000. That is also the last column, so ColumnRight has nowhere to go.
  EXPECT_EQ(f.scrollOffset, 920);
  EXPECT_EQ(ColumnRight(t.ed), 0);
  EXPECT_EQ(ShiftView(t.ed, 5), 1);
  EXPECT_EQ(f.column, 1000) << "the view cannot show column 1001";
  EXPECT_EQ(SetColumn(t.ed, 1), 1);
  EXPECT_EQ(f.cursorX, 1);
  EXPECT_EQ(f.scrollOffset, 0);
  EXPECT_EQ(ShiftView(t.ed, -5), 1);
  EXPECT_EQ(f.column, 1) << "nor start left of column 1";
  EXPECT_EQ(f.column, f.scrollOffset + f.cursorX);
}

TEST(Cursor, LineMovesKeepTheCursorRowInTheWindow) {
  TestEditor t;
  t.open("A.TXT", {"1", "2", "3"});
  t.ed.windows.cur.rows = 2;
  EXPECT_EQ(LineDown(t.ed), 1);
  EXPECT_EQ(LineDown(t.ed), 1);
  EXPECT_EQ(t.ed.files.cur.cursorRow, 2);
  EXPECT_EQ(LineDown(t.ed), 0);
  EXPECT_EQ(LineUp(t.ed), 1);
  EXPECT_EQ(LineUp(t.ed), 1);
  EXPECT_EQ(t.ed.files.cur.cursorRow, 1);
  EXPECT_EQ(LineUp(t.ed), 0);
  EXPECT_EQ(SetCursorRow(t.ed, 5), 1);
  EXPECT_EQ(t.ed.files.cur.cursorRow, 1) << "line n never stands below row n";
}

TEST(Cursor, EndLineAndEndFile) {
  TestEditor t;
  t.open("A.TXT", {"text   "});
  EXPECT_EQ(EndLine(t.ed), 1);
  // Trailing blanks do not count: the four letters of text put the cursor in column 5, right
  // behind them.
  EXPECT_EQ(t.ed.files.cur.column, 5);
  EXPECT_EQ(EndFile(t.ed), 0) << "on a one-line file EndFile is EndLine";
  TestEditor u;
  u.open("B.TXT", {"a", "bb", "ccc"});
  EXPECT_EQ(EndFile(u.ed), 1);
  EXPECT_EQ(u.ed.files.cur.lineNo, 3);
  EXPECT_EQ(u.ed.files.cur.column, 4);
  EXPECT_EQ(BegFile(u.ed), 1);
  EXPECT_EQ(u.ed.files.cur.lineNo, 1);
  EXPECT_EQ(u.ed.files.cur.column, 1);
}

TEST(Windows, TwoWindowsOnOneFileKeepTheirOwnPlaces) {
  TestEditor t;
  t.open("A.TXT", {"1", "2", "3", "4"});
  NewWindow(t.ed, 1, 13, 80, 25);
  GotoLineCol(t.ed, 4, 3);
  SwitchWindow(t.ed, 0);
  EXPECT_EQ(t.ed.files.cur.lineNo, 1);
  EXPECT_EQ(t.ed.files.cur.column, 1);
  SwitchWindow(t.ed, 0);
  EXPECT_EQ(t.ed.files.cur.lineNo, 4);
  EXPECT_EQ(t.ed.files.cur.column, 3);
  EXPECT_EQ(t.line(), "4");
}

}  // namespace
}  // namespace tavlo
