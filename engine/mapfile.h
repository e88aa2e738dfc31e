// The version-4 map file: its sections as the engine holds them after a load, and the
// reader that fills them from the file's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dosfile/maplayout.h"

namespace kolma {

constexpr int mapversion = 4;
constexpr int mapheaderbytes = 100;
constexpr int namefield = 13;          // a DOS name with its NUL
constexpr int numzones = 128;
constexpr int zoneinfobytes = 52;
constexpr int numchrnames = 100;       // sprite-file names in the list
constexpr int mapchrslots = 20;        // of which these are loaded, into sprite slots 5..24
constexpr int firstmapchrslot = 5;
constexpr int maxmapentities = 96;     // slots 5 to 100
constexpr int maxmovescripts = 100;

struct zoneinfo {
  std::uint16_t event = 0;      // map event run when the zone fires
  std::uint8_t chance = 0;      // 0: never fires by walking
  std::uint8_t delay = 0;       // steps inside before the chance is rolled
  std::uint8_t adjacent = 0;    // the action button facing the zone runs its event
  char location[31] = {};       // place name for save games, always terminated
};

// What a map load fills beside the header (`map`), the layers and the entity slots.
struct loadedmap {
  char mapname[namefield] = {};          // the current map, as given to loadmap
  zoneinfo zones[numzones];
  char chrlist[numchrnames][namefield + 1] = {};  // always terminated
  std::uint8_t movescriptcount = 0;
  std::uint32_t movescriptsize = 0;      // bytes of movement text (in buffers.movementtext)
  std::uint32_t movescriptofs[maxmovescripts] = {};
};
extern loadedmap maptables;

// Byte offsets of the body's sections for a map of w x h cells.
using dosfile::maplayout;
using dosfile::maplayoutfor;

// Reads a whole map file (named `name` in messages) into `map`, `maptables`, the layers
// and info layer of `buffers`, entity slots 5 onward with `entityend`, the movement text
// and the map's event block. Entities get pixel positions from their stored tiles.
// Anything that does not fit the engine's tables, a file cut short, a name without its
// NUL or one leading out of the game directory ends the engine through fatal.
void readmapfile(const std::string& name, const std::vector<std::uint8_t>& bytes);

// The most bytes readmapfile can take from a map file with the buffers as configured: every
// section at its largest. Bytes behind them (an earlier, longer event block) are never read.
std::uint64_t largestmapfile();

}  // namespace kolma
