#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "dosfile/gamepath.h"
#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/fatal.h"
#include "engine/icons.h"
#include "engine/interpreter.h"
#include "engine/itemtables.h"
#include "engine/keyboard.h"
#include "engine/testing/keyscript.h"
#include "engine/loaddata.h"
#include "engine/mapfile.h"
#include "engine/mapstate.h"
#include "engine/palettefiles.h"
#include "engine/pcx.h"
#include "engine/pictures.h"
#include "engine/scriptfile.h"
#include "engine/timer.h"
#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"
#include "fixtures/sampleworld.h"
#include "machine/machine.h"
#include "machine/pngfile.h"
#include "sample/samplegame.h"

namespace {

using kolma::keydown;
using kolma::press;
namespace scan = kolma::scan;

const std::string gamedir = KOLMA_GAME_DIR;

std::vector<std::uint8_t> gamefile(const std::string& name) {
  auto bytes = dosfile::readall(name, gamedir);
  EXPECT_TRUE(bytes.has_value()) << name;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

TEST(SampleGame, PaletteHasItsGreyRampsWhereTheEngineLooks) {
  sample::palette pal = sample::samplepalette();
  auto rampok = [&](int lo, int hi) {
    for (int i = lo; i <= hi; ++i) {
      int r = pal[3 * i], g = pal[3 * i + 1], b = pal[3 * i + 2];
      if (r != g || g != b) return false;
      if (i > lo && r <= pal[3 * (i - 1)]) return false;
    }
    return pal[3 * lo] == 0 && pal[3 * hi] == 63;
  };
  EXPECT_TRUE(rampok(0, 31));
  // The boxes' ramp: the engine maps bright map colours to 141 and black to 159, so it runs
  // from a dim colour at 141 down to black, each entry darker than the one before: a box
  // darkens whatever lies under it.
  for (int i = 142; i <= 159; ++i) {
    int before = pal[3 * (i - 1)] + pal[3 * (i - 1) + 1] + pal[3 * (i - 1) + 2];
    EXPECT_LE(pal[3 * i] + pal[3 * i + 1] + pal[3 * i + 2], before) << i;
  }
  EXPECT_EQ(pal[3 * 159] + pal[3 * 159 + 1] + pal[3 * 159 + 2], 0);
  EXPECT_LE(pal[3 * 141] + pal[3 * 141 + 1] + pal[3 * 141 + 2], 3 * 63 / 4);
  std::set<std::array<int, 3>> colours;
  for (int i = 0; i < 256; ++i) {
    ASSERT_LE(pal[3 * i], 63);
    ASSERT_LE(pal[3 * i + 1], 63);
    ASSERT_LE(pal[3 * i + 2], 63);
    colours.insert({pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]});
  }
  EXPECT_GE(colours.size(), 230u) << "most entries are distinct colours";
  EXPECT_EQ(gamefile("KOLMA.PAL"), std::vector<std::uint8_t>(pal.begin(), pal.end()));
}

TEST(SampleGame, ShadesStayInsideTheirRamps) {
  struct Case {
    sample::hue h;
    int level;
    int index;
  } cases[] = {
      {sample::red, 0, 32},       {sample::red, 11, 43},     {sample::purple, 11, 139},
      {sample::forest, 0, 160},   {sample::lavender, 11, 255}, {sample::green, -3, 92},
      {sample::green, 99, 103},
  };
  for (const auto& c : cases) EXPECT_EQ(sample::shade(c.h, c.level), c.index) << c.h << " " << c.level;
}

TEST(SampleGame, TranslucencyMixesEveryColourWithItselfToItsOwnColour) {
  auto pal = gamefile("KOLMA.PAL");
  auto table = gamefile("TRANS.TBL");
  ASSERT_EQ(table.size(), 65536u);
  for (int a = 0; a < 256; ++a) {
    int c = table[a * 256 + a];
    for (int k = 0; k < 3; ++k) ASSERT_EQ(pal[3 * c + k], pal[3 * a + k]) << a;
  }
  EXPECT_EQ(table[0 * 256 + 31], table[31 * 256 + 0]);
  int mid = table[0 * 256 + 31];  // black over white: a middle grey
  EXPECT_NEAR(pal[3 * mid], 31, 2);
}

TEST(SampleGame, FontsAreTheConsoleFontsInColour31) {
  struct Case {
    kolma::fontkind font;
    int blankcolumn;  // a column no glyph uses
    int blankrow;
  } cases[] = {{kolma::smallfont, -1, 8}, {kolma::mainfont, 8, -1}};
  for (const auto& c : cases) {
    auto bytes = gamefile(c.font.file);
    ASSERT_EQ(bytes.size(), 96 * c.font.glyphbytes) << c.font.file;
    int inked = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      ASSERT_TRUE(bytes[i] == 0 || bytes[i] == 31) << c.font.file << " byte " << i;
      int x = static_cast<int>(i % c.font.glyphbytes) % c.font.width;
      int y = static_cast<int>(i % c.font.glyphbytes) / c.font.width;
      if (bytes[i] && (x == c.blankcolumn || y == c.blankrow)) ADD_FAILURE() << c.font.file << " byte " << i;
    }
    for (std::size_t i = 0; i < c.font.glyphbytes; ++i) EXPECT_EQ(bytes[kolma::glyphoffset(c.font, ' ') + i], 0);
    for (std::size_t i = 0; i < c.font.glyphbytes; ++i) inked += bytes[kolma::glyphoffset(c.font, 'A') + i] != 0;
    EXPECT_GT(inked, 10) << c.font.file << ": 'A' is drawn";
  }
}

