// Tile animation as the timer drives it.
#pragma once

namespace kolma {

// One step of the tile animation, run by the timer every tick while TIMERANIMATE is set.
void timeranimate();

}  // namespace kolma
