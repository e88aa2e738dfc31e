// maploop, logictick and newgame.
#include "engine/maploop.h"

#include <cstring>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/display.h"
#include "engine/entity.h"
#include "engine/entityspeed.h"
#include "engine/keyboard.h"
#include "engine/loadmap.h"
#include "engine/mapentities.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/render.h"
#include "engine/roster.h"
#include "engine/startup.h"
#include "engine/tileanim.h"
#include "engine/timer.h"
#include "engine/viewstate.h"
#include "machine/machine.h"

namespace kolma {

void logictick() {
  playerspeed();
  entitiestick();
  // With speeddemon on, holding Ctrl gives the party a second playerspeed call in the same tick,
  // after the map's figures have had their one step.
  if (keystate[scan::ctrl] && config.speeddemon) playerspeed();
  if (config.meseta) gp = 100000;
  animatetiles();
}

void maploop(const std::string& name) {
  if (leaveflag) return;
  scalepalette(0);
  loadmap(name);
  renderframe();
  pageflip();
  // The palette is black from before the load: without the fade the map shows at once.
  if (!fadein()) scalepalette(63);
  // Ticks that piled up during the load and the fade are dropped here; otherwise the loop would
  // open with a burst of world steps before its first frame.
  pendingticks = 0;
  lastzone = 0;
  zonesteps = 0;
  playtime.hundredths = 0;
  for (;;) {
    while (pendingticks != 0) {
      // The tick is taken off before its step, so a step that zeroes the count itself ends the
      // catch-up instead of taking it below zero.
      --pendingticks;
      logictick();
    }
    renderframe();
    pageflip();
    while (pendingticks == 0) machine::idle();
    if (leaveflag) return;
  }
}

void resetdisplaystate() {
  view.quake = 0;
  hooktimer = 0;
  view.hookretrace = 0;
  view.foregroundlock = 1;
  view.screengradient = 0;
  view.layerkc = 0;
  std::memset(kclayer, 0, sizeof kclayer);
  view.layer0 = 1;
  view.layer1 = 1;
  view.drawparty = 1;
  view.cameratracking = 1;
}

void newgame(const std::string& name) {
  // The count goes to zero before addcharacter, so character 1 becomes the first of the party.
  numchars = 0;
  loadroster();
  addcharacter(1);
  targettile = targettilestate{};
  gp = 0;
  entityslots[0].speed = 4;
  std::memset(flags, 0, sizeof flags);
  playtime = playtimeclock{};
  resetdisplaystate();
  calcstats();
  maploop(name);
}

}  // namespace kolma
