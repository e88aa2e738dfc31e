// The frame a figure shows, the speed gate every walking figure is updated through, and
// the pixel advance of a step.
#pragma once

#include <cstdint>

#include "engine/entity.h"

namespace kolma {

// The sheet frame (0 to 29) of a slot's figure: facing, walk phase or special frame.
int entityframe(int slot);

// Updates the speed code lets through this tick: speeds 1 to 3 wait 4 - speed ticks
// between updates (counted in `entity.speedcount`), 0 and 4 give one, 5, 6 and 7 give
// 2, 3 and 4, 8 and above none.
int speedgate(entity& e);
// The gate on a slot: each update it lets through starts with speedcount 0.
void gatedupdate(int slot, void (*update)(int slot));

void playerspeed();          // slot 0, playerupdate
void entityspeed(int slot);  // that slot, entityupdate
void partymovespeed();       // slot 0, partymoveupdate

// Starts a step in direction `dir` (1 down, 2 up, 3 right, 4 left): the first pixel at
// once, the facing of that direction, `moving` and `movecount` 15, and the destination
// tile in `locx` or `locy`, so that the tile counts as held from the first pixel. Any
// other direction leaves the figure as it is.
void startstep(entity& e, int dir);

// One pixel of a figure's step in progress, and the walk counter with it.
void advancepixel(entity& e);

}  // namespace kolma
