// Tile animation: the translation table every drawn tile value passes through, and the
// steps that cycle its entries.
#pragma once

#include <cstdint>

#include "engine/tileset.h"

namespace kolma {

// Tile value v of a layer shows tile tileidx[v]; a map load sets the identity.
extern std::uint32_t tileidx[numtilevalues];
// One tick counter per animation; runs on across maps.
extern std::uint16_t animcounter[numtileanims];
// Mode 3's direction per tile value: 0 rising, 1 falling; runs on across maps.
extern std::uint8_t animdir[numtilevalues];

void resettileidx();                  // the identity
void animatetiles();                  // one tick of all 100 animations
void stepanimation(int i);            // one step of animation i
void animatetile(int i, int t);       // one step of entry t by animation i's mode

// One step of the tile animation, run by the timer every tick while TIMERANIMATE is set.
void timeranimate();

// ENFORCEANIMATION: the tiles and animations read again from the current tile set until
// animation 0 runs and two passes were made; Ctrl+Alt+Del ends the wait.
void enforceanimation();

}  // namespace kolma
