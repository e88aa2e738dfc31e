// The tile animation step in its four modes, and ENFORCEANIMATION's reload.
#include "engine/tileanim.h"

#include "engine/config.h"
#include "engine/fatal.h"
#include "engine/keyboard.h"
#include "engine/mapstate.h"
#include "engine/randrange.h"
#include "engine/render.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

std::uint32_t tileidx[numtilevalues];
std::uint16_t animcounter[numtileanims];
std::uint8_t animdir[numtilevalues];

void resettileidx() {
  for (int i = 0; i < numtilevalues; ++i) tileidx[i] = static_cast<std::uint32_t>(i);
}

void animatetile(int i, int t) {
  if (t < 0 || t >= numtilevalues) return;
  const tileanim& a = tileset.anims[i];
  std::uint32_t s = a.start, e = a.end;
  std::uint32_t& v = tileidx[t];
  switch (a.mode) {
    case 0: v = v < e ? v + 1 : s; break;
    case 1: v = v > s ? v - 1 : e; break;
    case 2: v = static_cast<std::uint32_t>(randrange(static_cast<std::int32_t>(s),
                                                     static_cast<std::int32_t>(e)));
      break;
    case 3:
      if (s == e) break;  // one tile: nothing to go back and forth between
      if (animdir[t] == 0) {
        if (v == e) {
          v -= 1;
          animdir[t] = 1;
        } else {
          v += 1;
        }
      } else {
        if (v == s) {
          v += 1;
          animdir[t] = 0;
        } else {
          v -= 1;
        }
      }
      break;
    default: break;
  }
}

void stepanimation(int i) {
  animcounter[i] = 0;
  const tileanim& a = tileset.anims[i];
  // The range was checked against the table when the tile set was read.
  for (int t = a.start; t <= a.end && t < numtilevalues; ++t) animatetile(i, t);
}

void animatetiles() {
  for (int i = 0; i < numtileanims; ++i) {
    const tileanim& a = tileset.anims[i];
    if (a.delay != 0 && animcounter[i] > a.delay) stepanimation(i);
    animcounter[i] = static_cast<std::uint16_t>(animcounter[i] + 1);
  }
}

void timeranimate() { animatetiles(); }

void enforceanimation() {
  // One read gives the tiles and records the file holds; reading again while animation 0
  // is off would never end for a tile set without animations.
  if (keystate[scan::alt] && keystate[scan::ctrl] && keystate[scan::del])
    fatal("Exiting: CTRL-ALT-DEL pressed.");
  loadtileset(map.kspname, false);
  // The masks follow the tiles, so the masked layer-1 path draws what the plain one does.
  if (config.kspspeed) buildtilemasks();
  pendingticks = 0;
  machine::poll();
}

}  // namespace kolma
