// The built-ins of maps, the world, the picture, script flow and sound.
#include "engine/worldroutines.h"

#include <algorithm>
#include <cstring>

#include "engine/controls.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/keyboard.h"
#include "engine/loadmap.h"
#include "engine/mapcells.h"
#include "engine/mapentities.h"
#include "engine/mapstate.h"
#include "engine/maploop.h"
#include "engine/menus.h"
#include "engine/music.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/playermove.h"
#include "engine/render.h"
#include "engine/startup.h"
#include "engine/tileanim.h"
#include "engine/timer.h"
#include "engine/variables.h"
#include "engine/viewstate.h"
#include "machine/machine.h"

namespace kolma {

char stringbuf[stringbufsize];

namespace {

std::int32_t arg() { return static_cast<std::int32_t>(evalexpr()); }
std::uint8_t lowbyte(std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

void altertile(int layer) {
  std::int32_t x = arg(), y = arg(), tile = arg(), obs = arg();
  settile(layer, x, y, static_cast<std::uint16_t>(tile));
  std::uint8_t o = lowbyte(obs);
  if (o == 0) setinfocell(x, y, static_cast<std::uint8_t>(infocell(x, y) & ~1u));
  if (o == 1) setinfocell(x, y, static_cast<std::uint8_t>(infocell(x, y) | 1u));
}

// The further arguments of the call built-ins into VAR, in order; those beyond VAR's ten
// are evaluated (a RANDOM among them draws) and dropped.
std::uint16_t callarguments() {
  int count = grabbyte();
  std::uint16_t n = static_cast<std::uint16_t>(arg());
  for (int i = 0; i < count; ++i) {
    std::int32_t v = arg();
    if (i < numcallargs) callargs[i] = v;
  }
  return n;
}

// The called script runs and the caller goes on after the call.
void callwith(void (*run)(std::uint16_t)) {
  std::uint16_t n = callarguments();
  std::uint32_t caller = codeptr;
  run(n);
  codeptr = caller;
}

void boxfade(bool out) {
  std::uint32_t ticks = static_cast<std::uint32_t>(arg());
  timeranimateflag = 1;
  waitclock clock;
  for (;;) {
    std::uint32_t t = clock.elapsed();
    // Capped at the closed (or open) view, so late ticks never turn a bar inside out;
    // 0 ticks is the end state at once.
    int b = ticks == 0 ? 176 : static_cast<int>(std::min<std::uint64_t>(176, 176ull * t / ticks));
    int c = ticks == 0 ? 116 : static_cast<int>(std::min<std::uint64_t>(116, 116ull * t / ticks));
    renderframe();
    if (out) {
      fillrect(0, 0, b, 216, 0);
      fillrect(352 - b, 16, 352, 232, 0);
      fillrect(0, 0, 352, c, 0);
      fillrect(0, 232 - c, 352, 232, 0);
    } else if (b < 176) {
      fillrect(0, 0, 176 - b, 216, 0);
      fillrect(b + 176, 16, 352, 232, 0);
      if (c < 116) {
        fillrect(0, 0, 352, 116 - c, 0);
        fillrect(0, c + 116, 352, 232, 0);
      }
    }
    pageflip();
    checkaltx();
    if (ticks == 0 || clock.elapsed() > ticks) break;
    // The bars move with the ticks only: the next frame waits for the next tick.
    if (clock.elapsed() == t) machine::idle();
  }
  pendingticks = 0;
  timeranimateflag = 0;
}

}  // namespace

// Maps and the party.

void mapswitchroutine() {
  view.hookretrace = 0;
  hooktimer = 0;
  grabstring(tokenbuf, tokenbufsize);
  std::int32_t x = arg(), y = arg(), nofade = arg();
  targettile.set = x != 0 && y != 0;
  targettile.x = static_cast<std::uint16_t>(x);
  targettile.y = static_cast<std::uint16_t>(y);
  bool fades = lowbyte(nofade) == 0;
  if (fades) fadeout();
  loadmap(tokenbuf);
  renderframe();
  pageflip();
  if (fades) fadein();
  stopscript = 1;
  pendingticks = 0;
}

void warproutine() {
  std::int32_t x = arg(), y = arg(), nofade = arg();
  bool fades = lowbyte(nofade) == 0;
  if (fades) fadeout();
  for (int slot = 0; slot < 5; ++slot) {
    entity& e = entityslots[slot];
    e.x = static_cast<std::uint16_t>(16 * x);
    e.y = static_cast<std::uint16_t>(16 * y);
    e.locx = static_cast<std::uint16_t>(x);
    e.locy = static_cast<std::uint16_t>(y);
    e.moving = e.movecount = e.walkframe = 0;
  }
  std::memset(trail, 0, sizeof trail);
  if (fades) {
    renderframe();
    pageflip();
    fadein();
  }
  pendingticks = 0;
}

void enforceanimationroutine() { enforceanimation(); }

void alterftileroutine() { altertile(1); }
void alterbtileroutine() { altertile(0); }

void changezoneroutine() {
  std::int32_t x = arg(), y = arg(), zone = arg();
  setinfocell(x, y, static_cast<std::uint8_t>((infocell(x, y) & 1) | (zone * 2)));
}

void setfaceroutine() {
  int slot = static_cast<std::int8_t>(lowbyte(arg())) - 1;
  std::uint8_t facing = lowbyte(arg());
  if (slot >= 0 && slot < numentityslots) entityslots[slot].facing = facing;
}

void autoonroutine() {
  for (int slot = 95; slot < 100; ++slot) entityslots[slot] = entity{};
  for (int k = 0; k < numchars && k < 5; ++k) {
    const entity& member = entityslots[k];
    entity& a = entityslots[95 + k];
    a.locx = member.locx;
    a.locy = member.locy;
    a.x = static_cast<std::uint16_t>(16 * a.locx);
    a.y = static_cast<std::uint16_t>(16 * a.locy);
    a.facing = member.facing;
    a.specialframe = member.specialframe;
    a.speed = entityslots[0].speed;
    a.chrindex = static_cast<std::uint8_t>(k);
  }
  autoparty = 1;
  view.drawparty = 0;
}

void autooffroutine() {
  autoparty = 0;
  view.drawparty = 1;
}

void enablesaveroutine() { map.saveenabled = 1; }
void disablesaveroutine() { map.saveenabled = 0; }
void enablemenuroutine() { menuenabled = 1; }
void disablemenuroutine() { menuenabled = 0; }

// The picture.

void fadeinroutine() {
  fadeinover(static_cast<std::uint32_t>(arg()));
  pendingticks = 0;
}

void fadeoutroutine() {
  fadeoutover(static_cast<std::uint32_t>(arg()));
  pendingticks = 0;
}

void redrawroutine() {
  renderframe();
  pageflip();
}

void palettemorphroutine() {
  std::int32_t target[3] = {arg(), arg(), arg()};
  std::int32_t percent = arg(), intensity = arg();
  std::uint8_t morphed[palettesize];
  for (int i = 0; i < palettesize; ++i) {
    std::int64_t c = activepalette[i], t = target[i % 3];
    std::int64_t mixed = (c * (100 - percent) + t * percent) / 100;
    morphed[i] = static_cast<std::uint8_t>(intensity * mixed / 63);
  }
  setpalette(morphed);
}

void mappalettegradientroutine() {
  std::int32_t lo = arg(), hi = arg(), invert = arg(), which = arg();
  switch (which) {
    case 0:
      greyramp(gradienttable, lo, hi, invert);
      view.screengradient = 1;
      break;
    case 1: greyramp(boxtable, lo, hi, invert); break;
    case 2: greyramp(sparegradient, lo, hi, invert); break;
  }
}

void earthquakeroutine() {
  std::int32_t xamp = arg(), yamp = arg();
  std::uint32_t ticks = static_cast<std::uint32_t>(arg());
  std::uint8_t phase = 0;
  waitclock clock;
  for (std::uint32_t t; ticks >= (t = clock.elapsed());) {
    shakenrender(xamp, yamp, phase);
    pageflip();
    checkaltx();
    // One shaken frame a tick at most: more would only keep the processor busy.
    if (clock.elapsed() == t) machine::idle();
  }
  pageflip();
}

void boxfadeoutroutine() { boxfade(true); }
void boxfadeinroutine() { boxfade(false); }

void hookretraceroutine() { view.hookretrace = lowbyte(arg()); }

// The parallax of the map header, as a map load sets it: one multiplier and one divisor
// for both axes.
void alterparallaxroutine() {
  std::int32_t mode = arg(), mult = arg(), div = arg();
  view.parallaxc = lowbyte(mode);
  view.pmultx = view.pmulty = lowbyte(mult);
  view.pdivx = view.pdivy = lowbyte(div);
}

// Script flow.

void calleventroutine() { callwith(runevent); }
void calleffectroutine() { callwith(runeffect); }
void callstartuproutine() { callwith(runstartupscript); }
void callenemyroutine() { callwith(runenemyscript); }

// A chained event always runs in the map's code: from a map event that is where the
// caller already stands; from another script it continues there as a map caller would.
void chaineventroutine() {
  continueat(mapscripts, callarguments());
}

void waitroutine() {
  std::int32_t ticks = static_cast<std::int16_t>(arg());
  waitclock clock;
  std::uint32_t taken = 0;
  std::int32_t n = 0;
  for (;;) {
    for (; taken < clock.elapsed(); ++taken, ++n) {
      animatetiles();
      entitiestick();
    }
    readcontrols();
    renderframe();
    pageflip();
    if (n >= ticks) break;
    if (taken >= clock.elapsed()) machine::idle();
  }
  pendingticks = 0;
}

void delayroutine() {
  std::uint32_t ticks = static_cast<std::uint32_t>(arg());
  waitclock clock;
  while (clock.elapsed() < ticks) {
    machine::idle();
    if (keystate[scan::alt] && keystate[scan::ctrl] && keystate[scan::del])
      fatal("Exiting: CTRL-ALT-DEL pressed.");
    checkaltx();
  }
}

void resettimerroutine() { pendingticks = 0; }

void hooktimerroutine() { hooktimer = arg(); }

// The map loop runs map events, which move the read position; the caller goes on after
// the call, so its position is put back.
void newgameroutine() {
  grabstring(stringbuf, stringbufsize);
  std::uint32_t caller = codeptr;
  newgame(stringbuf);
  codeptr = caller;
}

void loadmenuroutine() { saveslotmenu(slotmode::load); }

void savemenuroutine() {
  saveslotmenu(slotmode::save);
  renderframe();
  pageflip();
  fadein();
  pendingticks = 0;
}

void oldstartupmenuroutine() { titlemenu(); }

// Sound.

void soundeffectroutine() { playeffect(arg() - 1); }

void playmusicroutine() {
  grabstring(tokenbuf, tokenbufsize);
  playmusic(tokenbuf);
  pendingticks = 0;
}

void stopmusicroutine() { stopmusic(); }

}  // namespace kolma
