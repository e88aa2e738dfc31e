// Where the sections of a version-4 map file start: the one layout that the engine, the
// compiler (which replaces a map's event block), tilemend (which patches the sprite-file
// list) and the data editor all read a map by.
#pragma once

#include <cstdint>

namespace dosfile {

constexpr std::uint64_t mapheaderbytes = 100;
constexpr std::uint64_t mapzonesbytes = 128 * 52;    // 128 zone records
constexpr std::uint64_t mapchrlistbytes = 100 * 13;  // 100 sprite-file names

// Where the header keeps the map's size in cells: width, then height, 16 bits each.
constexpr std::uint64_t mapwidthoffset = 68;
constexpr std::uint64_t mapheightoffset = 70;

// Byte offsets of the body's sections for a map of width x height cells: two tile layers
// of 2 bytes a cell, the info layer of 1, the zones, the sprite-file list, then the
// entity count and the entities.
struct maplayout {
  std::uint64_t layer0, layer1, infolayer, zones, chrlist, entitycount, entities;
};

constexpr maplayout maplayoutfor(std::uint16_t width, std::uint16_t height) {
  std::uint64_t cells = std::uint64_t{width} * height;
  maplayout l{};
  l.layer0 = mapheaderbytes;
  l.layer1 = l.layer0 + 2 * cells;
  l.infolayer = l.layer1 + 2 * cells;
  l.zones = l.infolayer + cells;
  l.chrlist = l.zones + mapzonesbytes;
  l.entitycount = l.chrlist + mapchrlistbytes;
  l.entities = l.entitycount + 4;
  return l;
}

}  // namespace dosfile
