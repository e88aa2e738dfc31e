/*
 * Writes small files into a temporary game directory, opens them with opendostext() and checks
 * what the token and line readers return, above all at their limits: the end-of-file mark, a full
 * buffer and the longest skip. decimal() is tested directly on strings.
 */
#include "engine/dostext.h"

#include <gtest/gtest.h>

#include "engine/testing/ingamedir.h"

namespace kolma {
namespace {

// The file is written as T.TXT but opened as t.txt, so these cases also depend on the lookup
// ignoring case.
std::vector<std::string> tokensof(const std::string& bytes) {
  ingamedir game("dostext");
  game.dir.write("T.TXT", bytes);
  auto file = opendostext("t.txt");
  EXPECT_TRUE(file.has_value());
  std::vector<std::string> out;
  char buf[120];
  while (readtoken(*file, buf, sizeof buf)) out.emplace_back(buf);
  return out;
}

TEST(DosText, TokensStopAtTheEndOfFileMark) {
  // The literal is split after \x1a because a following c would be read as another hex digit of
  // the escape.
  struct Case {
    std::string bytes;
    std::vector<std::string> tokens;
  } cases[] = {
      {"3\r\nSword 1\r\n", {"3", "Sword", "1"}},
      {"a\tb  c\r\n\r\n", {"a", "b", "c"}},
      {std::string("a b\x1a" "c d", 7), {"a", "b"}},
      {std::string("a\x1a", 2), {"a"}},
      {"\x1a" "ignored", {}},
      {"", {}},
      {"last-without-line-end", {"last-without-line-end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(tokensof(c.bytes), c.tokens) << c.bytes;
}

// The old word stays in the buffer, so callers must go by the return value to notice the end.
TEST(DosText, EndOfFileLeavesTheBufferAlone) {
  ingamedir game("dostext");
  game.dir.write("T.TXT", std::string("one"));
  auto file = opendostext("T.TXT");
  char buf[120];
  ASSERT_TRUE(readtoken(*file, buf, sizeof buf));
  EXPECT_FALSE(readtoken(*file, buf, sizeof buf));
  EXPECT_STREQ(buf, "one");
}

TEST(DosText, TokenLongerThanTheBufferIsFatal) {
  ingamedir game("dostext");
  // The first word just fits with its NUL in 120 bytes; the second is one character too long.
  game.dir.write("ITEMS.DAT", std::string(119, 'x') + " " + std::string(120, 'y'));
  auto file = opendostext("ITEMS.DAT");
  char buf[120];
  ASSERT_TRUE(readtoken(*file, buf, sizeof buf));
  EXPECT_EQ(std::string(buf), std::string(119, 'x'));
  EXPECT_EQ(fatalmessage([&] { readtoken(*file, buf, sizeof buf); }),
            "ITEMS.DAT: a word is longer than 119 characters.");
}

TEST(DosText, SkipLineTakesAtMostItsLimit) {
  // The leading blank stands for the one readtoken() leaves behind. It counts towards the limit,
  // as does the line end, while CR LF counts once: 1 + 96 + 1 = 98. With 97 letters the limit is
  // used up just before "tail".
  struct Case {
    std::string bytes;
    std::size_t max;
    std::string next;
  } cases[] = {
      {" rest of line\r\nnext", 98, "next"},
      {" " + std::string(96, 'c') + "\r\nnext", 98, "next"},   // 98 with the line end
      {" " + std::string(97, 'c') + "tail\r\nnext", 98, "tail"},  // the rest stays
      {" no line end", 98, ""},
  };
  for (const auto& c : cases) {
    ingamedir game("dostext");
    game.dir.write("T.TXT", c.bytes);
    auto file = opendostext("T.TXT");
    skipline(*file, c.max);
    // Starts empty because readtoken() leaves it untouched when no text remains, as in the last
    // case.
    char buf[120] = "";
    readtoken(*file, buf, sizeof buf);
    EXPECT_EQ(std::string(buf), c.next) << c.bytes;
  }
}

TEST(DosText, DecimalReadsAsAtoiDoes) {
  // The smallest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus is applied.
  struct Case {
    const char* token;
    std::int32_t value;
  } cases[] = {
      {"42", 42},         {"-7", -7},         {"+3", 3},    {"12abc", 12}, {"abc", 0},
      {"-", 0},           {"", 0},            {"007", 7},   {"2147483647", 2147483647},
      {"99999999999", 2147483647},            {"-2147483648", -2147483647 - 1},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(decimal(c.token), c.value) << c.token;
}

}  // namespace
}  // namespace kolma
