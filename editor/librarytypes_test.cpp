// Pictures of the library's own types that other programs made: Debian's Allegro example
// pictures and ImageMagick's conversions of them, edited by one pixel and saved, then
// read back by ImageMagick; the pictures the editor refuses; and saves that fail.
#include "editor/librarytypes.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <cstring>
#include <sstream>

#include "editor/files.h"
#include "editor/opencommand.h"
#include "editor/picturetypes.h"
#include "editor/testing/headlessallegro.h"
#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace {

namespace fs = std::filesystem;
using kwsptest::bitmap;

const char* const examplesource = "/usr/share/doc/allegro4-doc/examples/source.tar.gz";

// Relies on the shell's own command -v, which exits with 0 when the program is found.
bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The braces put a whole chain or pipe under the one redirection; a redirection inside the
// command, such as the one identify gets below, still wins for its own output.
bool run(const std::string& command) { return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0; }

// What ImageMagick reads: the pixels as 8-bit red, green, blue, and the colour map. Its
// TGA reader leaves the rows in the file's order and notes the origin the header gives;
// -auto-orient puts them the way up the header says, as the editor's reader does.
struct seen {
  // Three bytes a pixel, row after row without padding. Empty when ImageMagick failed, which is
  // how callers notice it.
  std::string rgb;
  // Each entry as text with its brackets, for instance (1,2,3), compared only with other text from
  // the same program.
  std::vector<std::string> colours;
  int width = 0;
};

seen imagemagick(const fixtures::gamedir& dir, const std::string& file) {
  seen s;
  std::string rgb = dir.file("seen.rgb"), info = dir.file("seen.txt");
  // The picture is turned into raw bytes first and described second; when either command fails,
  // what was gathered so far is returned.
  if (!run("convert '" + file + "' -auto-orient -depth 8 rgb:'" + rgb + "'")) return s;
  s.rgb = fixtures::readtext(rgb);
  if (!run("identify -verbose '" + file + "' > '" + info + "'")) return s;
  std::istringstream lines(fixtures::readtext(info));
  // True between the Colormap: heading and the first line that is no entry, so that other lines
  // with brackets are not taken for colours.
  bool map = false;
  for (std::string line; std::getline(lines, line);) {
    // An entry has only blanks and digits before its colon. In " 12: (1,2,3)" the colon is at 3
    // and the closing bracket at 11, so 11 - 3 - 1 = 7 characters are taken from 5 on: (1,2,3).
    std::size_t colon = line.find(": (");
    if (line.find("Colormap:") != std::string::npos) map = true;
    else if (map && colon != std::string::npos && line.find_first_not_of(" 0123456789") == colon)
      s.colours.push_back(line.substr(colon + 2, line.find(')') - colon - 1));
    else if (map) map = false;
    // stoi stops at the x of a size such as 320x200, which leaves the width.
    if (line.find("Geometry: ") != std::string::npos) s.width = std::stoi(line.substr(line.find(':') + 2));
  }
  return s;
}

// Base of the tests that need real converted pictures. Without the example archive or ImageMagick
// they are skipped, not failed.
class LibraryTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(examplesource)) GTEST_SKIP() << "allegro4-doc is not installed (scripts/setup.sh test)";
    if (!have("convert") || !have("identify")) GTEST_SKIP() << "ImageMagick is not installed (scripts/setup.sh test)";
    ASSERT_TRUE(kwsptest::headless_allegro());
    // A static, so the types are registered once however many tests of this process come through
    // here.
    static bool registered = kwsp::register_picture_types();
    (void)registered;
    // A global shared by all tests here: an assertion that fails between setting and clearing it
    // would otherwise leave it true for the next test.
    kwsp::overwrite_ok = false;
  }
  // The example picture, and the file that `conversion` (ImageMagick's arguments and
  // output, with %s for the example) makes of it, in dir.
  std::string picture(const fixtures::gamedir& dir, const char* example, const char* conversion, const char* name) {
    // Takes just the one example out of the archive, into the test's own directory. An empty
    // string returned from here on means that a command failed.
    std::string tar = "cd '" + dir.path + "' && tar xzf " + examplesource + " " + example;
    if (!run(tar)) return "";
    if (!conversion) return dir.file(example);
    char command[512];
    // The conversion is itself the format string, so it must hold exactly one %s, and any other
    // percent sign would have to be doubled.
    std::snprintf(command, sizeof command, conversion, dir.file(example).c_str());
    // Run inside dir, because the conversions name their output without a path.
    if (!run("cd '" + dir.path + "' && convert " + command)) return "";
    return dir.file(name);
  }
};

