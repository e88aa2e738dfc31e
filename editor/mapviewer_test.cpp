// The map viewer's view, drawn into a memory bitmap: layers, masking, the edge, the
// sliders, the tile set it finds, and the same picture as the engine's own frame.
#include "editor/mapviewer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "editor/testing/headlessallegro.h"
#include "fixtures/gamedir.h"
#include "fixtures/mapfile.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"
#include "fixtures/sampleworld.h"
#include "fixtures/tileset.h"
#include "machine/pngfile.h"

namespace {

using kwsptest::bitmap;

kwsp::Map loaded(const fixtures::mapspec& spec) {
  fixtures::gamedir dir("kwspview");
  dir.write("V.MAP", fixtures::mapfile(spec));
  kwsp::Map map;
  EXPECT_EQ(map.load(dir.file("V.MAP")), 0);
  return map;
}

fixtures::mapspec plain(std::uint16_t w, std::uint16_t h, std::uint16_t tile = 0) {
  fixtures::mapspec m;
  m.kspname = "V.KSP";
  m.width = w, m.height = h;
  m.layer0.assign(w * h, tile);
  m.layer1.assign(w * h, 0);
  return m;
}

struct slidercase {
  const char* title;
  std::uint16_t w, h;
  bool horizontal, vertical;
  int hmax, vmax;
};

// Tests are listed by their title, not the bytes of their parameter.
void PrintTo(const slidercase& c, std::ostream* os) { *os << c.title; }

const slidercase sliders[] = {
    {"TwentyByTwelveHasNone", 20, 12, false, false, 0, 0},
    {"SmallerHasNone", 3, 2, false, false, 0, 0},
    {"TwentyOneColumns", 21, 12, true, false, 1, 0},
    {"ThirteenRows", 20, 13, false, true, 0, 1},
    {"SampleTown", 40, 30, true, true, 20, 18},
};

class Sliders : public ::testing::TestWithParam<slidercase> {};

TEST_P(Sliders, ShownAndRanged) {
  const slidercase& c = GetParam();
  kwsp::mapsliders s = kwsp::map_sliders(loaded(plain(c.w, c.h)));
  EXPECT_EQ(s.horizontal, c.horizontal);
  EXPECT_EQ(s.vertical, c.vertical);
  EXPECT_EQ(s.hmax, c.hmax);
  EXPECT_EQ(s.vmax, c.vmax);
}

INSTANTIATE_TEST_SUITE_P(MapViewer, Sliders, ::testing::ValuesIn(sliders),
                         [](const auto& info) { return std::string(info.param.title); });

class View : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(started); }
  bool started = kwsptest::headless_allegro();  // before the bitmaps below
  // Tiles: 0 solid 1, 1 solid 2, 2 colour 0 with a 3 in its top-left pixel.
  std::vector<BITMAP*> tiles = [] {
    kwsp::TileSet set;
    set.numtiles = 3;
    set.tiles.assign(3 * 256, 0);
    for (int i = 0; i < 256; ++i) set.tiles[i] = 1, set.tiles[256 + i] = 2;
    set.tiles[512] = 3;
    return kwsp::tile_bitmaps(set);
  }();
  ~View() override { kwsp::free_tile_bitmaps(tiles); }
  bitmap screen{340, 220, 99};
  int at(int px, int py) { return getpixel(screen, 10 + px, 10 + py); }
};

TEST_F(View, LayerOneMasksOverLayerZero) {
  fixtures::mapspec m = plain(20, 13, 0);
  m.layer1[1] = 2;  // cell (1, 0): tile 2 over tile 0
  m.layer1[2] = 0;  // cell (2, 0): nothing over tile 0
  m.layer0[3] = 1, m.layer1[3] = 2;
  kwsp::Map map = loaded(m);
  kwsp::draw_map_view(screen, 10, 10, map, tiles, 0, 0);
  EXPECT_EQ(at(16, 0), 3);       // the tile-2 pixel
  EXPECT_EQ(at(17, 0), 1);       // its colour 0 shows layer 0
  EXPECT_EQ(at(32 + 5, 5), 1);   // layer 1 value 0: layer 0 alone
  EXPECT_EQ(at(48, 0), 3);
  EXPECT_EQ(at(49, 1), 2);
  EXPECT_EQ(at(-1, -1), 0);      // the frame
  EXPECT_EQ(at(320, 200), 0);
  EXPECT_EQ(at(319, 199), 1);    // the half row 12 is shown up to the view's edge
  EXPECT_EQ(getpixel(screen, 10 + 100, 10 + 201), 99);  // nothing below the frame
}

