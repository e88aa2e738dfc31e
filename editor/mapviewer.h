// The map viewer: both tile layers of a map in a 20 x 12.5-tile view with sliders, read
// only. The view's drawing works on any bitmap; the viewer itself needs the GUI.
#pragma once

#include <allegro.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/mapfile.h"

namespace kwsp {

inline constexpr int outside_colour = 20;

// Draws the 320 x 200 view with its frame at (x, y) of `dst`: the map cell (left, top) at
// the top-left, layer 1 masked over layer 0 where it is not 0, colour 20 outside the map
// and for tile numbers the set does not have.
void draw_map_view(BITMAP* dst, int x, int y, const Map& map, const std::vector<BITMAP*>& tiles, int left, int top);

struct mapsliders {
  bool horizontal = false, vertical = false;
  int hmax = 0, vmax = 0;
};
// Sliders for maps wider than 20 or higher than 12 tiles.
mapsliders map_sliders(const Map& map);

// The tile set a map names, looked for in the map's directory without regard to case;
// nothing when the name is empty, would leave that directory, or names no file.
std::optional<std::string> tileset_path(const std::string& mappath, const Map& map);

// One 16 x 16 bitmap for each tile of the set; empty when memory runs out.
std::vector<BITMAP*> tile_bitmaps(const TileSet& set);
void free_tile_bitmaps(std::vector<BITMAP*>& tiles);

// Shows the map titled with the path's file name; always false (the viewer changes
// nothing).
bool map_viewer(Map& map, const std::string& path);

}  // namespace kwsp
