// The icon datafile's check against the built "kwsp.dat" and what a damaged copy of it
// becomes: only a whole file is handed to Allegro's loader.
#include "editor/datafilecheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "dosfile/gamepath.h"
#include "editor/testing/headlessallegro.h"
#include "fixtures/gamedir.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
bytes built_datafile() {
  bytes b;
  EXPECT_EQ(dosfile::readhost(std::string(KOLMA_BIN_DIR) + "/kwsp.dat", b), 0);
  return b;
}

// Highest byte first, as the check reads it; the four bytes must already exist, since nothing is
// appended.
void put32(bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The offset of the first object's type, after its properties (the stream starts at 4).
std::size_t first_type(const bytes& b) {
  // 12 passes the packing magic, "ALL." and the object count, four bytes each. A property then
  // takes 12 bytes and its body: one with a body of 5 moves at on by 17.
  std::size_t at = 12;
  while (b[at] == 'p' && b[at + 1] == 'r' && b[at + 2] == 'o' && b[at + 3] == 'p')
    at += 12 + (std::size_t(b[at + 8]) << 24 | std::size_t(b[at + 9]) << 16 | std::size_t(b[at + 10]) << 8 | b[at + 11]);
  return at;
}

// damage takes its bytes by value and returns the changed copy, so no row sees another's damage.
struct datafilecase {
  const char* title;
  std::function<bytes(bytes)> damage;
  bool whole;
};
// GoogleTest finds this by the argument's type and prints the title for a failing row instead of
// the raw bytes of the struct.
void PrintTo(const datafilecase& c, std::ostream* os) { *os << c.title; }

const datafilecase cases[] = {
    {"AsBuilt", [](bytes b) { return b; }, true},
    {"Empty", [](bytes) { return bytes(); }, false},
    {"TwelveBytes", [](bytes b) { return bytes(b.begin(), b.begin() + 12); }, false},
    {"AThousandBytes", [](bytes b) { return bytes(b.begin(), b.begin() + 1000); }, false},
    {"CutInHalf", [](bytes b) { return bytes(b.begin(), b.begin() + b.size() / 2); }, false},
    {"OneByteShort", [](bytes b) { return bytes(b.begin(), b.end() - 1); }, false},
    {"Garbage", [](bytes b) { return bytes(b.size(), 0xA7); }, false},
    {"CountTooLarge", [](bytes b) { put32(b, 8, 0x7FFFFFFF); return b; }, false},
    {"BitmapWiderThanItsPixels",
     [](bytes b) {
       std::size_t t = first_type(b) + 12;  // the bitmap's depth, width and height
       // The high byte of the width: the bitmap now claims at least 0x4000 = 16384 pixels a row.
       b[t + 2] = 0x40;
       return b;
     },
     false},
    {"BitmapOfDepthSeven",
     [](bytes b) {
       // 12 bytes of type and sizes, then the low byte of the depth.
       b[first_type(b) + 13] = 7;
       return b;
     },
     false},
    {"ObjectPackedAlone",
     [](bytes b) {
       std::size_t t = first_type(b);
       // Stored as 0xFFFFFEFA, which is above the 0x7FFFFFFF that the check allows.
       put32(b, t + 4, static_cast<std::uint32_t>(-262));
       return b;
     },
     false},
    {"AFontObject",
     [](bytes b) {
       // The sizes stay right, so only the type can get this object refused.
       std::size_t t = first_type(b);
       b[t] = 'F', b[t + 1] = 'O', b[t + 2] = 'N', b[t + 3] = 'T';
       return b;
     },
     false},
};

class DatafileCheck : public ::testing::TestWithParam<datafilecase> {};

// Each row goes through a real file, so the packed-file reader is tested along with the structure
// check.
TEST_P(DatafileCheck, PassesOnlyAWholeFile) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  fixtures::gamedir dir("kwspdatcheck");
  dir.write("kwsp.dat", GetParam().damage(built_datafile()));
  EXPECT_EQ(kwsp::datafile_whole(dir.file("kwsp.dat")), GetParam().whole);
}

// The titles become parts of test names: they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(IconDatafile, DatafileCheck, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(DatafileCheck, AMissingFileIsNotWhole) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  EXPECT_FALSE(kwsp::datafile_whole("/nonexistent/kwsp.dat"));
}

}  // namespace