struct roundtrip {
  const char* title;
  const char* example;
  const char* conversion;  // nullptr: the example itself
  // Must be the file name the conversion writes; picture() builds its answer from it and doesn't
  // look whether the file is there.
  const char* name;
};

// Found by googletest through the argument's type; without it a failing case would be shown as raw
// bytes.
void PrintTo(const roundtrip& c, std::ostream* os) { *os << c.title; }

// Besides the two PCX examples as they come, these cover several BMP headers, both BMP row orders,
// packed and plain pixels, and a palette of 16 colours, each made from one of the same two
// pictures.
const roundtrip roundtrips[] = {
    {"AllegrosPlanetPcx", "planet.pcx", nullptr, "planet.pcx"},
    {"AllegrosMyshaPcx", "mysha.pcx", nullptr, "mysha.pcx"},
    {"ImageMagicksDefaultBmpRle8WithV5Header", "planet.pcx", "'%s' P.BMP", "P.BMP"},
    {"V4HeaderUncompressed", "planet.pcx", "'%s' -compress None -define bmp:format=bmp4 P.BMP", "P.BMP"},
    {"Rle8Bmp", "mysha.pcx", "'%s' -compress RLE BMP3:M.BMP", "M.BMP"},
    {"UncompressedBmp", "mysha.pcx", "'%s' -compress None BMP3:M.BMP", "M.BMP"},
    {"TopDownBmp", "planet.pcx", "'%s' -flip -compress None BMP3:- | convert - -flip BMP3:P.BMP", "P.BMP"},
    {"SixteenColourBmp", "planet.pcx", "'%s' -colors 16 -compress None BMP3:P.BMP", "P.BMP"},
    {"Tga", "mysha.pcx", "'%s' M.TGA", "M.TGA"},
    {"RunLengthTga", "planet.pcx", "'%s' -compress RLE P.TGA", "P.TGA"},
    {"ImageMagicksPcx", "planet.pcx", "'%s' -flop P.PCX", "P.PCX"},
};

class LibraryRoundTrip : public LibraryTypes, public ::testing::WithParamInterface<roundtrip> {};

// Opened, one pixel changed, saved over itself: ImageMagick reads the same picture but for
// that pixel, in the same colours.
TEST_P(LibraryRoundTrip, OnePixelEditedIsAllThatChanges) {
  const roundtrip& c = GetParam();
  fixtures::gamedir dir("kwsplibrary");
  std::string file = picture(dir, c.example, c.conversion, c.name);
  ASSERT_FALSE(file.empty());
  // Taken before the editor touches the file, because the save further down goes over the same
  // path.
  seen before = imagemagick(dir, file);
  ASSERT_FALSE(before.rgb.empty());
  ASSERT_FALSE(before.colours.empty());

  PALETTE pal;
  // Cleared so that a failure message below tells of this load and not of some earlier call.
  errno = 0;
  bitmap b(kwsp::load_picture_file(file, pal));
  ASSERT_NE(b.b, nullptr) << kwsp::load_failure_text(errno, true);
  ASSERT_EQ(bitmap_color_depth(b), 8);
  ASSERT_EQ(b->w, before.width);
  // The pixels as ImageMagick sees them, in the palette the reader gave.
  for (int y = 0; y < b->h; y += 7)
    for (int x = 0; x < b->w; x += 5) {
      // A sample of every fifth pixel in every seventh row, so colours, row order and row padding
      // are checked without walking the whole picture. The blue is called bl because b is the
      // bitmap.
      std::uint8_t r, g, bl;
      kwsp::file_colour(pal[getpixel(b, x, y)], r, g, bl);
      // Byte offset of the pixel in the tightly packed rows: in a picture 320 wide, pixel (5, 7)
      // starts at 3 * (7 * 320 + 5) = 6735.
      std::size_t at = 3 * (static_cast<std::size_t>(y) * b->w + x);
      ASSERT_EQ(std::string({static_cast<char>(r), static_cast<char>(g), static_cast<char>(bl)}),
                before.rgb.substr(at, 3))
          << x << "," << y;
    }
  int x = b->w / 2, y = b->h / 3, was = getpixel(b, x, y);
  // Picks an index other than the one there, so that the edit changes the bitmap: 1 becomes 0,
  // anything else becomes 1.
  int now = was == 1 ? 0 : 1;
  putpixel(b, x, y, now);
  // The file exists, and a save over it needs this consent; it is withdrawn straight after.
  kwsp::overwrite_ok = true;
  ASSERT_EQ(kwsp::save_picture_file(file, b, pal), 0) << std::strerror(errno);
  kwsp::overwrite_ok = false;

  seen after = imagemagick(dir, file);
  ASSERT_EQ(after.rgb.size(), before.rgb.size());
  std::size_t at = 3 * (static_cast<std::size_t>(y) * b->w + x);
  std::uint8_t r, g, bl;
  kwsp::file_colour(pal[now], r, g, bl);
  // The expected picture is the old one with three bytes replaced, so a change in any other pixel
  // fails the comparison.
  std::string expected = before.rgb;
  expected[at] = static_cast<char>(r), expected[at + 1] = static_cast<char>(g), expected[at + 2] = static_cast<char>(bl);
  // Adding 0 turns the characters into ints, so a failure prints numbers. Three bytes make a
  // pixel, hence i / 3.
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(after.rgb[i] + 0, expected[i] + 0) << "pixel " << i / 3;
  // The file's own colour map comes back entry by entry.
  ASSERT_GE(after.colours.size(), before.colours.size());
  // The saved map may be longer, as when a picture of 16 colours comes back with more entries, but
  // those the file had must keep their places and values.
  for (std::size_t i = 0; i < before.colours.size(); ++i) EXPECT_EQ(after.colours[i], before.colours[i]) << i;
}

