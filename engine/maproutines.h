// The built-in routines that start a game on a map and reload the tile animation.
#pragma once

namespace kolma {

void newgameroutine();           // NEWGAME(map)
void enforceanimationroutine();  // ENFORCEANIMATION

}  // namespace kolma
