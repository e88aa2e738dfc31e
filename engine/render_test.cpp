#include "engine/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/display.h"
#include "engine/entity.h"
#include "engine/testing/freshengine.h"
#include "engine/mapentities.h"
#include "engine/mapstate.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/random.h"
#include "engine/tileanim.h"
#include "engine/tileset.h"
#include "engine/viewstate.h"

namespace kolma {
namespace {

// Tiles 1 to 40 are solid in their own number's colour, tile 0 in colour 200, tile 41
// clear on its left half and colour 41 on its right. Layer 0's cell (c, r) holds
// 1 + c mod 5 + 5 (r mod 4). Sprite frame f of sheet 0 is colour 100 + f above and
// 130 + f below; of sheet 5, 140 + f and 170 + f.
constexpr std::uint8_t halftile = 41;

std::uint8_t layer0colour(std::int64_t c, std::int64_t r) {
  return static_cast<std::uint8_t>(1 + c % 5 + 5 * (r % 4));
}
std::uint8_t top(int sheet, int frame) { return static_cast<std::uint8_t>((sheet ? 140 : 100) + frame); }
std::uint8_t bottom(int sheet, int frame) { return static_cast<std::uint8_t>((sheet ? 170 : 130) + frame); }

void makeworld(int w = 40, int h = 30, bool masks = false) {
  freshengine(masks);
  view = viewswitches{};
  map = mapheader{};
  map.width = static_cast<std::uint16_t>(w);
  map.height = static_cast<std::uint16_t>(h);
  tileset.numtiles = 42;
  for (int t = 0; t < 42; ++t)
    for (int i = 0; i < 256; ++i) {
      std::uint8_t c = t == 0 ? 200 : static_cast<std::uint8_t>(t);
      if (t == halftile && i % 16 < 8) c = 0;
      buffers.tilegraphics[static_cast<std::size_t>(t * 256 + i)] = c;
    }
  resettileidx();
  if (masks) buildtilemasks();
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      buffers.tilelayer0[static_cast<std::size_t>(r * w + c)] = layer0colour(c, r);
      buffers.tilelayer1[static_cast<std::size_t>(r * w + c)] = 0;
    }
  numchars = 0;
  entityend = 5;
  autoparty = 0;
  for (int sheet : {0, 5})
    for (int f = 0; f < 30; ++f)
      for (int i = 0; i < 512; ++i)
        buffers.chrbank[sheet * chrslotbytes + static_cast<std::size_t>(f) * 512 + static_cast<std::size_t>(i)] =
            i < 256 ? top(sheet, f) : bottom(sheet, f);
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) transtable[a * 256 + b] = static_cast<std::uint8_t>(3 * a + 5 * b);
  for (int i = 0; i < 256; ++i) gradienttable[i] = static_cast<std::uint8_t>(255 - i);
  std::memset(kclayer, 0, sizeof kclayer);
  std::memset(virtualscreen, 0, sizeof virtualscreen);
}

std::uint8_t pixel(int x, int y) { return virtualscreen[y * screenwidth + x]; }
void setlayer1(int c, int r, std::uint16_t v) {
  buffers.tilelayer1[static_cast<std::size_t>(r * map.width + c)] = v;
}
// A figure standing on tile (c, r) in slot with sheet.
void place(int slot, int c, int r, int sheet) {
  entity& e = entityslots[slot];
  e.x = static_cast<std::uint16_t>(16 * c);
  e.y = static_cast<std::uint16_t>(16 * r);
  e.locx = static_cast<std::uint16_t>(c);
  e.locy = static_cast<std::uint16_t>(r);
  e.chrindex = static_cast<std::uint8_t>(sheet);
}
void leaderat(int c, int r) {
  numchars = 1;
  place(0, c, r, 0);
}

