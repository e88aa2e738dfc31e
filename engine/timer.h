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

// True while the hooked event of the timer runs: no tick is delivered until it returns.
extern bool intimerhook;

// The clock of a waiting routine (WAIT, DELAY, the fades): it starts by setting
// `pendingticks` to 0 and counts the ticks delivered since; inside the timer's hooked
// event, where none is delivered, it counts the ticks that fall due, so the wait still ends.
class waitclock {
 public:
  waitclock();
  std::uint32_t elapsed() const;
  // For a routine that runs the world a tick at a time (PARTYMOVE): takes one tick that
  // has come and not been taken (from `pendingticks` outside the hook); false when none.
  bool taketick();
  bool tickwaiting() const;

 private:
  bool inhook_;
  std::uint32_t origin_;
  std::uint32_t taken_ = 0;  // inside the hook: the ticks taken so far
};

void installtimer();  // handler on, 100 Hz
void removetimer();   // handler off, the power-on rate back

// One tick of the handler; the platform layer never enters it again while it runs.
void timerhandler();

}  // namespace kolma
