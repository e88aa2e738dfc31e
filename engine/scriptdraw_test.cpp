// The drawing layer's built-ins: rectangles, pictures from the data buffer, tiles, PCX
// pictures, raw files, enemy frames and the whole-screen routines, and their clipping.
#include "engine/scriptdraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bytecode/builtins.h"
#include "engine/buffers.h"
#include "engine/display.h"
#include "engine/enemies.h"
#include "engine/fonts.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/palette.h"
#include "engine/testing/runcall.h"
#include "engine/tileanim.h"
#include "engine/viewstate.h"
#include "fixtures/enemies.h"
#include "fixtures/pcxfile.h"

namespace kolma {
namespace {

using fixtures::cat;
using fixtures::str;

// Runs the drawing built-ins by number through runcalls with encoded script arguments, then
// compares the bytes left in kclayer, the script data buffer or virtualscreen. runcalls returns a
// string: empty when the calls went through, otherwise the message that ended them. State carries
// over from one runcalls to the next within a test, so later steps either build on the earlier
// picture or zero the layer first. Pixel checks come in pairs: at reads a pixel that should be
// drawn, and strays shows that nothing outside the expected rectangle changed. The last test calls
// the primitives directly, without the fixture.
constexpr std::uint8_t KCPUTPCX = bytecode::builtinnumber("KCPUTPCX");
constexpr std::uint8_t KCLOADPCX = bytecode::builtinnumber("KCLOADPCX");
constexpr std::uint8_t KCBLITIMAGE = bytecode::builtinnumber("KCBLITIMAGE");
constexpr std::uint8_t KCCLEAR = bytecode::builtinnumber("KCCLEAR");
constexpr std::uint8_t KCCLEARREGION = bytecode::builtinnumber("KCCLEARREGION");
constexpr std::uint8_t KCTBLITIMAGE = bytecode::builtinnumber("KCTBLITIMAGE");
constexpr std::uint8_t KCBLITTILE = bytecode::builtinnumber("KCBLITTILE");
constexpr std::uint8_t SYS_CLEARSCREEN = bytecode::builtinnumber("SYS_CLEARSCREEN");
constexpr std::uint8_t SYS_DISPLAYPCX = bytecode::builtinnumber("SYS_DISPLAYPCX");
constexpr std::uint8_t KCLOADRAW = bytecode::builtinnumber("KCLOADRAW");
constexpr std::uint8_t KCRECT = bytecode::builtinnumber("KCRECT");
constexpr std::uint8_t GETENEMY = bytecode::builtinnumber("GETENEMY");
constexpr std::uint8_t KCDRAWENEMY = bytecode::builtinnumber("KCDRAWENEMY");

// The layer is zeroed before the body of a test runs, which is what lets strays use 0 as its
// default background.
struct ScriptDraw : ::testing::Test {
  void SetUp() override {
    freshengine();
    std::memset(kclayer, 0, sizeof kclayer);
  }
  // No bounds check: x must be 0 to 319 and y 0 to 199, so (319, 199) reads the last byte, 63999.
  static std::uint8_t at(int x, int y) { return kclayer[y * kclayerwidth + x]; }
  // Pixels of the layer that differ from `background` outside the rectangle.
  static int strays(int x1, int y1, int x2, int y2, std::uint8_t background = 0) {
    // Both corners count as inside. The empty rectangle (0, 0, -1, -1) makes x > x2 true for all
    // columns, so nothing is exempt and the whole layer is compared with background.
    int n = 0;
    for (int y = 0; y < kclayerheight; ++y)
      for (int x = 0; x < kclayerwidth; ++x)
        if ((x < x1 || x > x2 || y < y1 || y > y2) && at(x, y) != background) ++n;
    return n;
  }
};

TEST_F(ScriptDraw, RectanglesTakeTheirCornersInEitherOrder) {
  // The colour keeps only its low byte, so 0x107 draws as 7. The corners are sorted to 5 and 10,
  // and fillcorners passes 10 + 1 on because the end of kcfillspan is exclusive.
  ASSERT_EQ(runcalls({{KCRECT, numbers({10, 10, 5, 5, 0x107})}}), "");
  for (int y = 5; y <= 10; ++y)
    for (int x = 5; x <= 10; ++x) ASSERT_EQ(at(x, y), 7) << x << "," << y;
  EXPECT_EQ(strays(5, 5, 10, 10), 0);
  // Mixed order: x rises while y falls. Columns and rows 6 to 9 are cleared, leaving a border of 7
  // one pixel wide.
  ASSERT_EQ(runcalls({{KCCLEARREGION, numbers({6, 9, 9, 6})}}), "");
  EXPECT_EQ(at(5, 5), 7);
  EXPECT_EQ(at(6, 6), 0);
  EXPECT_EQ(at(9, 9), 0);
  EXPECT_EQ(at(10, 9), 7);
  ASSERT_EQ(runcalls({{KCCLEAR, {}}}), "");
  EXPECT_EQ(strays(0, 0, -1, -1), 0);
}

TEST_F(ScriptDraw, RectanglesPastTheLayerAreCutAtItsEdges) {
  // fillcorners cuts the rows to 190 to 199 and kcfillspan cuts the columns to 0 to 319.
  ASSERT_EQ(runcalls({{KCRECT, numbers({-50, 190, 400, 100000, 3})}}), "");
  EXPECT_EQ(at(0, 190), 3);
  EXPECT_EQ(at(319, 199), 3);
  EXPECT_EQ(strays(0, 190, 319, 199), 0);
  // The extremes need the 64-bit arithmetic: INT32_MAX + 1 as a span end would overflow 32 bits.
  // The rows are clamped before the loop, so it runs 200 times, not billions.
  ASSERT_EQ(runcalls({{KCRECT, numbers({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 4})}}), "");
  EXPECT_EQ(strays(0, 0, -1, -1, 4), 0);
}

TEST_F(ScriptDraw, ImagesFromTheDataBufferOpaqueOrWithColour0Clear) {
  // A 3 x 2 image at offset 100: 1 0 2 / 0 3 0.
  const std::uint8_t image[] = {1, 0, 2, 0, 3, 0};
  std::memcpy(buffers.kcdatabuf.data() + 100, image, sizeof image);
  // The ground of 9 makes a skipped pixel (still 9) distinguishable from a written 0.
  ASSERT_EQ(runcalls({{KCRECT, numbers({0, 0, 20, 20, 9})}, {KCTBLITIMAGE, numbers({4, 4, 3, 2, 100})}}), "");
  EXPECT_EQ(at(4, 4), 1);
  EXPECT_EQ(at(5, 4), 9);  // kept under the image's colour 0
  EXPECT_EQ(at(6, 4), 2);
  EXPECT_EQ(at(5, 5), 3);
  // The opaque blit copies the zeros too. The image covers columns 4 to 6, so column 7 keeps its
  // 9.
  ASSERT_EQ(runcalls({{KCBLITIMAGE, numbers({4, 4, 3, 2, 100})}}), "");
  EXPECT_EQ(at(5, 4), 0);
  EXPECT_EQ(at(4, 5), 0);
  EXPECT_EQ(at(7, 4), 9);
}

TEST_F(ScriptDraw, ImagesAreCutAtTheLayerAndTheDataBuffer) {
  // A nonzero fill, so that any byte copied to the wrong place shows up in strays.
  std::memset(buffers.kcdatabuf.data(), 5, buffers.kcdatabuf.size());
  std::size_t size = buffers.kcdatabuf.size();
  // Half off the right edge and past the bottom: only the part on the layer.
  ASSERT_EQ(runcalls({{KCBLITIMAGE, numbers({310, 195, 40, 40, 0})}}), "");
  // 10 of the 40 columns and 5 of the 40 rows fit. The source stride stays 40 even though the rows
  // are cut.
  EXPECT_EQ(at(319, 199), 5);
  EXPECT_EQ(strays(310, 195, 319, 199), 0);
  std::memset(kclayer, 0, sizeof kclayer);
  // The last 30 bytes of the buffer as rows of 10: three rows, the rest not read.
  ASSERT_EQ(runcalls({{KCBLITIMAGE, numbers({0, 0, 10, 8, static_cast<std::int32_t>(size - 30)})}}), "");
  // Pixel (9, 2) is source index 2 * 10 + 9 = 29, the last readable byte. Index 30, at (0, 3),
  // ends the blit.
  EXPECT_EQ(at(9, 2), 5);
  EXPECT_EQ(at(0, 3), 0);
  // Offsets outside the buffer and negative sizes draw nothing.
  std::memset(kclayer, 0, sizeof kclayer);
  // The first two offsets give an empty span with a null source, the other two a negative size;
  // blit returns on either before it computes any range.
  ASSERT_EQ(runcalls({{KCBLITIMAGE, numbers({0, 0, 10, 8, -1})},
                      {KCTBLITIMAGE, numbers({0, 0, 10, 8, static_cast<std::int32_t>(size)})},
                      {KCBLITIMAGE, numbers({0, 0, -10, 8, 0})},
                      {KCTBLITIMAGE, numbers({0, 0, 10, -8, 0})}}),
            "");
  EXPECT_EQ(strays(0, 0, -1, -1), 0);
  // A height of 0 still draws one row, and a sprite's width of 0 one column.
  ASSERT_EQ(runcalls({{KCBLITIMAGE, numbers({0, 0, 4, 0, 0})}, {KCTBLITIMAGE, numbers({0, 10, 0, 0, 0})}}), "");
  // The opaque row fills columns 0 to 3 of row 0. The one stray is the sprite's single pixel at
  // (0, 10), its width and height both raised from 0 to 1.
  EXPECT_EQ(strays(0, 0, 3, 0), 1);
  EXPECT_EQ(at(3, 0), 5);
  EXPECT_EQ(at(0, 10), 5);
}

TEST_F(ScriptDraw, ATileDrawsItsOwnPixelsWhileItIsAnimated) {
  // Tiles 0, 1 and 2 are filled with 10, 11 and 12, so the colour drawn tells which tile was read.
  for (int t = 0; t < 3; ++t) std::memset(buffers.tilegraphics.data() + t * 256, 10 + t, 256);
  buffers.tilegraphics[256] = 0;  // tile 1's top-left pixel clear
  resettileidx();
  // Were the animation table applied, tile 1 would come out as 12 instead of 11.
  tileidx[1] = 2;
  // Lies under the tile's clear pixel and has to survive the draw.
  kclayer[20 * 320 + 20] = 99;
  ASSERT_EQ(runcalls({{KCBLITTILE, numbers({20, 20, 1})}}), "");
  EXPECT_EQ(at(20, 20), 99);
  EXPECT_EQ(at(21, 20), 11);
  EXPECT_EQ(at(35, 35), 11);
  EXPECT_EQ(strays(20, 20, 35, 35), 0);
  // Tiles past the tile buffer draw nothing.
  std::memset(kclayer, 0, sizeof kclayer);
  // The first tile number past the buffer: fewer than 256 bytes remain at its offset, so the
  // routine returns before drawing.
  std::int32_t tiles = static_cast<std::int32_t>(buffers.tilegraphics.size() / 256);
  ASSERT_EQ(runcalls({{KCBLITTILE, numbers({0, 0, tiles})}, {KCBLITTILE, numbers({0, 0, -1})}}), "");
  EXPECT_EQ(strays(0, 0, -1, -1), 0);
}

// A palette of 256 entries whose three components are all the entry's number modulo 64, so entry 5
// is 5, 5, 5 and a loaded palette can be told by its values.
std::vector<std::uint8_t> greys() {
  std::vector<std::uint8_t> pal(768);
  for (int i = 0; i < 768; ++i) pal[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i / 3) % 64);
  return pal;
}

TEST_F(ScriptDraw, PcxPicturesIntoTheLayerAndTheDataBuffer) {
  ingamedir game("kcpcx");
  fixtures::picture p = fixtures::pattern(5, 3, 40);  // odd width: lines of 6
  game.dir.write("pics/FACE.PCX", fixtures::pcxpicture(p, greys()));
  // With the picture's palette loaded, byte 10 would be 3 (10 / 3), so a remaining 1 shows that it
  // was left alone.
  std::memset(activepalette, 1, sizeof activepalette);
  ASSERT_EQ(runcalls({{KCPUTPCX, cat({str("PICS\\face.pcx"), numbers({317, 198})})}}), "");
  EXPECT_EQ(activepalette[10], 1);  // the picture's palette is not used
  EXPECT_EQ(at(317, 198), p.at(0, 0));
  // From (317, 198) three columns and two rows fit on the layer, which makes (2, 1) the last
  // picture pixel drawn.
  EXPECT_EQ(at(319, 199), p.at(2, 1));
  EXPECT_EQ(strays(317, 198, 319, 199), 0);  // the rest is cut off

  std::memset(kclayer, 0, sizeof kclayer);
  // The picture is decoded to offset 1000 and drawn from there with a stride of 5, so a wrong row
  // distance in the buffer would skew the rows.
  ASSERT_EQ(runcalls({{KCLOADPCX, cat({str("pics/FACE.PCX"), numbers({1000})})},
                      {KCBLITIMAGE, numbers({0, 0, 5, 3, 1000})}}),
            "");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(x, y), p.at(x, y)) << x << "," << y;
  // Rows lie the width apart: the next row overwrites a line's padding byte, and the
  // last row's stays behind it.
  EXPECT_EQ(buffers.kcdatabuf[1000 + 15], 0);

