/*
 * Drives the installed timer handler through the headless platform and compares the tick counters
 * and the play time with a table of cases.
 */
#include "engine/timer.h"

#include <gtest/gtest.h>

#include "machine/machine.h"

namespace kolma {
namespace {

TEST(Timer, EachTickCountsAndAdvancesThePlayTime) {
  struct row {
    playtimeclock before;
    int ticks;
    playtimeclock after;
  };
  // In the last row 6000 ticks are 60 seconds, so the minute goes up and the smaller fields come
  // back to where they were.
  const row rows[] = {
      {{37, 5, 0, 0}, 100, {37, 6, 0, 0}},  // a second later the hundredths are back
      {{99, 59, 59, 3}, 1, {0, 0, 0, 4}},
      {{99, 59, 59, 255}, 1, {0, 0, 0, 0}},  // the hours wrap
      {{50, 30, 0, 0}, 6000, {50, 30, 1, 0}},
  };
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  ::unsetenv("KOLMA_INPUT");
  for (const row& r : rows) {
    machine::configure();
    machine::open();
    installtimer();
    playtime = r.before;
    pendingticks = 0;
    // timer runs on from one row to the next, so its growth is compared; pendingticks was set to 0
    // and is compared whole.
    std::uint32_t timer0 = timer;
    for (int i = 0; i < r.ticks; ++i) machine::idle();
    removetimer();
    machine::close();
    EXPECT_EQ(pendingticks, static_cast<std::uint32_t>(r.ticks));
    EXPECT_EQ(timer - timer0, static_cast<std::uint32_t>(r.ticks));
    EXPECT_EQ(playtime.hundredths, r.after.hundredths);
    EXPECT_EQ(playtime.seconds, r.after.seconds);
    EXPECT_EQ(playtime.minutes, r.after.minutes);
    EXPECT_EQ(playtime.hours, r.after.hours);
  }
}

}  // namespace
}  // namespace kolma
