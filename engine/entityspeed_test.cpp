/*
 * Checks how a slot's record picks its frame, how many updates the speed gate lets through, and
 * how a step moves a figure. The gate tests run ticks on global slots and watch speedcount, while
 * the step tests work on local entities. One test joins startstep and advancepixel to show that
 * together they cover exactly one tile.
 */
#include "engine/entityspeed.h"

#include <gtest/gtest.h>

namespace kolma {
namespace {

// The frame rule itself is spriteframe's; here the slot's own fields reach it.
TEST(EntityFrame, TheSlotsFieldsChooseTheFrame) {
  entity& e = entityslots[7];
  e = entity{};
  // The slot is asked three times: standing, walking, and with a special frame set, which wins
  // over facing and walk count.
  e.facing = 3, e.walkframe = 65;
  EXPECT_EQ(entityframe(7), 15);
  e.moving = 4;
  EXPECT_EQ(entityframe(7), 19);
  e.specialframe = 7;
  EXPECT_EQ(entityframe(7), 7);
  EXPECT_EQ(entityframe(101), 0);
  EXPECT_EQ(entityframe(-1), 0);
  // The slots are global, so the record is put back for the tests that follow.
  e = entity{};
}

// The gate takes a plain function pointer, which can carry no captured state, so the count lives
// outside the tests.
int updates = 0;
void countupdate(int slot) {
  ++updates;
  EXPECT_EQ(entityslots[slot].speedcount, 0);  // every update starts from a cleared count
}

TEST(SpeedGate, UpdatesPerTickBySpeed) {
  // Updates run over 12 ticks, and on which ticks the first ones come.
  struct { int speed; int in12; int firsttick; } cases[] = {
      {0, 12, 0}, {1, 3, 3}, {2, 4, 2}, {3, 6, 1}, {4, 12, 0}, {5, 24, 0}, {6, 36, 0},
      {7, 48, 0}, {8, 0, -1}, {9, 0, -1}, {255, 0, -1}};
  // Speed 1 waits on ticks 0 to 2 and runs on 3, 7 and 11, three updates in 12 ticks. Speed 3
  // waits every other tick and runs six times.
  for (auto c : cases) {
    entityslots[9] = entity{};
    entityslots[9].speed = static_cast<std::uint8_t>(c.speed);
    updates = 0;
    int first = -1;
    for (int tick = 0; tick < 12; ++tick) {
      gatedupdate(9, countupdate);
      // Speeds that let nothing through keep first at -1, as the table expects.
      if (first < 0 && updates > 0) first = tick;
    }
    EXPECT_EQ(updates, c.in12) << "speed " << c.speed;
    EXPECT_EQ(first, c.firsttick) << "speed " << c.speed;
  }
}

TEST(PixelAdvance, MovesByDirectionAndWrapsTheWalkCounter) {
  struct { int moving, dx, dy; } cases[] = {{1, 0, 1}, {2, 0, -1}, {3, 1, 0}, {4, -1, 0}, {0, 0, 0}};
  for (auto c : cases) {
    entity e;
    e.x = 100, e.y = 100, e.moving = static_cast<std::uint8_t>(c.moving), e.movecount = 15;
    // 79 is the last count before the wrap at 80, so a single pixel must bring it to 0.
    e.walkframe = 79;
    advancepixel(e);
    EXPECT_EQ(e.x, 100 + c.dx);
    EXPECT_EQ(e.y, 100 + c.dy);
    EXPECT_EQ(e.movecount, c.moving ? 14 : 15);
    EXPECT_EQ(e.walkframe, c.moving ? 0 : 79);
  }
}

TEST(StepStart, FirstPixelFacingAndDestinationTile) {
  struct { const char* name; int dir, x, y, facing, locx, locy; } cases[] = {
      {"down", 1, 160, 81, 0, 10, 6},  {"up", 2, 160, 79, 1, 10, 4},
      {"right", 3, 161, 80, 2, 11, 5}, {"left", 4, 159, 80, 3, 9, 5},
  };
  for (auto c : cases) {
    entity e;
    // Pixel (160, 80) is tile (10, 5) at 16 pixels a tile. After the call the pixels have moved by
    // one but the tile by a whole step.
    e.x = 160, e.y = 80, e.locx = 10, e.locy = 5, e.facing = 1, e.walkframe = 33;
    startstep(e, c.dir);
    EXPECT_EQ(e.x, c.x) << c.name;
    EXPECT_EQ(e.y, c.y) << c.name;
    EXPECT_EQ(e.facing, c.facing) << c.name;
    EXPECT_EQ(e.moving, c.dir) << c.name;
    EXPECT_EQ(e.movecount, 15) << c.name;
    EXPECT_EQ(e.locx, c.locx) << c.name;
    EXPECT_EQ(e.locy, c.locy) << c.name;
    EXPECT_EQ(e.walkframe, 33) << c.name;  // the walk counter goes on from where it was
  }
}

TEST(StepStart, OtherDirectionsLeaveTheFigure) {
  for (int dir : {0, 5, 255}) {
    entity e;
    e.x = 32, e.y = 48, e.locx = 2, e.locy = 3, e.facing = 2;
    startstep(e, dir);
    EXPECT_EQ(e.x, 32) << dir;
    EXPECT_EQ(e.y, 48) << dir;
    EXPECT_EQ(e.facing, 2) << dir;
    EXPECT_EQ(e.moving, 0) << dir;
    EXPECT_EQ(e.movecount, 0) << dir;
    EXPECT_EQ(e.locx, 2) << dir;
  }
}

TEST(StepStart, AStepStartedAndAdvancedEndsOnTheNextTile) {
  entity e;
  e.x = 64, e.y = 64, e.locx = 4, e.locy = 4;
  // This takes x from 64 to 65, and the 15 advances that follow reach 80, which is 16 * 5.
  startstep(e, 3);
  while (e.movecount > 0) advancepixel(e);
  EXPECT_EQ(e.x, 16 * e.locx);
  EXPECT_EQ(e.y, 16 * e.locy);
  EXPECT_EQ(e.locx, 5);
}

TEST(SpeedGate, ThePartyMoveMemberGatesTheLeader) {
  // Speed 2: two waiting ticks counted in the leader's record, then an update that
  // starts from a cleared count.
  entityslots[0] = entity{};
  entityslots[0].speed = 2;
  int counts[4];
  for (int& c : counts) {
    partymovespeed();
    c = entityslots[0].speedcount;
  }
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 0);
  EXPECT_EQ(counts[3], 1);
  entityslots[0].speed = 9;
  // A count other than zero is needed here: an update let through would have cleared it to 0, and
  // a waiting tick would have raised it.
  entityslots[0].speedcount = 3;
  partymovespeed();
  EXPECT_EQ(entityslots[0].speedcount, 3);  // speeds above 7 run nothing
  entityslots[0] = entity{};
}

}  // namespace
}  // namespace kolma