struct ingame {
  std::string previous;
  ingame() {
    char cwd[PATH_MAX];
    previous = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    EXPECT_EQ(::chdir(gamedir.c_str()), 0);
    kolma::fatalthrows = true;
  }
  ~ingame() { (void)::chdir(previous.c_str()); }
};

TEST(SampleGame, EngineLoadsEveryPictureAndTable) {
  ingame here;
  kolma::config = kolma::setupconfig{};
  kolma::allocbuffers();
  std::vector<std::uint8_t> small(kolma::fontglyphs * kolma::smallfont.glyphbytes);
  std::vector<std::uint8_t> main(kolma::fontglyphs * kolma::mainfont.glyphbytes);
  std::vector<std::uint8_t> box(kolma::boxbytes), pal(kolma::palettebytes), trans(kolma::transbytes);
  try {
    kolma::readfont(kolma::smallfont, small.data());
    kolma::readfont(kolma::mainfont, main.data());
    kolma::readboxpicture(box.data());
    kolma::readpalette(pal.data());
    kolma::readtranstable(trans.data());
    kolma::loaddata();
  } catch (const kolma::FatalExit& e) {
    FAIL() << e.message;
  }
  EXPECT_GE(kolma::itemcount, 5);
  for (int i = 1; i <= kolma::itemcount; ++i) {
    const kolma::iteminfo& item = kolma::itemtable[i];
    EXPECT_GT(std::strlen(item.name), 0u) << i;
    // One token each, shown as it stands: no underscores standing in for blanks.
    EXPECT_EQ(std::string(item.name, strnlen(item.name, sizeof item.name)).find('_'), std::string::npos) << item.name;
    EXPECT_EQ(std::string(item.desc, strnlen(item.desc, sizeof item.desc)).find('_'), std::string::npos) << item.name;
    EXPECT_GE(item.icon, 1) << item.name << " shows an icon of the file";
    bool drawn = false;
    for (std::size_t b = 0; b < kolma::iconbytes; ++b) drawn |= kolma::buffers.itemicons[item.icon * kolma::iconbytes + b] != 0;
    EXPECT_TRUE(drawn) << item.name;
    if (item.equipslot) {
      const kolma::equipinfo& e = kolma::equiptable[item.equipindex];
      bool someone = false;
      for (auto c : e.eqable) someone |= c != 0;
      EXPECT_TRUE(someone) << item.name << " can be worn by someone";
    }
  }
  EXPECT_GE(kolma::speechcount, 3);
}

// The engine's message without "SETUP.CFG" sends the player to "SETUP.DOC": the sample
// game has one, and it tells every setting the engine reads, on a line of its own.
TEST(SampleGame, SetupDocTellsEverySetting) {
  auto bytes = gamefile("SETUP.DOC");
  std::string doc(bytes.begin(), bytes.end());
  doc = doc.substr(0, doc.find("An example"));
  for (const std::string& key : kolma::setupkeys())
    EXPECT_NE(doc.find("\r\n  " + key + " "), std::string::npos) << key;
}

