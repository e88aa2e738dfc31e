/*
 * Tests the logic tick, the map loop and the start of a new game at two levels. The in-process
 * tests write a small game directory, put known values in the engine's globals, and call
 * logictick, maploop or newgame directly, reading the same globals afterwards. The others run a
 * whole program on a scripted input and compare its output, frame trace or screenshots. Because
 * the globals outlive a test, each in-process one starts from freshmaploop, and those that end
 * with the leave flag set clear it again.
 */
#include "engine/maploop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "bytecode/builtins.h"
#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/entity.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/testing/onemapgame.h"
#include "engine/keyboard.h"
#include "engine/testing/keyscript.h"
#include "engine/loadmap.h"
#include "engine/mapfile.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/render.h"
#include "engine/startup.h"
#include "engine/tileanim.h"
#include "engine/timer.h"
#include "engine/viewstate.h"
#include "fixtures/kcemit.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"
#include "fixtures/sampleworld.h"
#include "machine/machine.h"

namespace kolma {
namespace {

void freshmaploop() {
  freshengine();
  // maploop returns at once on a set flag, so one left over from another test would keep the map
  // from loading.
  leaveflag = 0;
}

TEST(LogicTick, GoldWithMesetaAndOneAnimationStep) {
  freshmaploop();
  // The other animations are blanked so that entry 0 alone can change tileidx.
  for (tileanim& a : tileset.anims) a = tileanim{};
  tileset.anims[0] = {1, 2, 1, 0};
  std::memset(animcounter, 0, sizeof animcounter);
  resettileidx();
  config.meseta = 1;
  gp = 5;
  logictick();
  EXPECT_EQ(gp, 100000);
  EXPECT_EQ(animcounter[0], 1);
  logictick();
  logictick();
  EXPECT_EQ(tileidx[1], 2u);
  // With the option off the same tick leaves the gold at 5, which shows that the 100000 came from
  // the option and not from the tick itself.
  config.meseta = 0;
  gp = 5;
  logictick();
  EXPECT_EQ(gp, 5);
}

TEST(MapLoop, ReturnsAtOnceWhenTheLeaveFlagIsSet) {
  freshmaploop();
  fatalthrows = true;
  std::strcpy(maptables.mapname, "OLD.MAP");
  leaveflag = 1;
  // An empty message together with the old map name shows that the load was never tried: maploop
  // tests the flag before it calls loadmap.
  EXPECT_EQ(fatalmessage([] { maploop("NOWHERE.MAP"); }), "");
  EXPECT_STREQ(maptables.mapname, "OLD.MAP");
  leaveflag = 0;
}

// A game with the sample world, whose map event 0 is given.
struct worldgame {
  ingamedir game{"maploop"};
  explicit worldgame(const fixtures::kcblock& event0) {
    // The engine is reset first, then the files are written. TEST.MAP comes last, so the map
    // holding the given event is the one newgame finds.
    freshmaploop();
    fixtures::writeminimalgame(game.dir.path);
    fixtures::writesampleworld(game.dir.path);
    fixtures::mapspec m = fixtures::samplemap();
    // An empty music name means none, so loading this map starts no music.
    m.musicname.clear();
    m.events = fixtures::scriptfile(event0);
    game.dir.write("TEST.MAP", fixtures::mapfile(m));
  }
};

TEST(NewGame, WithTheLeaveFlagSetResetsThePlayStateAndReturns) {
  fixtures::kcblock none;
  worldgame g(none);
  flags[15999] = 3;
  gp = 40;
  // Each field that resetdisplaystate sets is first given a different value, so a forgotten
  // assignment fails a check below. xwin is set as well, but must keep its 77.
  view = viewswitches{};
  view.quake = 1, view.layerkc = 2, view.layer0 = 0, view.cameratracking = 0;
  view.foregroundlock = 0, view.screengradient = 4, view.hookretrace = 9, view.xwin = 77;
  view.drawparty = 0, view.layer1 = 0;
  hooktimer = 3;
  kclayer[100] = 5;
  playtime = {1, 2, 3, 4};
  targettile = {true, 1, 1};
  std::strcpy(maptables.mapname, "OLD.MAP");
  // With the flag set, maploop returns before it loads anything, so the checks see exactly what
  // newgame's own reset left behind.
  leaveflag = 1;
  EXPECT_EQ(fatalmessage([] { newgame("TEST.MAP"); }), "");
  leaveflag = 0;
  EXPECT_STREQ(maptables.mapname, "OLD.MAP");  // not loaded
  EXPECT_EQ(numchars, 1);
  EXPECT_EQ(partyorder[0], 1);
  EXPECT_STREQ(roster[0].name, "Hero");
  EXPECT_EQ(roster[0].atk, roster[0].str);
  EXPECT_EQ(flags[15999], 0);
  EXPECT_EQ(gp, 0);
  EXPECT_EQ(entityslots[0].speed, 4);
  EXPECT_FALSE(targettile.set);
  EXPECT_EQ(playtime.hours, 0);
  EXPECT_EQ(playtime.hundredths, 0);
  EXPECT_EQ(hooktimer, 0);
  EXPECT_EQ(kclayer[100], 0);
  EXPECT_EQ(view.quake, 0);
  EXPECT_EQ(view.layerkc, 0);
  EXPECT_EQ(view.layer0, 1);
  EXPECT_EQ(view.cameratracking, 1);
  EXPECT_EQ(view.foregroundlock, 1);
  EXPECT_EQ(view.screengradient, 0);
  EXPECT_EQ(view.hookretrace, 0);
  EXPECT_EQ(view.drawparty, 1);
  EXPECT_EQ(view.layer1, 1);
  EXPECT_EQ(view.xwin, 77);  // the camera is not a reset
}

// A new game on TEST.MAP on a headless machine, without fades: its fatal message, and the
// ticks it took in *ticks.
std::string headlessnewgame(std::uint32_t* ticks = nullptr) {
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  ::unsetenv("KOLMA_INPUT");
  // The order matters: the platform variable is set before configure, the timer is installed on an
  // open machine, and it is removed before the machine closes. Fading is off during the run so
  // that its ticks don't enter the count, and is switched on again for later tests.
  machine::configure();
  machine::open();
  installtimer();
  fade = 0;
  std::uint32_t before = machine::ticks();
  std::string message = fatalmessage([] { newgame("TEST.MAP"); });
  if (ticks) *ticks = machine::ticks() - before;
  removetimer();
  machine::close();
  fade = 1;
  return message;
}

TEST(MapLoop, ExitInMapEventZeroEndsTheLoopAfterItsNextTick) {
  fixtures::kcblock event0;
  event0.script().call(bytecode::builtinnumber("EXIT")).end();  // EXIT
  worldgame g(event0);
  std::uint32_t ticks = 0;
  EXPECT_EQ(headlessnewgame(&ticks), "");
  EXPECT_EQ(leaveflag, 1);
  EXPECT_STREQ(maptables.mapname, "TEST.MAP");
  // The map's entities follow five earlier slots; slot 0 stands at the map's start position.
  EXPECT_EQ(entityend, 5 + static_cast<int>(fixtures::samplemap().entities.size()));
  EXPECT_EQ(entityslots[0].locx, fixtures::samplemap().startx);
  // Event 0 sets the flag during loadmap, but the loop looks at it only after drawing a frame and
  // idling until a tick is pending, hence exactly one tick.
  EXPECT_EQ(ticks, 1u);
  leaveflag = 0;
}

// The play time's hundredths start again when the map loop starts, after the map's event 0
// (which waits 20 ticks here) and the fade.
TEST(MapLoop, ThePlayTimesHundredthsStartWithTheLoop) {
  fixtures::kcblock event0;
  event0.script().call(bytecode::builtinnumber("WAIT"), fixtures::k(20)).call(bytecode::builtinnumber("EXIT")).end();  // WAIT(20), EXIT
  worldgame g(event0);
  EXPECT_EQ(headlessnewgame(), "");
  // Were the hundredths not cleared after loadmap, the 20 ticks of the wait could be counted too,
  // giving 21 instead of 1.
  EXPECT_EQ(playtime.hundredths, 1) << "one tick of the loop";
  EXPECT_EQ(playtime.seconds, 0);
  leaveflag = 0;
}

// The engine program in a game directory of the sample world, headless, with a script
// of keys; its frame trace and a screenshot.
struct run {
  int status = -1;
  std::string output, trace, shot;
};

run runsample(const std::string& dir) {
  std::ofstream(dir + "/keys.txt") << press(40, scan::right, 50) + press(120, scan::down, 30) +
                                      "300 shot frame.png\n400 end\n";
  // The old trace goes first, so a second run that wrote none can't pass by being compared with
  // the first run's file.
  std::filesystem::remove(dir + "/trace.txt");
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma"};
  call.dir = dir;
  call.env = {{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=keys.txt", "KOLMA_TRACE=trace.txt",
               "ASAN_OPTIONS=detect_leaks=0"}};
  call.mergeerr = true;
  fixtures::programrun p = fixtures::runprogram(call);
  run r;
  r.status = p.status;
  r.output = p.out;
  r.trace = fixtures::readtext(dir + "/trace.txt");
  r.shot = fixtures::readtext(dir + "/frame.png");
  return r;
}

TEST(NewGame, HeadlessRunOnTheSampleMapIsTheSameEveryTime) {
  fixtures::gamedir dir("samplerun");
  fixtures::writeminimalgame(dir.path);
  fixtures::writesampleworld(dir.path);
  dir.write("STARTUP.KCS", fixtures::newgamestartup());
  run first = runsample(dir.path);
  run second = runsample(dir.path);
  ASSERT_EQ(first.status, 255) << first.output;
  EXPECT_NE(first.output.find("KOLMA - System version"), std::string::npos) << first.output;
  // Two empty results would also compare equal, so the first run must have produced a picture and
  // a trace before the comparisons mean anything.
  ASSERT_FALSE(first.shot.empty()) << first.output;
  ASSERT_FALSE(first.trace.empty());
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.shot, second.shot);
  // The water moves: frames late in the run differ from one another.
  std::istringstream lines(first.trace);
  std::string tick, hash;
  std::set<std::string> hashes;
  // Each trace line holds a tick and a frame's hash. The set keeps one copy of each hash, so its
  // size is the number of different frames after tick 200.
  while (lines >> tick >> hash)
    if (std::stoi(tick) > 200) hashes.insert(hash);
  EXPECT_GT(hashes.size(), 3u);
}

// A new game whose fade-in is skipped shows its map in the map's palette at once, as a
// fade-in would have at its end.
TEST(NewGame, ASkippedFadeShowsTheMapInItsPalette) {
  struct {
    const char* what;
    std::string before;  // start-up script lines before NEWGAME
  } cases[] = {
      {"with the fade", ""},
      {"FADE 0", "FADE = 0;\n"},
      {"CANCELFADE 1", "CANCELFADE = 1;\n"},
  };
  // The expected colour is palette entry 40, whose three bytes start at 3 * 40 = 120. Each 6-bit
  // part is widened to 8 bits by repeating its top bits below: 63 becomes 252 + 3 = 255, and 32
  // becomes 128 + 2 = 130.
  std::vector<std::uint8_t> palette = fixtures::gamepalette(), tile;
  for (int i = 0; i < 3; ++i) {
    int v = palette[static_cast<std::size_t>(3 * 40 + i)] & 63;
    tile.push_back(static_cast<std::uint8_t>((v << 2) | (v >> 4)));
  }
  int n = 0;
  for (const auto& c : cases) {
    // The running number gives each case its own directory name, so no case meets the files of
    // another.
    onemapgame game("skippedfade" + std::to_string(n++));
    game.startup = c.before + "NEWGAME(\"TEST.MAP\");";
    std::string out = game.run("200 shot a.png\n210 end\n");
    ASSERT_TRUE(outputends(out, "input ended. \n")) << c.what << ": " << out;
    EXPECT_EQ(game.shotcolour("a.png", 300, 190), tile) << c.what;
  }
}

}  // namespace
}  // namespace kolma