  std::size_t size = buffers.kcdatabuf.size();
  ASSERT_EQ(runcalls({{KCLOADPCX, cat({str("pics/FACE.PCX"), numbers({static_cast<std::int32_t>(size - 4)})})},
                      {KCLOADPCX, cat({str("pics/FACE.PCX"), numbers({-7})})}}),
            "");
  // At size - 4 only the first four pixels fit. At -7 the first seven are dropped, and pixel 7,
  // which is column 2 of row 1, lands on byte 0.
  EXPECT_EQ(buffers.kcdatabuf[size - 4], p.at(0, 0));
  EXPECT_EQ(buffers.kcdatabuf[0], p.at(2, 1));

  // A missing file gives the plain message; a path that climbs out with .. or names a drive has
  // the path and the reason added.
  EXPECT_EQ(runcalls({{KCPUTPCX, cat({str("NONE.PCX"), numbers({0, 0})})}}), "Could not open specified PCX file.");
  EXPECT_EQ(runcalls({{KCLOADPCX, cat({str("../pics/FACE.PCX"), numbers({0})})}}),
            "Could not open specified PCX file. (../pics/FACE.PCX: it leads outside the game directory)");
  EXPECT_EQ(runcalls({{SYS_DISPLAYPCX, str("C:\\FACE.PCX")}}),
            "Could not open specified PCX file. (C:\\FACE.PCX: it leads outside the game directory)");
}

