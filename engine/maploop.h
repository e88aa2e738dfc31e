// The map loop: logic ticks at the timer's rate, one frame drawn between them, until the
// leave flag is set; and the new game that enters it.
#pragma once

#include <string>

namespace kolma {

// Plays on the named map until `leaveflag` is set; returns at once when it already is.
void maploop(const std::string& name);
// One 10 ms step of the world: the party, the map's figures, the tile animation.
void logictick();
// The display state a game starts with: no quake, gradient or hooks, the script layer
// cleared and off, both layers, the party and the camera's tracking on.
void resetdisplaystate();
// A new game on the named map: the roster, character 1, the play state reset, then the
// map loop.
void newgame(const std::string& name);

}  // namespace kolma