// The engine started headless on the sample game: it loads everything, its start-up
// script starts a new game on the first map, and a shot of the map is written.
TEST(SampleGame, EngineShowsTheFirstMapHeadless) {
  namespace fs = std::filesystem;
  fixtures::gamedir scratch("samplerun");
  std::string shot = scratch.file("map.png");
  // Enter on the title menu's New Game.
  scratch.write("input.txt", press(110, scan::enter) + "300 shot " + shot + "\n310 end\n");
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma", "."};
  call.dir = gamedir;
  call.env = {{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + scratch.file("input.txt"),
               "ASAN_OPTIONS=detect_leaks=0"}};
  call.mergeerr = true;
  fixtures::programrun r = fixtures::runprogram(call);
  const std::string& output = r.out;
  EXPECT_EQ(r.status, 255) << output;
  EXPECT_NE(output.find("KOLMA - System version 5.5.98\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Exiting: input ended. \n"), std::string::npos) << output;
  // A black or one-coloured screen packs into a few hundred bytes; the drawn map does not.
  ASSERT_TRUE(fs::exists(shot)) << output;
  EXPECT_GT(fs::file_size(shot), 4000u) << "the shot looks empty";
}

// The maps' events, as kcc compiled them from the game directory's sources, name the
// cells the world puts there: the sign's event turns the bed into flowers, and each door
// leads to a free cell beside the other door.
TEST(SampleGame, TheCompiledEventsFitTheMaps) {
  using namespace fixtures;
  ingame here;
  kolma::config = kolma::setupconfig{};
  kolma::config.sounddevice = 3;
  kolma::allocbuffers();
  auto cell = [](int x, int y) { return static_cast<std::size_t>(y * kolma::map.width + x); };
  try {
    kolma::readmapfile(samplemapname, gamefile(samplemapname));
    EXPECT_GE(kolma::mapscripts.count, 3u) << "test.kc compiled into TEST.MAP";
    EXPECT_EQ(kolma::buffers.tilelayer0[cell(meadowbed.x, meadowbed.y)], sampletile::soil);
    // The sign's text box waits for a press and its release: a headless machine gives them.
    fixtures::gamedir keys("samplesignkeys");
    keys.write("input.txt", press(20, scan::enter, 10));
    ::setenv("KOLMA_PLATFORM", "headless", 1);
    ::setenv("KOLMA_INPUT", keys.file("input.txt").c_str(), 1);
    machine::configure();
    machine::open();
    kolma::installtimer();
    kolma::installkeyboard();
    kolma::runevent(2);
    kolma::removekeyboard();
    kolma::removetimer();
    machine::close();
    ::unsetenv("KOLMA_INPUT");
    EXPECT_EQ(kolma::buffers.tilelayer0[cell(meadowbed.x, meadowbed.y)], sampletile::flowers);
    EXPECT_FALSE(kolma::buffers.infolayer[cell(meadowdoor.x - 1, meadowdoor.y)] & 1);
    kolma::readmapfile(townmapname, gamefile(townmapname));
    EXPECT_GE(kolma::mapscripts.count, 2u) << "town.kc compiled into TOWN.MAP";
    EXPECT_FALSE(kolma::buffers.infolayer[cell(towngate.x + 1, towngate.y)] & 1);
  } catch (const kolma::FatalExit& e) {
    FAIL() << e.message;
  }
  std::string meadow = fixtures::readtext(gamedir + "/test.kc"), town = fixtures::readtext(gamedir + "/town.kc");
  // The sign's event ends in a text box that waits for a key, so it is not run here (the
  // play walk's test sees the bed bloom): it names the bed's cell.
  EXPECT_NE(meadow.find("ALTERBTILE(" + std::to_string(meadowbed.x) + ", " + std::to_string(meadowbed.y) + ", " +
                        std::to_string(sampletile::flowers) + ","),
            std::string::npos);
  EXPECT_NE(meadow.find("MAPSWITCH(\"TOWN.MAP\", " + std::to_string(towngate.x + 1) + ", " +
                        std::to_string(towngate.y) + ","),
            std::string::npos);
  EXPECT_NE(town.find("MAPSWITCH(\"TEST.MAP\", " + std::to_string(meadowdoor.x - 1) + ", " +
                      std::to_string(meadowdoor.y) + ","),
            std::string::npos);
}