TEST(Render, TrackingCameraShowsTheLeaderAtTheViewCentre) {
  makeworld();
  leaderat(20, 15);
  renderframe();
  EXPECT_EQ(view.xwin, 165);
  EXPECT_EQ(view.ywin, 145);
  // Map pixel (165, 145) at the view's corner: cell (10, 9).
  EXPECT_EQ(pixel(16, 16), layer0colour(10, 9));
  // The figure's lower half covers its tile at view pixel (155, 95), its upper half the tile above.
  EXPECT_EQ(pixel(16 + 155 + 4, 16 + 95 + 4), bottom(0, 0));
  EXPECT_EQ(pixel(16 + 155 + 4, 16 + 95 - 12), top(0, 0));
  EXPECT_EQ(pixel(16 + 155 + 20, 16 + 95 + 4), layer0colour(21, 15));
}

TEST(Render, CameraIsClampedToTheMap) {
  struct { int w, h, c, r; std::int32_t xwin, ywin; } cases[] = {
      {40, 30, 0, 0, 0, 0},       {40, 30, 9, 5, 0, 0},         {40, 30, 39, 29, 320, 272},
      {40, 30, 30, 20, 320, 225}, {10, 8, 5, 5, -160, -80},
  };
  for (auto c : cases) {
    makeworld(c.w, c.h);
    leaderat(c.c, c.r);
    renderframe();  // a map smaller than the view reads only the cells its wrap gives
    EXPECT_EQ(view.xwin, c.xwin) << c.c << "," << c.r;
    EXPECT_EQ(view.ywin, c.ywin) << c.c << "," << c.r;
  }
  EXPECT_EQ(pixel(16, 16), layer0colour(0, 3));  // (-160, -80) wraps to cell (0, 3)
}

TEST(Render, ParallaxcOrdersTheLayersAndFigures) {
  // Layer 1 is opaque (colour 7) on the leader's tile, clear on the tile above it.
  struct { int parallaxc; std::uint8_t below, above; } cases[] = {
      {0, 7, top(0, 0)},  // figures under layer 1
      {1, bottom(0, 0), top(0, 0)},
      {2, bottom(0, 0), top(0, 0)},
      {3, 7, top(0, 0)},
      {4, 7, layer0colour(20, 14)},  // no figures at all
      {200, 7, layer0colour(20, 14)},
  };
  for (auto c : cases) {
    makeworld();
    leaderat(20, 15);
    setlayer1(20, 15, 7);
    view.parallaxc = static_cast<std::uint8_t>(c.parallaxc);
    // Parallax at the camera's own rate, so only the order shows.
    view.pmultx = view.pmulty = view.pdivx = view.pdivy = 3;
    renderframe();
    EXPECT_EQ(pixel(16 + 155 + 4, 16 + 95 + 4), c.below) << "PARALLAXC " << c.parallaxc;
    EXPECT_EQ(pixel(16 + 155 + 4, 16 + 95 - 12), c.above) << "PARALLAXC " << c.parallaxc;
  }
}

TEST(Render, ParallaxLayerWrapsRoundTheMap) {
  // A 40-tile map is 640 pixels wide: at half speed a camera at 1312 shows layer 0 from 16.
  struct { int parallaxc; std::uint8_t pdiv; std::int32_t xwin; std::uint8_t corner; } cases[] = {
      {2, 2, 1312, layer0colour(1, 0)},  // 656 wraps to 16: cell 1
      {0, 2, 1312, layer0colour(2, 0)},  // 1312 with the camera: cell 82, wrapped to 2
      {2, 2, 96, layer0colour(3, 0)},    // 48: cell 3
      {2, 0, 96, layer0colour(6, 0)},    // a divisor of 0 counts as 1: cell 6
      {0, 2, -32, layer0colour(38, 0)},  // left of the map: the cells of the wrap
  };
  for (auto c : cases) {
    makeworld();
    view.cameratracking = 0;
    view.parallaxc = static_cast<std::uint8_t>(c.parallaxc);
    view.pmultx = view.pmulty = 1;
    view.pdivx = view.pdivy = c.pdiv;
    view.xwin = c.xwin;
    view.ywin = 0;
    renderframe();
    EXPECT_EQ(pixel(16, 16), c.corner) << c.parallaxc << " " << c.xwin;
  }
}

