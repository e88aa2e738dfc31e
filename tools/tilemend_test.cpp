// tilemend through its real program: which first bytes it clears, and the files it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dosfile/lebytes.h"
#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"
#include "tools/testing/toolrun.h"

namespace {

using tools::runtool;

// The bytes of a version-4 map up to and a little past its sprite-file list: header, two tile
// layers, the info layer and the zones filled with non-zero bytes, so that a stray write shows.
std::vector<std::uint8_t> mapbytes(std::uint16_t width, std::uint16_t height, std::uint8_t first) {
  // The bytes are laid out by hand, so the offsets the tests expect don't come from the tool's own
  // layout code. The header takes 100 bytes and the zones 128 * 52 = 6656, which puts the first
  // name at 6756 + 5 * width * height.
  dosfile::Writer w;
  w.u8(4);
  w.field("TEST.KSP", 13);
  w.field("", 13);
  // The loop bounds are file offsets: 1 + 13 + 13 bytes are written so far, and the filler runs
  // from 27 up to the width at 68. A field added or resized above needs a new lower bound here.
  for (int i = 27; i < 68; ++i) w.u8(0xA5);
  w.u16(width);
  w.u16(height);
  w.u8(0);  // compression
  for (int i = 73; i < 100; ++i) w.u8(0xA5);
  // Five bytes for each cell: two layers of two bytes and one layer of one. The 64-bit literal
  // keeps the product from being computed in int. The filler runs from 0x30 to 0x6F, values the
  // tool leaves alone, so a read at a wrong offset shows up as "No need to fix".
  for (std::uint64_t i = 0; i < 5ull * width * height + 128 * 52; ++i)
    w.u8(static_cast<std::uint8_t>(0x30 + i % 64));
  w.u8(first);
  // Together with the byte before it this fills one 13-byte name slot; with 'H' as first the slot
  // reads HERO.CHR.
  w.field("ERO.CHR", 12);
  for (int k = 1; k < 100; ++k) w.field("GUARD.CHR", 13);
  w.u32(0);  // no entities
  w.u8(0);   // no movement scripts
  w.u32(0);
  return w.out;
}

std::vector<std::uint8_t> bytesof(const std::string& path) {
  // Where char is signed, a byte such as 200 is negative in the string; the conversion to uint8_t
  // brings it back to 200, so files compare equal to what was written.
  std::string s = tools::slurp(path);
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// The table holds both edges of the signed test in needsfix: 32 is cleared and 33 kept, 127 is
// kept and 128, read as -128, is cleared. Zero is kept as well, although it is below 33.
TEST(Tilemend, FirstByteTable) {
  // A 2 x 3 map: the first sprite-file name starts at 6756 + 30 = 6786.
  struct Case {
    std::uint8_t first;
    bool fixed;
    const char* shown;
  } cases[] = {
      {0, false, "value=0 '\\x00'"},      {9, true, "value=9 '\\x09'"},
      {27, true, "value=27 '\\x1B'"},     {32, true, "value=32 ' '"},
      {33, false, "value=33 '!'"},        {'H', false, "value=72 'H'"},
      {127, false, "value=127 '\\x7F'"},  {128, true, "value=-128 '\\x80'"},
      {155, true, "value=-101 '\\x9B'"},  {200, true, "value=-56 '\\xC8'"},
      {255, true, "value=-1 '\\xFF'"},
  };
  for (const auto& c : cases) {
    // As an int the trace prints a number; a uint8_t would be printed as a character.
    SCOPED_TRACE(int{c.first});
    fixtures::gamedir dir("tilemend");
    auto before = mapbytes(2, 3, c.first);
    dir.write("TEST.MAP", before);
    auto r = runtool("tilemend", {"TEST.MAP"}, "", dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string("Tilemend Version 1.0\n") +
                         "Width=2, height=3, offset=1a82 (6786), " + c.shown + "\n" +
                         (c.fixed ? "Fixing TEST.MAP\n" : "No need to fix this map\n"));
    auto expected = before;
    // The whole file is compared, so a change at any other offset fails the test too.
    if (c.fixed) expected[6786] = 0;
    EXPECT_EQ(bytesof(dir.file("TEST.MAP")), expected);
  }
}

// A cleared byte is 0, which needsfix accepts, so the second run returns before it writes. The
// offset is 6756 + 5 * 30 * 20 = 9756.
TEST(Tilemend, SecondRunChangesNothing) {
  fixtures::gamedir dir("tilemend");
  dir.write("TEST.MAP", mapbytes(30, 20, ' '));
  ASSERT_EQ(runtool("tilemend", {"TEST.MAP"}, "", dir.path).status, 0);
  auto once = bytesof(dir.file("TEST.MAP"));
  EXPECT_EQ(once[9756], 0);
  auto r = runtool("tilemend", {"TEST.MAP"}, "", dir.path);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Tilemend Version 1.0\n"
            "Width=30, height=20, offset=261c (9756), value=0 '\\x00'\n"
            "No need to fix this map\n");
  EXPECT_EQ(bytesof(dir.file("TEST.MAP")), once);
}

// The file on disk is lower case and the output must repeat the name as typed. The second row also
// shows that main passes on just the first argument. No line end follows the prompt, so the Width
// line continues it.
TEST(Tilemend, NameInAnyCaseFindsTheFile) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
    const char* prompt;
    std::string shown;  // the name as typed
  } cases[] = {
      {{"test.map"}, "", "", "test.map"},
      {{"Test.Map", "ignored.map"}, "", "", "Test.Map"},
      {{}, "TEST.MAP\n", "Enter name of map: ", "TEST.MAP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    fixtures::gamedir dir("tilemend");
    dir.write("test.map", mapbytes(2, 3, 200));
    auto r = runtool("tilemend", c.args, c.input, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("Tilemend Version 1.0\n") + c.prompt +
                         "Width=2, height=3, offset=1a82 (6786), value=-56 '\\xC8'\n"
                         "Fixing " + c.shown + "\n");
    EXPECT_EQ(bytesof(dir.file("test.map"))[6786], 0);
  }
}

