// The 100 Hz timer interrupt: the engine's clock, the play time and the per-tick steps.
#pragma once

#include <cstdint>

namespace kolma {

// Ticks not yet consumed by the map loop and the timed waits; only the handler adds.
extern std::uint32_t pendingticks;
// The script variable TIMER: +1 every tick.
extern std::uint32_t timer;
// The script variable TIMERANIMATE: the tile animation steps every tick while set.
extern std::uint8_t timeranimateflag;
// HOOKTIMER: the map event run every tick, 0 for none.
extern std::int32_t hooktimer;

// The game's play time, saved with the game.
struct playtimeclock {
  std::uint8_t hundredths = 0;
  std::uint8_t seconds = 0;
  std::uint8_t minutes = 0;
  std::uint8_t hours = 0;
};
extern playtimeclock playtime;

void installtimer();  // handler on, 100 Hz
void removetimer();   // handler off, the power-on rate back

// One tick of the handler; the platform layer never enters it again while it runs.
void timerhandler();

}  // namespace kolma