// The titles become parts of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(LibraryTypes, LibraryRoundTrip, ::testing::ValuesIn(roundtrips),
                         [](const auto& info) { return std::string(info.param.title); });

struct refusal {
  const char* title;
  const char* conversion;  // ImageMagick's arguments, %s the example mysha.pcx
  const char* name;
  // Applied after the conversion, so 0 gives an empty file with a fitting name.
  long cut;                // bytes kept of the file; -1 all of it
  int error;
};

void PrintTo(const refusal& c, std::ostream* os) { *os << c.title; }

// The cuts are chosen for where they fall: a BMP3 file has 54 bytes of headers and then its
// palette, so 30 ends it in the headers and 300 in the palette, while 20000 and 40000 are meant
// for the pixels.
const refusal refusals[] = {
    {"TrueColourBmp", "'%s' -type TrueColor BMP3:X.BMP", "X.BMP", -1, kwsp::picture_more_colours},
    {"ThirtyTwoBitBmp", "'%s' -type TrueColorAlpha BMP:X.BMP", "X.BMP", -1, kwsp::picture_more_colours},
    {"TrueColourPcx", "'%s' -type TrueColor X.PCX", "X.PCX", -1, kwsp::picture_more_colours},
    {"TrueColourTga", "'%s' -type TrueColor X.TGA", "X.TGA", -1, kwsp::picture_more_colours},
    {"Rle8BmpCutShort", "'%s' -compress RLE BMP3:X.BMP", "X.BMP", 20000, kwsp::picture_damaged},
    {"Rle8BmpCutInItsPalette", "'%s' -compress RLE BMP3:X.BMP", "X.BMP", 300, kwsp::picture_damaged},
    {"PlainBmpCutShort", "'%s' -compress None BMP3:X.BMP", "X.BMP", 40000, kwsp::picture_damaged},
    {"BmpHeaderOnly", "'%s' BMP3:X.BMP", "X.BMP", 30, kwsp::picture_damaged},
    {"EmptyBmp", "'%s' BMP3:X.BMP", "X.BMP", 0, kwsp::picture_empty},
    {"PcxCutShort", "'%s' X.PCX", "X.PCX", 5000, kwsp::picture_damaged},
    {"TgaCutShort", "'%s' X.TGA", "X.TGA", 3000, kwsp::picture_damaged},
    {"RunLengthTgaCutShort", "'%s' -compress RLE X.TGA", "X.TGA", 3000, kwsp::picture_damaged},
};

class LibraryRefusal : public LibraryTypes, public ::testing::WithParamInterface<refusal> {};

// Refused with the reason, in a child with a time limit: neither a hang nor a crash in the
// library's reader can pass for a refusal.
TEST_P(LibraryRefusal, IsRefusedWithItsReason) {
  const refusal& c = GetParam();
  fixtures::gamedir dir("kwsprefusal");
  std::string file = picture(dir, "mysha.pcx", c.conversion, c.name);
  ASSERT_FALSE(file.empty());
  // Must come before the copy below is taken, since that copy is what the file is compared with at
  // the end.
  if (c.cut >= 0) fs::resize_file(file, static_cast<std::uintmax_t>(c.cut));
  std::string before = fixtures::readtext(file);
  // The child hands back 0 for a picture that loaded and errno for one that didn't. As errno
  // starts at 0, a refusal that gives no reason shows up as 0 too and fails the comparison.
  int status = fixtures::runwithfilelimit(-1, [&] {
    ::alarm(20);
    PALETTE pal;
    errno = 0;
    BITMAP* b = kwsp::load_picture_file(file, pal);
    if (b) return 0;
    return errno;
  });
  EXPECT_EQ(status, c.error) << kwsp::load_failure_text(status, true);
  // Each expected code must have a text of its own, not the system's phrase for numbers it doesn't
  // know.
  EXPECT_NE(kwsp::load_failure_text(c.error, true), "Unknown error");
  // Reading a refused picture must leave its file alone.
  EXPECT_EQ(fixtures::readtext(file), before);
}