TEST_F(View, OutsideTheMapAndUnknownTilesAreColour20) {
  fixtures::mapspec m = plain(3, 2, 1);
  m.layer0[1] = 7;               // no tile 7 in the set
  m.layer1[2] = 9;
  kwsp::Map map = loaded(m);
  kwsp::draw_map_view(screen, 10, 10, map, tiles, 0, 0);
  EXPECT_EQ(at(0, 0), 2);
  EXPECT_EQ(at(20, 4), kwsp::outside_colour);
  EXPECT_EQ(at(36, 4), kwsp::outside_colour);
  EXPECT_EQ(at(50, 4), kwsp::outside_colour);   // column 3 is outside
  EXPECT_EQ(at(5, 40), kwsp::outside_colour);   // row 2 is outside
  // Scrolled past the edge: everything outside.
  kwsp::draw_map_view(screen, 10, 10, map, tiles, 5, 0);
  EXPECT_EQ(at(0, 0), kwsp::outside_colour);
  // Without a tile set every cell is colour 20.
  kwsp::draw_map_view(screen, 10, 10, map, {}, 0, 0);
  EXPECT_EQ(at(0, 0), kwsp::outside_colour);
}

TEST_F(View, ScrollsByWholeTiles) {
  fixtures::mapspec m = plain(25, 15, 0);
  m.layer0[3 * 25 + 4] = 1;
  kwsp::Map map = loaded(m);
  kwsp::draw_map_view(screen, 10, 10, map, tiles, 4, 3);
  EXPECT_EQ(at(0, 0), 2);
  EXPECT_EQ(at(16, 0), 1);
}

TEST(MapViewer, TheTileSetIsFoundBesideTheMapWithoutRegardToCaseAndNeverOutside) {
  fixtures::gamedir dir("kwspksppath");
  dir.write("Town.Ksp", std::string("x"));
  fixtures::mapspec m = plain(1, 1);
  m.kspname = "TOWN.KSP";
  kwsp::Map map = loaded(m);
  auto found = kwsp::tileset_path(dir.file("TOWN.MAP"), map);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, dir.file("Town.Ksp"));
  for (const char* outside : {"../TOWN.KSP", "/etc/passwd", ""}) {
    m.kspname = outside;
    EXPECT_FALSE(kwsp::tileset_path(dir.file("TOWN.MAP"), loaded(m))) << outside;
  }
  // A name that fills its 13 bytes without an ending NUL stops at the field's end.
  dir.write("ABCDEFGHIJKLM", std::string("y"));
  m.kspname = "ABCDEFGHIJKLMNOP";
  kwsp::Map longname = loaded(m);
  EXPECT_EQ(longname.kspname(), "ABCDEFGHIJKLM");
}

TEST_F(View, ShowsTheSameTilesAsTheEngine) {
  // The sample world with the party on tile (2, 2) and no figures: the engine's camera is
  // then at the map's corner, and the view at cell (0, 0) must show the same picture.
  fixtures::gamedir dir("kwspengine");
  fixtures::writeminimalgame(dir.path);
  fixtures::writesampleworld(dir.path);
  fixtures::mapspec m = fixtures::samplemap();
  m.startx = 2, m.starty = 2;
  m.entities.clear();
  dir.write(fixtures::samplemapname, fixtures::mapfile(m));
  dir.write("STARTUP.KCS", fixtures::newgamestartup());
  dir.write("keys.txt", std::string("300 shot frame.png\n310 end\n"));
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma"};
  call.dir = dir.path;
  call.env = {{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=keys.txt", "ASAN_OPTIONS=detect_leaks=0"}};
  call.mergeerr = true;
  fixtures::programrun run = fixtures::runprogram(call);
  std::vector<std::uint8_t> engine;
  int w = 0, h = 0;
  ASSERT_TRUE(machine::readpng(dir.file("frame.png"), engine, w, h)) << run.out;
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);

  kwsp::Map map;
  ASSERT_EQ(map.load(dir.file(fixtures::samplemapname)), 0);
  kwsp::TileSet set;
  auto ksp = kwsp::tileset_path(dir.file(fixtures::samplemapname), map);
  ASSERT_TRUE(ksp);
  ASSERT_EQ(set.load(*ksp), 0);
  std::vector<BITMAP*> sampletiles = kwsp::tile_bitmaps(set);
  kwsp::draw_map_view(screen, 10, 10, map, sampletiles, 0, 0);
  kwsp::free_tile_bitmaps(sampletiles);
  int compared = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // The leader stands on tile (2, 2): its 16 x 32 figure covers part of rows 1 and 2.
      if (x >= 16 && x < 64 && y < 64) continue;
      int index = at(x, y);
      for (int c = 0; c < 3; ++c) {
        int v = set.palette[3 * index + c] & 63;
        ASSERT_EQ(engine[3 * (y * 320 + x) + c], (v << 2) | (v >> 4)) << x << "," << y;
      }
      ++compared;
    }
  EXPECT_GT(compared, 60000);
}

}  // namespace
