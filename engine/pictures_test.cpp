/*
 * Checks the picture readers, the palette and translucency readers and the frame choice against
 * files written into a game directory made for the test. Buffers are mostly prefilled with a
 * marker value or given spare bytes at the end, so a reader that writes too much, or clears what
 * it should leave, shows up as a changed byte. Failures that end in fatal are caught as text
 * through fatalmessage and compared with the exact message.
 */
#include "engine/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/testing/ingamedir.h"
#include "engine/palettefiles.h"
#include "fixtures/pictures.h"

namespace kolma {
namespace {

using fixtures::pattern;
using fixtures::picture;

// Joins the pixels in order with nothing between them, which is the layout the readers must
// deliver: picture i starts at i times the size of one picture.
std::vector<std::uint8_t> concat(const std::vector<picture>& pictures) {
  std::vector<std::uint8_t> out;
  for (const auto& p : pictures) out.insert(out.end(), p.pixels.begin(), p.pixels.end());
  return out;
}

// Also used for sprite frames, not just font glyphs. The tests call it once for the file and again
// for the expected pixels, so pattern has to give the same pixels for the same arguments.
std::vector<picture> glyphs(int w, int h, int n) {
  std::vector<picture> out;
  for (int i = 0; i < n; ++i) out.push_back(pattern(w, h, i * 3));
  return out;
}

// Each writer's file read back by the engine's reader gives the writer's pixels.
TEST(Pictures, WrittenFilesReadBackPixelForPixel) {
  // Two rows test more than a plain copy. The sprite sheet is written as HERO.CHR and opened as
  // hero.chr, so the lookup must ignore case, and the small font is built from 96 glyphs while
  // only the first 95 are expected.
  struct Case {
    const char* kind;
    const char* file;
    std::vector<std::uint8_t> bytes;     // the file
    std::vector<std::uint8_t> expected;  // what the reader must deliver
    std::function<void(std::uint8_t*)> read;
  } cases[] = {
      {"sprite sheet", "HERO.CHR", fixtures::spritesheetfile(glyphs(16, 32, 30)), concat(glyphs(16, 32, 30)),
       [](std::uint8_t* d) { ASSERT_TRUE(readspritesheet("hero.chr", d)); }},
      {"portrait", "HERO.CR2", fixtures::portraitfile(pattern(96, 96, 5)), pattern(96, 96, 5).pixels,
       [](std::uint8_t* d) { ASSERT_TRUE(readportrait("HERO.CR2", d)); }},
      {"small font", "SMALL.FNT", fixtures::fontfile(glyphs(7, 9, 96)), concat(glyphs(7, 9, 95)),
       [](std::uint8_t* d) { readfont(smallfont, d); }},
      {"main font", "MAIN.FNT", fixtures::fontfile(glyphs(9, 16, 95)), concat(glyphs(9, 16, 95)),
       [](std::uint8_t* d) { readfont(mainfont, d); }},
      {"box", "BOX.RAW", fixtures::boxfile(pattern(320, 66, 9)), pattern(320, 66, 9).pixels,
       [](std::uint8_t* d) { readboxpicture(d); }},
      {"palette", "KOLMA.PAL", pattern(768, 1, 1).pixels, pattern(768, 1, 1).pixels,
       [](std::uint8_t* d) { readpalette(d); }},
      {"translucency", "TRANS.TBL", pattern(256, 256, 2).pixels, pattern(256, 256, 2).pixels,
       [](std::uint8_t* d) { readtranstable(d); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ingamedir game("pictures");
    game.dir.write(c.file, c.bytes);
    // The 16 spare bytes keep a reader that runs over inside the vector, so the check on the first
    // byte after the expected data fails instead of memory being damaged.
    std::vector<std::uint8_t> got(c.expected.size() + 16, 0xEE);
    c.read(got.data());
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), got.begin()));
    EXPECT_EQ(got[c.expected.size()], 0xEE) << "read past its size";
  }
}

// 'A' is character 65, so its glyph is number 65 - 32 = 33. In the small font it starts at 33 * 63
// = 2079 and ends 62 bytes later at 2141; in the main font it starts at 33 * 144 = 4752 and ends
// at 4895.
TEST(Pictures, GlyphOfAIsAtTheFontsOffsets) {
  EXPECT_EQ(glyphoffset(smallfont, 'A'), 2079u);
  EXPECT_EQ(glyphoffset(smallfont, 'A') + smallfont.glyphbytes - 1, 2141u);
  EXPECT_EQ(glyphoffset(mainfont, 'A'), 4752u);
  EXPECT_EQ(glyphoffset(mainfont, 'A') + mainfont.glyphbytes - 1, 4895u);

  // A font whose glyph 33 alone is set: the reader puts it where 'A' is drawn from.
  ingamedir game("pictures");
  for (const fontkind* font : {&smallfont, &mainfont}) {
    std::vector<picture> g(95, picture(font->width, font->height, 0));
    g[33] = picture(font->width, font->height, 31);
    game.dir.write(font->file, fixtures::fontfile(g));
    std::vector<std::uint8_t> loaded(fontglyphs * font->glyphbytes);
    readfont(*font, loaded.data());
    // The bytes just before and just after the glyph must be 0 and its first and last bytes 31, so
    // an offset wrong by a single byte in either direction fails.
    std::size_t at = glyphoffset(*font, 'A');
    EXPECT_EQ(loaded[at - 1], 0) << font->file;
    EXPECT_EQ(loaded[at], 31) << font->file;
    EXPECT_EQ(loaded[at + font->glyphbytes - 1], 31) << font->file;
    EXPECT_EQ(loaded[at + font->glyphbytes], 0) << font->file;
  }
}

TEST(Pictures, TranslucencyEntryIsRowTimes256PlusColumn) {
  ingamedir game("pictures");
  std::vector<std::uint8_t> table(65536, 0);
  // Row 255, column 0 is 255 * 256 = 65280. With row and column swapped the entry would be at 255,
  // so this cell tells the two layouts apart.
  table[65280] = 77;  // (255, 0)
  game.dir.write("TRANS.TBL", table);
  std::vector<std::uint8_t> loaded(transbytes);
  readtranstable(loaded.data());
  EXPECT_EQ(loaded[255 * 256 + 0], 77);
}

// Twenty frames fill 20 * 512 = 10240 bytes. Bytes 10240 to 15359 must still hold the 0xAB that
// stands for an earlier sheet's frames, since sprite sheets are not padded as fonts are.
TEST(Pictures, ShortSpriteSheetLeavesTheSlotsLaterFrames) {
  ingamedir game("pictures");
  game.dir.write("TWENTY.CHR", fixtures::spritesheetfile(glyphs(16, 32, 20)));
  std::vector<std::uint8_t> slot(chrslotbytes, 0xAB);
  ASSERT_TRUE(readspritesheet("TWENTY.CHR", slot.data()));
  auto twenty = concat(glyphs(16, 32, 20));
  EXPECT_TRUE(std::equal(twenty.begin(), twenty.end(), slot.begin()));
  for (std::size_t i = 20 * framebytes; i < chrslotbytes; ++i) ASSERT_EQ(slot[i], 0xAB) << i;
}

// Each buffer has one byte more than the reader's limit. It must stay 0 although the file has data
// for it: the sheet is three slots long and the portrait file twice its size.
TEST(Pictures, LongerFilesAreReadOnlyToTheirSize) {
  ingamedir game("pictures");
  game.dir.write("BIG.CHR", std::vector<std::uint8_t>(chrslotbytes * 3, 1));
  game.dir.write("BIG.CR2", std::vector<std::uint8_t>(portraitbytes * 2, 2));
  std::vector<std::uint8_t> buf(chrslotbytes + 1, 0);
  ASSERT_TRUE(readspritesheet("BIG.CHR", buf.data()));
  EXPECT_EQ(buf[chrslotbytes - 1], 1);
  EXPECT_EQ(buf[chrslotbytes], 0);
  std::vector<std::uint8_t> cr2(portraitbytes + 1, 0);
  ASSERT_TRUE(readportrait("BIG.CR2", cr2.data()));
  EXPECT_EQ(cr2[portraitbytes], 0);
}

// The fonts and the box picture appear here only as missing files, because a short one is
// accepted. The palette and the translucency table must be complete, so a palette of 767 bytes
// fails by one byte.
TEST(Pictures, MissingOrShortFixedFilesAreFatal) {
  struct Case {
    const char* file;
    std::size_t size;  // written; 0 = no file
    std::function<void(std::uint8_t*)> read;
    const char* message;
  } cases[] = {
      {"SMALL.FNT", 0, [](std::uint8_t* d) { readfont(smallfont, d); }, "FATAL ERROR: Could not open SMALL.FNT."},
      {"MAIN.FNT", 0, [](std::uint8_t* d) { readfont(mainfont, d); }, "FATAL ERROR: Could not open MAIN.FNT."},
      {"BOX.RAW", 0, [](std::uint8_t* d) { readboxpicture(d); }, "FATAL ERROR: Could not open BOX.RAW."},
      {"KOLMA.PAL", 0, [](std::uint8_t* d) { readpalette(d); }, "Fatal error: KOLMA.PAL not found"},
      {"TRANS.TBL", 0, [](std::uint8_t* d) { readtranstable(d); }, "Fatal error: TRANS.TBL not found"},
      {"KOLMA.PAL", 767, [](std::uint8_t* d) { readpalette(d); }, "KOLMA.PAL is too short: 767 bytes, 768 needed."},
      {"TRANS.TBL", 1, [](std::uint8_t* d) { readtranstable(d); }, "TRANS.TBL is too short: 1 bytes, 65536 needed."},
  };
  for (auto& c : cases) {
    ingamedir game("pictures");
    if (c.size) game.dir.write(c.file, std::vector<std::uint8_t>(c.size, 3));
    // Large enough for the biggest reader in the table, the translucency table of 65536 bytes.
    std::vector<std::uint8_t> buf(65536);
    EXPECT_EQ(fatalmessage([&] { c.read(buf.data()); }), c.message);
  }
}

// A font or box picture shorter than its kind gives what it holds; the rest is blank
// (colour 0, transparent), and nothing beyond the buffer is read from a longer file.
TEST(Pictures, ShortFontsAndBoxGiveWhatTheyHoldAndLeaveTheRestBlank) {
  // Here a size of 0 writes an empty file, which opens and gives a wholly blank font, unlike a
  // missing one. The full sizes are 95 * 63 = 5985, 95 * 144 = 13680 and 320 * 66 = 21120. The 59
  // glyph row holds characters 32 to 90, so it ends with 'Z'.
  struct Case {
    const char* what;
    const char* file;
    std::size_t size;  // written, every byte 3
    std::size_t full;  // the kind's size
    std::function<void(std::uint8_t*)> read;
  } cases[] = {
      {"small font one byte short", "SMALL.FNT", 5984, 5985, [](std::uint8_t* d) { readfont(smallfont, d); }},
      {"small font of upper case and digits", "SMALL.FNT", 59 * 63, 5985, [](std::uint8_t* d) { readfont(smallfont, d); }},
      {"empty small font", "SMALL.FNT", 0, 5985, [](std::uint8_t* d) { readfont(smallfont, d); }},
      {"main font of 100 bytes", "MAIN.FNT", 100, 13680, [](std::uint8_t* d) { readfont(mainfont, d); }},
      {"main font too long", "MAIN.FNT", 14000, 13680, [](std::uint8_t* d) { readfont(mainfont, d); }},
      {"box of 30 rows", "BOX.RAW", 30 * 320, 21120, [](std::uint8_t* d) { readboxpicture(d); }},
      {"box one byte short", "BOX.RAW", 21119, 21120, [](std::uint8_t* d) { readboxpicture(d); }},
  };
  for (auto& c : cases) {
    ingamedir game("shortpictures");
    game.dir.write(c.file, std::vector<std::uint8_t>(c.size, 3));
    std::vector<std::uint8_t> buf(c.full + 16, 9);
    // An empty message means the reader returned without calling fatal.
    EXPECT_EQ(fatalmessage([&] { c.read(buf.data()); }), "") << c.what;
    // Splits the buffer into three parts: 3 from the file, 0 for the padding, 9 past the kind's
    // size. For the main font of 100 bytes these are 0 to 99, 100 to 13679 and 13680 to 13695. For
    // the one of 14000 bytes held is cut to 13680 and there is no padding.
    std::size_t held = std::min(c.size, c.full);
    for (std::size_t i = 0; i < c.full + 16; ++i)
      ASSERT_EQ(buf[i], i < held ? 3 : i < c.full ? 0 : 9) << c.what << " at " << i;
  }
}

// Returning at all is part of the check: these two readers give false where the font and box
// readers would call fatal.
TEST(Pictures, MissingSheetsAndPortraitsAreLeftToTheirCallers) {
  ingamedir game("pictures");
  std::vector<std::uint8_t> buf(chrslotbytes);
  EXPECT_FALSE(readspritesheet("NONE.CHR", buf.data()));
  EXPECT_FALSE(readportrait("NONE.CR2", buf.data()));
}

// The walk counters sit on both sides of each phase change, such as 10 and 11 or 20 and 21. For
// facing 2 at counter 55 the phase is (55 - 1) / 10 = 5, its offset is 3, and the frame is 2 * 5 +
// 3 = 13. Facing 3 at 65 has phase 6 and offset 4, giving 19, the last of the walking frames.
TEST(Pictures, FrameFollowsFacingWalkCounterAndSpecialFrame) {
  struct Case {
    int facing;
    bool moving;
    int walk;
    int special;
    int frame;
  } cases[] = {
      {0, false, 0, 0, 0},   {1, false, 0, 0, 5},   {2, false, 0, 0, 10},  {3, false, 0, 0, 15},
      {2, false, 55, 0, 10},  // standing: the counter does not count
      {0, true, 0, 0, 0},    {0, true, 10, 0, 0},   {0, true, 11, 0, 1},   {0, true, 20, 0, 1},
      {0, true, 21, 0, 2},   {0, true, 30, 0, 2},   {0, true, 31, 0, 1},   {0, true, 40, 0, 1},
      {0, true, 41, 0, 0},   {0, true, 50, 0, 0},   {0, true, 51, 0, 3},   {0, true, 60, 0, 3},
      {0, true, 61, 0, 4},   {0, true, 70, 0, 4},   {0, true, 71, 0, 3},   {0, true, 80, 0, 3},
      {2, true, 55, 0, 13},  {3, true, 65, 0, 19},  {1, true, 25, 0, 7},
      {2, true, 55, 7, 7},   {0, false, 0, 29, 29},  // a special frame replaces everything
      {0, false, 0, 200, 29}, {9, false, 0, 0, 0},   // out of range stays inside the slot
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spriteframe(c.facing, c.moving, c.walk, c.special), c.frame)
        << "facing " << c.facing << " moving " << c.moving << " walk " << c.walk << " special " << c.special;
  }
}

}  // namespace
}  // namespace kolma
