// loadmap: a map with its tile set and sprite sheets, the party on its start tile.
#pragma once

#include <cstdint>
#include <string>

namespace kolma {

// Set by MAPSWITCH and the loading of a saved game; when set, the next loadmap places the
// party here instead of the map's start tile.
struct targettilestate {
  bool set = false;
  std::uint16_t x = 0, y = 0;
};
extern targettilestate targettile;

// Loads the named map, its music, tile set and sprite sheets, places the party and runs
// map event 0.
void loadmap(const std::string& name);

// The sprite sheets named by the map's first 20 sprite-file names, into sprite-bank slots
// 5 to 24.
void loadmapchrs();

}  // namespace kolma