// On the map the controls are read by the party's update: Alt+X ends the game there.
TEST(SampleGame, AltXEndsTheGameFromTheMap) {
  fixtures::gamedir scratch("samplealtx");
  scratch.write("input.txt", press(110, scan::enter) + keydown(250, scan::alt) + keydown(251, scan::x));
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma", gamedir};
  call.dir = scratch.path;
  call.env = {{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + scratch.file("input.txt"),
               "ASAN_OPTIONS=detect_leaks=0"}};
  call.mergeerr = true;
  fixtures::programrun r = fixtures::runprogram(call);
  EXPECT_EQ(r.status, 255) << r.out;
  EXPECT_NE(r.out.find("Exiting: ALT-X pressed. \n"), std::string::npos) << r.out;
}

// A screenshot of the walk as RGB, 320 x 200.
struct shotpixels {
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  const std::uint8_t* at(int x, int y) const { return rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x); }
};

shotpixels readshot(const std::string& path) {
  shotpixels s;
  EXPECT_TRUE(machine::readpng(path, s.rgb, s.width, s.height)) << path;
  return s;
}

// Relative luminance as web accessibility measures it.
double luminance(const std::uint8_t* rgb) {
  auto linear = [](std::uint8_t c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

// The text of the boxes in the walk's screenshots against the mean of the box's pixels
// under it (those within two pixels of a letter): at least 4.5 for the white text, 3 for
// the greyed entries. Rectangles are view pixels, both corners included.
void walkcontrast(const fixtures::gamedir& scratch) {
  auto pal = gamefile("KOLMA.PAL");
  struct Case {
    const char* shot;
    const char* box;
    int x1, y1, x2, y2;
    int colour;  // the text's palette entry
    double least;
  } cases[] = {
      {"02-sign.png", "the sign's text box", 5, 138, 314, 194, 31, 4.5},
      {"05-mira.png", "Mira's text box", 5, 138, 314, 194, 31, 4.5},
      {"05-mira.png", "Mira's answers", 175, 103, 314, 131, 31, 4.5},
      {"11-cave-menu.png", "the cave's system menu", 5, 5, 133, 66, 31, 4.5},
      {"11-cave-menu.png", "the greyed Save Game", 5, 5, 133, 66, 17, 3.0},
      {"14-the-end.png", "the ending text", 5, 138, 314, 194, 31, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shot) + ": " + c.box);
    shotpixels shot = readshot(scratch.file(c.shot));
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    // The palette's six bits a component, as the screenshot widened them to eight.
    auto istext = [&](int x, int y) {
      for (int k = 0; k < 3; ++k)
        if (std::abs(shot.at(x, y)[k] - pal[3 * c.colour + k] * 255 / 63) > 4) return false;
      return true;
    };
    int letters = 0, under = 0;
    double sum = 0;
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) {
        if (istext(x, y)) {
          ++letters;
          continue;
        }
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy)
          for (int dx = -2; dx <= 2 && !near; ++dx)
            near = x + dx >= c.x1 && x + dx <= c.x2 && y + dy >= c.y1 && y + dy <= c.y2 && istext(x + dx, y + dy);
        if (near) {
          ++under;
          sum += luminance(shot.at(x, y));
        }
      }
    ASSERT_GT(letters, 40) << "no text of colour " << c.colour << " found";
    std::uint8_t text[3];
    for (int k = 0; k < 3; ++k) text[k] = static_cast<std::uint8_t>(pal[3 * c.colour + k] * 255 / 63);
    double ratio = (luminance(text) + 0.05) / (sum / under + 0.05);
    EXPECT_GE(ratio, c.least);
  }
}

