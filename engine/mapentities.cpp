// entitiestick and entityupdate, the step routines, the patterns, nearness and the zones.
#include "engine/mapentities.h"

#include <cstdlib>

#include "engine/entity.h"
#include "engine/entityspeed.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/mapcells.h"
#include "engine/mapfile.h"
#include "engine/movescript.h"
#include "engine/party.h"
#include "engine/random.h"
#include "engine/randrange.h"

namespace kolma {

// When nonzero, entitiestick also drives the slots from 95 on, one for each party member, and
// entityblocking stops counting slots 0 to 4 as obstacles.
std::uint8_t autoparty = 0;
std::int8_t lastzone = 0;
std::int8_t zonesteps = 0;
// Outcome of the latest trystep of whichever slot: 1 if the step began, 0 if it was blocked. A
// pattern that tries no step leaves it unchanged.
std::uint8_t stepdone = 0;

namespace {

// Step codes of the entity record (1 down, 2 up, 3 right, 4 left) and their cells.
struct stepdir {
  int code;
  std::int32_t dx, dy;
};
constexpr stepdir down{1, 0, 1}, up{2, 0, -1}, right{3, 1, 0}, left{4, -1, 0};
// `entity.wanderdir`: 0 up, 1 down, 2 left, 3 right.
constexpr stepdir wanderdirs[4] = {up, down, left, right};

// Only obsmode 0 looks at obstacles. Slots 0 to 4 are then stopped by the map alone, the others by
// figures too.
void trystep(int slot, const stepdir& d) {
  entity& e = entityslots[slot];
  if (e.obsmode == 0) {
    std::int32_t c = e.locx + d.dx, r = e.locy + d.dy;
    if (obstructed(c, r) || (slot > 4 && entityblocking(c, r))) {
      stepdone = 0;
      return;
    }
  }
  startstep(e, d.code);
  stepdone = 1;
}

// The wander patterns share their legs and pauses; `allowed` is the pattern's own test
// of the step (a refused test still uses up the leg's tile).
void wanderwith(int slot, bool (*allowed)(const entity& e, const stepdir& d)) {
  entity& e = entityslots[slot];
  if (e.legcount == 0) {
    e.wanderdir = static_cast<std::uint16_t>(randrange(0, 3));
    // The extra 1 is the pause. With step 3 the count starts at 4, the calls at 4, 3 and 2 each
    // use up a tile, and at 1 the figure waits until delaycount reaches delay. The count then
    // drops to 0 and the next call picks a new direction.
    e.legcount = static_cast<std::uint16_t>(e.step + 1);
  }
  if (e.legcount == 1) {
    ++e.delaycount;
    if (e.delay <= e.delaycount) e.legcount = 0;
  } else if (e.legcount >= 2) {
    const stepdir& d = wanderdirs[e.wanderdir & 3];
    if (allowed(e, d)) trystep(slot, d);
    if (--e.legcount == 1) e.delaycount = 0;
  }
}

bool anywhere(const entity&, const stepdir&) { return true; }

// Compares the tile the figure stands on, before the step. With y1 = 5 it may go up from 6 to 5
// but not from 5, so the box includes its edges.
bool insidebox(const entity& e, const stepdir& d) {
  if (d.code == up.code) return e.y1 < e.locy;
  if (d.code == down.code) return e.locy < e.y2;
  if (d.code == left.code) return e.x1 < e.locx;
  return e.locx < e.x2;
}

bool insidezone(const entity& e, const stepdir& d) {
  return zoneat(e.locx + d.dx, e.locy + d.dy) == e.wanderzone;
}

}  // namespace

void stepup(int slot) { trystep(slot, up); }
void stepdown(int slot) { trystep(slot, down); }
void stepleft(int slot) { trystep(slot, left); }
void stepright(int slot) { trystep(slot, right); }

void wander(int slot) { wanderwith(slot, anywhere); }
void wanderbox(int slot) { wanderwith(slot, insidebox); }
void wanderinzone(int slot) { wanderwith(slot, insidezone); }

void checkproximity(int slot) {
  entity& e = entityslots[slot];
  const entity& leader = entityslots[0];
  int dx = std::abs(e.x - leader.x), dy = std::abs(e.y - leader.y);
  // Distances are in pixels: up to one tile along one axis with at most 3 pixels of offset on the
  // other. 16 and 3 count as near, 4 and 4 don't, so diagonal neighbours never trigger.
  bool near = (dx <= 16 && dy <= 3) || (dx <= 3 && dy <= 16);
  if (!near) {
    e.triggered = 0;
  } else if (e.triggered == 0) {
    // Latched before the event runs: an event that waits (WAIT, a text box) keeps the
    // figures moving, and this one must not fire again inside itself.
    e.triggered = 1;
    runhookevent(static_cast<std::uint16_t>(e.event));
  }
}

void armchase(int slot) {
  entity& e = entityslots[slot];
  const entity& leader = entityslots[0];
  if (std::abs(leader.locx - e.locx) <= e.chasedist && std::abs(leader.locy - e.locy) <= e.chasedist) {
    // The value 2 keeps entityupdate from arming the chase again. The distance test covers a
    // square of tiles around the figure, not a circle.
    e.chasing = 2;
    e.movecode = 5;
    e.speed = e.chasespeed;
  }
}

void chasestep(int slot) {
  const entity& e = entityslots[slot];
  const entity& leader = entityslots[0];
  int dx = leader.locx - e.locx, dy = leader.locy - e.locy;
  // The longer distance goes first and a tie goes sideways: 2 left and 2 down gives a step left.
  // On the leader's own tile nothing is tried, and a blocked step is not replaced by one along the
  // other axis.
  if (std::abs(dx) >= std::abs(dy)) {
    if (dx < 0) stepleft(slot);
    if (dx > 0) stepright(slot);
  } else {
    if (dy < 0) stepup(slot);
    if (dy > 0) stepdown(slot);
  }
}

void entityupdate(int slot) {
  entity& e = entityslots[slot];
  e.speedcount = 0;
  if (e.activemode != 0) checkproximity(slot);
  // Done before the pattern is chosen, so a chase armed here takes its first step in the same
  // call.
  if (e.chasing == 1) armchase(slot);
  if (e.moving == 0) {
    switch (e.movecode) {
      case 0: return;
      case 1: wander(slot); break;
      case 2: wanderbox(slot); break;
      case 3: wanderinzone(slot); break;
      case 4: runmovescript(slot); break;
      case 5: chasestep(slot); break;
      default: fatal("*error* unknown entity movement pattern");
    }
  }
  // Tested again because the pattern may just have started a step, whose first pixel is then moved
  // at once. A new pattern step is chosen only after movecount has run down to 0.
  if (e.moving != 0) {
    advancepixel(e);
    if (e.movecount == 0) e.moving = 0;
  }
}

void entitiestick() {
  for (int slot = 5; slot < entityend && slot < numentityslots; ++slot) entityspeed(slot);
  if (autoparty)
    for (int i = 0; i < numchars && 95 + i < numentityslots; ++i) entityspeed(95 + i);
}

int entityat(std::int32_t column, std::int32_t row) {
  if (!insidemap(column, row)) return 0;  // no figure counts off the map
  // The search starts at slot 5, which leaves 0 free to mean that no figure is there.
  for (int slot = 5; slot < entityend && slot < numentityslots; ++slot)
    if (entityslots[slot].locx == column && entityslots[slot].locy == row) return slot;
  return 0;
}

bool entityblocking(std::int32_t column, std::int32_t row) {
  for (int slot = autoparty ? 5 : 0; slot < entityend && slot < numentityslots; ++slot)
    if (entityslots[slot].locx == column && entityslots[slot].locy == row) return true;
  return false;
}

void checkzone() {
  const entity& leader = entityslots[0];
  int z = zoneat(leader.locx, leader.locy);
  if (z != lastzone) {
    zonesteps = 0;
    lastzone = static_cast<std::int8_t>(z);
  }
  const zoneinfo& info = maptables.zones[z & (numzones - 1)];
  if (info.chance == 0) return;
  // With a delay of 3, three calls only count and the fourth draws. A failed draw leaves the count
  // alone, so the next call in the zone draws again.
  if (zonesteps < info.delay) {
    zonesteps = static_cast<std::int8_t>(zonesteps + 1);
    return;
  }
  // 255 r mod 256, worked unsigned: the product's wrap at 2^32 keeps its low byte.
  auto b = static_cast<std::uint8_t>(255u * static_cast<std::uint32_t>(randomnumber()));
  if (info.chance >= b) {
    runevent(info.event);
    // Cleared after the event, so the delay starts over whatever the event did to the count.
    zonesteps = 0;
  }
}

}  // namespace kolma