// 40000 does not fit a signed 16-bit number, where it would turn into -25536. Read unsigned, it
// gives 6756 + 5 * 40000 = 206756.
TEST(Tilemend, WidthAbove32767IsAWidth) {
  fixtures::gamedir dir("tilemend");
  dir.write("WIDE.MAP", mapbytes(40000, 1, 9));
  auto r = runtool("tilemend", {"WIDE.MAP"}, "", dir.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Tilemend Version 1.0\n"
            "Width=40000, height=1, offset=327a4 (206756), value=9 '\\x09'\n"
            "Fixing WIDE.MAP\n");
  EXPECT_EQ(bytesof(dir.file("WIDE.MAP"))[206756], 0);
}

// The height ends at offset 72, so 71 bytes cut it in half. With 9756 bytes the name's offset
// equals the size and is already outside. In the text file both sizes are 0x7878 = 30840, and the
// offset passes 32 bits, so the printed number also checks the 64-bit arithmetic.
TEST(Tilemend, ShortOrForeignFilesAreRefused) {
  auto map = mapbytes(30, 20, 200);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "short.map is too short to be a map: nothing changed\n"},
      {"no height", std::vector<std::uint8_t>(map.begin(), map.begin() + 71),
       "short.map is too short to be a map: nothing changed\n"},
      {"ends just before the name", std::vector<std::uint8_t>(map.begin(), map.begin() + 9756),
       "Width=30, height=20, offset=261c (9756) lies beyond the end of short.map (9756 bytes): "
       "nothing changed\n"},
      {"a text file", std::vector<std::uint8_t>(100, 'x'),
       "Width=30840, height=30840, offset=11b73b3a4 (4755534756) lies beyond the end of short.map "
       "(100 bytes): nothing changed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("tilemend");
    dir.write("SHORT.MAP", c.bytes);
    auto r = runtool("tilemend", {"short.map"}, "", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Tilemend Version 1.0\n");
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(bytesof(dir.file("SHORT.MAP")), c.bytes);
  }

  // The last byte of a file is still inside it.
  fixtures::gamedir dir("tilemend");
  dir.write("EDGE.MAP", std::vector<std::uint8_t>(map.begin(), map.begin() + 9757));
  auto r = runtool("tilemend", {"EDGE.MAP"}, "", dir.path);
  EXPECT_EQ(r.status, 0) << r.err;
  auto after = bytesof(dir.file("EDGE.MAP"));
  ASSERT_EQ(after.size(), 9757u);
  EXPECT_EQ(after[9756], 0);
}