// The cave's story in its order: the party comes in under the cave's title; the Enter
// that closes it starts nothing else (the next shot shows the cave with the system menu,
// not the lair); the lair, the fight and the ending follow the Enter at the nest.
void walkcavestory(const fixtures::gamedir& scratch, const std::string& game) {
  shotpixels cave = readshot(scratch.file("11-cave.png")), menu = readshot(scratch.file("11-cave-menu.png"));
  shotpixels lair = readshot(scratch.file("12-lair.png"));
  ASSERT_EQ(cave.rgb.size(), 320u * 200 * 3);
  ASSERT_EQ(menu.rgb.size(), cave.rgb.size());
  ASSERT_EQ(lair.rgb.size(), cave.rgb.size());
  // The card's right half (clear of the menu), at (96, 24) to (223, 63) of the view.
  int carddiffers = 0, lairdiffers = 0, cells = 0;
  for (int y = 24; y < 64; ++y)
    for (int x = 150; x < 224; ++x) {
      ++cells;
      carddiffers += std::memcmp(cave.at(x, y), menu.at(x, y), 3) != 0;
    }
  EXPECT_GT(carddiffers, cells / 2) << "the title card did not close";
  // Below the menu, the cave is the cave the party came into, not the lair's picture.
  for (int y = 120; y < 200; ++y)
    for (int x = 100; x < 320; ++x) lairdiffers += std::memcmp(lair.at(x, y), menu.at(x, y), 3) != 0;
  EXPECT_GT(lairdiffers, 100 * 220 / 2) << "the lair is the cave";
  std::string log = fixtures::readtext(scratch.file("sound.log"));
  EXPECT_NE(log.find("music CAVE.MOD"), std::string::npos) << log;
  (void)game;
}

// The play command's walk, the whole game: the title menu's New Game, the sign's bed
// blooms with a chime, the door leads into the town with its own music, a herb is bought
// in the shop, the game is saved and loaded again, and the loaded game goes on into the
// cave and its fight; each stop of the walk has its screenshot.
TEST(SampleGame, ThePlayWalkReadsTheSignAndGoesThroughTheDoor) {
  namespace fs = std::filesystem;
  fixtures::gamedir scratch("samplewalk");
  // The walk saves a game: into a copy of the game.
  std::string game = scratch.file("game");
  fs::copy(gamedir, game, fs::copy_options::recursive);
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma", game};
  call.dir = scratch.path;  // the walk's screenshots are written here
  call.env = {{"KOLMA_PLATFORM=headless", std::string("KOLMA_INPUT=") + KOLMA_SOURCE_DIR + "/sample/walk.txt",
               "KOLMA_SOUNDLOG=" + scratch.file("sound.log"), "ASAN_OPTIONS=detect_leaks=0"}};
  call.mergeerr = true;
  fixtures::programrun r = fixtures::runprogram(call);
  EXPECT_EQ(r.status, 255) << r.out;
  std::string log = fixtures::readtext(scratch.file("sound.log"));
  // The sign, the door, the town's music, then the herb bought in the shop.
  std::vector<std::string> wanted = {"music THEME.MOD", "effect 6 ", "effect 5 ", "stop THEME.MOD",
                                     "music TOWN.MOD", "effect 13 ", "stop TOWN.MOD", "music CAVE.MOD"};
  std::size_t at = 0;
  for (const std::string& w : wanted) {
    std::size_t found = log.find(w, at);
    EXPECT_NE(found, std::string::npos) << "no \"" << w << "\" in its place in:\n" << log;
    if (found != std::string::npos) at = found + w.size();
  }
  EXPECT_EQ(log.find("effect 6 ", log.find("effect 6 ") + 1), std::string::npos)
      << "the sign was read more than once:\n" << log;
  std::vector<std::uintmax_t> sizes;
  for (const char* shot : {"00-title.png", "01-meadow.png", "02-sign.png", "03-door.png", "04-town.png", "05-mira.png",
                           "06-town-well.png", "07-shop.png", "08-saved.png", "09-load.png", "10-loaded.png",
                           "11-cave.png", "11-cave-menu.png", "12-lair.png", "13-fight.png", "14-the-end.png"}) {
    ASSERT_TRUE(fs::exists(scratch.file(shot))) << shot << "\n" << r.out;
    sizes.push_back(fs::file_size(scratch.file(shot)));
    EXPECT_GT(sizes.back(), 1500u) << shot << " looks empty";  // a black screen is a few hundred bytes
  }
  EXPECT_NE(fixtures::readtext(scratch.file("01-meadow.png")), fixtures::readtext(scratch.file("02-sign.png")))
      << "the hero did not step";
  EXPECT_NE(fixtures::readtext(scratch.file("04-town.png")), fixtures::readtext(scratch.file("06-town-well.png")))
      << "the hero did not walk in the town";
  // Slot 0 holds the game saved by the shop's door: the town, the party of two, the 100
  // gold of the meadow less the herb's 10.
  std::optional<std::vector<std::uint8_t>> saved = dosfile::readall("SAVEDAT.000", game);
  ASSERT_TRUE(saved) << r.out;
  ASSERT_EQ(saved->size(), 48807u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved->data() + 2620)), "TOWN.MAP");
  EXPECT_EQ((*saved)[58], 2);
  EXPECT_EQ((*saved)[51] | (*saved)[52] << 8, 90);
  EXPECT_NE(fixtures::readtext(scratch.file("09-load.png")), fixtures::readtext(scratch.file("10-loaded.png")))
      << "the saved game did not load";
  // The loaded game walks on into the cave and fights the slime there.
  EXPECT_NE(r.out.find("which=0, enemy=0\n"), std::string::npos) << r.out;
  EXPECT_NE(fixtures::readtext(scratch.file("13-fight.png")), fixtures::readtext(scratch.file("14-the-end.png")));
  walkcontrast(scratch);
  walkcavestory(scratch, game);
}

