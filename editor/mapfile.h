// The map (version 4) and tile-set (version 2) files as the editor holds them: the parts it
// shows are read into fields, everything else is kept as raw bytes, so that a file loaded
// and saved again is the same byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dosfile/maplayout.h"

namespace kwsp {

class Map {
 public:
  static constexpr std::size_t header_size = dosfile::mapheaderbytes, zone_bytes = dosfile::mapzonesbytes;

  Map();
  // 0, or ENOENT (and the open's other errors), ENOSYS (a version other than 4), ENOMEM
  // (a file shorter than its width and height claim).
  int load(const std::string& path);
  // 0, or EEXIST (the file exists and overwriting is not allowed) or the write's error;
  // an existing file is replaced only once the new one is written.
  int save(const std::string& path, bool overwrite) const;

  std::uint8_t version() const { return header[0]; }
  // The tile-set name of the header, up to its first NUL within the 13-byte field.
  std::string kspname() const;
  std::uint16_t width() const;
  std::uint16_t height() const;

  std::uint8_t header[header_size];
  std::vector<std::uint16_t> layer0, layer1;
  std::vector<std::uint8_t> infolayer;
  std::uint8_t zones[zone_bytes];
  std::vector<std::uint8_t> tail;  // the sprite names, entities, movement scripts and events
};

class TileSet {
 public:
  // 0, or the open's error, ENOSYS (a version other than 2), ENOMEM (shorter than its tile
  // count claims).
  int load(const std::string& path);
  int save(const std::string& path, bool overwrite) const;

  std::uint16_t version = 0;
  std::uint8_t palette[768] = {};
  std::uint16_t numtiles = 0;
  std::vector<std::uint8_t> tiles;  // numtiles x 256, each tile 16 x 16 row by row
  std::uint8_t anims[800] = {};
};

}  // namespace kwsp
