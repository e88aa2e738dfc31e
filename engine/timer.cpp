// The 100 Hz timer handler: ticks, TIMER, music, tile animation, play time, hooked event.
#include "engine/timer.h"

#include "engine/interpreter.h"
#include "engine/music.h"
#include "engine/tileanim.h"
#include "machine/machine.h"

namespace kolma {

std::uint32_t pendingticks = 0;
std::uint32_t timer = 0;
std::uint8_t timeranimateflag = 0;
std::int32_t hooktimer = 0;
playtimeclock playtime;
bool intimerhook = false;

waitclock::waitclock() : inhook_(intimerhook), origin_(machine::dueticks()) { pendingticks = 0; }

std::uint32_t waitclock::elapsed() const {
  return inhook_ ? machine::dueticks() - origin_ : pendingticks;
}

bool waitclock::tickwaiting() const { return inhook_ ? elapsed() > taken_ : pendingticks != 0; }

bool waitclock::taketick() {
  if (!tickwaiting()) return false;
  if (inhook_)
    ++taken_;
  else
    --pendingticks;
  return true;
}

namespace {
void advanceplaytime() {
  if (++playtime.hundredths < 100) return;
  playtime.hundredths = 0;
  if (++playtime.seconds < 60) return;
  playtime.seconds = 0;
  if (++playtime.minutes < 60) return;
  playtime.minutes = 0;
  ++playtime.hours;  // wraps after 255
}
}  // namespace

void timerhandler() {
  ++pendingticks;
  ++timer;
  soundtimerstep();  // the sound layer knows whether music plays
  if (timeranimateflag) timeranimate();
  advanceplaytime();
  // The platform layer does not enter this handler again while the hooked event runs, so
  // an event longer than a tick leaves its ticks pending instead of nesting.
  if (hooktimer != 0) {
    struct running {
      running() { intimerhook = true; }
      ~running() { intimerhook = false; }
    } guard;
    runhookevent(static_cast<std::uint16_t>(hooktimer));
  }
}

void installtimer() {
  machine::settimerhandler(timerhandler);
  machine::starttimer();
}

void removetimer() {
  machine::stoptimer();
  machine::settimerhandler(nullptr);
}

}  // namespace kolma
