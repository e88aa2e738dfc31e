// The cell buffer: writes outside are dropped, resizing keeps what fits, glyphs round-trip.
#include "textscreen/textcells.h"

#include <gtest/gtest.h>

#include "textscreen/cp437.h"

namespace textscreen {
namespace {

// Exercises the cell buffer at its edges and through a resize, then the code page tables in both
// directions. The first two tests start from a default 80 by 25 screen, on which their coordinates
// depend.
TEST(TextCells, WritesOutsideTheScreenAreDropped) {
  TextScreen s;
  fillScreen(s, makeCell(' ', 0x07));
  for (auto [c, r] : {std::pair{-1, 0}, {80, 0}, {0, -1}, {0, 25}, {1000, 1000}})
    putCell(s, c, r, makeCell('X', 0x70));
  // Searching the whole screen also catches a write that wrapped into another row.
  EXPECT_EQ(screenText(s).find('X'), std::string::npos);
  EXPECT_EQ(getCell(s, 80, 0), makeCell(' ', 0x07));
  putCell(s, 79, 24, makeCell('Z', 0x1E));
  EXPECT_EQ(rowText(s, 24).back(), 'Z');
  EXPECT_EQ(rowAttrs(s, 24).back(), 0x1E);
}

TEST(TextCells, ResizeKeepsTheCellsThatFit) {
  TextScreen s;
  putCell(s, 2, 1, makeCell('A', 0x1F));
  putCell(s, 79, 24, makeCell('B', 0x1F));
  s.cursorColumn = 79;
  s.cursorRow = 24;
  // Wider and shorter at once: A moves from entry 82 to 102, while B's row is cut off.
  resizeScreen(s, 100, 20);
  EXPECT_EQ(getCell(s, 2, 1), makeCell('A', 0x1F));
  EXPECT_EQ(getCell(s, 90, 5), makeCell(' ', 0x07));
  EXPECT_EQ(s.cursorRow, 19);
}

TEST(Cp437, EveryGlyphComesBackAsItsByte) {
  // Passes only if no two of these bytes share a code point; byte 0 is left out.
  for (int b = 1; b < 256; ++b) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  EXPECT_EQ(cp437ToUnicode(0xB3), U'\u2502');
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);
}

}  // namespace
}  // namespace textscreen
