#include "engine/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/buffers.h"
#include "engine/display.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/testing/onemapgame.h"
#include "engine/palette.h"
#include "engine/viewstate.h"
#include "fixtures/pictures.h"

namespace kolma {
namespace {

// Glyph pixel (col, row) of character c in the test's own fonts: a sparse pattern that
// differs from one character to the next, in colour 31 or 40.
std::uint8_t testpixel(int c, int col, int row) {
  // One pixel in four along a row is set, and the rest are 0, which is transparent. For 'A' (65)
  // in row 0, column 3 is the first set: 325 + 3 divides by 4.
  if ((c * 5 + row * 3 + col) % 4 != 0) return 0;
  // Two colours are needed because recolouring must change the 31 pixels and leave the 40 ones
  // alone.
  return (row + c) % 3 == 0 ? 40 : 31;
}

void fillfont(std::uint8_t* glyphs, const fontkind& font) {
  for (int c = 32; c < 127; ++c)
    for (int row = 0; row < font.height; ++row)
      for (int col = 0; col < font.width; ++col)
        glyphs[glyphoffset(font, c) + row * font.width + col] = testpixel(c, col, row);
}

std::uint8_t screenat(int x, int y) { return virtualscreen[y * screenwidth + x]; }

// Where the test expects character c drawn at (x, y), the screen shows its glyph; elsewhere
// in the glyph's cell the background colour 7 stands.
void expectglyph(const fontkind& font, int x, int y, char c, const std::string& what) {
  // Callers pass the y of the text line; the two-pixel drop of these letters is added here as the
  // drawing code does.
  if (std::strchr("gjpqy", c)) y += 2;
  for (int row = 0; row < font.height; ++row)
    for (int col = 0; col < font.width; ++col) {
      std::uint8_t p = testpixel(c, col, row);
      // Transparent pixels must show 7, so a test that draws over the darkened strip first sets
      // boxtable to map everything to 7.
      ASSERT_EQ(screenat(x + col, y + row), p ? p : 7) << what << " '" << c << "' at " << col << "," << row;
    }
}

struct fontscreen {
  fontscreen() {
    freshengine();
    fillfont(smallglyphs, smallfont);
    fillfont(mainglyphs, mainfont);
    // 7 is neither of the glyph colours, so an untouched pixel can't be taken for a drawn one.
    std::memset(virtualscreen, 7, sizeof virtualscreen);
    fontcolour = 31;
  }
};

TEST(Fonts, PrintsmallStepsEightAndDropsDescenders) {
  fontscreen s;
  textcursor(40, 30);
  printsmall("gap");
  EXPECT_EQ(textcursorx, 64);
  expectglyph(smallfont, 40, 30, 'g', "small");
  expectglyph(smallfont, 48, 30, 'a', "small");
  expectglyph(smallfont, 56, 30, 'p', "small");
}

TEST(Fonts, UndrawableCharactersLeaveAGap) {
  fontscreen s;
  textcursor(40, 30);
  // The three middle characters are 127, a tab and 0xC8, which is -56 as a signed char; all lie
  // outside 32 to 126. The cursor still steps over them, 40 + 5 * 10 = 90.
  printmain("A\x7f\t\xc8Z");
  EXPECT_EQ(textcursorx, 90);
  expectglyph(mainfont, 40, 30, 'A', "main");
  // Rows 30 to 47 cover the 16 rows of a glyph and the two more a dropped letter would reach.
  for (int x = 50; x < 80; ++x)
    for (int y = 30; y < 48; ++y) ASSERT_EQ(screenat(x, y), 7) << x << "," << y;
  expectglyph(mainfont, 80, 30, 'Z', "main");
}

TEST(Fonts, TextboxDrawsPortraitBoxAndThreeLines) {
  fontscreen s;
  // With one value for every colour, each darkened pixel reads 200 whatever was below it. The box
  // picture is made transparent so that the strip shows through.
  for (int i = 0; i < 256; ++i) boxtable[i] = static_cast<std::uint8_t>(200);
  std::memset(boxpicture, 0, sizeof boxpicture);
  boxpicture[0] = 9;  // the box's top-left pixel
  std::memset(buffers.speechportraits.data() + speechbytes, 0, speechbytes);
  buffers.speechportraits[speechbytes + 33] = 77;  // portrait 1, pixel (1, 1)
  textbox(1, "Hi", "yes", "Go");
  // The portrait's corner is at (20, 114), so its pixel (1, 1) lands here, above the box's top row
  // at 149.
  EXPECT_EQ(screenat(21, 115), 77);
  EXPECT_EQ(screenat(16, 149), 9);
  EXPECT_EQ(screenat(17, 151), 7) << "left of the darkened strip";
  EXPECT_EQ(screenat(18, 151), 200);
  // The right and bottom limits given to remaprect, 334 and 213, are exclusive: this is the last
  // darkened pixel, and the next column and row keep the background.
  EXPECT_EQ(screenat(333, 212), 200);
  EXPECT_EQ(screenat(334, 212), 7);
  EXPECT_EQ(screenat(333, 213), 7);
  // Where the glyphs have no pixel the darkened strip shows.
  for (int i = 0; i < 256; ++i) boxtable[i] = 7;
  textbox(1, "Hi", "yes", "Go");
  expectglyph(mainfont, 25, 155, 'H', "line 1");
  expectglyph(mainfont, 35, 155, 'i', "line 1");
  // Lines start 19 pixels apart, at 155, 174 and 193, and characters 10 apart, so the third letter
  // of "yes" is at 25 + 20.
  expectglyph(mainfont, 25, 174, 'y', "line 2");
  expectglyph(mainfont, 45, 174, 's', "line 2");
  expectglyph(mainfont, 25, 193, 'G', "line 3");
}

TEST(Fonts, TextWiderThanTheBoxIsCutAtTheBox) {
  fontscreen s;
  for (int i = 0; i < 256; ++i) boxtable[i] = 7;
  std::memset(boxpicture, 0, sizeof boxpicture);
  std::string wide(60, 'M');
  textbox(-3, wide.c_str(), wide.c_str(), wide.c_str());  // and no portrait before the buffer
  // The box ends at column 335. The 31st letter, at 325, reaches 333 and is drawn; the next, at
  // 335, would reach 343 and is left out whole.
  expectglyph(mainfont, 325, 155, 'M', "last that fits");
  for (int y = 0; y < screenheight; ++y)
    for (int x = 336; x < screenwidth; ++x) ASSERT_EQ(screenat(x, y), 7) << x << "," << y;
}

TEST(Fonts, LayerGlyphsRecolourAndStayInsideTheLayer) {
  fontscreen s;
  std::memset(kclayer, 0, sizeof kclayer);
  printcolourlayer(0, 0, 31, "AB");
  printcolourlayer(0, 20, 99, "AB");
  for (int row = 0; row < smallfont.height; ++row)
    for (int col = 0; col < smallfont.width; ++col) {
      std::uint8_t p = testpixel('B', col, row);
      // 'B' is the second character, so its cell begins at column 8. In the second print only its
      // 31 pixels turn to 99.
      ASSERT_EQ(kclayer[row * kclayerwidth + 8 + col], p);
      ASSERT_EQ(kclayer[(20 + row) * kclayerwidth + 8 + col], p == 31 ? 99 : p);
    }
  printsmalllayer(316, 196, "WWW");
  // Starting at -5, only the glyph's last two columns and last four rows fall inside the layer.
  printsmalllayer(-5, -5, "W");
  EXPECT_EQ(kclayer[196 * kclayerwidth + 316], testpixel('W', 0, 0));
}

TEST(Fonts, NumToString) {
  struct { std::uint32_t value; const char* text; } cases[] = {
      {0, "0"}, {7, "7"}, {1000, "1000"}, {4294967295u, "4294967295"},
      {static_cast<std::uint32_t>(-1234), "4294966062"},
  };
  for (auto& c : cases) {
    char text[12];
    // The filler makes a missing NUL show up as extra characters. The longest number has ten
    // digits, eleven bytes with its NUL.
    std::memset(text, 'x', sizeof text);
    numtostring(c.value, text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(Fonts, SetfontcolourThereAndBackLeavesTheFont) {
  fontscreen s;
  std::uint8_t before[sizeof smallglyphs];
  std::memcpy(before, smallglyphs, sizeof before);
  setfontcolour(97);
  EXPECT_EQ(fontcolour, 97);
  setfontcolour(31);
  EXPECT_EQ(std::memcmp(before, smallglyphs, sizeof before), 0);
}

// The menus' colours are drawn, not stored: colour-31 pixels show in the colour, every
// other colour of the font as it is, also a colour the menus switch to.
TEST(Fonts, SetfontcolourRecoloursTheDrawingAndNotTheFont) {
  struct {
    const char* what;
    std::uint8_t colour;
  } cases[] = {{"grey", 17}, {"better", 97}, {"worse", 36}, {"the font's other colour", 40}};
  for (const auto& c : cases) {
    fontscreen s;
    // Glyph 'B': its top row in the menu colour itself, the rest in 31 and 40.
    std::uint8_t* b = smallglyphs + glyphoffset(smallfont, 'B');
    for (int col = 0; col < smallfont.width; ++col) b[col] = c.colour;
    std::uint8_t before[sizeof smallglyphs];
    std::memcpy(before, smallglyphs, sizeof before);
    setfontcolour(c.colour);
    textcursor(40, 30);
    printsmall("B");
    setfontcolour(31);
    textcursor(40, 50);
    printsmall("B");
    EXPECT_EQ(std::memcmp(before, smallglyphs, sizeof before), 0) << c.what;
    for (int row = 0; row < smallfont.height; ++row)
      for (int col = 0; col < smallfont.width; ++col) {
        std::uint8_t p = b[row * smallfont.width + col];
        ASSERT_EQ(screenat(40 + col, 30 + row), p == 0 ? 7 : p == 31 ? c.colour : p) << c.what << " " << col << "," << row;
        ASSERT_EQ(screenat(40 + col, 50 + row), p == 0 ? 7 : p) << c.what << " " << col << "," << row;
      }
  }
}

// A game whose fonts or box picture are shorter than their kinds starts and shows a box.
TEST(Fonts, AGameWithShortFontsOrBoxPlays) {
  struct {
    const char* what;
    const char* file;
    std::size_t size;
  } cases[] = {
      {"small font of upper case and digits", "SMALL.FNT", 59 * 63},
      {"main font of ten glyphs", "MAIN.FNT", 10 * 144},
      {"box of 30 rows", "BOX.RAW", 30 * 320},
      {"empty small font", "SMALL.FNT", 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    onemapgame game("shortfont" + std::to_string(n++));
    game.startup = "TEXT(0, \"ABC 123\", \"xyz\", \"\");\nQUIT(\"after the box\");";
    game.prepare();
    game.dir.write(c.file, std::vector<std::uint8_t>(c.size, 31));
    std::string out = game.play(press(300, scan::enter, 10) + "2000 end\n");
    EXPECT_TRUE(outputends(out, "after the box \n")) << c.what << ": " << out;
  }
}

// The system menu on a map where saving is off greys "Save Game"; the font's own colour-17
// shading stays 17 in the entries after it, each time the menu is drawn.
TEST(Fonts, TheSystemMenusGreyLeavesTheFontsOwnColours) {
  onemapgame game("fontgrey");
  game.map.saveenabled = 0;
  game.prepare();
  // Every glyph: three rows of colour 17 over six of colour 31.
  fixtures::picture glyph(7, 9, 31);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) glyph.at(x, y) = 17;
  game.dir.write("SMALL.FNT", fixtures::fontfile(std::vector<fixtures::picture>(95, glyph)));
  std::string out = game.play(press(200, scan::esc) + "300 shot a.png\n400 shot b.png\n410 end\n");
  ASSERT_TRUE(outputends(out, "input ended. \n")) << out;
  // "Load Game" is the second entry: its "L" at view (24, 21).
  for (const char* shot : {"a.png", "b.png"}) {
    std::vector<std::uint8_t> shade = game.shotcolour(shot, 24, 22), body = game.shotcolour(shot, 24, 26);
    ASSERT_EQ(shade.size(), 3u) << shot;
    EXPECT_NE(shade, body) << shot << ": the shading became the letters' colour";
    // "Save Game", greyed, shows 17 all over.
    EXPECT_EQ(game.shotcolour(shot, 24, 12), game.shotcolour(shot, 24, 16)) << shot;
    EXPECT_EQ(game.shotcolour(shot, 24, 12), shade) << shot;
  }
}

TEST(Fonts, LoadfontsNeedsAllThreeFiles) {
  for (const char* missing : {"SMALL.FNT", "MAIN.FNT", "BOX.RAW"}) {
    ingamedir game{"fonts"};
    freshengine();
    std::vector<fixtures::picture> small(95, fixtures::picture(7, 9, 31));
    std::vector<fixtures::picture> big(95, fixtures::picture(9, 16, 31));
    // The name is in lower case on purpose: the load below must find it when asked for
    // "SMALL.FNT".
    game.dir.write("small.fnt", fixtures::fontfile(small));
    game.dir.write("MAIN.FNT", fixtures::fontfile(big));
    game.dir.write("BOX.RAW", fixtures::boxfile(fixtures::picture(320, 66, 5)));
    EXPECT_EQ(fatalmessage(loadfonts), "");
    // The last byte shows that the picture was read to its end.
    EXPECT_EQ(boxpicture[boxbytes - 1], 5);
    std::filesystem::remove(game.dir.file(missing));
    // Where file names are case-sensitive, the removal above finds no "SMALL.FNT" and does
    // nothing, so the lower-case file has to go as well.
    if (std::string(missing) == "SMALL.FNT") std::filesystem::remove(game.dir.file("small.fnt"));
    EXPECT_EQ(fatalmessage(loadfonts), std::string("FATAL ERROR: Could not open ") + missing + ".");
  }
}

}  // namespace
}  // namespace kolma