INSTANTIATE_TEST_SUITE_P(LibraryTypes, LibraryRefusal, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.title); });

// Hand-made headers for what no converter here writes.
std::vector<std::uint8_t> bmp_header(int infosize, int bpp, int compression, int w = 4, int h = 2) {
  // The last 64 bytes are the pixels: plenty for 4 x 2, which takes 8, but short of the 160 that 4
  // x 40 takes in the case cut short.
  std::vector<std::uint8_t> f(14 + static_cast<std::size_t>(infosize) + 1024 + 64, 0);
  f[0] = 'B', f[1] = 'M';
  // Low byte and high byte of one offset: with infosize 40 it is 54 + 4 * 256 = 1078. The low byte
  // holds only while 14 + infosize stays below 256.
  f[10] = static_cast<std::uint8_t>(14 + infosize), f[11] = 4;  // pixels after 256 entries
  f[14] = static_cast<std::uint8_t>(infosize);
  f[18] = static_cast<std::uint8_t>(w), f[22] = static_cast<std::uint8_t>(h), f[26] = 1;
  f[28] = static_cast<std::uint8_t>(bpp), f[30] = static_cast<std::uint8_t>(compression);
  return f;
}

std::vector<std::uint8_t> pcx_header(int bpp, int planes) {
  // Header, 8 literal zero pixels for 4 x 2, and the palette with its mark. The bounds in the
  // header are the last column and row, 3 and 1, not the width and height.
  std::vector<std::uint8_t> f(128 + 8 + 769, 0);
  f[0] = 10, f[1] = 5, f[2] = 1, f[3] = static_cast<std::uint8_t>(bpp), f[8] = 3, f[10] = 1;
  f[65] = static_cast<std::uint8_t>(planes), f[66] = 4;
  // The palette's mark, 769 bytes before the end, at offset 128 + 8 = 136.
  f[f.size() - 769] = 12;
  return f;
}

std::vector<std::uint8_t> tga_header(int type, int depth, int maptype = 1, int entrybits = 24) {
  // Header, 4 colour map entries of 3 bytes, and 8 pixels. The length stays the same whatever the
  // arguments say, so a case with other entry bits has a header that differs from its data.
  std::vector<std::uint8_t> f(18 + 3 * 4 + 8, 0);
  f[1] = static_cast<std::uint8_t>(maptype), f[2] = static_cast<std::uint8_t>(type), f[5] = 4;
  f[7] = static_cast<std::uint8_t>(entrybits), f[12] = 4, f[14] = 2, f[16] = static_cast<std::uint8_t>(depth);
  return f;
}