TEST_F(ScriptDraw, TheWholeScreenRoutines) {
  ingamedir game("syspcx");
  fixtures::picture p = fixtures::pattern(4, 2, 7);
  game.dir.write("TITLE.PCX", fixtures::pcxpicture(p, greys()));
  std::memset(virtualscreen, 8, sizeof virtualscreen);
  ASSERT_EQ(runcalls({{SYS_DISPLAYPCX, str("title.pcx")}}), "");
  // The picture's corner goes to (viewx, viewy) of virtualscreen, so the index uses screenwidth,
  // not the layer's width.
  EXPECT_EQ(virtualscreen[viewy * screenwidth + viewx], p.at(0, 0));
  EXPECT_EQ(virtualscreen[(viewy + 1) * screenwidth + viewx + 3], p.at(3, 1));
  EXPECT_EQ(virtualscreen[(viewy + 1) * screenwidth + viewx + 4], 8);  // the rest as it was
  EXPECT_EQ(virtualscreen[(viewy + 2) * screenwidth + viewx], 8);
  // Unlike KCPUTPCX, this routine takes over the picture's palette: the first component of entry 5
  // is 5.
  EXPECT_EQ(activepalette[3 * 5], 5);
  ASSERT_EQ(runcalls({{SYS_CLEARSCREEN, {}}}), "");
  for (std::uint8_t b : virtualscreen) ASSERT_EQ(b, 0);
}

