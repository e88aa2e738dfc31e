// The palette: DAC writes, scaling, the timed fades, "KOLMA.PAL", "TRANS.TBL", grey ramps.
#include "engine/palette.h"

#include <algorithm>

#include "engine/config.h"
#include "engine/controls.h"
#include "engine/display.h"
#include "engine/palettefiles.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

std::uint8_t activepalette[palettesize];
std::uint8_t scaledpalette[palettesize];
std::uint8_t refpalette[palettesize];
std::uint8_t boxtable[256];
std::uint8_t gradienttable[256];
std::uint8_t sparegradient[256];
std::uint8_t transtable[transtablesize];
std::int8_t fade = 1;
std::int8_t cancelfade = 0;

void setpalette(const std::uint8_t* palette) {
  if (config.waitvrt) waitretrace();
  machine::setdac(palette);
}

void getpalette() { machine::getdac(activepalette); }

void scalepalette(unsigned level) {
  for (int i = 0; i < palettesize; ++i)
    scaledpalette[i] = static_cast<std::uint8_t>(level * activepalette[i] / 63);
  setpalette(scaledpalette);
}

namespace {
// Whether a fade runs at all, the same for both: FADE off or a cancelled fade leave the
// palette alone.
bool fadewanted() {
  if (fade == 0) return false;
  if (cancelfade != 0) {
    --cancelfade;
    return false;
  }
  return true;
}
constexpr std::uint32_t fadeticks = 30;
}  // namespace

// The level changes only with a tick, so each is written once and the fade then waits
// for the next tick. A fade of 0 ticks goes straight to its end.
// Alt+X ends the game during a fade as it does during the other waits.
void fadeinover(std::uint32_t ticks) {
  waitclock clock;
  for (std::uint32_t t; (t = clock.elapsed()) < ticks; machine::idle()) {
    scalepalette(t * 64 / ticks);
    checkaltx();
  }
  scalepalette(63);
}

void fadeoutover(std::uint32_t ticks) {
  waitclock clock;
  for (std::uint32_t t; (t = clock.elapsed()) < ticks; machine::idle()) {
    scalepalette(std::min(63u, 64 - t * 64 / ticks));
    checkaltx();
  }
  scalepalette(0);
}

bool fadein() {
  if (!fadewanted()) return false;
  fadeinover(fadeticks);
  return true;
}

void fadeout() {
  if (fadewanted()) fadeoutover(fadeticks);
}

void greyramp(std::uint8_t* table, int lo, int hi, int invert) {
  for (int i = 0; i < 256; ++i) {
    int sum = refpalette[3 * i] + refpalette[3 * i + 1] + refpalette[3 * i + 2];
    int c = (hi - lo) * sum / 192;
    table[i] = static_cast<std::uint8_t>(invert ? hi - c : lo + c);
  }
}

void loadpalette() {
  readpalette(refpalette);
  greyramp(boxtable, 141, 159, 1);
  greyramp(sparegradient, 0, 31, 0);
  readtranstable(transtable);
}

}  // namespace kolma
