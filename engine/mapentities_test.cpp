/*
 * Drives the map's figures through entitiestick, the step routines and checkzone, and checks where
 * they end up and how often events fire. The tests build an entityworld, set figure or zone fields
 * directly, then run ticks or call a routine by slot number. The leader is slot 0 and stands at
 * column 10, row 10 (pixel 160, 160) for the nearness and chase cases; gp counts the event runs.
 * Engine state is global, so the table loops build a new world for each case.
 */
#include "engine/mapentities.h"

#include <gtest/gtest.h>

#include "engine/testing/entityworld.h"
#include "engine/testing/ingamedir.h"

namespace kolma {
namespace {

// The step routines take a slot number, which is the figure's place in entityslots; e must be an
// element of that array.
int slotof(const entity& e) { return static_cast<int>(&e - entityslots); }

TEST(MapEntities, WanderersKeepToTheirPattern) {
  struct {
    const char* what;
    int movecode, step, delay;
    int x1, y1, x2, y2;  // the tiles it may stand on (corners included)
  } cases[] = {
      {"step 0 never walks", 1, 0, 0, 10, 12, 10, 12},
      {"anywhere, open map", 1, 2, 1, 0, 0, 19, 19},
      {"in a 2 x 2 box", 2, 3, 0, 10, 12, 11, 13},
      {"in a zone of a 3 x 1 strip", 3, 4, 2, 9, 12, 11, 12},
  };
  for (auto& c : cases) {
    entityworld w;
    for (int x = 9; x <= 11; ++x) entityworld::zone(x, 12, 5);
    entity& e = entityworld::figure(10, 12);
    e.movecode = static_cast<std::uint8_t>(c.movecode);
    e.step = static_cast<std::uint16_t>(c.step);
    e.delay = static_cast<std::uint16_t>(c.delay);
    // Box and zone are set in every case, so movecode alone decides which limit holds: the box
    // spans columns 10 to 11 and rows 12 to 13, the zone strip columns 9 to 11 of row 12.
    e.x1 = 10, e.y1 = 12, e.x2 = 11, e.y2 = 13;
    e.wanderzone = 5;
    int moves = 0;
    for (int t = 0; t < 3000; ++t) {
      entitiestick();
      moves += e.movecount == 14;
      ASSERT_GE(e.locx, c.x1) << c.what;
      ASSERT_LE(e.locx, c.x2) << c.what;
      ASSERT_GE(e.locy, c.y1) << c.what;
      ASSERT_LE(e.locy, c.y2) << c.what;
    }
    if (c.step == 0)
      EXPECT_EQ(moves, 0) << c.what;
    else
      EXPECT_GT(moves, 20) << c.what;
  }
}

TEST(MapEntities, DelayZeroPausesOneUpdateBetweenLegs) {
  entityworld w;
  entity& e = entityworld::figure(10, 5);
  e.movecode = 1;
  e.step = 1;
  e.delay = 0;
  entitiestick();
  EXPECT_NE(e.moving, 0);
  // Tick 1 started the step, so these 14 make fifteen; tick 16 is the pause that delay 0 still
  // costs, and tick 17 starts the next leg.
  entityworld::ticks(14);
  EXPECT_EQ(e.moving, 0) << "the step takes fifteen updates";
  entitiestick();
  EXPECT_EQ(e.moving, 0) << "the pause";
  entitiestick();
  EXPECT_NE(e.moving, 0) << "the next leg";
}

TEST(MapEntities, StepsAreRefusedByObstructionAndFigures) {
  struct {
    const char* what;
    bool obstructed, otherfigure, obsmode, autoon;
    bool steps;
  } cases[] = {
      {"free", false, false, false, false, true},
      {"obstructed", true, false, false, false, false},
      {"a figure there", false, true, false, false, false},
      {"obsmode walks through", true, true, true, false, true},
  };
  for (auto& c : cases) {
    entityworld w;
    entity& e = entityworld::figure(3, 3);
    if (c.obstructed) entityworld::obstruct(4, 3);
    if (c.otherfigure) entityworld::figure(4, 3);
    e.obsmode = c.obsmode;
    // No tick follows: locx is already 4 when stepright returns, because a step takes its target
    // tile at the start.
    stepright(slotof(e));
    EXPECT_EQ(stepdone, c.steps) << c.what;
    EXPECT_EQ(e.locx, c.steps ? 4 : 3) << c.what;
  }
  // Party slots hold their tiles for map figures while the auto party is off, even beyond
  // the party size; while it is on they do not.
  entityworld w;
  entityworld::place(3, 6, 6);
  entity& e = entityworld::figure(5, 6);
  stepright(slotof(e));
  EXPECT_EQ(stepdone, 0);
  autoparty = 1;
  stepright(slotof(e));
  EXPECT_EQ(stepdone, 1);
  autoparty = 0;
}

TEST(MapEntities, ObsmodeStepsMayLeaveTheMap) {
  entityworld w;
  entity& e = entityworld::figure(0, 0);
  e.obsmode = 1;
  e.movecode = 1;
  e.step = 30;
  for (int t = 0; t < 20000; ++t) entitiestick();
  int column = e.locx, row = e.locy;
  EXPECT_TRUE(column >= 0 && row >= 0);
}

TEST(MapEntities, UnknownPatternIsFatal) {
  entityworld w;
  entityworld::figure(3, 3).movecode = 6;
  EXPECT_EQ(fatalmessage([] { entitiestick(); }), "*error* unknown entity movement pattern");
}

TEST(MapEntities, NearnessFiresOnceAndAgainAfterLeaving) {
  struct {
    const char* what;
    int dx, dy;  // pixels from the leader
    bool fires;
  } cases[] = {
      {"16 px on a row", 16, 0, true},
      {"16 px, 3 px off the row", 16, 3, true},
      {"16 px, 4 px off the row", 16, 4, false},
      {"17 px on a row", 17, 0, false},
      {"16 px above", 0, -16, true},
      {"16 px above, 4 px aside", 4, -16, false},
  };
  for (auto& c : cases) {
    entityworld w;
    entity& e = entityworld::figure(0, 0);
    // Only the pixels are set and locx stays 0, so the distance is measured in pixels. Three ticks
    // in range still give gp 1, since the trigger waits until the figure has left.
    e.x = static_cast<std::uint16_t>(160 + c.dx);
    e.y = static_cast<std::uint16_t>(160 + c.dy);
    e.activemode = 1;
    e.event = 1;
    entityworld::ticks(3);
    EXPECT_EQ(gp, c.fires ? 1 : 0) << c.what;
  }
  entityworld w;
  entity& e = entityworld::figure(11, 10);
  e.activemode = 1;
  e.event = 1;
  entityworld::ticks(5);
  EXPECT_EQ(gp, 1);
  // Leader 159 against figure 176 is 17 pixels, out of range, which readies the trigger; back at
  // 160 the distance is 16 and the event runs again.
  entityslots[0].x = 159;  // one pixel further away
  entitiestick();
  entityslots[0].x = 160;
  entitiestick();
  EXPECT_EQ(gp, 2);
}

TEST(MapEntities, ASlowFigureChecksNearnessEveryFourthTick) {
  entityworld w;
  entity& e = entityworld::figure(11, 10);
  e.activemode = 1;
  e.event = 1;
  e.speed = 1;
  entityworld::ticks(3);
  EXPECT_EQ(gp, 0);
  entitiestick();
  EXPECT_EQ(gp, 1);
  entity& still = entityworld::figure(9, 10);
  still.activemode = 1;
  still.event = 1;
  // At speed 8 fifty ticks bring no check, and the first figure, still in range, does not fire
  // again, so gp stays 1.
  still.speed = 8;
  entityworld::ticks(50);
  EXPECT_EQ(gp, 1);
}

TEST(MapEntities, ChasersArmWithinRangeAndStepAlongTheLongerDistance) {
  // With chasedist 3, columns and rows are compared apart: 3 and 2 away arms although the sum is
  // 5. The same update takes the first step, across on a tie. Beside the leader the step is
  // refused, since the leader's tile is held.
  struct {
    const char* what;
    int column, row;
    bool armed;
    int tocolumn, torow;  // after one update
  } cases[] = {
      {"3 and 2 away", 13, 12, true, 12, 12},
      {"a tie goes across", 12, 12, true, 11, 12},
      {"longer down", 11, 7, true, 11, 8},
      {"4 away", 14, 10, false, 14, 10},
      {"next to the leader", 11, 10, true, 11, 10},
      {"on the leader's tile", 10, 10, true, 10, 10},
  };
  for (auto& c : cases) {
    entityworld w;
    entity& e = entityworld::figure(c.column, c.row);
    e.chasing = 1;
    e.chasedist = 3;
    e.chasespeed = 5;
    entitiestick();
    EXPECT_EQ(e.chasing, c.armed ? 2 : 1) << c.what;
    EXPECT_EQ(e.movecode, c.armed ? 5 : 0) << c.what;
    EXPECT_EQ(e.speed, c.armed ? 5 : 4) << c.what;
    EXPECT_EQ(e.locx, c.tocolumn) << c.what;
    EXPECT_EQ(e.locy, c.torow) << c.what;
  }
}

TEST(MapEntities, ZoneRollsWithAFixedSeed) {
  // A zone with delay d fires on step d + 1 at the earliest and then counts anew: delay 2 gives 30
  // / 3 = 10, delay 127 gives 400 / 128 = 3. zonesteps is a signed byte and ends at 127, so delay
  // 128 is never reached. The seed makes the half-chance case repeatable.
  struct {
    const char* what;
    int chance, delay, steps;
    int fires;  // -1: about half
  } cases[] = {
      {"chance 255, no delay", 255, 0, 50, 50},
      {"chance 255, delay 2", 255, 2, 30, 10},
      {"chance 0", 0, 0, 300, 0},
      {"delay 127", 255, 127, 400, 3},
      {"delay 128 never fires", 255, 128, 1000, 0},
      {"chance 127", 127, 0, 2000, -1},
  };
  for (auto& c : cases) {
    entityworld w;
    seedrandom(99);
    for (int x = 0; x < 20; ++x) entityworld::zone(x, 10, 3);
    maptables.zones[3].event = 1;
    maptables.zones[3].chance = static_cast<std::uint8_t>(c.chance);
    maptables.zones[3].delay = static_cast<std::uint8_t>(c.delay);
    for (int s = 0; s < c.steps; ++s) {
      entityworld::place(0, s % 2 ? 10 : 11, 10);
      checkzone();
    }
    if (c.fires >= 0)
      EXPECT_EQ(gp, c.fires) << c.what;
    else
      EXPECT_NEAR(gp, c.steps / 2, c.steps / 10) << c.what;
  }
}

TEST(MapEntities, ChangingZonesStartsTheDelayAnew) {
  entityworld w;
  entityworld::zone(1, 1, 2);
  entityworld::zone(2, 1, 3);
  maptables.zones[2] = {1, 255, 2, 0, {}};
  auto stepto = [](int column) {
    entityworld::place(0, column, 1);
    checkzone();
  };
  stepto(1);
  stepto(1);
  stepto(2);  // another zone: the count starts again
  // Had the count gone on, this step would be the third in zone 2 and would fire.
  stepto(1);
  stepto(1);
  EXPECT_EQ(gp, 0);
  stepto(1);
  EXPECT_EQ(gp, 1);
}

}  // namespace
}  // namespace kolma