void chunk(std::vector<std::uint8_t>& f, const char* id, const std::vector<std::uint8_t>& data) {
  f.insert(f.end(), id, id + 4);
  std::uint32_t n = static_cast<std::uint32_t>(data.size());
  // Most significant byte first: 768 is written as 0, 0, 3, 0.
  f.insert(f.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                     static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  f.insert(f.end(), data.begin(), data.end());
  // The pad follows the data uncounted: a body of 7 takes 8 bytes in the file but still claims 7,
  // which the case of the short body relies on.
  if (n & 1) f.push_back(0);
}

// A 4 x 2 chunky LBM of `planes` planes, its body `body` bytes long, uncompressed.
std::vector<std::uint8_t> lbm(int planes, std::size_t body) {
  std::vector<std::uint8_t> inner = {'P', 'B', 'M', ' '};
  std::vector<std::uint8_t> bmhd(20, 0);
  // Only the low bytes of width and height are set; the high ones at 0 and 2 stay zero.
  bmhd[1] = 4, bmhd[3] = 2, bmhd[8] = static_cast<std::uint8_t>(planes);
  chunk(inner, "BMHD", bmhd);
  chunk(inner, "CMAP", std::vector<std::uint8_t>(768, 9));
  chunk(inner, "BODY", std::vector<std::uint8_t>(body, 3));
  std::vector<std::uint8_t> f;
  // Wrapped last, because the length of FORM covers the form name and all chunks inside it.
  chunk(f, "FORM", inner);
  return f;
}

// An LBM of w x h: chunky ("PBM ") or planar ("ILBM") of `planes` planes, its body as given.
std::vector<std::uint8_t> lbm_of(const char* form, int w, int h, int planes, bool compressed,
                                 const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> inner(form, form + 4);
  std::vector<std::uint8_t> bmhd(20, 0);
  bmhd[1] = static_cast<std::uint8_t>(w), bmhd[3] = static_cast<std::uint8_t>(h);
  bmhd[8] = static_cast<std::uint8_t>(planes), bmhd[10] = compressed ? 1 : 0;
  chunk(inner, "BMHD", bmhd);
  std::vector<std::uint8_t> cmap;
  // Entry i is red 16 * i, green 7 and blue 200, so the red alone tells which entry was read; the
  // test looks at entry 2, whose red is 32.
  for (int i = 0; i < 16; ++i) cmap.insert(cmap.end(), {static_cast<std::uint8_t>(16 * i), 7, 200});
  chunk(inner, "CMAP", cmap);
  chunk(inner, "BODY", body);
  std::vector<std::uint8_t> f;
  chunk(f, "FORM", inner);
  return f;
}

// One picture with the indices its pixels must have, written down by hand so that no other program
// is needed to judge them.
struct lbmcase {
  const char* title;
  std::vector<std::uint8_t> file;
  int w, h;
  std::vector<int> pixels;  // row by row
};

void PrintTo(const lbmcase& c, std::ostream* os) { *os << c.title; }

// Chunky rows are padded to an even length: 1 x 2 is 5, 0, 7, 0. In packed bodies n up to 127
// brings n + 1 literals and a negative n repeats a byte 1 - n times: 0xF5 is -11, so 12 fours fill
// two rows of 5 + 1. Planar rows hold 16-bit units for each plane, lowest bit first: 0xA0, 0x60,
// 0x20, 0x20 are the bits 101, 011, 001, 001, and read downwards they give pixels 1, 2 and 15.
// Seventeen pixels need 4 bytes a row.
const lbmcase lbms[] = {
    {"ChunkyOneByTwo", lbm_of("PBM ", 1, 2, 8, false, {5, 0, 7, 0}), 1, 2, {5, 7}},
    {"ChunkyThreeWideCompressed", lbm_of("PBM ", 3, 2, 8, true, {3, 1, 2, 3, 0, 0xFD, 9}), 3, 2, {1, 2, 3, 9, 9, 9}},
    {"ChunkyFiveWideRunsAcrossRows", lbm_of("PBM ", 5, 2, 8, true, {0xF5, 4}), 5, 2, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"PlanarThreeWideFourPlanes", lbm_of("ILBM", 3, 1, 4, false, {0xA0, 0, 0x60, 0, 0x20, 0, 0x20, 0}), 3, 1, {1, 2, 15}},
    {"PlanarSeventeenWideCompressed", lbm_of("ILBM", 17, 1, 1, true, {0xFF, 0xFF, 1, 0x80, 0}), 17, 1,
     std::vector<int>(17, 1)},
    {"PlanarOneByTwoEightPlanes", lbm_of("ILBM", 1, 2, 8, false, {0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                    0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
     1, 2, {5, 2}},
};

// Stands apart from LibraryTypes, since its pictures are made in memory and need neither the
// archive nor ImageMagick.
class OddLbm : public ::testing::TestWithParam<lbmcase> {
 protected:
  void SetUp() override { ASSERT_TRUE(kwsptest::headless_allegro()); }
};

// Every width is read whole, the library's own reader never reached (it writes past the
// end of its bitmap on an odd width).
TEST_P(OddLbm, IsReadPixelForPixel) {
  const lbmcase& c = GetParam();
  fixtures::gamedir dir("kwsplbm");
  dir.write("ODD.LBM", c.file);
  PALETTE pal;
  errno = 0;
  bitmap b(kwsp::load_picture_file(dir.file("ODD.LBM"), pal));
  ASSERT_NE(b.b, nullptr) << kwsp::load_failure_text(errno, true);
  // The size is checked before the pixels, so that the loops below don't ask for pixels the bitmap
  // lacks.
  ASSERT_EQ(b->w, c.w);
  ASSERT_EQ(b->h, c.h);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) EXPECT_EQ(getpixel(b, x, y), c.pixels[y * c.w + x]) << x << "," << y;
  std::uint8_t r, g, bl;
  kwsp::file_colour(pal[2], r, g, bl);
  // Entry 2 of the map made by lbm_of: 16 * 2 = 32. The sum with 0 makes a failure print a number
  // instead of a character.
  EXPECT_EQ(r + 0, 32);
  EXPECT_EQ(bl + 0, 200);
}

INSTANTIATE_TEST_SUITE_P(LibraryTypes, OddLbm, ::testing::ValuesIn(lbms),
                         [](const auto& info) { return std::string(info.param.title); });

// Runs a check directly on bytes in memory: no file, no bitmap, and so no need to start the
// library.
struct headercase {
  const char* title;
  kwsp::checkedpicture (*check)(const std::vector<std::uint8_t>&);
  std::vector<std::uint8_t> file;
  // 0 means that the check takes the picture.
  int error;
};

void PrintTo(const headercase& c, std::ostream* os) { *os << c.title; }

std::vector<headercase> headers() {
  // f is the lambda's own copy, so the caller's file keeps its length; the comma expression
  // resizes it and then returns it.
  auto cut = [](std::vector<std::uint8_t> f, std::size_t n) { return f.resize(n), f; };
  // A picture whose size fields (the bytes at `at`) are set to 0xFF: near 65535 x 65535 pixels.
  auto huge = [](std::vector<std::uint8_t> f, std::initializer_list<std::size_t> at) {
    // The offsets depend on the format. In the LBM the width and height start at 20: 8 bytes of
    // FORM head, 4 of form name and 8 of BMHD head come first.
    for (std::size_t i : at) f[i] = 0xFF;
    return f;
  };
  // The taken cases show that the plain headers pass, so a refusal beside them comes from the one
  // thing changed. The short files miss little: the TGA one byte of 8, the LBM cut at its end 4
  // bytes of its body. The huge ones are just as short of data, yet must be told as too large and
  // not as damaged.
  return {
      {"PlainBmpTaken", kwsp::check_bmp, bmp_header(40, 8, 0), 0},
      {"Rle4Bmp", kwsp::check_bmp, bmp_header(40, 4, 2), kwsp::picture_unsupported},
      {"BitfieldsAt8Bits", kwsp::check_bmp, bmp_header(40, 8, 3), kwsp::picture_unsupported},
      {"JpegInABmp", kwsp::check_bmp, bmp_header(40, 8, 4), kwsp::picture_unsupported},
      {"SixteenBitBmp", kwsp::check_bmp, bmp_header(40, 16, 0), kwsp::picture_more_colours},
      {"UnknownBmpHeader", kwsp::check_bmp, bmp_header(20, 8, 0), kwsp::picture_unsupported},
      {"BmpOfNoWidth", kwsp::check_bmp, bmp_header(40, 8, 0, 0, 2), kwsp::picture_damaged},
      {"BmpPixelsCutShort", kwsp::check_bmp, bmp_header(40, 8, 0, 4, 40), kwsp::picture_damaged},
      {"NotABmp", kwsp::check_bmp, std::vector<std::uint8_t>(100, 'x'), EINVAL},
      {"PlainPcxTaken", kwsp::check_pcx, pcx_header(8, 1), 0},
      {"SixteenColourPcx", kwsp::check_pcx, pcx_header(1, 4), kwsp::picture_unsupported},
      {"PcxWithoutItsPalette", kwsp::check_pcx, cut(pcx_header(8, 1), 128 + 8), kwsp::picture_damaged},
      {"PlainTgaTaken", kwsp::check_tga, tga_header(1, 8), 0},
      {"GreyTga", kwsp::check_tga, tga_header(3, 8, 0), kwsp::picture_unsupported},
      {"TgaWithSixteenBitColours", kwsp::check_tga, tga_header(1, 8, 1, 16), kwsp::picture_unsupported},
      {"TgaPixelsCutShort", kwsp::check_tga, cut(tga_header(1, 8), 18 + 12 + 7), kwsp::picture_damaged},
      {"HugePcx", kwsp::check_pcx, huge(pcx_header(8, 1), {9, 10, 11, 66, 67}), kwsp::picture_too_large},
      {"HugeRleTga", kwsp::check_tga, huge(tga_header(9, 8), {12, 13, 14, 15}), kwsp::picture_too_large},
      {"HugeLbm", kwsp::check_lbm, huge(lbm(8, 8), {20, 21, 22, 23}), kwsp::picture_too_large},
      {"LbmTaken", kwsp::check_lbm, lbm(8, 8), 0},
      {"TwentyFourPlaneLbm", kwsp::check_lbm, lbm(24, 8), kwsp::picture_more_colours},
      {"LbmBodyCutShort", kwsp::check_lbm, lbm(8, 7), kwsp::picture_damaged},
      {"LbmChunkPastTheEnd", kwsp::check_lbm, cut(lbm(8, 8), lbm(8, 8).size() - 4), kwsp::picture_damaged},
      {"EmptyLbm", kwsp::check_lbm, {}, kwsp::picture_empty},
  };
}

class Headers : public ::testing::TestWithParam<headercase> {};

TEST_P(Headers, CheckedAgainstTheFile) { EXPECT_EQ(GetParam().check(GetParam().file).error, GetParam().error); }

INSTANTIATE_TEST_SUITE_P(LibraryTypes, Headers, ::testing::ValuesIn(headers()),
                         [](const auto& info) { return std::string(info.param.title); });

// A picture with colours whose low bits the library's palette drops.
struct sheet {
  bitmap b;
  PALETTE pal;
  explicit sheet(int w = 8, int h = 4) : b(w, h, 3) {
    // Every entry differs, and red, green and blue run differently, so swapped channels or shifted
    // entries show. Entry 40 is 40, 215 and 280 & 255 = 24.
    for (int i = 0; i < 256; ++i) pal[i] = kwsp::exact_colour(i, 255 - i, (i * 7) & 255);
  }
};

// Counts what lies in the directory, so the tests can tell when a save leaves a second file beside
// the picture. The condition only makes use of e; it holds for every entry.
std::size_t entries(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += !e.path().empty();
  return n;
}

class LibrarySaves : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kwsptest::headless_allegro());
    kwsp::overwrite_ok = false;
  }
};

