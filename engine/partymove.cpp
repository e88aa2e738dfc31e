// partymoveupdate, partymovestep and the built-ins PARTYMOVE, ENTITYMOVE and
// ENTITYMOVESCRIPT.
#include "engine/partymove.h"

#include <cstdint>

#include "engine/controls.h"
#include "engine/display.h"
#include "engine/entity.h"
#include "engine/entityspeed.h"
#include "engine/interpreter.h"
#include "engine/mapentities.h"
#include "engine/movescript.h"
#include "engine/party.h"
#include "engine/render.h"
#include "engine/tileanim.h"
#include "engine/timer.h"
#include "engine/worldroutines.h"
#include "machine/machine.h"

namespace kolma {

// A scriptofs of 0 means no script. A new command is parsed only when movecmd is 0; otherwise the
// one in progress goes on.
void partymovestep() {
  entity& e = entityslots[0];
  if (e.scriptofs == 0) return;
  if (e.movecmd == 0) parsemovescript(0);
  runmovecommand(0, true);
}

void partymoveupdate() {
  entity& leader = entityslots[0];
  leader.speedcount = 0;
  // The script is asked for a step only while the leader stands still; it may end right there,
  // which clears scriptofs.
  if (leader.moving == 0) {
    partymovestep();
    if (leader.scriptofs == 0) return;
  }
  if (leader.moving == 0) return;
  // The followers advance in the same update as the leader, whose movecount alone decides when the
  // step is over.
  for (int slot = 0; slot < partysize(); ++slot)
    if (entityslots[slot].moving) advancepixel(entityslots[slot]);
  if (leader.movecount == 0) leader.moving = 0;
}

void partymoveroutine() {
  entityslots[0].scriptofs = codetextposition();
  grabstring(stringbuf, stringbufsize);
  waitclock clock;  // inside the timer's event no tick is delivered: it counts the due ones
  for (;;) {
    while (clock.taketick()) {
      animatetiles();
      entitiestick();
      partymovespeed();
    }
    readcontrols();
    renderframe();
    pageflip();
    if (entityslots[0].scriptofs == 0) return;
    // The world moves only at ticks: wait for the next one instead of drawing the same
    // frame again.
    while (!clock.tickwaiting()) machine::idle();
  }
}

namespace {
// A slot number from a script; nothing when it names no slot.
entity* slotarg() {
  std::uint32_t e = evalexpr();
  // The unsigned comparison also turns away negative numbers: -1 becomes 4294967295.
  return e < static_cast<std::uint32_t>(numentityslots) ? &entityslots[e] : nullptr;
}
}  // namespace

void entitymoveroutine() {
  entity* e = slotarg();
  std::uint32_t position = codetextposition();
  grabstring(stringbuf, stringbufsize);
  if (!e) return;
  // A step in progress ends first, so that the figure stands on the tile it holds
  // (`locx`, `locy`) before the new walk begins; halting it between two tiles would keep
  // it off its tile for good.
  bool stepping = e->movecount != 0 && e->moving >= 1 && e->moving <= 4;
  if (!stepping) {
    e->moving = 0;
    e->movecount = 0;
  }
  e->speedcount = 0;
  e->delaycount = 0;
  e->movecmd = 0;
  e->movearg = 0;
  e->chasing = 0;
  e->scriptofs = position;
  e->movecode = 4;
}

void entitymovescriptroutine() {
  entity* e = slotarg();
  std::uint32_t n = evalexpr();
  if (!e) return;
  e->movescript = n;
  e->scriptofs = mapscriptstart(n);
  e->movecode = 4;
  // Dropping the old command makes the next step parse from the new start.
  e->movecmd = 0;
}

}  // namespace kolma