TEST(Render, Layer1TranslucencyAndTransparency) {
  // Layer 1 tile 9 over layer 0 colour 2 in cell (1, 0); the half tile over colour 3 in (2, 0).
  struct { int trans; bool masks; std::uint8_t over, halfleft, halfright; } cases[] = {
      {0, false, 9, 3, halftile},
      {0, true, 9, 3, halftile},
      {1, false, 3 * 9 + 5 * 2, 3, static_cast<std::uint8_t>(3 * halftile + 5 * 3)},
      {2, true, 3 * 2 + 5 * 9, 3, static_cast<std::uint8_t>(3 * 3 + 5 * halftile)},
  };
  for (auto c : cases) {
    makeworld(40, 30, c.masks);
    view.cameratracking = 0;
    setlayer1(1, 0, 9);
    setlayer1(2, 0, halftile);
    view.layer1trans = static_cast<std::int8_t>(c.trans);
    renderframe();
    EXPECT_EQ(pixel(16 + 16 + 4, 20), c.over) << c.trans;
    EXPECT_EQ(pixel(16 + 32 + 2, 20), c.halfleft) << c.trans;
    EXPECT_EQ(pixel(16 + 32 + 12, 20), c.halfright) << c.trans;
  }
}

// A scene with every kind of layer-1 cell, drawn with and without the masks.
std::vector<std::uint8_t> scene(bool masks, bool changetiles) {
  makeworld(40, 30, masks);
  leaderat(14, 9);
  for (int c = 0; c < 40; ++c)
    for (int r = 0; r < 30; ++r) setlayer1(c, r, static_cast<std::uint16_t>((c * 7 + r * 3) % 43));
  tileidx[5] = halftile;
  if (changetiles) {
    // New pixels for the tiles, then the masks made again as every tile change does.
    for (int i = 0; i < 42 * 256; i += 3) buffers.tilegraphics[static_cast<std::size_t>(i)] = 0;
    if (masks) buildtilemasks();
  }
  renderframe();
  return std::vector<std::uint8_t>(virtualscreen, virtualscreen + screenwidth * screenheight);
}

TEST(Render, MaskedLayer1DrawsWhatThePlainOneDraws) {
  EXPECT_EQ(scene(true, false), scene(false, false));
  EXPECT_EQ(scene(true, true), scene(false, true));
}

// FOREGROUNDLOCK 0 with the camera at XWIN and layer 1's own at XWIN1, and a layer-1 tile
// in cell (1, 0).
void unlockedforeground(std::int32_t xwin, std::int32_t xwin1) {
  makeworld();
  view.cameratracking = 0;
  view.xwin = xwin;
  view.xwin1 = xwin1;
  view.foregroundlock = 0;
  setlayer1(1, 0, 9);
}

TEST(Render, ForegroundLockZeroKeepsLayer1AtItsOwnCamera) {
  unlockedforeground(160, 0);
  renderframe();
  EXPECT_EQ(pixel(16 + 16 + 4, 20), 9);
  EXPECT_EQ(pixel(16 + 4, 20), layer0colour(10, 0));
}

