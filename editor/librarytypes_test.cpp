// Pictures of the library's own types that other programs made: Debian's Allegro example
// pictures and ImageMagick's conversions of them, edited by one pixel and saved, then
// read back by ImageMagick; the pictures the editor refuses; and saves that fail.
#include "editor/librarytypes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <cstring>
#include <sstream>

#include "editor/files.h"
#include "editor/headlessallegro.h"
#include "editor/opencommand.h"
#include "editor/picturetypes.h"
#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace {

namespace fs = std::filesystem;
using kwsptest::bitmap;

const char* const examplesource = "/usr/share/doc/allegro4-doc/examples/source.tar.gz";

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool run(const std::string& command) { return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0; }

// What ImageMagick reads: the pixels as 8-bit red, green, blue, and the colour map. Its
// TGA reader leaves the rows in the file's order and notes the origin the header gives;
// -auto-orient puts them the way up the header says, as the editor's reader does.
struct seen {
  std::string rgb;
  std::vector<std::string> colours;
  int width = 0;
};

seen imagemagick(const fixtures::gamedir& dir, const std::string& file) {
  seen s;
  std::string rgb = dir.file("seen.rgb"), info = dir.file("seen.txt");
  if (!run("convert '" + file + "' -auto-orient -depth 8 rgb:'" + rgb + "'")) return s;
  s.rgb = fixtures::readtext(rgb);
  if (!run("identify -verbose '" + file + "' > '" + info + "'")) return s;
  std::istringstream lines(fixtures::readtext(info));
  bool map = false;
  for (std::string line; std::getline(lines, line);) {
    std::size_t colon = line.find(": (");
    if (line.find("Colormap:") != std::string::npos) map = true;
    else if (map && colon != std::string::npos && line.find_first_not_of(" 0123456789") == colon)
      s.colours.push_back(line.substr(colon + 2, line.find(')') - colon - 1));
    else if (map) map = false;
    if (line.find("Geometry: ") != std::string::npos) s.width = std::stoi(line.substr(line.find(':') + 2));
  }
  return s;
}

class LibraryTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(examplesource)) GTEST_SKIP() << "allegro4-doc is not installed (scripts/setup.sh test)";
    if (!have("convert") || !have("identify")) GTEST_SKIP() << "ImageMagick is not installed (scripts/setup.sh test)";
    ASSERT_TRUE(kwsptest::headless_allegro());
    static bool registered = kwsp::register_picture_types();
    (void)registered;
    kwsp::overwrite_ok = false;
  }
  // The example picture, and the file that `conversion` (ImageMagick's arguments and
  // output, with %s for the example) makes of it, in dir.
  std::string picture(const fixtures::gamedir& dir, const char* example, const char* conversion, const char* name) {
    std::string tar = "cd '" + dir.path + "' && tar xzf " + examplesource + " " + example;
    if (!run(tar)) return "";
    if (!conversion) return dir.file(example);
    char command[512];
    std::snprintf(command, sizeof command, conversion, dir.file(example).c_str());
    if (!run("cd '" + dir.path + "' && convert " + command)) return "";
    return dir.file(name);
  }
};

struct roundtrip {
  const char* title;
  const char* example;
  const char* conversion;  // nullptr: the example itself
  const char* name;
};

void PrintTo(const roundtrip& c, std::ostream* os) { *os << c.title; }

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
  seen before = imagemagick(dir, file);
  ASSERT_FALSE(before.rgb.empty());
  ASSERT_FALSE(before.colours.empty());

  PALETTE pal;
  errno = 0;
  bitmap b(kwsp::load_picture_file(file, pal));
  ASSERT_NE(b.b, nullptr) << kwsp::load_failure_text(errno, true);
  ASSERT_EQ(bitmap_color_depth(b), 8);
  ASSERT_EQ(b->w, before.width);
  // The pixels as ImageMagick sees them, in the palette the reader gave.
  for (int y = 0; y < b->h; y += 7)
    for (int x = 0; x < b->w; x += 5) {
      std::uint8_t r, g, bl;
      kwsp::file_colour(pal[getpixel(b, x, y)], r, g, bl);
      std::size_t at = 3 * (static_cast<std::size_t>(y) * b->w + x);
      ASSERT_EQ(std::string({static_cast<char>(r), static_cast<char>(g), static_cast<char>(bl)}),
                before.rgb.substr(at, 3))
          << x << "," << y;
    }
  int x = b->w / 2, y = b->h / 3, was = getpixel(b, x, y);
  int now = was == 1 ? 0 : 1;
  putpixel(b, x, y, now);
  kwsp::overwrite_ok = true;
  ASSERT_EQ(kwsp::save_picture_file(file, b, pal), 0) << std::strerror(errno);
  kwsp::overwrite_ok = false;

  seen after = imagemagick(dir, file);
  ASSERT_EQ(after.rgb.size(), before.rgb.size());
  std::size_t at = 3 * (static_cast<std::size_t>(y) * b->w + x);
  std::uint8_t r, g, bl;
  kwsp::file_colour(pal[now], r, g, bl);
  std::string expected = before.rgb;
  expected[at] = static_cast<char>(r), expected[at + 1] = static_cast<char>(g), expected[at + 2] = static_cast<char>(bl);
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(after.rgb[i] + 0, expected[i] + 0) << "pixel " << i / 3;
  // The file's own colour map comes back entry by entry.
  ASSERT_GE(after.colours.size(), before.colours.size());
  for (std::size_t i = 0; i < before.colours.size(); ++i) EXPECT_EQ(after.colours[i], before.colours[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(LibraryTypes, LibraryRoundTrip, ::testing::ValuesIn(roundtrips),
                         [](const auto& info) { return std::string(info.param.title); });

struct refusal {
  const char* title;
  const char* conversion;  // ImageMagick's arguments, %s the example mysha.pcx
  const char* name;
  long cut;                // bytes kept of the file; -1 all of it
  int error;
};

void PrintTo(const refusal& c, std::ostream* os) { *os << c.title; }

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
  if (c.cut >= 0) fs::resize_file(file, static_cast<std::uintmax_t>(c.cut));
  std::string before = fixtures::readtext(file);
  int status = fixtures::runwithfilelimit(-1, [&] {
    ::alarm(20);
    PALETTE pal;
    errno = 0;
    BITMAP* b = kwsp::load_picture_file(file, pal);
    if (b) return 0;
    return errno;
  });
  EXPECT_EQ(status, c.error) << kwsp::load_failure_text(status, true);
  EXPECT_NE(kwsp::load_failure_text(c.error, true), "Unknown error");
  EXPECT_EQ(fixtures::readtext(file), before);
}

INSTANTIATE_TEST_SUITE_P(LibraryTypes, LibraryRefusal, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