TEST_F(ScriptDraw, RawFilesLoadOnlyWhatTheFileHoldsAndTheBufferHasRoomFor) {
  ingamedir game("kcraw");
  std::vector<std::uint8_t> file(50);
  // Byte i holds i + 1, so no file byte is 0 and a 0 in the buffer means nothing was copied there.
  for (int i = 0; i < 50; ++i) file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  game.dir.write("DATA.RAW", file);
  auto& buf = buffers.kcdatabuf;
  std::int32_t size = static_cast<std::int32_t>(buf.size());
  // The arguments are buffer offset, file offset and length: file bytes 5 to 7, with values 6 to
  // 8, land at 10 to 12.
  ASSERT_EQ(runcalls({{KCLOADRAW, cat({str("data.raw"), numbers({10, 5, 3})})}}), "");
  EXPECT_EQ(buf[9], 0);
  EXPECT_EQ(buf[10], 6);
  EXPECT_EQ(buf[12], 8);
  EXPECT_EQ(buf[13], 0);
  // Asked past the file's end: the bytes it has.
  ASSERT_EQ(runcalls({{KCLOADRAW, cat({str("DATA.RAW"), numbers({100, 45, 1000})})}}), "");
  // The file has 50 - 45 = 5 bytes left, so 100 to 104 are written and the last one is 50.
  EXPECT_EQ(buf[104], 50);
  EXPECT_EQ(buf[105], 0);
  // Past either end of the buffer: the part inside.
  ASSERT_EQ(runcalls({{KCLOADRAW, cat({str("DATA.RAW"), numbers({size - 2, 0, 50})})},
                      {KCLOADRAW, cat({str("DATA.RAW"), numbers({-3, 0, 5})})}}),
            "");
  // Two bytes fit at the end, values 1 and 2. With offset -3 the first three of five are skipped,
  // so values 4 and 5 land at 0 and 1.
  EXPECT_EQ(buf[static_cast<std::size_t>(size - 1)], 2);
  EXPECT_EQ(buf[0], 4);
  EXPECT_EQ(buf[1], 5);
  EXPECT_EQ(buf[2], 0);
  // File offsets outside the file and lengths of 0 or less read nothing.
  std::vector<std::uint8_t> before = buf;
  ASSERT_EQ(runcalls({{KCLOADRAW, cat({str("DATA.RAW"), numbers({0, 50, 5})})},
                      {KCLOADRAW, cat({str("DATA.RAW"), numbers({0, -1, 5})})},
                      {KCLOADRAW, cat({str("DATA.RAW"), numbers({0, 0, -5})})}}),
            "");
  EXPECT_EQ(buf, before);
  EXPECT_EQ(runcalls({{KCLOADRAW, cat({str("NONE.RAW"), numbers({0, 0, 5})})}}), "KCLOADRAW: could not open NONE.RAW.");
}