// The cave, started on at once: the title card in the drawing layer, the chest's tonic,
// the spring, the lair's picture and the fight against a slime drawn in the layer.
TEST(SampleGame, TheCavesTitleChestSpringAndFight) {
  namespace fs = std::filesystem;
  fixtures::gamedir scratch("samplecave");
  std::string game = scratch.file("game");
  fs::copy(gamedir, game, fs::copy_options::recursive);
  std::ofstream(game + "/startup.kc") << "SCRIPT {\n  NEWGAME(\"CAVE.MAP\");\n}\n";
  fixtures::programcall kcc;
  kcc.argv = {std::string(KOLMA_BIN_DIR) + "/kcc", "startup", "q"};
  kcc.dir = game;
  ASSERT_EQ(fixtures::runprogram(kcc).status, 0) << fixtures::readtext(game + "/ERROR.TXT");
  scratch.write("input.txt",
                press(150, scan::f10, 1) +  // 0.PCX: the title
                    press(200, scan::up, 10) + press(230, scan::enter, 10) + "280 shot " + scratch.file("chest.png") +
                    "\n" + press(290, scan::f10, 1) +  // 1.PCX: the tonic
                    press(320, scan::enter, 10) +
                    press(400, scan::down, 10) + press(430, scan::enter, 10) + "480 shot " + scratch.file("spring.png") +
                    "\n" + press(520, scan::enter, 10) +
                    // Three steps right, to face the nest.
                    press(600, scan::right, 40) + press(660, scan::enter, 10) + "710 shot " + scratch.file("lair.png") +
                    "\n" + press(800, scan::f10, 1) +  // 2.PCX: the fight
                    "1030 shot " + scratch.file("after.png") + "\n1040 end\n");
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma", "."};
  call.dir = game;
  call.env = {{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + scratch.file("input.txt"), "ASAN_OPTIONS=detect_leaks=0"}};
  call.mergeerr = true;
  fixtures::programrun r = fixtures::runprogram(call);
  EXPECT_NE(r.out.find("which=0, enemy=0\nentries in ENEMIES.DAT: 1\n"), std::string::npos) << r.out;
  std::vector<std::string> shots;
  for (const char* shot : {"chest.png", "spring.png", "lair.png", "after.png"}) {
    ASSERT_TRUE(fs::exists(scratch.file(shot))) << shot << "\n" << r.out;
    shots.push_back(fixtures::readtext(scratch.file(shot)));
    EXPECT_GT(shots.back().size(), 1500u) << shot << " looks empty";
  }
  EXPECT_EQ(std::set<std::string>(shots.begin(), shots.end()).size(), shots.size()) << "two stops look the same";

  // The F10 pictures, read with the engine's reader in the game directory.
  char cwd[PATH_MAX];
  std::string previous = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  ASSERT_EQ(::chdir(game.c_str()), 0);
  kolma::fatalthrows = true;
  auto picture = [](const std::string& name, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    kolma::pcxreader pcx = kolma::readpcxheader(name);
    kolma::pcxdecodeflat(pcx, pixels.data(), pixels.size(), 0);
    return pixels;
  };
  std::vector<std::uint8_t> title, chest, fight, card, strip, icons;
  try {
    title = picture("0.PCX", 320, 200);
    chest = picture("1.PCX", 320, 200);
    fight = picture("2.PCX", 320, 200);
    card = picture("CAVETITL.PCX", 128, 40);
  } catch (const kolma::FatalExit& e) {
    ADD_FAILURE() << e.message;
  }
  strip = dosfile::readall("SLIME.RAW").value_or(std::vector<std::uint8_t>{});
  icons = dosfile::readall("ITEMICON.DAT").value_or(std::vector<std::uint8_t>{});
  (void)::chdir(previous.c_str());
  ASSERT_EQ(title.size(), 64000u);
  ASSERT_EQ(chest.size(), 64000u);
  ASSERT_EQ(fight.size(), 64000u);
  // "Tonic Procured!" in the small font's colour 31 on the row of the notice's text, and
  // the tonic's icon (the file's second) below it, at (168, 110) of the screen buffer.
  int ink = 0;
  for (int x = 0; x < 320; ++x) ink += chest[static_cast<std::size_t>((100 - 16 + 3) * 320 + x)] == 31;
  EXPECT_GT(ink, 15);
  ASSERT_GE(icons.size(), 1u + 2 * 256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint8_t v = icons[static_cast<std::size_t>(1 + 256 + y * 16 + x)];
      if (v) {
        ASSERT_EQ(chest[static_cast<std::size_t>((110 - 16 + y) * 320 + 168 - 16 + x)], v) << x << "," << y;
      }
    }
  // The card's rim, where no text goes, at its place in the view (96, 24).
  EXPECT_EQ(title[24 * 320 + 96], card[0]);
  EXPECT_EQ(title[63 * 320 + 223], card[39 * 128 + 127]);
  // The slime's pixels at (144, 48): the colours of its strip.
  std::set<std::uint8_t> slimecolours(strip.begin(), strip.end());
  int slimepixels = 0;
  for (int y = 48; y < 80; ++y)
    for (int x = 144; x < 176; ++x) slimepixels += fight[static_cast<std::size_t>(y * 320 + x)] != 1 &&
                                                  slimecolours.count(fight[static_cast<std::size_t>(y * 320 + x)]);
  EXPECT_GT(slimepixels, 300);
}

