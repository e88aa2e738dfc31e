// allocbuffers: the long-lived buffers, sized from the configuration.
#include "engine/buffers.h"

#include <string>

#include "engine/config.h"
#include "engine/fatal.h"

namespace kolma {

enginebuffers buffers;
std::int16_t flags[numflags];

namespace {

// Far beyond any game's needs, and small enough that the buffers fit any machine.
constexpr std::int32_t largestsize = 16 * 1024 * 1024;

// A buffer of no bytes holds nothing a game needs and is read past at once.
std::size_t configured(const char* key, std::int32_t value) {
  if (value < 1 || value > largestsize)
    fatal(std::string("SETUP.CFG: ") + key + " " + std::to_string(value) +
          " is out of range (1 to " + std::to_string(largestsize) + ")");
  return static_cast<std::size_t>(value);
}

}  // namespace

void allocbuffers() {
  std::size_t map = configured("map", config.map);
  std::size_t ksp = configured("ksp", config.ksp);
  std::size_t mapkc = configured("mapkc", config.mapkc);
  std::size_t kcbuf = configured("kcbuf", config.kcbuf);
  buffers.tilelayer0.assign(map, 0);
  buffers.tilelayer1.assign(map, 0);
  buffers.infolayer.assign(map, 0);
  buffers.tilegraphics.assign(ksp, 0);
  buffers.chrbank.assign(512000, 0);
  buffers.cr2bank.assign(46080, 0);
  buffers.itemicons.assign(50688, 0);
  buffers.speechportraits.assign(450000, 0);
  buffers.movementtext.assign(20000, 0);
  for (auto& f : flags) f = 0;
  // The entity slots are cleared where they are defined, before anything fills them.
  buffers.mapcode.assign(mapkc, 0);
  buffers.effectcode.assign(100000, 0);
  buffers.startupcode.assign(100000, 0);
  buffers.enemycode.assign(100000, 0);
  buffers.kcdatabuf.assign(kcbuf, 0);
}

}  // namespace kolma