TEST(Tilemend, FilesThatCannotBeOpened) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
    const char* out;
    const char* err;
  } cases[] = {
      {{"nope.map"}, "", "Tilemend Version 1.0\n",
       "Unable to open nope.map\nReason: No such file or directory\n"},
      {{"."}, "", "Tilemend Version 1.0\n", "Unable to open .\nReason: Is a directory\n"},
      // The end of input at the prompt ends the run quietly.
      {{}, "", "Tilemend Version 1.0\nEnter name of map: ", ""},
      {{}, "  \n\t", "Tilemend Version 1.0\nEnter name of map: ", ""},
      {{"a\x1b[2J.map"}, "", "Tilemend Version 1.0\n",
       "Unable to open a\\x1B[2J.map\nReason: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    fixtures::gamedir dir("tilemend");
    dir.write("TEST.MAP", mapbytes(2, 3, 200));
    dir.write("sub/keep.txt", "x");
    // The run starts in sub, one level below the map, so the map must come through unchanged.
    auto r = runtool("tilemend", c.args, c.input, dir.file("sub"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(bytesof(dir.file("TEST.MAP")), mapbytes(2, 3, 200));
  }
}

// A typed name is taken as given: up a directory and absolute names work too.
TEST(Tilemend, NamesAreTakenAsTyped) {
  for (std::string name : {"../TEST.MAP", "../test.map", "@/TEST.MAP"}) {
    SCOPED_TRACE(name);
    fixtures::gamedir dir("tilemend");
    dir.write("TEST.MAP", mapbytes(2, 3, 200));
    dir.write("sub/keep.txt", "x");
    // The directory's path is known only at run time, so '@' stands for it; the loop variable is a
    // copy and may be changed.
    if (name[0] == '@') name = dir.path + name.substr(1);
    auto r = runtool("tilemend", {name}, "", dir.file("sub"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Fixing " + name + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(bytesof(dir.file("TEST.MAP"))[6786], 0);
  }
}

// The repair replaces the whole map: a write-protected map is refused, a failed write
// leaves it as it was, a link's target gets the repair, and the permissions stay.
TEST(Tilemend, ReplacingTheMap) {
  const std::vector<std::uint8_t> broken = mapbytes(2, 3, 200);
  std::vector<std::uint8_t> mended = broken;
  mended[6786] = 0;
  // The limit of 4096 lies below the map's 8095 bytes, so the write stops partway.
  for (const tools::replacecase& c : tools::replacecases("Unable to write TEST.MAP\nReason: Permission denied\n",
                                                        "Unable to write TEST.MAP\nReason: File too large\n", 4096)) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("tilemend");
    std::string real = tools::placeold(dir, c, "TEST.MAP", std::string(broken.begin(), broken.end()));
    auto r = runtool("tilemend", {"TEST.MAP"}, "", dir.path, c.unprivileged, c.limit);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(bytesof(dir.file(real)), c.status ? broken : mended);
    // This counts the entries of the directory, so the test must put no other file there.
    tools::expectinplace(dir, c, "TEST.MAP", real);
  }
}

}  // namespace

namespace {

// What is not a plain file is refused with what it is, before it is opened: a named pipe
// would be waited on for ever and a device read until memory runs out.
TEST(Tilemend, NotPlainFilesAreRefused) {
  struct row {
    const char* what;
    const char* name;
    const char* err;
  };
  const row rows[] = {
      {"a named pipe", "PIPE.MAP", "Unable to open PIPE.MAP\nReason: Is a named pipe\n"},
      {"a device", "/dev/zero", "Unable to open /dev/zero\nReason: Is a device\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixtures::gamedir dir("tilemend");
    // The pipe has no writer, so a tool that opened it for reading would block and the test would
    // hang instead of failing.
    ASSERT_EQ(::mkfifo(dir.file("PIPE.MAP").c_str(), 0600), 0);
    auto out = runtool("tilemend", {r.name}, "", dir.path);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.out, "Tilemend Version 1.0\n");
    EXPECT_EQ(out.err, r.err);
  }
}

}  // namespace