// After New Game on the title menu, Esc opens the system menu on the meadow: Save Game writes slot 0, Erase Game deletes it
// again after Load Game has shown it; Alt leaves each menu. Scan codes: 1 Esc, 28 Enter,
// 56 Alt, 80 down.
TEST(SampleGame, TheSystemMenuSavesAndErasesASlot) {
  namespace fs = std::filesystem;
  fixtures::gamedir scratch("samplesave");
  std::string game = scratch.file("game");
  fs::copy(gamedir, game, fs::copy_options::recursive);
  auto run = [&](const std::string& input) {
    scratch.write("input.txt", input);
    fixtures::programcall call;
    call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma", "."};
    call.dir = game;
    call.env = {{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + scratch.file("input.txt"), "ASAN_OPTIONS=detect_leaks=0"}};
    call.mergeerr = true;
    return fixtures::runprogram(call).out;
  };
  std::string out = run(press(110, scan::enter) + press(250, scan::esc, 10) +
                        press(300, scan::enter, 10) +  // Save Game
                        press(400, scan::enter, 10) +  // slot 0
                        press(500, scan::alt, 10) + press(600, scan::alt, 10) + "700 end\n");
  std::optional<std::vector<std::uint8_t>> saved = dosfile::readall("SAVEDAT.000", game);
  ASSERT_TRUE(saved) << out;
  EXPECT_EQ(saved->size(), 48807u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved->data() + 2620)), "TEST.MAP");
  out = run(press(110, scan::enter) + press(250, scan::esc, 10) + press(300, scan::down, 10) +
            press(320, scan::down, 10) +
            press(340, scan::enter, 10) +  // Erase Game
            press(440, scan::enter, 10) +  // slot 0
            press(500, scan::alt, 10) + press(600, scan::alt, 10) + "700 end\n");
  EXPECT_FALSE(dosfile::find("SAVEDAT.000", game)) << out;
}

// Both characters' statistics files are statgen's, from the answers in sample/characters:
// statgen's first threshold is 35 experience, the fixture writer's 100.
TEST(SampleGame, StatisticsFilesAreWrittenByStatgen) {
  for (const char* name : {"HERO.DAT", "MIRA.DAT"}) {
    std::istringstream text(fixtures::readtext(gamedir + "/" + name));
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(text, line);
    EXPECT_EQ(line.rfind("35 ", 0), 0u) << name << ": " << line;
  }
}

}  // namespace