TEST_F(ScriptDraw, EnemyFramesDrawOnlyFromALoadedStrip) {
  ingamedir game("kcenemy");
  fixtures::enemyentry e;
  e.framew = 4, e.frameh = 3;
  game.dir.write("ENEMIES.DAT", fixtures::enemiestable({e}));
  fixtures::picture f0(4, 3, 20), f1(4, 3, 21);
  // A clear pixel in frame 1, to be drawn over the 77 set on the layer below.
  f1.at(0, 0) = 0;
  game.dir.write("SLIME.RAW", fixtures::enemystrip({f0, f1}));
  clearenemyslots();
  kclayer[10 * 320 + 10] = 77;
  // GETENEMY fills slot 1 from table entry 0, so only the draw of slot 1, frame 1 has pixels to
  // show. The calls around it have to return without drawing.
  ASSERT_EQ(runcalls({{KCDRAWENEMY, numbers({0, 0, 0, 0})},  // nothing loaded yet
                      {GETENEMY, numbers({1, 0})},
                      {KCDRAWENEMY, numbers({10, 10, 1, 1})},
                      {KCDRAWENEMY, numbers({50, 50, 1, 2})},    // past the strip
                      {KCDRAWENEMY, numbers({50, 50, 1, -1})},
                      {KCDRAWENEMY, numbers({50, 50, 5, 0})},    // no such slot
                      {KCDRAWENEMY, numbers({50, 50, -1, 0})}}),
            "");
  EXPECT_EQ(at(10, 10), 77);
  // 21 is the fill of frame 1; 20 here would mean that frame 0 was read.
  EXPECT_EQ(at(11, 10), 21);
  EXPECT_EQ(at(13, 12), 21);
  EXPECT_EQ(strays(10, 10, 13, 12), 0);
}

// The small font with every glyph a solid block of colour 31, one pixel column clear.
void solidsmallfont() {
  // A glyph is 63 bytes, 9 rows of 7. Clearing column 6 leaves six inked columns per character.
  for (int g = 0; g < fontglyphs; ++g)
    for (int i = 0; i < 63; ++i) smallglyphs[g * 63 + i] = i % 7 == 6 ? 0 : 31;
}

// The columns of row 4 that hold colour.
std::vector<int> inkcolumns(std::uint8_t colour) {
  // Row 4 crosses the glyphs of a text drawn at y = 0. The columns are collected left to right, so
  // front and back are the edges of the ink.
  std::vector<int> xs;
  for (int x = 0; x < 320; ++x)
    if (kclayer[4 * 320 + x] == colour) xs.push_back(x);
  return xs;
}