// The saved file is read by the editor's reader again: pixels and the 8-bit palette.
TEST_F(LibrarySaves, EveryWriterKeepsThePaletteExactly) {
  for (const char* name : {"X.BMP", "X.PCX", "X.TGA"}) {
    SCOPED_TRACE(name);
    // A new directory for each writer, so the file never exists beforehand and the count at the
    // end belongs to this save alone.
    fixtures::gamedir dir("kwsplibsave");
    sheet s;
    // Off the centre in both directions: in this 8 x 4 sheet, rows written upside down would move
    // it to row 1 and mirrored ones to column 2.
    putpixel(s.b, 5, 2, 201);
    ASSERT_EQ(kwsp::save_picture_file(dir.file(name), s.b, s.pal), 0);
    PALETTE back;
    bitmap b(kwsp::load_picture_file(dir.file(name), back));
    ASSERT_NE(b.b, nullptr);
    EXPECT_EQ(getpixel(b, 5, 2), 201);
    EXPECT_EQ(getpixel(b, 0, 0), 3);
    for (int i = 0; i < 256; ++i) {
      std::uint8_t r, g, bl;
      kwsp::file_colour(back[i], r, g, bl);
      ASSERT_EQ(r, i);
      ASSERT_EQ(g, 255 - i);
      ASSERT_EQ(bl, (i * 7) & 255);
    }
    // The picture alone: no temporary file is left.
    EXPECT_EQ(entries(dir.path), 1u);
  }
}

