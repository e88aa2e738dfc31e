/*
 * Runs printable over a table of inputs and compares each result whole, naming the row's
 * description when one differs.
 */
#include "dosfile/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct printcase {
  const char* what;
  std::string text;
  std::string shown;
};

TEST(Printable, ShowsEveryByteButPrintableAsciiAsItsCode) {
  // The row with a byte 0 gives its length, 3: from the literal alone the string would end after
  // the a.
  const printcase cases[] = {
      {"printable ASCII", "HERO.CHR ~!", "HERO.CHR ~!"},
      {"a terminal's title sequence", "\x1b]2;title\x07", "\\x1B]2;title\\x07"},
      {"clearing the screen", "\x1b[2J", "\\x1B[2J"},
      {"a line end and a tab", "a\nb\tc", "a\\x0Ab\\x09c"},
      {"delete and the bytes above it", "\x7f\xe9\xff", "\\x7F\\xE9\\xFF"},
      {"a byte 0 inside", std::string("a\0b", 3), "a\\x00b"},
      {"a backslash stays itself", "D\\A.DAT", "D\\A.DAT"},
  };
  for (const printcase& c : cases) EXPECT_EQ(dosfile::printable(c.text), c.shown) << c.what;
}

}  // namespace
