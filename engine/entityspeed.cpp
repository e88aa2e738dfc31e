// entityframe, the speed gate and the pixel advance.
#include "engine/entityspeed.h"

#include "engine/mapentities.h"
#include "engine/partymove.h"
#include "engine/pictures.h"
#include "engine/playermove.h"

namespace kolma {

int entityframe(int slot) {
  if (slot < 0 || slot >= numentityslots) return 0;
  const entity& e = entityslots[slot];
  return spriteframe(e.facing, e.moving != 0, e.walkframe, e.specialframe);
}

int speedgate(entity& e) {
  // Speed 1 returns 0 at counts 0, 1 and 2 and passes on the fourth call. The count is left at its
  // limit here; gatedupdate clears it.
  if (e.speed >= 1 && e.speed <= 3 && e.speedcount < 4 - e.speed) {
    ++e.speedcount;
    return 0;
  }
  if (e.speed <= 4) return 1;
  if (e.speed <= 7) return e.speed - 3;
  return 0;
}

void gatedupdate(int slot, void (*update)(int slot)) {
  if (slot < 0 || slot >= numentityslots) return;
  int runs = speedgate(entityslots[slot]);
  for (int i = 0; i < runs; ++i) {
    // Without this, speeds 1 to 3 would pass on every tick once their first wait was over.
    entityslots[slot].speedcount = 0;
    update(slot);
  }
}

void playerspeed() {
  gatedupdate(0, [](int) { playerupdate(); });
}

void entityspeed(int slot) { gatedupdate(slot, entityupdate); }

void partymovespeed() {
  gatedupdate(0, [](int) { partymoveupdate(); });
}

void startstep(entity& e, int dir) {
  if (dir < 1 || dir > 4) return;
  e.facing = static_cast<std::uint8_t>(dir - 1);
  e.moving = static_cast<std::uint8_t>(dir);
  // The switch below moves the first of the tile's 16 pixels, which leaves 15 for advancepixel.
  e.movecount = 15;
  switch (dir) {
    case 1: ++e.y, ++e.locy; break;
    case 2: --e.y, --e.locy; break;
    case 3: ++e.x, ++e.locx; break;
    case 4: --e.x, --e.locx; break;
  }
}

void advancepixel(entity& e) {
  switch (e.moving) {
    case 1: ++e.y; break;
    case 2: --e.y; break;
    case 3: ++e.x; break;
    case 4: --e.x; break;
    default: return;
  }
  // A standing figure has already returned, so its counters stay put. Nothing here clears moving
  // at 0; the caller has to stop the step.
  --e.movecount;
  if (++e.walkframe >= 80) e.walkframe = 0;
}

}  // namespace kolma