TEST_F(LibrarySaves, AnExistingFileIsToldByItsNameAndAnLbmIsRefusedFirst) {
  fixtures::gamedir dir("kwsplibexists");
  sheet s;
  dir.write("OLD.PCX", std::string("old"));
  dir.write("OLD.LBM", std::string("old"));
  // Writable but not readable: it exists all the same.
  ::chmod(dir.file("OLD.PCX").c_str(), 0200);
  fixtures::opentoeveryone(dir.path);
  // Mode 0200 gives its right to the owner only. When the tests run as root the file is root's, so
  // it is handed to nobody for the owner's right to count for an ordinary user.
  if (const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr)
    ::chown(dir.file("OLD.PCX").c_str(), nobody->pw_uid, nobody->pw_gid);
  // Root is not bound by file modes, so the saves run as an ordinary user. The numbers 1 and 2
  // tell which of the two checks failed.
  int status = fixtures::rununprivileged([&] {
    if (kwsp::save_picture_file(dir.file("OLD.PCX"), s.b, s.pal) != EEXIST) return 1;
    // No writer: said before the question whether to overwrite.
    if (kwsp::save_picture_file(dir.file("OLD.LBM"), s.b, s.pal) != kwsp::no_writer) return 2;
    return 0;
  });
  ASSERT_NE(status, -1) << "the unprivileged user could not be taken on";
  EXPECT_EQ(status, 0);
  ::chmod(dir.file("OLD.PCX").c_str(), 0600);
  // The mode was widened just above so that this can read the file. Both old files must still hold
  // what was written at the start.
  EXPECT_EQ(fixtures::readtext(dir.file("OLD.PCX")), "old");
  EXPECT_EQ(fixtures::readtext(dir.file("OLD.LBM")), "old");
}

// One way for a save to fail, with the code it must return and the text the user must see.
struct failedsave {
  const char* title;
  const char* name;      // the file saved; "OLD.*" exists before
  bool overwrite;
  long long limit;       // a file-size limit standing for a full disk; -1 none
  bool readonlyfile, readonlydir;
  int error;
  // A * stands for the test's directory, whose path is known only once the test runs.
  const char* reason;    // the third line of the alert
};