TEST_F(ScriptDraw, TextsAndNumbersInTheSmallFont) {
  solidsmallfont();
  ASSERT_EQ(runcalls({{78, numbers({0, 0, -1})}}), "");  // KCTEXTNUM: unsigned
  std::vector<int> ink = inkcolumns(31);
  ASSERT_EQ(ink.size(), 60u);  // ten digits of six columns
  // Characters stand 8 pixels apart: the tenth starts at 72 and its last inked column is 77.
  EXPECT_EQ(ink.back(), 9 * 8 + 5);
  std::memset(kclayer, 0, sizeof kclayer);
  ASSERT_EQ(runcalls({{63, cat({numbers({0}), str("0123456789")})}}), "");  // KCCENTERTEXT
  // Ten characters are 80 pixels wide, so the text starts at 160 - 4 * 10 = 120.
  EXPECT_EQ(inkcolumns(31).front(), 120);
  std::memset(kclayer, 0, sizeof kclayer);
  // Replacing 31 by 31 changes nothing, so this layer must equal the one that KCTEXT draws below.
  ASSERT_EQ(runcalls({{81, cat({numbers({8, 0, 31}), str("ab")})}}), "");  // KCCOLORTEXT in 31
  std::vector<std::uint8_t> coloured(kclayer, kclayer + sizeof kclayer);
  std::memset(kclayer, 0, sizeof kclayer);
  ASSERT_EQ(runcalls({{59, cat({numbers({8, 0}), str("ab")})}}), "");  // KCTEXT
  EXPECT_EQ(std::vector<std::uint8_t>(kclayer, kclayer + sizeof kclayer), coloured);
  std::memset(kclayer, 0, sizeof kclayer);
  ASSERT_EQ(runcalls({{82, numbers({316, 0, 42, 140})}}), "");  // KCCOLORTEXTNUM, cut at the edge
  // The 4 starts at 316 and keeps four of its six inked columns; the 2 would start at 324, off the
  // layer.
  EXPECT_EQ(inkcolumns(140), (std::vector<int>{316, 317, 318, 319}));
}

TEST_F(ScriptDraw, EnemyNamesOfTheFiveSlotsOnly) {
  solidsmallfont();
  clearenemyslots();
  std::strcpy(enemyslots[4].name, "Bat");
  // The slots run from 0 to 4, so 5 and -1 are the nearest numbers outside and must draw nothing.
  ASSERT_EQ(runcalls({{88, numbers({0, 0, 5})}, {88, numbers({0, 0, -1})}}), "");
  EXPECT_EQ(strays(0, 0, -1, -1), 0);
  ASSERT_EQ(runcalls({{88, numbers({0, 0, 4})}}), "");
  // Three letters of six inked columns.
  EXPECT_EQ(inkcolumns(31).size(), 18u);
}

TEST(LayerPrimitives, AColourBlitWritesItsColourWhereTheSourceIs31) {
  // Without the fixture nothing clears the layer, and earlier tests may have left pixels on it.
  std::memset(kclayer, 0, sizeof kclayer);
  const std::uint8_t glyph[] = {31, 0, 5, 31};
  kccolourblit(1, 1, 2, 2, 140, glyph, sizeof glyph);
  // Indices are y * 320 + x, so 321 is (1, 1) and 642 is (2, 2). The four source bytes cover the
  // cases: 31 becomes the colour, 0 is skipped and 5 is copied as it is.
  EXPECT_EQ(kclayer[321], 140);
  EXPECT_EQ(kclayer[322], 0);
  EXPECT_EQ(kclayer[641], 5);
  EXPECT_EQ(kclayer[642], 140);
  kccolourblit(0, 0, 2, 2, 31, glyph, sizeof glyph);  // colour 31 looks like the plain sprite
  EXPECT_EQ(kclayer[0], 31);
  // The end is exclusive and both ends are clipped: the first span fills columns 318 and 319, the
  // second columns 0 and 1 but not 2.
  kcfillspan(318, 5, 400, 6);
  kcfillspan(-5, 6, 2, 6);
  EXPECT_EQ(kclayer[5 * 320 + 317], 0);
  EXPECT_EQ(kclayer[5 * 320 + 319], 6);
  EXPECT_EQ(kclayer[6 * 320 + 1], 6);
  EXPECT_EQ(kclayer[6 * 320 + 2], 0);
}

}  // namespace
}  // namespace kolma
