// The current map as loaded: its header fields and size (the layers lie in the engine's
// buffers), read by the map loop, the renderer and the script variables.
#pragma once

#include <cstdint>

namespace kolma {

struct mapheader {
  std::uint8_t version = 0;
  char kspname[13] = {};     // tile set
  char musicname[13] = {};   // music started on load; empty = none
  std::uint8_t parallaxc = 0;
  std::uint8_t pmult = 0;
  std::uint8_t pdiv = 0;
  char reserved30[30] = {};
  std::uint8_t reserved60 = 0;
  std::uint8_t saveenabled = 0;
  std::uint16_t startx = 0;
  std::uint16_t starty = 0;
  std::uint8_t reserved66 = 0;
  std::uint8_t reserved67 = 0;
  std::uint16_t width = 0;   // in tiles
  std::uint16_t height = 0;
  std::uint8_t compression = 0;
  std::uint32_t entitycount = 0;
};

extern mapheader map;

}  // namespace kolma
