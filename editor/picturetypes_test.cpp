// The picture kinds: which files the readers take, where each picture lands in the
// editing bitmap, and what the writers make of it.
#include "editor/picturetypes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <sys/stat.h>

#include "editor/files.h"
#include "editor/sheettools.h"
#include "editor/testing/headlessallegro.h"
#include "fixtures/gamedir.h"
#include "fixtures/pictures.h"
#include "fixtures/programrun.h"

namespace {

// Each entry adds one, since a path from the iterator is not empty. The refusal test uses the
// count to show that a refused save left no file behind, not even a partial one.
std::size_t entries(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += !e.path().empty();
  return n;
}

using kwsptest::bitmap;

// Runs before every test in this file, the size table included, because SizeTable derives from it.
// If Allegro cannot start, the ASSERT in SetUp keeps the test body from running.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kwsptest::headless_allegro());
    // A function-local static, so the picture types are registered once per process although SetUp
    // runs again for each test.
    static bool registered = kwsp::register_picture_types();
    (void)registered;
    // This is global state that one test switches on. Resetting it here keeps tests independent of
    // their order, even if that test ends early.
    kwsp::overwrite_ok = false;
  }
};

// Builds a file body of 7s, a value that differs from the 255 of grid and padding, so data and
// filler can be told apart. A negative count leaves byte 0 as 7, and an empty file gets no count
// byte.
std::vector<std::uint8_t> bytes(std::size_t size, int count = -1) {
  std::vector<std::uint8_t> b(size, 7);
  if (count >= 0 && size > 0) b[0] = static_cast<std::uint8_t>(count);
  return b;
}

struct sizecase {
  const char* title;
  const char* name;
  std::size_t size;
  int count;   // the count byte, -1 for kinds without one
  int width;   // 0: refused with EINVAL
  int height;
};

// Tests are listed by their title, not the bytes of their parameter.
void PrintTo(const sizecase& c, std::ostream* os) { *os << c.title; }

// Sizes follow from cells plus one grid line. Sprites stand five to a row, 2560 bytes, so 12000
// bytes start a fifth row and give 5 * 33 + 1 = 166 lines. Nine speech portraits at eight to a row
// need two rows, 2 * 33 + 1 = 67. For 198 icons at sixteen to a row, 13 rows give 222. The fonts'
// shortest sizes hold 95 glyphs (95 * 63 = 5985, 95 * 144 = 13680), yet the sheet has room for 96.
const sizecase sizes[] = {
    {"SpritesTooShort", "HERO.CHR", 10239, -1, 0, 0},
    {"SpritesTwentyFrames", "HERO.CHR", 10240, -1, 86, 4 * 33 + 1},
    {"SpritesThirtyFrames", "HERO.CHR", 15360, -1, 86, 6 * 33 + 1},
    {"SpritesPartRowShown", "HERO.CHR", 12000, -1, 86, 5 * 33 + 1},
    {"SpritesTwentyTwoFramesInFiveRows", "HERO.CHR", 22 * 512, -1, 86, 5 * 33 + 1},
    {"PortraitOneShort", "HERO.CR2", 9215, -1, 0, 0},
    {"PortraitExact", "HERO.CR2", 9216, -1, 96, 96},
    {"PortraitOneLong", "HERO.CR2", 9217, -1, 0, 0},
    {"SpeechOnePortrait", "SPEECH.SPC", 1025, 1, 265, 34},
    {"SpeechNineInTwoRows", "SPEECH.SPC", 1 + 9 * 1024, 9, 265, 67},
    {"SpeechCountZeroHasOneEmptyRow", "SPEECH.SPC", 1, 0, 265, 34},
    {"ItemIconsCountZeroHaveOneEmptyRow", "ITEMICON.DAT", 1, 0, 273, 18},
    {"SpeechSizeNotOneMod32", "SPEECH.SPC", 1024, 1, 0, 0},
    {"SmallFontShortest", "SMALL.FNT", 5985, -1, 65, 12 * 10 + 1},
    {"SmallFontTooShort", "small.fnt", 5984, -1, 0, 0},
    {"MainFontShortest", "Main.Fnt", 13680, -1, 121, 8 * 17 + 1},
    {"MainFontTooShort", "MAIN.FNT", 13679, -1, 0, 0},
    {"OtherFontName", "OTHER.FNT", 13680, -1, 0, 0},
    {"BoxExact", "BOX.RAW", 21120, -1, 320, 66},
    {"BoxLongerTaken", "box.raw", 30000, -1, 320, 66},
    {"BoxTooShort", "BOX.RAW", 21119, -1, 0, 0},
    {"OtherRawName", "TEXT.RAW", 21120, -1, 0, 0},
    {"ItemIconsCount198", "ITEMICON.DAT", 1 + 198 * 256, 198, 273, 13 * 17 + 1},
    {"ItemIconsSizeNotOneMod16", "ITEMICON.DAT", 1 + 16 * 10 + 1, 10, 0, 0},
    {"OtherDatName", "ITEMS.DAT", 257, 1, 0, 0},
};