void PrintTo(const failedsave& c, std::ostream* os) { *os << c.title; }

// The limits lie below the size of the pictures saved, so writing starts and then breaks off,
// while the write-protected cases have no limit and fail on permissions alone.
const failedsave failedsaves[] = {
    {"BmpOnAFullDisk", "OLD.BMP", true, 2048, false, false, EFBIG, "File too large"},
    {"TgaOnAFullDisk", "OLD.TGA", true, 2048, false, false, EFBIG, "File too large"},
    {"PcxRenamedOnAFullDisk", "NEW.PCX", false, 1024, false, false, EFBIG, "File too large"},
    {"SpritesOnAFullDisk", "OLD.CHR", true, 4096, false, false, EFBIG, "File too large"},
    {"WriteProtectedBmp", "OLD.BMP", true, -1, true, false, EACCES, "Permission denied"},
    {"BmpInAWriteProtectedDirectory", "OLD.BMP", true, -1, false, true, EACCES, "The directory * is write-protected"},
    {"SpritesInAWriteProtectedDirectory", "OLD.CHR", true, -1, false, true, EACCES,
     "The directory * is write-protected"},
    {"NewPcxInAWriteProtectedDirectory", "NEW.PCX", false, -1, false, true, EACCES,
     "The directory * is write-protected"},
};

class FailedSave : public LibrarySaves, public ::testing::WithParamInterface<failedsave> {};

// The save fails with its reason; the old file is as it was and nothing is left beside
// it. The saves run as a user whom write protection binds, with the file-size signal at
// its default: the limit must not end the program.
TEST_P(FailedSave, LeavesTheOldFileAndTellsWhy) {
  const failedsave& c = GetParam();
  fixtures::gamedir dir("kwspfailedsave");
  std::string old(9216, '\5');
  // All three are made for every case, also the one that saves a new name, so the checks at the
  // end can be the same for all.
  for (const char* name : {"OLD.BMP", "OLD.TGA", "OLD.CHR"}) dir.write(name, old);
  fixtures::opentoeveryone(dir.path);
  // 0666 lets any user write, so in the cases without a protected file the file's own mode can't
  // be what fails the save.
  for (const auto& e : fs::directory_iterator(dir.path)) ::chmod(e.path().c_str(), c.readonlyfile ? 0444 : 0666);
  // 0555 still lets the directory be listed and its files opened, but nothing in it created,
  // renamed or removed.
  if (c.readonlydir) ::chmod(dir.path.c_str(), 0555);
  static bool registered = kwsp::register_picture_types();
  (void)registered;
  // Pictures large enough to pass the limits.
  bitmap sprites(86, 4 * 33 + 1, 9);
  // 20000 pixels, well past 2048 bytes in an unpacked BMP or TGA. A PCX run holds at most 63
  // pixels, so they take at least 318 runs or 636 bytes; with 128 of header and 769 of palette
  // that is 1533, past the limit of 1024.
  sheet s(200, 100);
  // A .CHR gets the sprite bitmap, every other name the sheet.
  bool chr = std::string(c.name).find(".CHR") != std::string::npos;
  std::string path = dir.file(c.name), reason = c.reason;
  if (reason.find('*') != std::string::npos) reason.replace(reason.find('*'), 1, dir.path);
  // Two layers: the outer one changes the user, the inner one sets the size limit. The text is
  // made in the outer one, where the limit of the inner run is not needed.
  int status = fixtures::rununprivileged([&] {
    int error = fixtures::runwithfilelimit(c.limit, [&] {
      ::signal(SIGXFSZ, SIG_DFL);
      kwsp::overwrite_ok = c.overwrite;
      return kwsp::save_picture_file(path, chr ? sprites.b : s.b.b, s.pal);
    });
    // The reason as the save loop shows it, seen by the same user.
    return kwsp::save_failure_text(error, path) == reason ? error : 200;
  });
  ::chmod(dir.path.c_str(), 0755);
  ASSERT_NE(status, -1) << "the unprivileged user could not be taken on";
  EXPECT_EQ(status, c.error) << (status == 200 ? "another reason shown" : std::strerror(status));
  // Also the files this case did not save must be untouched.
  for (const char* name : {"OLD.BMP", "OLD.TGA", "OLD.CHR"}) EXPECT_EQ(fixtures::readtext(dir.file(name)), old) << name;
  // The three old files and nothing else: neither a temporary file nor a half-written NEW.PCX.
  EXPECT_EQ(entries(dir.path), 3u);
}

INSTANTIATE_TEST_SUITE_P(LibraryTypes, FailedSave, ::testing::ValuesIn(failedsaves),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
