/*
 * Plays short movement texts through entitiestick and partymovespeed and checks tick counts,
 * places, leftover command state and fatal messages. The state lies in engine globals such as
 * entityslots and maptables, so most cases build a new entityworld, load their texts, then place
 * figures and tick. At speed 4 a tile takes 15 ticks and the end byte one update more, which gives
 * many of the expected counts: R3 is 3 * 15 + 1 = 46. The map-load cases instead check which read
 * positions survive when the map's code is replaced.
 */
#include "engine/movescript.h"

#include <gtest/gtest.h>

#include "engine/entityspeed.h"
#include "engine/testing/entityworld.h"
#include "engine/testing/ingamedir.h"
#include "engine/loadmap.h"
#include "engine/partymove.h"
#include "engine/playermove.h"
#include "fixtures/minimalgame.h"
#include "fixtures/sampleworld.h"

namespace kolma {
namespace {

// Ticks until the figure has no command left and stands, at most `limit`.
int ticksuntildone(const entity& e, int limit = 5000) {
  // The check follows the tick, so 1 is the smallest count, even for a figure that already stood;
  // -1 means the limit ran out.
  for (int t = 1; t <= limit; ++t) {
    entitiestick();
    if (e.movecode == 0 && e.moving == 0) return t;
  }
  return -1;
}

// The counts follow from movearg being one byte. W0 decrements 0 to 255 and needs 256 updates to
// reach 0 again; R259 keeps 259 - 256 = 3 steps. X10 at column 10 uses one update without a step.
TEST(MoveScript, Timing) {
  struct {
    const char* what;
    const char* text;
    int column;       // where it ends
    int ticks;        // until it stands with its text ended, the end byte's update included
  } cases[] = {
      {"R3 at speed 4: 45 ticks", "R3", 13, 46},
      {"W0 waits 256 updates", "W0", 10, 257},
      {"W5", "W 5", 10, 6},
      {"U0 against a wall ends at once", "U0R1", 11, 17},
      {"X5 from column 10 walks back", "X5", 5, 76},
      {"X10 where it stands", "X10", 10, 2},
      {"digits kept mod 256", "R259", 13, 46},
      {"more digits than a number holds", "R00000000000000000002", 12, 31},
      {"blanks between letters and numbers", "  R 1  L 1", 10, 31},
  };
  for (auto& c : cases) {
    entityworld w;
    // The wall above the start makes U0 fail its step, so movearg stays 0 and the command is done
    // after one tick. A step that succeeded would wrap movearg to 255 and walk on.
    entityworld::obstruct(10, 4);
    entityworld::movescripts({c.text});
    entity& e = entityworld::walker(10, 5, 0);
    EXPECT_EQ(ticksuntildone(e), c.ticks) << c.what;
    EXPECT_EQ(e.locx, c.column) << c.what;
    EXPECT_EQ(e.x, c.column * 16) << c.what;
    EXPECT_EQ(e.movecmd, moveend) << c.what;
  }
}

TEST(MoveScript, R3TakesFortyFiveTicksAtSpeedFour) {
  entityworld w;
  entityworld::movescripts({"R3"});
  entity& e = entityworld::walker(2, 2, 0);
  entityworld::ticks(44);
  EXPECT_NE(e.x, 5 * 16);
  entitiestick();
  EXPECT_EQ(e.x, 5 * 16);
  EXPECT_EQ(e.moving, 0);
}

TEST(MoveScript, FacingFrameSpeedAndEvent) {
  entityworld w;
  entityworld::movescripts({"F2 Z7 S6 C1"});
  entity& e = entityworld::walker(2, 2, 0);
  entitiestick();
  EXPECT_EQ(e.facing, 2);
  entitiestick();
  EXPECT_EQ(e.specialframe, 7);
  entitiestick();
  EXPECT_EQ(e.speed, 6);
  EXPECT_EQ(gp, 0);
  entitiestick();  // speed 6: three updates a tick, the last reads the end
  EXPECT_EQ(gp, 1);
  EXPECT_EQ(e.movecode, 0);
}

TEST(MoveScript, BRestartsTheMapScriptAndTheEndIsFinal) {
  entityworld w;
  // Text 0 would be fatal at its "i", so B has to return to the figure's own script 1.
  entityworld::movescripts({"ignored", "R1 L1 B"});
  entity& e = entityworld::walker(2, 2, 1);
  entityworld::ticks(31);
  EXPECT_EQ(e.locx, 2);
  entitiestick();  // B
  entitiestick();  // R1 again
  EXPECT_EQ(e.locx, 3);
  entityworld w2;
  entityworld::movescripts({"R1"});
  entity& f = entityworld::walker(2, 2, 0);
  entityworld::ticks(20);
  EXPECT_EQ(f.movecode, 0);
  // The end byte left movecmd at moveend, so runmovescript parses nothing and runmovecommand
  // returns at once, although scriptofs is set to the script's start again.
  f.movecode = 4;  // written by a script: the script does not start again
  entityworld::ticks(40);
  EXPECT_EQ(f.locx, 3);
}

TEST(MoveScript, BadTextIsFatalAndTextPastItsEndEnds) {
  for (const char* text : {"u1", "R1;", "Q"}) {
    entityworld w;
    entityworld::movescripts({text});
    entityworld::walker(2, 2, 0);
    EXPECT_EQ(fatalmessage([] { entityworld::ticks(40); }), "Invalid entity movement script.") << text;
  }
  // The map holds the text "R1" without its NUL, at the end of what was loaded; a figure
  // with a script number the map does not have.
  entityworld w;
  entityworld::movescripts({"R1"});
  // With the size cut to 2, the read at offset 2 lies outside the text and gives 0, the end byte.
  maptables.movescriptsize = 2;
  entity& e = entityworld::walker(2, 2, 0);
  entity& f = entityworld::walker(5, 5, 40);
  EXPECT_EQ(ticksuntildone(e), 16);
  EXPECT_EQ(e.locx, 3);
  // f was ticked along with e above and already stands, so its count is the minimum.
  EXPECT_EQ(ticksuntildone(f), 1);
}

TEST(MoveScript, AMovementInReplacedMapCodeStopsAtTheMapLoad) {
  entityworld w;
  entity& leader = entityslots[0];
  leader.scriptofs = encodescriptofs({scripttext::mapcode, 3});
  leader.movecmd = moveright;
  leader.movearg = 4;
  // This position lies in the start-up script's code, which a map load does not replace, so the
  // figure must keep walking.
  entityslots[96].scriptofs = encodescriptofs({scripttext::startup, 3});
  entityslots[96].movecode = 4;
  endmapcodemovements();
  EXPECT_EQ(leader.scriptofs, 0u);
  EXPECT_EQ(leader.movecmd, 0);
  EXPECT_EQ(entityslots[96].movecode, 4);
}

TEST(MoveScript, AMapLoadEndsTheLeadersWalkInTheOldMapsCode) {
  ingamedir game{"moveload"};
  freshengine();
  fixtures::writeminimalgame(game.dir.path);
  fixtures::writesampleworld(game.dir.path);
  entityslots[0].scriptofs = encodescriptofs({scripttext::mapcode, 0});
  entityslots[0].movecmd = moveup;
  loadmap(fixtures::samplemapname);
  EXPECT_EQ(entityslots[0].scriptofs, 0u);
  EXPECT_EQ(entityslots[0].movecmd, 0);
  // The block is global and would otherwise carry this map's code into later tests.
  mapscripts = scriptblock{};
}

// The party's walk through its speed gate, on a map movement text.
struct partywalk : entityworld {
  explicit partywalk(const char* text, int members) {
    movescripts({text});
    numchars = static_cast<std::int8_t>(members);
    for (int i = 1; i < members; ++i) place(i, 10, 10);
    std::memset(trail, 0, sizeof trail);
    entityslots[0].speed = 4;
    // Needs the texts loaded first: mapscriptstart looks up maptables and gives a position that
    // reads as the end when script 0 is missing.
    entityslots[0].scriptofs = mapscriptstart(0);
  }
  int run(int limit = 2000) {
    for (int t = 1; t <= limit; ++t) {
      partymovespeed();
      // On the party's walk the end byte clears scriptofs and also movecmd, where a map figure
      // keeps moveend.
      if (entityslots[0].scriptofs == 0) return t;
    }
    return -1;
  }
};

TEST(PartyMove, EmptyTextEndsAtTheFirstTick) {
  partywalk p("", 2);
  EXPECT_EQ(p.run(), 1);
  EXPECT_EQ(entityslots[0].movecmd, 0);
}

// A follower repeats the leader's previous step, not the current one. With U2 the second step
// sends it from row 10 to 9 while the leader reaches 8.
TEST(PartyMove, FollowersStepOnlyBehindAnEarlierLeaderStep) {
  partywalk p("U1", 2);
  EXPECT_EQ(p.run(), 16);
  EXPECT_EQ(entityslots[0].locy, 9);
  EXPECT_EQ(entityslots[1].locy, 10) << "the trail held no earlier step";
  partywalk q("U2", 2);
  EXPECT_EQ(q.run(), 31);
  EXPECT_EQ(entityslots[0].locy, 8);
  EXPECT_EQ(entityslots[1].locy, 9);
  EXPECT_EQ(trail[0], 2);
}

TEST(PartyMove, MapFiguresDoNotStopTheParty) {
  // Two tiles right and two back make 4 * 15 + 1 = 61 ticks, passing the figure on column 11 both
  // ways.
  partywalk p("R2 X10", 1);
  entityworld::figure(11, 10);
  EXPECT_EQ(p.run(), 61);
  EXPECT_EQ(entityslots[0].locx, 10);
}

TEST(PartyMove, EventsAndLoopsAreFatal) {
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"C1", "Script spawning not supported in PartyMove."},
      {"R1 B", "Looping not supported in PartyMove."},
      {"d1", "Invalid entity movement script."},
  };
  for (auto& c : cases) {
    partywalk p(c.text, 1);
    EXPECT_EQ(fatalmessage([&] { p.run(); }), c.message) << c.text;
  }
}

}  // namespace
}  // namespace kolma
