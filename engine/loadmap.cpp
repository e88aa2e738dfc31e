// loadmap's steps in their order.
#include "engine/loadmap.h"

#include <cstring>

#include "engine/gamefile.h"
#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/entity.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/mapfile.h"
#include "engine/mapstate.h"
#include "engine/movescript.h"
#include "engine/music.h"
#include "engine/pictures.h"
#include "engine/playermove.h"
#include "engine/render.h"
#include "engine/tileanim.h"
#include "engine/tileset.h"

namespace kolma {

targettilestate targettile;

void loadmapchrs() {
  for (int k = 0; k < mapchrslots; ++k) {
    const char* name = maptables.chrlist[k];
    // An unused name leaves its slot of the sprite bank as it was. The slot number depends on k
    // alone, so gaps in the list don't shift the later sheets.
    if (name[0] == '\0') continue;
    std::size_t at = static_cast<std::size_t>(firstmapchrslot + k) * chrslotbytes;
    if (!readspritesheet(name, buffers.chrbank.data() + at))
      fatal(gamefile::unopened(std::string("Could not open sprite file ") + name + " named by " +
                               maptables.mapname + ".", name));
  }
}

void loadmap(const std::string& name) {
  // A save keeps the map's name in the same 13 bytes; a longer one would be cut there and
  // the saved game could never be loaded again.
  if (name.size() > static_cast<std::size_t>(namefield - 1))
    fatal("The map name " + name + " is longer than " + std::to_string(namefield - 1) + " characters.");
  std::memset(maptables.mapname, 0, namefield);
  // At most 12 of the 13 bytes are copied, so the zero written before always ends the name.
  std::memcpy(maptables.mapname, name.data(), std::min<std::size_t>(name.size(), namefield - 1));
  auto bytes = gamefile::readall(name, largestmapfile());
  if (!bytes) fatal(gamefile::unopened("Could not open specified MAP file.", name));
  readmapfile(name, *bytes);
  ++mapcodeepoch;
  endmapcodemovements();
  loadmapchrs();
  if (map.musicname[0] != '\0') playmusic(map.musicname);
  loadtileset(map.kspname, true);
  resettileidx();
  if (config.kspspeed) buildtilemasks();
  // This must come after readmapfile and before the loop below, which takes the party's position
  // from the start tile.
  if (targettile.set) {
    map.startx = targettile.x;
    map.starty = targettile.y;
  }
  for (int slot = 0; slot < 5; ++slot) {
    entity& e = entityslots[slot];
    // Pixel positions are tiles times 16, so start tile 10 gives 160. Both forms are set together,
    // and clearing moving drops a step begun on the previous map.
    e.x = static_cast<std::uint16_t>(map.startx * 16u);
    e.y = static_cast<std::uint16_t>(map.starty * 16u);
    e.locx = map.startx;
    e.locy = map.starty;
    e.moving = 0;
  }
  std::memset(trail, 0, sizeof trail);
  // Event 0 runs last so that it finds the map, its pictures and the party's position in place.
  runevent(0);
}

}  // namespace kolma