// A frame at a given camera (the shaken ones) draws layer 1 at that camera whatever
// FOREGROUNDLOCK says, and with PARALLAXC 2 or 3 draws the figures only while DRAWPARTY is set.
TEST(Render, AFrameAtAGivenCameraKeepsItsOwnRules) {
  unlockedforeground(0, 160);
  renderat(0, 0);
  EXPECT_EQ(pixel(16 + 16 + 4, 20), 9);
  struct row {
    const char* what;
    int parallaxc, drawparty;
    bool figure;
  };
  const row rows[] = {
      {"PARALLAXC 0 without DRAWPARTY", 0, 0, true}, {"PARALLAXC 1 without DRAWPARTY", 1, 0, true},
      {"PARALLAXC 2 without DRAWPARTY", 2, 0, false}, {"PARALLAXC 2 with DRAWPARTY", 2, 1, true},
      {"PARALLAXC 3 without DRAWPARTY", 3, 0, false}, {"PARALLAXC 3 with DRAWPARTY", 3, 1, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    makeworld();
    entityend = 6;
    place(5, 2, 3, 5);  // a map figure: its upper half over tile (2, 2)
    view.parallaxc = static_cast<std::uint8_t>(r.parallaxc);
    view.drawparty = static_cast<std::int8_t>(r.drawparty);
    renderat(0, 0);
    EXPECT_EQ(pixel(16 + 32 + 4, 16 + 32 + 4) == top(5, 0), r.figure);
  }
}

TEST(Render, HolesAndValuesOutsideTheTables) {
  makeworld();
  view.cameratracking = 0;
  setlayer1(0, 0, 7);
  tileidx[7] = 0;  // a hole in layer 1
  setlayer1(1, 0, 3000);  // outside the translation table
  buffers.tilelayer0[2] = 5000;
  tileidx[4] = 100000;  // a tile the set does not have
  buffers.tilelayer0[3] = 4;
  renderframe();
  EXPECT_EQ(pixel(20, 20), layer0colour(0, 0));
  EXPECT_EQ(pixel(36, 20), layer0colour(1, 0));
  EXPECT_EQ(pixel(52, 20), 0);
  EXPECT_EQ(pixel(68, 20), 0);
}

TEST(Render, ScriptLayerOrderAndTranslucency) {
  // Layer 1 colour 7 over cell (0, 0); the drawing layer has colour 250 at view (5, 5).
  struct { int layerkc, trans, quake; std::uint8_t shown; } cases[] = {
      {0, 0, 0, 7},   {3, 0, 0, 7},   {2, 0, 0, 7},   {1, 0, 0, 250},
      {1, 1, 0, static_cast<std::uint8_t>(3 * 250 + 5 * 7)},
      {1, 2, 0, static_cast<std::uint8_t>(3 * 7 + 5 * 250)},
      {3, 0, 1, 250},  // a shaken frame puts it on top
  };
  for (auto c : cases) {
    makeworld();
    view.cameratracking = 0;
    setlayer1(0, 0, 7);
    kclayer[5 * 320 + 5] = 250;
    view.layerkc = static_cast<std::int8_t>(c.layerkc);
    view.layerkctrans = static_cast<std::int8_t>(c.trans);
    view.quake = c.quake;
    renderframe();
    EXPECT_EQ(pixel(21, 21), c.shown) << c.layerkc << " " << c.trans << " " << c.quake;
    EXPECT_EQ(pixel(22, 21), 7);
  }
}

TEST(Render, FiguresLowerOnTheMapCoverThoseAboveAndTiesKeepTheirOrder) {
  makeworld();
  view.cameratracking = 0;
  numchars = 2;
  place(0, 5, 4, 0);
  place(1, 3, 3, 0);
  entityend = 7;
  place(5, 3, 3, 5);  // on party member 1's tile: added later, so drawn over it
  place(6, 5, 4, 5);
  entityslots[6].y = 16 * 4 - 8;  // 8 pixels above the leader, who covers it
  renderframe();
  ASSERT_EQ(drawlistlength, 4);
  EXPECT_EQ(std::vector<int>(drawlist, drawlist + 4), (std::vector<int>{1, 5, 6, 0}));
  EXPECT_EQ(pixel(16 + 48 + 4, 64 + 4), bottom(5, 0));
  EXPECT_EQ(pixel(16 + 80 + 4, 74), top(0, 0));
  EXPECT_EQ(pixel(16 + 80 + 4, 60), top(5, 0));
}

// Party figures on one tile show the leader on top; a map entity there still covers it.
TEST(Render, TheLeaderIsDrawnOverFollowersOnItsTile) {
  struct {
    const char* what;
    int members;
    bool entity;  // a map entity on the same tile
    std::vector<int> order;
    std::uint8_t seen;
  } cases[] = {
      {"leader and one follower", 2, false, {1, 0}, top(0, 0)},
      {"a party of five", 5, false, {1, 2, 3, 4, 0}, top(0, 0)},
      {"a party of three and an entity", 3, true, {1, 2, 0, 5}, top(5, 0)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    makeworld();
    view.cameratracking = 0;
    numchars = static_cast<std::int8_t>(c.members);
    place(0, 5, 4, 0);
    for (int slot = 1; slot < c.members; ++slot) place(slot, 5, 4, 5);  // the followers' sheet
    entityend = c.entity ? 6 : 5;
    if (c.entity) place(5, 5, 4, 5);
    renderframe();
    EXPECT_EQ(std::vector<int>(drawlist, drawlist + drawlistlength), c.order);
    EXPECT_EQ(pixel(16 + 80 + 4, 74), c.seen);
  }
}

TEST(Render, SpriteHalvesAtTheTopAndBottomOfTheView) {
  // Where the figure's upper (top) and lower (bottom) colours show, and where they don't.
  struct { int sy; int row; std::uint8_t colour; bool shown; } cases[] = {
      {-8, 10, bottom(0, 0), true},   // only the lower half, at sy + 16
      {-8, 25, bottom(0, 0), false},
      {-17, 0, bottom(0, 0), false},  // nothing at all
      {-17, 0, top(0, 0), false},
      {208, 210, top(0, 0), true},    // only the upper half
      {208, 226, bottom(0, 0), false},
      {217, 220, top(0, 0), false},
      {100, 101, top(0, 0), true},    // whole
      {100, 120, bottom(0, 0), true},
  };
  for (auto c : cases) {
    makeworld();
    view.cameratracking = 0;
    view.ywin = 200;
    numchars = 1;
    entityslots[0].x = 64;
    entityslots[0].y = static_cast<std::uint16_t>(200 + c.sy);
    renderframe();
    EXPECT_EQ(pixel(16 + 64 + 4, c.row) == c.colour, c.shown) << "sy " << c.sy << " row " << c.row;
  }
}

TEST(Render, SwitchesHideFiguresAndTheGradientRemapsTheView) {
  makeworld();
  view.cameratracking = 0;
  numchars = 1;
  place(0, 1, 1, 0);
  entityend = 6;
  place(5, 3, 1, 5);
  place(0, 1, 1, 0);
  entityslots[5].chrindex = 40;  // no such sheet: not drawn
  view.drawparty = 0;
  renderframe();
  EXPECT_EQ(pixel(16 + 16 + 4, 16 + 16 + 4), layer0colour(1, 1));
  view.drawparty = 1;
  view.layer0 = 0;
  view.screengradient = 1;
  renderframe();
  EXPECT_EQ(pixel(16 + 16 + 4, 16 + 16 + 4), 255 - bottom(0, 0));
  EXPECT_EQ(pixel(16 + 48 + 4, 16 + 16 + 4), 255);  // cleared to 0, then remapped
  EXPECT_EQ(pixel(8, 8), 0);  // the border is not remapped
}

// The camera a shaken frame used, from where the tile edge of map column 112 lands.
int framecamera() {
  for (int x = 17; x < 48; ++x)
    if (pixel(x, 20) != pixel(x - 1, 20)) return 112 + 16 - x;
  return -1;
}

TEST(Render, QuakeShakesUpLeftThenDownRight) {
  makeworld();
  view.cameratracking = 0;
  view.xwin = 100;
  view.quake = 1;
  view.quakex = 4;
  quakephase = 0;
  seedrandom(9);
  std::vector<int> expected;
  for (int i = 0; i < 6; ++i) expected.push_back(i % 2 ? 100 + randomnumber() % 4 : 100 - randomnumber() % 4);
  seedrandom(9);
  for (int i = 0; i < 6; ++i) {
    renderframe();
    EXPECT_EQ(framecamera(), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(view.xwin, 100);
  }
  // An amplitude above the camera sends the up-left frame to 0.
  view.xwin = 3;
  quakephase = 0;
  renderframe();
  EXPECT_EQ(pixel(16, 20), layer0colour(0, 0));
}

}  // namespace
}  // namespace kolma
