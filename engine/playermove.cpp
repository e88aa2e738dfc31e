// playerupdate with its passability and step rules, the follower trail and activate.
#include "engine/playermove.h"

#include <cstring>

#include "engine/controls.h"
#include "engine/entity.h"
#include "engine/entityspeed.h"
#include "engine/interpreter.h"
#include "engine/mapcells.h"
#include "engine/mapentities.h"
#include "engine/mapfile.h"
#include "engine/menus.h"
#include "engine/party.h"

namespace kolma {

// Step codes, newest first: pushtrail puts the leader's latest step at index 0, and follower i
// takes its step from trail[i].
std::uint8_t trail[traillength];

namespace {

struct tile {
  std::int32_t column, row;
};

// Entity positions are in pixels and a map cell is 16 wide, so x = 40 lies in column 2.
tile leadertile() {
  const entity& e = entityslots[0];
  return {e.x / 16, e.y / 16};
}

// Step codes and the cells they lead to, in the order the step is tried.
struct direction {
  std::uint8_t code;
  std::int32_t dx, dy;
  std::uint8_t controlstate::*held;
};
// The first direction that is held and open wins. With RIGHT and DOWN held the leader steps right,
// or down if the right cell is blocked.
constexpr direction stepsinorder[] = {
    {3, 1, 0, &controlstate::right},
    {1, 0, 1, &controlstate::down},
    {4, -1, 0, &controlstate::left},
    {2, 0, -1, &controlstate::up},
};

// A cell off the map reads as obstructed.
bool passable(tile at, const direction& d) { return !obstructed(at.column + d.dx, at.row + d.dy); }

}  // namespace

void pushtrail(std::uint8_t dir) {
  // The ranges overlap, hence memmove. The oldest code drops off the end.
  std::memmove(trail + 1, trail, traillength - 1);
  trail[0] = dir;
}

// Call after pushtrail: trail[0] is then the leader's new step, so follower 1 repeats the leader's
// previous one.
void startfollowers() {
  for (int i = 1; i < partysize(); ++i) startstep(entityslots[i], trail[i]);
}

std::uint8_t oppositefacing(std::uint8_t facing) {
  switch (facing) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return facing;
  }
}

void activate() {
  tile t = leadertile();
  switch (entityslots[0].facing) {
    case 0: ++t.row; break;
    case 1: --t.row; break;
    case 2: ++t.column; break;
    case 3: --t.column; break;
  }
  // An entity that is idle and has an event takes precedence. Otherwise the zone of the faced cell
  // gets its turn, if it is marked adjacent.
  int e = entityat(t.column, t.row);
  if (e != 0 && entityslots[e].activemode == 0 && entityslots[e].event != 0) {
    if (entityslots[e].autoface) entityslots[e].facing = oppositefacing(entityslots[0].facing);
    runevent(static_cast<std::uint16_t>(entityslots[e].event));
    return;
  }
  const zoneinfo& z = maptables.zones[zoneat(t.column, t.row)];
  if (z.adjacent) runevent(z.event);
}

void playerupdate() {
  entity& leader = entityslots[0];
  leader.speedcount = 0;
  if (leader.moving == 0) {
    // Kept in a register: the menus below run whole games (a load from the system
    // menu), and this frame stays under each of them.
    tile at = leadertile();
    unsigned free = 0;
    for (int i = 0; i < 4; ++i)
      if (passable(at, stepsinorder[i])) free |= 1u << i;
    readcontrols();
    if (controls.b1) activate();
    if (controls.b3) systemmenu();
    if (controls.b4) partymenu();
    at = leadertile();
    if (controls.right) leader.facing = 2;
    if (controls.down) leader.facing = 0;
    if (controls.left) leader.facing = 3;
    if (controls.up) leader.facing = 1;
    for (int i = 0; i < 4; ++i) {
      const direction& d = stepsinorder[i];
      if (!(controls.*d.held) || !(free & (1u << i))) continue;
      if (entityat(at.column + d.dx, at.row + d.dy) != 0) continue;
      // The leader keeps the facing the controls gave it: with RIGHT and UP held it
      // faces up while it steps right.
      std::uint8_t facing = leader.facing;
      startstep(leader, d.code);
      leader.facing = facing;
      pushtrail(d.code);
      startfollowers();
      return;
    }
    for (int slot = 0; slot < 5; ++slot) entityslots[slot].walkframe = 0;
    return;
  }
  for (int slot = 0; slot < partysize(); ++slot)
    if (entityslots[slot].moving) advancepixel(entityslots[slot]);
  if (leader.movecount == 0) {
    leader.moving = 0;
    checkzone();
  }
}

}  // namespace kolma
