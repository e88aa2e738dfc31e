/*
 * Runs the party's update, follower trail and action button on a small map built in memory. A test
 * edits the map specification in a field, calls load to turn it into a map file and read it into
 * the engine, sets the held keys and then calls the update. Results are read from the global
 * entity slots, the trail and the letters, which count how often each event ran.
 */
#include "engine/playermove.h"

#include <gtest/gtest.h>

#include <cstring>

#include "bytecode/opcodes.h"
#include "engine/buffers.h"
#include "engine/entity.h"
#include "engine/entityspeed.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/keyboard.h"
#include "engine/mapfile.h"
#include "engine/mapstate.h"
#include "engine/party.h"
#include "engine/variables.h"
#include "fixtures/kcemit.h"
#include "fixtures/mapfile.h"

namespace kolma {
namespace {

using namespace fixtures;

// An open 12 x 8 map read straight into the engine, with the party of `members` on
// (5, 4); event n of its block adds 1 to letter n (A for event 0, B for event 1, ...).
struct field {
  mapspec m;
  // Sets only the specification and the globals; the engine has no map until load is called.
  explicit field(int members = 1) {
    freshengine();
    fatalthrows = true;
    m.kspname = "NONE.KSP";
    m.width = 12;
    m.height = 8;
    m.layer0.assign(96, 0);
    m.layer1.assign(96, 0);
    m.infolayer.assign(96, 0);
    m.zones.resize(4);
    kcblock events;
    for (std::uint8_t n = 0; n < 4; ++n) events.script().set(n, bytecode::asginc).end();
    m.events = scriptfile(events);
    numchars = static_cast<std::int8_t>(members);
    std::memset(letters, 0, sizeof letters);
    std::memset(keystate, 0, sizeof keystate);
    std::memset(trail, 0, sizeof trail);
  }
  // Bit 0 of an info cell is the obstruction and the zone number sits above it, so a cell can have
  // both: a wall in zone 1 is 1 | 2 = 3. Like zone, this edits the specification, so it must come
  // before load to have an effect.
  void block(int x, int y) { m.infolayer[static_cast<std::size_t>(y * 12 + x)] |= 1; }
  void zone(int x, int y, int z) {
    // The number is merged in, not replaced: zones 1 and 2 set on the same cell would give zone 3.
    m.infolayer[static_cast<std::size_t>(y * 12 + x)] |= static_cast<std::uint8_t>(z << 1);
  }
  // Loads the map and puts the party on (x, y).
  void load(int x = 5, int y = 4) {
    readmapfile("TEST.MAP", mapfile(m));
    // All five party slots are placed, whatever the party's size. The tile and the pixel position
    // are set together because collisions go by the tile while movement goes by the pixels.
    for (int slot = 0; slot < 5; ++slot) {
      entity& e = entityslots[slot];
      e.locx = static_cast<std::uint16_t>(x), e.locy = static_cast<std::uint16_t>(y);
      e.x = static_cast<std::uint16_t>(16 * x), e.y = static_cast<std::uint16_t>(16 * y);
      e.moving = 0, e.facing = 0, e.speed = 4;
    }
  }
  // The key table is global, so a key left down would still be held in the next test.
  ~field() { std::memset(keystate, 0, sizeof keystate); }
};

// Replaces the whole set of held keys, so an empty list releases everything.
void hold(std::initializer_list<int> keys) {
  std::memset(keystate, 0, sizeof keystate);
  for (int k : keys) keystate[k] = 1;
}

// The rows with two keys pin down two separate orders. Facing is assigned for right, down, left,
// up and the last one held wins, while the step goes to the first held direction in that same
// order that is free. Down and left therefore faces left (3) but steps down to (5, 5).
TEST(PlayerUpdate, StepsAndRefusals) {
  struct row {
    const char* what;
    int x, y;                // the leader's tile
    void (*setup)(field&);   // what stands round it
    std::initializer_list<int> keys;
    bool steps;
    int facing, locx, locy;  // after the update
  };
  const row rows[] = {
      {"a free step right", 5, 4, [](field&) {}, {scan::right}, true, 2, 6, 4},
      {"a wall on the right: refused, but the leader turns", 5, 4,
       [](field& f) { f.block(6, 4); }, {scan::right}, false, 2, 5, 4},
      {"water below is refused the same way", 5, 4, [](field& f) { f.block(5, 5); }, {scan::down},
       false, 0, 5, 4},
      {"a map figure in the way", 5, 4,
       [](field& f) {
         mapentity e;
         e.x = 4, e.y = 4;
         f.m.entities = {e};
       },
       {scan::left}, false, 3, 5, 4},
      {"a figure with obsmode still blocks the leader", 5, 4,
       [](field& f) {
         // The leader is stopped by whatever entityat finds, so the figure's obsmode does not
         // matter to it.
         mapentity e;
         e.x = 5, e.y = 3, e.obsmode = 1;
         f.m.entities = {e};
       },
       {scan::up}, false, 1, 5, 4},
      {"the left edge, whatever lies beyond", 0, 4, [](field&) {}, {scan::left}, false, 3, 0, 4},
      {"the top edge", 5, 0, [](field&) {}, {scan::up}, false, 1, 5, 0},
      {"the right edge", 11, 4, [](field&) {}, {scan::right}, false, 2, 11, 4},
      {"the bottom edge", 5, 7, [](field&) {}, {scan::down}, false, 0, 5, 7},
      {"right and up held: turns up, steps right", 5, 4, [](field&) {}, {scan::right, scan::up},
       true, 1, 6, 4},
      {"right blocked, up free: steps up", 5, 4, [](field& f) { f.block(6, 4); },
       {scan::right, scan::up}, true, 1, 5, 3},
      {"down and left held: left wins the facing and down the step", 5, 4, [](field&) {},
       {scan::down, scan::left}, true, 3, 5, 5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    field f;
    r.setup(f);
    f.load(r.x, r.y);
    hold(r.keys);
    playerupdate();
    const entity& leader = entityslots[0];
    EXPECT_EQ(leader.moving != 0, r.steps);
    EXPECT_EQ(leader.facing, r.facing);
    EXPECT_EQ(leader.locx, r.locx);
    EXPECT_EQ(leader.locy, r.locy);
    if (r.steps) {
      // The update that starts a step returns before advancepixel, so the first pixel has to come
      // from startstep itself. It leaves 15 to go, with the tile already set to the target.
      EXPECT_EQ(leader.movecount, 15);
      EXPECT_EQ(std::abs(leader.x - 16 * r.x) + std::abs(leader.y - 16 * r.y), 1) << "one pixel";
    } else {
      EXPECT_EQ(leader.x, 16 * r.x);
      EXPECT_EQ(leader.y, 16 * r.y);
    }
  }
}

// The first update starts the step and covers one pixel, and the other 15 cover one each. The
// sixteenth brings movecount to 0, which clears moving. The keys are then released, because with
// right still held the next update would start a new step and return before resetting the walk
// counters.
TEST(PlayerUpdate, AStepTakesSixteenUpdatesAndEndsWithTheZoneCheck) {
  field f;
  f.load();
  hold({scan::right});
  for (int i = 0; i < 16; ++i) playerupdate();
  EXPECT_EQ(entityslots[0].x, 16 * 6);
  EXPECT_EQ(entityslots[0].moving, 0);
  EXPECT_EQ(trail[0], 3);
  hold({});
  playerupdate();
  EXPECT_EQ(entityslots[0].walkframe, 0) << "a standing party's walk counters are reset";
}

TEST(PlayerUpdate, TheAutoPartyDoesNotBlockTheLeader) {
  field f;
  f.load();
  // Slot 95 is the first of the auto party. It stands on the very tile the leader steps to, and
  // entityat must not report it.
  entityslots[95].locx = 6, entityslots[95].locy = 4;
  hold({scan::right});
  playerupdate();
  EXPECT_EQ(entityslots[0].locx, 6);
}

// The figure is still almost wholly over (7, 4), but its tile is (6, 4) as soon as the step
// starts. playerupdate moves only the party, so the figure stays at that first pixel while the
// leader tries to enter.
TEST(PlayerUpdate, AFigureSteppingIntoATileHoldsItFromItsFirstPixel) {
  mapentity e;
  e.x = 7, e.y = 4;
  field f;
  f.m.entities = {e};
  f.load();
  startstep(entityslots[5], 4);  // it steps left, towards (6, 4)
  hold({scan::right});
  playerupdate();
  EXPECT_EQ(entityslots[0].moving, 0);
}

// Follower i reads trail[i], which is still 0 until the leader has made i + 1 steps. Step 1 leaves
// the trail as 1, 0, 0; step 2 gives follower 1 its first direction and step 3 gives follower 2
// its own. From row 4 the three end on rows 7, 6 and 5.
TEST(Followers, FollowerIFirstMovesAtTheLeadersStepIPlusOne) {
  field f(3);
  f.load();
  hold({scan::down});
  std::vector<int> firstmove(3, 0);
  for (int step = 1; step <= 3; ++step) {
    for (int i = 0; i < 16; ++i) playerupdate();
    for (int m = 1; m < 3; ++m)
      if (!firstmove[m] && entityslots[m].y != 16 * 4) firstmove[m] = step;
  }
  EXPECT_EQ(firstmove[1], 2);
  EXPECT_EQ(firstmove[2], 3);
  // Each walks into the tile the figure before it left.
  EXPECT_EQ(entityslots[0].locy, 7);
  EXPECT_EQ(entityslots[1].locy, entityslots[0].locy - 1);
  EXPECT_EQ(entityslots[2].locy, entityslots[1].locy - 1);
  // Only the leader's moving is cleared at the end of a step.
  EXPECT_EQ(entityslots[1].moving, 1) << "a follower keeps its last direction";
}

// Seven pushes go into six places, so the first direction pushed falls off the end.
TEST(Followers, TheTrailPushesNewestFirst) {
  std::memset(trail, 0, sizeof trail);
  for (std::uint8_t d : {1, 2, 3, 4, 1, 2, 3}) pushtrail(d);
  EXPECT_EQ(std::vector<int>(trail, trail + 6), (std::vector<int>{3, 2, 1, 4, 3, 2}));
}

// The party stands on (5, 4) facing down, so the figure and zone 3 are both on the tile in front,
// (5, 5). They run different events, so the letters show which one was chosen. The figure comes
// first only if its activemode is 0 and its event is not 0; otherwise the zone runs, provided it
// is flagged adjacent.
TEST(Activate, TheButtonRunsTheFigureOrTheZoneInFront) {
  struct row {
    const char* what;
    std::uint8_t activemode;
    std::uint32_t event;
    bool adjacent;
    int runs1, runs2;  // times events 1 (the figure's) and 2 (the zone's) ran
  };
  const row rows[] = {
      {"a figure with an event", 0, 1, true, 1, 0},
      {"a figure with event 0: the zone under it", 0, 0, true, 0, 1},
      {"a figure activated by nearness: the zone under it", 1, 1, true, 0, 1},
      {"no adjacent flag: nothing", 1, 1, false, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    field f;
    mapentity e;
    e.x = 5, e.y = 5, e.activemode = r.activemode, e.event = r.event, e.autoface = 1;
    f.m.entities = {e};
    f.zone(5, 5, 3);
    f.m.zones[3].event = 2;
    f.m.zones[3].adjacent = r.adjacent;
    f.load();
    hold({config.kb[0]});
    playerupdate();
    EXPECT_EQ(letters[1], r.runs1);
    EXPECT_EQ(letters[2], r.runs2);
    if (r.runs1) {
      // The leader faces down (0), so autoface turns the figure up (1).
      EXPECT_EQ(entityslots[5].facing, 1) << "turned to face the leader";
    }
  }
}

// There is no wait for the key to be released: each update of a standing leader calls activate
// again, so five updates count 5. The zone's tile is also a wall, which does not keep its event
// from running.
TEST(Activate, TheButtonHeldRunsTheEventInEveryUpdate) {
  field f;
  f.zone(6, 4, 1);
  f.m.zones[1] = {3, 0, 0, 1, ""};
  f.block(6, 4);
  f.load();
  entityslots[0].facing = 2;
  hold({config.kb[0]});
  for (int i = 0; i < 5; ++i) playerupdate();
  EXPECT_EQ(letters[3], 5);
}

// From column 0 facing left, the tile in front is column -1. Zone 0 is given an event here so that
// the lookup leaves a trace.
TEST(Activate, FacingOutOfTheMapFindsZoneZeroAndNoFigure) {
  field f;
  f.m.zones[0] = {1, 0, 0, 1, ""};
  f.load(0, 4);
  entityslots[0].facing = 3;
  activate();
  EXPECT_EQ(letters[1], 1) << "outside the map reads as zone 0";
}

TEST(OppositeFacing, SwapsEachPairAndKeepsTheRest) {
  EXPECT_EQ(oppositefacing(0), 1);
  EXPECT_EQ(oppositefacing(1), 0);
  EXPECT_EQ(oppositefacing(2), 3);
  EXPECT_EQ(oppositefacing(3), 2);
  EXPECT_EQ(oppositefacing(9), 9);
}

// Goes through playerspeed, not playerupdate, as the leader's speed is what matters. The action
// key and down are both held, with a zone in front, yet no event may run and no step may start at
// speed 8.
TEST(PlayerSpeed, AboveSevenTheButtonsDoNothing) {
  field f;
  f.zone(5, 5, 1);
  f.m.zones[1] = {1, 0, 0, 1, ""};
  f.load();
  entityslots[0].speed = 8;
  hold({config.kb[0], scan::down});
  playerspeed();
  EXPECT_EQ(letters[1], 0);
  EXPECT_EQ(entityslots[0].facing, 0);
  EXPECT_EQ(entityslots[0].moving, 0);
}

}  // namespace
}  // namespace kolma