class SizeTable : public Pictures, public ::testing::WithParamInterface<sizecase> {};

TEST_P(SizeTable, ReaderTakesOrRefuses) {
  const sizecase& c = GetParam();
  fixtures::gamedir dir("kwspsizes");
  dir.write(c.name, bytes(c.size, c.count));
  PALETTE pal;
  // Cleared first, so that an EINVAL seen below was set by this load and is not left over from an
  // earlier call.
  errno = 0;
  bitmap b(load_bitmap(dir.file(c.name).c_str(), pal));
  // Refused rows end here; the checks further down dereference the bitmap and need one that
  // loaded.
  if (c.width == 0) {
    EXPECT_EQ(b.b, nullptr);
    EXPECT_EQ(errno, EINVAL);
    return;
  }
  ASSERT_NE(b.b, nullptr) << errno;
  EXPECT_EQ(b->w, c.width);
  EXPECT_EQ(b->h, c.height);
  EXPECT_EQ(bitmap_color_depth(b), 8);
}

// The titles become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, SizeTable, ::testing::ValuesIn(sizes),
                         [](const auto& info) { return std::string(info.param.title); });

// None of these files exists in the fresh directory. A refused name must therefore give EINVAL
// rather than ENOENT, while an accepted name gets as far as opening the file and gives ENOENT.
TEST_F(Pictures, NameTestsComeBeforeTheFileIsOpened) {
  fixtures::gamedir dir("kwspnames");
  for (const char* name : {"OTHER.FNT", "TEXT.RAW", "PARTY.DAT"}) {
    errno = 0;
    EXPECT_EQ(load_bitmap(dir.file(name).c_str(), nullptr), nullptr);
    EXPECT_EQ(errno, EINVAL) << name;
  }
  errno = 0;
  EXPECT_EQ(load_bitmap(dir.file("SMALL.FNT").c_str(), nullptr), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

// Ten portraits fill the first row of eight and two cells of the second, so the loop over 16 cells
// also checks that the last six stay at 255.
TEST_F(Pictures, EachPictureLandsInItsCellAndTheGridIsColour255) {
  std::vector<fixtures::picture> portraits;
  for (int i = 0; i < 10; ++i) portraits.push_back(fixtures::pattern(32, 32, i * 31));
  auto file = fixtures::speechfile(portraits);
  bitmap b(kwsp::decode_picture(kwsp::spc_kind, file.size(), file.data(), file.size()));
  ASSERT_NE(b.b, nullptr);
  ASSERT_EQ(b->h, 2 * 33 + 1);
  for (int i = 0; i < 16; ++i) {
    // Cells have a pitch of 33: 32 pixels and one grid line. Portrait 9 is in column 1 of row 1,
    // so its corner is at (34, 34).
    int left = (i % 8) * 33 + 1, top = (i / 8) * 33 + 1;
    for (int y : {0, 13, 31}) {
      for (int x : {0, 5, 31}) EXPECT_EQ(getpixel(b, left + x, top + y), i < 10 ? portraits[i].at(x, y) : 255) << i;
    }
    // The pixels just left of and just above a cell's corner belong to the grid, so a picture
    // shifted by one pixel would show here.
    EXPECT_EQ(getpixel(b, left - 1, top), 255);
    EXPECT_EQ(getpixel(b, left, top - 1), 255);
  }
}

// One round trip: the file is loaded, saved under the same name, and compared with the expected
// size and count byte.
struct paddingcase {
  const char* title;
  const char* name;
  std::vector<std::uint8_t> file;
  std::size_t savedsize;
  int savedcount;  // -1: no count byte
};

// The saved size is the whole sheet: one speech portrait grows to a row of eight, 1 + 8 * 1024 =
// 8193 bytes, and 198 icons grow to 13 rows of 16, which is 208. A count of 250 would pad to 256
// cells in both kinds, more than a byte can hold, so 255 are saved.
std::vector<paddingcase> paddings() {
  auto spc = bytes(1025, 1);
  auto icons = bytes(1 + 198 * 256, 198);
  return {
      {"SpeechPaddedToARowOfEight", "SPEECH.SPC", spc, 8193, 8},
      {"SmallFontPaddedTo96Glyphs", "SMALL.FNT", bytes(5985), 6048, -1},
      {"MainFontPaddedTo96Glyphs", "MAIN.FNT", bytes(13680), 13824, -1},
      {"ItemIconsPaddedTo208", "ITEMICON.DAT", icons, 1 + 208 * 256, 208},
      {"SpritesPartRowPaddedToAWholeRow", "HERO.CHR", bytes(12000), 12800, -1},
      {"SpritesTwentyTwoFramesKept", "HERO.CHR", bytes(22 * 512), 12800, -1},
      {"SpeechCount250SavedAs255", "SPEECH.SPC", bytes(1 + 250 * 1024, 250), 1 + 255 * 1024, 255},
      {"ItemIconsCount250SavedAs255", "ITEMICON.DAT", bytes(1 + 250 * 256, 250), 1 + 255 * 256, 255},
  };
}

TEST_F(Pictures, WritersPadToWholeRowsAndCountEveryCell) {
  for (const paddingcase& c : paddings()) {
    SCOPED_TRACE(c.title);
    fixtures::gamedir dir("kwsppad");
    dir.write(c.name, c.file);
    bitmap b(load_bitmap(dir.file(c.name).c_str(), nullptr));
    ASSERT_NE(b.b, nullptr);
    // The copy goes to a subdirectory because it keeps its name, which selects the kind; beside
    // the input it would be refused as an existing file.
    std::string saved = dir.path + "/out/" + c.name;
    ASSERT_EQ(::mkdir((dir.path + "/out").c_str(), 0755), 0);
    ASSERT_EQ(save_bitmap(saved.c_str(), b, nullptr), 0);
    std::string out = fixtures::readtext(saved);
    ASSERT_EQ(out.size(), c.savedsize);
    if (c.savedcount >= 0) {
      // Plain char may be signed, and then a count of 208 would compare as -48.
      EXPECT_EQ(static_cast<unsigned char>(out[0]), c.savedcount);
    }
    // The pictures that were there come back as they were; the padding is colour 255.
    std::size_t head = c.savedcount >= 0 ? 1 : 0, shown = std::min(c.file.size(), c.savedsize);
    // The count byte is left out because padding raises it, for example from 198 to 208.
    EXPECT_EQ(out.substr(head, shown - head), std::string(c.file.begin() + head, c.file.begin() + shown));
    if (c.savedsize > c.file.size()) {
      EXPECT_EQ(static_cast<unsigned char>(out.back()), 255);
    }
  }
}

TEST_F(Pictures, SampleGameFilesComeBackByteForByte) {
  for (const char* name : {"HERO.CHR", "VILLAGER.CHR", "HERO.CR2", "SPEECH.SPC", "SMALL.FNT", "MAIN.FNT", "BOX.RAW",
                           "ITEMICON.DAT"}) {
    SCOPED_TRACE(name);
    std::string original = fixtures::readtext(std::string(KOLMA_GAME_DIR) + "/" + name);
    // An empty sample would prove nothing, and taking its text from offset 1 would throw.
    ASSERT_FALSE(original.empty());
    bitmap first(load_bitmap((std::string(KOLMA_GAME_DIR) + "/" + name).c_str(), nullptr));
    ASSERT_NE(first.b, nullptr);
    fixtures::gamedir dir("kwspsample");
    ASSERT_EQ(save_bitmap(dir.file(name).c_str(), first, nullptr), 0);
    bitmap second(load_bitmap(dir.file(name).c_str(), nullptr));
    ASSERT_NE(second.b, nullptr);
    ASSERT_EQ(first->w, second->w);
    ASSERT_EQ(first->h, second->h);
    // Comparing the decoded sheets covers the padding cells too, which the byte comparison below
    // does not reach.
    for (int y = 0; y < first->h; ++y) {
      for (int x = 0; x < first->w; ++x) ASSERT_EQ(getpixel(first, x, y), getpixel(second, x, y)) << x << "," << y;
    }
    std::string saved = fixtures::readtext(dir.file(name));
    // A file of whole rows comes back as it was; a shorter one gains only padding.
    std::size_t head = (std::string(name) == "SPEECH.SPC" || std::string(name) == "ITEMICON.DAT") ? 1 : 0;
    ASSERT_GE(saved.size(), original.size());
    EXPECT_EQ(saved.substr(head, original.size() - head), original.substr(head));
  }
}

// The name picks the writer and the bitmap must suit it: a 96 by 96 portrait is no sprite sheet,
// and the other two names belong to no kind.
TEST_F(Pictures, WritersRefuseBitmapsThatDoNotFit) {
  fixtures::gamedir dir("kwsprefuse");
  bitmap portrait(96, 96, 3);
  EXPECT_EQ(save_bitmap(dir.file("HERO.CHR").c_str(), portrait, nullptr), EINVAL);
  EXPECT_EQ(save_bitmap(dir.file("OTHER.FNT").c_str(), portrait, nullptr), EINVAL);
  EXPECT_EQ(save_bitmap(dir.file("PARTY.DAT").c_str(), portrait, nullptr), EINVAL);
  // 32 rows of 8 speech portraits, and 16 rows of 16 icons: 256 cells, one more than the
  // count byte can name, and a picture drawn in the last one.
  bitmap speech(265, 32 * 33 + 1, 255), icons(273, 16 * 17 + 1, 255);
  // Column 7 of row 31 is cell 31 * 8 + 7 = 255 counting from zero, the 256th. Its colour 3 is
  // what makes the sheet unsavable: an empty last cell is dropped, as the count of 250 in the
  // padding cases shows.
  putpixel(speech, 7 * 33 + 5, 31 * 33 + 5, 3);
  putpixel(icons, 15 * 17 + 5, 15 * 17 + 5, 3);
  EXPECT_EQ(save_bitmap(dir.file("SPEECH.SPC").c_str(), speech, nullptr), EINVAL);
  EXPECT_EQ(save_bitmap(dir.file("ITEMICON.DAT").c_str(), icons, nullptr), EINVAL);
  EXPECT_EQ(entries(dir.path), 0u);
  // 31 rows fit.
  bitmap fits(265, 31 * 33 + 1, 255);
  EXPECT_EQ(save_bitmap(dir.file("SPEECH.SPC").c_str(), fits, nullptr), 0);
  // 31 * 8 = 248: the cells are counted although all of them are empty.
  EXPECT_EQ(static_cast<unsigned char>(fixtures::readtext(dir.file("SPEECH.SPC"))[0]), 248);
}

// The portrait writer takes the corner as plain pixels, grid lines included, and does not look for
// cells. The sheet is 265 by 100, so it covers the 96 by 96 needed.
TEST_F(Pictures, ASpeechSheetSavedAsAPortraitWritesItsTopLeftCorner) {
  bitmap sheet(265, 3 * 33 + 1);
  for (int y = 0; y < sheet->h; ++y)
    for (int x = 0; x < sheet->w; ++x) putpixel(sheet, x, y, (x * 3 + y) % 256);
  fixtures::gamedir dir("kwspcr2");
  ASSERT_EQ(save_bitmap(dir.file("FACE.CR2").c_str(), sheet, nullptr), 0);
  std::string out = fixtures::readtext(dir.file("FACE.CR2"));
  ASSERT_EQ(out.size(), 9216u);
  // Row 95, column 40 of a 96-wide picture holds (120 + 95) % 256 = 215. A writer using the
  // sheet's width as its stride would put another value here.
  EXPECT_EQ(static_cast<unsigned char>(out[95 * 96 + 40]), (40 * 3 + 95) % 256);
}

TEST_F(Pictures, SavingOverAnExistingFileNeedsPermission) {
  fixtures::gamedir dir("kwspexists");
  dir.write("HERO.CR2", bytes(9216));
  bitmap portrait(96, 96, 9);
  EXPECT_EQ(save_bitmap(dir.file("HERO.CR2").c_str(), portrait, nullptr), EEXIST);
  // The refused save must leave the old 7s untouched. After the permitted one below the file holds
  // '\11', which is octal for the portrait's colour 9.
  EXPECT_EQ(fixtures::readtext(dir.file("HERO.CR2")), std::string(9216, '\7'));
  kwsp::overwrite_ok = true;
  EXPECT_EQ(save_bitmap(dir.file("HERO.CR2").c_str(), portrait, nullptr), 0);
  kwsp::overwrite_ok = false;
  EXPECT_EQ(fixtures::readtext(dir.file("HERO.CR2")), std::string(9216, '\11'));
}

// The count asks for more data than the file has. The decoder must stop at the end of the buffer
// and still return a sheet, with the second cell, whose first column is 33 + 1 = 34, left at 255.
TEST_F(Pictures, ReadsPastTheEndLeaveCellsEmpty) {
  // A count of 3 in a file that holds one portrait.
  auto file = bytes(1025, 3);
  bitmap b(kwsp::decode_picture(kwsp::spc_kind, file.size(), file.data(), file.size()));
  ASSERT_NE(b.b, nullptr);
  EXPECT_EQ(getpixel(b, 1, 1), 7);
  EXPECT_EQ(getpixel(b, 34, 1), 255);
}

TEST_F(Pictures, TheBuiltIconDatafileHoldsEveryIcon) {
  DATAFILE* icons = load_datafile((std::string(KOLMA_BIN_DIR) + "/kwsp.dat").c_str());
  ASSERT_NE(icons, nullptr);
  // The icons come first, in their order; the dat tool may add its own information after.
  int objects = 0;
  // The loop ends at the first object that is not a bitmap; a datafile's closing DAT_END entry
  // guarantees there is one.
  for (; icons[objects].type == DAT_BITMAP; ++objects) {
    BITMAP* b = static_cast<BITMAP*>(icons[objects].dat);
    EXPECT_EQ(b->w, 16);
    EXPECT_EQ(b->h, 16);
    EXPECT_EQ(bitmap_color_depth(b), 8);
  }
  EXPECT_EQ(objects, 96);
  // A tool's normal and selected icons differ, so the pressed tool shows.
  EXPECT_TRUE(kwsp::pictures_differ(static_cast<BITMAP*>(icons[2].dat), static_cast<BITMAP*>(icons[18].dat)));
  // The bitmaps belong to the datafile, so this must come after the last use of them.
  unload_datafile(icons);
}

}  // namespace
