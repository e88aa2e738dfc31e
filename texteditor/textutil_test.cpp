// The text helpers: tabs, columns, numbers, comparison and path text.
#include "texteditor/textutil.h"

#include <gtest/gtest.h>

#include <string>

#include "texteditor/testing/testfixture.h"
#include "texteditor/vectors.h"

namespace tavlo {
namespace {

// Compares the text helpers with tables of inputs and expected results, so a new case is usually
// one more row. The small wrappers pass a std::string as the byte pointer and length that the
// helpers take; that pointer is valid only while its string lives. The cursor-line and environment
// tests build a TestEditor, because those functions work on state kept in the editor.
const u8* b(const std::string& s) { return reinterpret_cast<const u8*>(s.data()); }

// room must not exceed LineMax, the size of the local buffer that takes the result.
std::string expand(const std::string& s, u16 w, u16 room = LineMax, bool on = true) {
  u8 out[LineMax];
  u16 n = ExpandLine(b(s), static_cast<u16>(s.size()), out, room, on, w);
  return std::string(reinterpret_cast<char*>(out), n);
}

// CompressLine works in place, so the string is taken by value; bytes behind the returned length
// are left over and cut off.
std::string compress(std::string s, u16 w) {
  u16 n = CompressLine(reinterpret_cast<u8*>(s.data()), static_cast<u16>(s.size()), w);
  return s.substr(0, n);
}

TEST(TextUtil, TabExpansion) {
  struct Case {
    std::string in;
    u16 w;
    std::string out;
  };
  for (const Case& c : {Case{"\tx\t", 4, "    x   "}, {"ab\tc", 8, "ab      c"}, {"\t", 1, " "},
                        {"no tabs", 4, "no tabs"}, {"", 4, ""}})
    EXPECT_EQ(expand(c.in, c.w), c.out) << c.in;
  EXPECT_EQ(expand("\tx", 4, 2), "  ") << "stops at the room given";
  EXPECT_EQ(expand("\tx", 4, LineMax, false), "\tx");
  EXPECT_EQ(expand(std::string(300, '\t'), 8).size(), 1000u);
}

TEST(TextUtil, TabCompression) {
  struct Case {
    std::string in;
    std::string out;
  };
  // With stops every 4 columns, the six blanks behind " x" reach two stops and become two tabs. A
  // single blank stays a blank even where it ends at a stop, as in "abc d". The rows with a quote
  // or an existing tab come back unchanged.
  for (const Case& c : {Case{"        x", "\t\tx"}, {" x      y", " x\t\ty"}, {"\"       x", "\"       x"},
                        {"a   b", "a\tb"}, {"abc d", "abc d"}, {"x\t    y", "x\t    y"}, {"x  ", "x  "}})
    EXPECT_EQ(compress(c.in, 4), c.out) << c.in;
}

TEST(TextUtil, IndexAndColumn) {
  std::string s = "\tab";
  EXPECT_EQ(IndexToColumn(b(s), 3, 2, true, 8), 9);
  EXPECT_EQ(IndexToColumn(b(s), 3, 1, true, 8), 1);
  EXPECT_EQ(IndexToColumn(b(s), 3, 2, false, 8), 2);
  struct Case {
    u16 column, index;
  };
  // The tab covers columns 1 to 8, so they share index 1. Past the last byte, index and column go
  // on in step: column 10 is byte 3, so column 15 gives 3 + 5 = 8.
  for (Case c : {Case{1, 1}, {5, 1}, {8, 1}, {9, 2}, {10, 3}, {11, 4}, {15, 8}})
    EXPECT_EQ(ColumnToIndex(b(s), 3, c.column, true, 8), c.index) << c.column;
}

TEST(TextUtil, Numbers) {
  struct Case {
    const char* in;
    s16 value;
  };
  // Reading ends at the first character that is no digit, and the value wraps at 16 bits: 70000 -
  // 65536 = 4464.
  for (Case c : {Case{"  -12abc", -12}, {"abc", 0}, {"\t42", 42}, {"+7", 7}, {"65536", 0}, {"70000", 4464}, {"", 0}})
    EXPECT_EQ(ParseNumber(c.in), c.value) << c.in;
  char buf[20];
  NumberToText(0, buf);
  EXPECT_STREQ(buf, "0");
  NumberToText(65535, buf);
  EXPECT_STREQ(buf, "65535");
  NumberToTextBase(0x41, buf, 16);
  EXPECT_STREQ(buf, "41");
  NumberToTextBase(35, buf, 36);
  EXPECT_STREQ(buf, "Z");
  TwoDigits(7, buf);
  EXPECT_STREQ(buf, "07");
  TwoDigits(42, buf);
  EXPECT_STREQ(buf, "42");
}

TEST(TextUtil, Comparison) {
  struct Case {
    std::string a, b;
    int exact, folded;
  };
  // Bytes compare as unsigned values, which puts \xE9 behind "e"; a text that is the start of the
  // other sorts before it.
  for (const Case& c : {Case{"ab", "abc", -1, -1}, {"WORD", "word", -1, 0}, {"b", "a", 1, 1}, {"", "", 0, 0},
                        {"\xE9", "e", 1, 1}}) {
    EXPECT_EQ(CompareText(b(c.a), c.a.size(), b(c.b), c.b.size()), c.exact) << c.a << "/" << c.b;
    EXPECT_EQ(CompareTextNoCase(b(c.a), c.a.size(), b(c.b), c.b.size()), c.folded) << c.a << "/" << c.b;
  }
  // Positions count from 1, which leaves 0 free for not found.
  EXPECT_EQ(FindText(b(std::string("lo")), 2, b(std::string("hello")), 5), 4u);
  EXPECT_EQ(FindText(b(std::string("lox")), 3, b(std::string("hello")), 5), 0u);
  EXPECT_EQ(FindTextNoCase(b(std::string("LL")), 2, b(std::string("hello")), 5), 3u);
  const u8 table[] = {'a', 'b', 0, 'c'};
  EXPECT_EQ(FindByte('b', table, 4), 2u);
  EXPECT_EQ(FindByte('c', table, 4), 0u) << "the search stops at a NUL";
  const u16 words[] = {5, 9, 11};
  EXPECT_EQ(FindWord(words, 11, 3), 3u);
  u8 set[32] = {};
  // Bit 9 is in byte 9 / 8 = 1 at bit 9 % 8 = 1, hence 0x02. SetBit counts in 16-bit words, so bit
  // 17 is bit 1 of word 1.
  set[1] = 0x02;
  EXPECT_EQ(TestBit(set, 9), 1);
  EXPECT_EQ(TestBit(set, 8), 0);
  u16 w[16] = {};
  SetBit(w, 17);
  EXPECT_EQ(w[1], 2);
}

TEST(TextUtil, FileNameText) {
  char text[] = "  one\ttwo  three ";
  char* cursor = text;
  EXPECT_STREQ(NextToken(cursor), "one");
  EXPECT_STREQ(NextToken(cursor), "two");
  EXPECT_STREQ(NextToken(cursor), "three");
  EXPECT_EQ(NextToken(cursor), nullptr);
  struct Ext {
    const char* name;
    int pos;
  };
  for (Ext e : {Ext{"a.txt", 2}, {"dir.d/name", 0}, {"dir.d/name.c", 11}, {"noext", 0}, {".profile", 1}})
    EXPECT_EQ(ExtensionPos(e.name), e.pos) << e.name;
  char buf[80];
  ReplaceExtension("notes.txt", buf, sizeof buf, ".bak");
  EXPECT_STREQ(buf, "notes.bak");
  ReplaceExtension("dir.d/notes", buf, sizeof buf, ".bak");
  EXPECT_STREQ(buf, "dir.d/notes.bak");
  struct Norm {
    const char* in;
    const char* out;
  };
  // A ".." at the root is dropped, but one that starts a relative path stays, as there is no part
  // before it to remove.
  for (Norm n : {Norm{"/a/b/../c/./f.txt", "/a/c/f.txt"}, {"/../x", "/x"}, {"a/./b/", "a/b/"}, {"../x", "../x"},
                 {"/", "/"}}) {
    char p[80];
    std::snprintf(p, sizeof p, "%s", n.in);
    NormalisePath(p);
    EXPECT_STREQ(p, n.out) << n.in;
  }
  char path[] = "/usr/local/bin/tavlo";
  DirectoryPart(path);
  EXPECT_STREQ(path, "/usr/local/bin/");
  EXPECT_EQ(HasWildcards("*.c"), 1);
  EXPECT_EQ(HasWildcards("a.c"), 0);
  // The time is 9:05:07.30, and its four numbers are joined without leading zeros.
  BuildTempName(((9 * 60 + 5) * 60 + 7) * 100 + 30, buf, sizeof buf);
  EXPECT_STREQ(buf, "95730.ttt");
}

TEST(TextUtil, CursorLineTests) {
  TestEditor t;
  t.open("A.TXT", {"  word next"});
  EXPECT_EQ(FirstNonblank(t.ed), 3);
  EXPECT_EQ(IsBlankAtCursor(t.ed), 1);
  EXPECT_EQ(SkipBlanks(t.ed), 1);
  EXPECT_EQ(t.ed.files.cur.column, 3);
  EXPECT_EQ(IsWordChar(t.ed), 1);
  EXPECT_EQ(SkipToBlank(t.ed), 1);
  EXPECT_EQ(t.ed.files.cur.column, 7);
  SkipBlanks(t.ed);
  EXPECT_EQ(SkipToBlank(t.ed), 0) << "the end of the text comes first";
  SetColumn(t.ed, 50);
  EXPECT_EQ(CharAtCursor(t.ed), ' ');
}

TEST(Environment, GetEnvComparesTheNameWithItsEquals) {
  TestEditor t;
  char a[] = "COMSPECX=/bin/no", c[] = "COMSPEC=/bin/sh", p[] = "PROMPT=$p$g";
  // COMSPECX comes first so that a match on the name without its "=" would pick the wrong entry.
  char* env[] = {a, c, p, nullptr};
  TakeEnvironment(t.ed, env);
  char out[256];
  GetEnv(t.ed, "COMSPEC=", out, sizeof out);
  EXPECT_STREQ(out, "/bin/sh");
  GetEnv(t.ed, "MISSING=", out, sizeof out);
  EXPECT_STREQ(out, "");
  char small[4];
  GetEnv(t.ed, "PROMPT=", small, sizeof small);
  EXPECT_STREQ(small, "$p$");
  char* none[] = {a, nullptr};
  TakeEnvironment(t.ed, none);
  GetEnv(t.ed, "COMSPEC=", out, sizeof out);
  EXPECT_STREQ(out, "");
}

}  // namespace
}  // namespace tavlo
