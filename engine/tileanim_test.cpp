/*
 * Checks tile animation at three levels: single steps on hand-made records, ticks through
 * animatetiles and timerhandler, and whole games whose output and screenshots are compared. The
 * table, counters, directions and records are globals that outlive a test, so the tests that step
 * them directly first clear them through noanimations. The tile set reload is tested by calling it
 * against a file that is rewritten between calls, and again from a map event.
 */
#include "engine/tileanim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/keyboard.h"
#include "engine/mapstate.h"
#include "engine/palette.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/timer.h"
#include "engine/testing/onemapgame.h"
#include "fixtures/tileset.h"

namespace kolma {
namespace {

// Counters and directions must be cleared by hand here, because resettileidx only restores the
// table.
void noanimations() {
  for (tileanim& a : tileset.anims) a = tileanim{};
  std::memset(animcounter, 0, sizeof animcounter);
  std::memset(animdir, 0, sizeof animdir);
  resettileidx();
}

// What value v shows after each of the first n steps of animation 0.
std::vector<std::uint32_t> steps(tileanim a, int v, int n) {
  // Starts each case afresh; a ping-pong direction left falling by the previous case would change
  // the first step of the next.
  noanimations();
  tileset.anims[0] = a;
  std::vector<std::uint32_t> shown;
  for (int i = 0; i < n; ++i) {
    stepanimation(0);
    shown.push_back(tileidx[v]);
  }
  return shown;
}

TEST(TileAnimation, ModesStepEveryEntryOfTheRange) {
  using v = std::vector<std::uint32_t>;
  // Each row gives a record, the entry watched and its value after each step. Entry 12 of the
  // range 10 to 13 going forward shows 13, then wraps to 10 because the end is inclusive.
  // Ping-pong turns at the ends without showing them twice: 4 goes 5, 6, 5, 4.
  struct { const char* what; tileanim a; int value; v shown; } cases[] = {
      {"forward from the start", {10, 13, 1, 0}, 10, v{11, 12, 13, 10, 11}},
      {"forward from the middle", {10, 13, 1, 0}, 12, v{13, 10, 11, 12}},
      {"backward", {10, 13, 1, 1}, 11, v{10, 13, 12, 11, 10}},
      {"ping-pong", {4, 6, 1, 3}, 4, v{5, 6, 5, 4, 5, 6}},
      {"ping-pong from the top", {4, 6, 1, 3}, 6, v{5, 4, 5, 6, 5}},
      {"no such mode", {4, 6, 1, 4}, 5, v{5, 5, 5}},
      {"forward of one tile", {8, 8, 1, 0}, 8, v{8, 8, 8}},
      {"backward of one tile", {8, 8, 1, 1}, 8, v{8, 8, 8}},
      {"ping-pong of one tile stands still", {8, 8, 1, 3}, 8, v{8, 8, 8, 8, 8}},
      {"outside the range", {4, 6, 1, 0}, 7, v{7, 7}},
  };
  // The length of the expected list sets how many steps are run.
  for (auto& c : cases) EXPECT_EQ(steps(c.a, c.value, static_cast<int>(c.shown.size())), c.shown) << c.what;
}

TEST(TileAnimation, RandomModeStaysInItsRange) {
  // A fixed seed makes the sequence repeatable, so the check below that all four tiles turn up
  // cannot fail by chance.
  seedrandom(5);
  std::vector<std::uint32_t> shown = steps({20, 23, 1, 2}, 21, 200);
  bool seen[4] = {};
  for (std::uint32_t t : shown) {
    ASSERT_GE(t, 20u);
    ASSERT_LE(t, 23u);
    // Tiles 20 to 23 map to flags 0 to 3; seeing all of them shows that both ends of the range can
    // be drawn.
    seen[t - 20] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

// Ticks are counted from 0. With delay 1 the entry changes at ticks 2, 4, 6 and 8, with delay 3 at
// 4 and 8; nothing changes at tick 0, and delay 0 never steps.
TEST(TileAnimation, DelayGivesAStepEveryDelayPlusOneTicks) {
  struct { std::uint16_t delay; std::vector<int> stepticks; } cases[] = {
      {0, {}}, {1, {2, 4, 6, 8}}, {3, {4, 8}},
  };
  for (auto& c : cases) {
    noanimations();
    // A range of two tiles makes every step visible, since entry 1 alternates between 2 and 1.
    tileset.anims[0] = {1, 2, c.delay, 0};
    std::vector<int> at;
    std::uint32_t before = tileidx[1];
    for (int tick = 0; tick < 9; ++tick) {
      animatetiles();
      if (tileidx[1] != before) at.push_back(tick);
      before = tileidx[1];
    }
    EXPECT_EQ(at, c.stepticks) << "delay " << c.delay;
  }
}

TEST(TileAnimation, CountersRunEvenForAnimationsThatAreOff) {
  noanimations();
  // The 16-bit counter is put at its maximum, so one tick must wrap it to 0 even though the
  // record's delay is 0.
  animcounter[50] = 65535;
  animatetiles();
  EXPECT_EQ(animcounter[50], 0);
  EXPECT_EQ(animcounter[0], 1);
}

TEST(TileAnimation, MapLoadKeepsTheDirectionOfAPingPong) {
  // Entry 5 rises to 6, turns and comes back to 5, which leaves its direction at falling. The
  // reset then restores the table but not the direction, so the next step gives 4.
  std::vector<std::uint32_t> shown = steps({4, 6, 1, 3}, 5, 2);  // 6, 5: now falling
  ASSERT_EQ(shown, (std::vector<std::uint32_t>{6, 5}));
  resettileidx();  // what a map load does
  stepanimation(0);
  EXPECT_EQ(tileidx[5], 4u) << "a fresh cycle would rise to 6";
}

TEST(TileAnimation, TimerStepsThemWhileTimeranimateIsSet) {
  noanimations();
  // A tick with the flag clear must leave the counter at 0; the two ticks after it is set count to
  // 2.
  timeranimateflag = 0;
  timerhandler();
  EXPECT_EQ(animcounter[0], 0);
  timeranimateflag = 1;
  timerhandler();
  timerhandler();
  timeranimateflag = 0;
  EXPECT_EQ(animcounter[0], 2);
}

// ENFORCEANIMATION: the tiles and records again from the file; nothing else changes.
TEST(EnforceAnimation, ReloadsTilesAndRecordsAndRebuildsTheMasks) {
  ingamedir game("enforce");
  freshengine(true);
  fixtures::tilesetspec t;
  t.palette.assign(768, 20);
  t.tiles = {fixtures::solidtile(0), fixtures::solidtile(4)};
  t.anims = {{0, 1, 3, 0}};
  game.dir.write("a.ksp", fixtures::tilesetfile(t));
  std::strcpy(map.kspname, "A.KSP");
  noanimations();
  // The table entry, counter and palette byte get values that a reset or a full load would
  // replace, so finding them unchanged afterwards shows that the reload leaves them alone.
  tileidx[1] = 0;
  animcounter[0] = 2;
  activepalette[0] = 1;
  pendingticks = 9;
  enforceanimation();
  EXPECT_EQ(tileset.numtiles, 2);
  EXPECT_EQ(tileset.anims[0].delay, 3);
  EXPECT_EQ(buffers.tilegraphics[256], 4);
  // Tile 0 is solid colour 0 and gives mask 255; tile 1, whose pixels start at 256, is solid
  // colour 4 and gives mask 0.
  EXPECT_EQ(tilemasks[0], 255);
  EXPECT_EQ(tilemasks[256], 0);
  EXPECT_EQ(tileidx[1], 0u);
  EXPECT_EQ(animcounter[0], 2);
  EXPECT_EQ(activepalette[0], 1);
  EXPECT_EQ(pendingticks, 0u);
  // Animation 0 off: Ctrl+Alt+Del held still ends the game, and without it the tile set is
  // read once and the routine returns.
  t.anims.clear();
  t.tiles = {fixtures::solidtile(6)};
  game.dir.write("a.ksp", fixtures::tilesetfile(t));
  keystate[scan::ctrl] = keystate[scan::alt] = keystate[scan::del] = 1;
  EXPECT_EQ(fatalmessage(enforceanimation), "Exiting: CTRL-ALT-DEL pressed.");
  std::memset(keystate, 0, sizeof keystate);
  // An empty message means the routine returned without a fatal error.
  EXPECT_EQ(fatalmessage(enforceanimation), "");
  EXPECT_EQ(tileset.numtiles, 1);
  EXPECT_EQ(buffers.tilegraphics[0], 6);
  EXPECT_EQ(tileset.anims[0].delay, 0);
  std::strcpy(map.kspname, "GONE.KSP");
  EXPECT_EQ(fatalmessage(enforceanimation), "Could not open specified KSP file.");
  // Puts the configuration and renderer back for the tests that follow.
  config = setupconfig{};
  renderinit();
}

// The colour a shot shows for palette entry c of the test games' palette.
std::vector<std::uint8_t> shown(int c) {
  std::vector<std::uint8_t> p = fixtures::gamepalette(), rgb;
  for (int i = 0; i < 3; ++i) {
    // Widens a 6-bit palette component to 8 bits by repeating its top bits at the bottom, so 63
    // becomes 255 and 32 becomes 130.
    int v = p[static_cast<std::size_t>(3 * c + i)] & 63;
    rgb.push_back(static_cast<std::uint8_t>((v << 2) | (v >> 4)));
  }
  return rgb;
}

// A map event calling ENFORCEANIMATION goes on after it, whatever the tile set animates.
TEST(EnforceAnimation, ReturnsInTheGameWithAnimationZeroOnOrOff) {
  struct {
    const char* what;
    std::vector<fixtures::tileanimspec> anims;
  } cases[] = {
      {"no animations", {}},
      {"animation 0 off, another on", {{}, {0, 1, 4, 0}}},
      {"animation 0 on", {{0, 1, 4, 0}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    onemapgame game("enforcegame" + std::to_string(n++));
    game.tiles.tiles = {fixtures::solidtile(40), fixtures::solidtile(41)};
    game.tiles.anims = c.anims;
    // QUIT prints its text only if the event gets past ENFORCEANIMATION, so output ending in
    // "after" proves that the call returned.
    game.events = "EVENT {\n  ENFORCEANIMATION();\n  QUIT(\"after\");\n}\n";
    std::string out = game.run("3000 end\n");
    EXPECT_TRUE(outputends(out, "after \n")) << c.what << ": " << out;
  }
}

// A one-tile animation on the map shows its tile for good, in every mode.
TEST(TileAnimation, OneTileAnimationsStandStillOnTheMap) {
  struct {
    const char* what;
    std::uint16_t mode;
  } cases[] = {{"forward", 0}, {"backward", 1}, {"random", 2}, {"ping-pong", 3}};
  int n = 0;
  for (const auto& c : cases) {
    onemapgame game("onetile" + std::to_string(n++));
    game.tiles.tiles.clear();
    // Tiles 0 to 8 get colours 40 to 48, so tile 8 shows colour 48 and a slip to a neighbouring
    // tile would show in the shot.
    for (int t = 0; t < 9; ++t) game.tiles.tiles.push_back(fixtures::solidtile(static_cast<std::uint8_t>(40 + t)));
    game.tiles.anims = {{8, 8, 1, c.mode}};
    game.map.layer0.assign(20 * 13, 8);
    game.map.layer1.assign(20 * 13, 8);
    std::string out = game.run("100 shot a.png\n400 shot b.png\n410 end\n");
    EXPECT_TRUE(outputends(out, "input ended. \n")) << c.what << ": " << out;
    EXPECT_EQ(game.shotcolour("a.png", 10, 10), shown(48)) << c.what;
    EXPECT_EQ(game.shotcolour("b.png", 10, 10), shown(48)) << c.what;
  }
}

}  // namespace
}  // namespace kolma
