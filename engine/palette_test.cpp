/*
 * Checks the palette code through what reaches the DAC. An observer records the first byte of each
 * palette written, and the fixture fills activepalette with 63s, so that byte equals the fade
 * level. The fade tests compare the recorded levels with the formula for 30 ticks, and the others
 * check scaling, grey ramps and file loading by number. levels, fade and cancelfade are globals,
 * so the fixture resets them.
 */
#include "engine/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/testing/ingamedir.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {
namespace {

// Every palette written to the DAC, as the level of a palette that was all 63s.
std::vector<int> levels;
void recordlevel(const std::uint8_t* dac) { levels.push_back(dac[0]); }

struct headlessdac {
  headlessdac() {
    ::setenv("KOLMA_PLATFORM", "headless", 1);
    ::unsetenv("KOLMA_INPUT");
    // Follows the environment changes, so the headless platform is chosen.
    machine::configure();
    machine::open();
    machine::setdacobserver(recordlevel);
    installtimer();
    std::memset(activepalette, 63, sizeof activepalette);
    // Comes last among the set-up of the DAC, so writes made while opening are not counted as a
    // fade's.
    levels.clear();
    fade = 1;
    cancelfade = 0;
  }
  ~headlessdac() {
    removetimer();
    machine::setdacobserver(nullptr);
    machine::close();
    fade = 1;
    cancelfade = 0;
  }
};

std::set<int> distinct(const std::vector<int>& v) { return {v.begin(), v.end()}; }

TEST(Fades, FadeInStepsFromBlackByTheTickCount) {
  headlessdac dac;
  fadein();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front(), 0);
  EXPECT_EQ(levels.back(), 63);
  std::set<int> want = {63};
  // Tick 1 gives 64 / 30 = 2 and tick 29 gives 61; the closing write adds 63. The sets must match,
  // so a skipped tick fails too.
  for (unsigned t = 0; t < 30; ++t) want.insert(static_cast<int>(t * 64 / 30));
  EXPECT_EQ(distinct(levels), want);
  for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_LE(levels[i - 1], levels[i]);
  EXPECT_GE(pendingticks, 30u);
  EXPECT_LE(pendingticks, 31u);
}

TEST(Fades, FadeOutStartsAt63AndNeverAbove) {
  headlessdac dac;
  fadeout();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front(), 63);
  EXPECT_EQ(levels.back(), 0);
  std::set<int> want = {0};
  // Tick 0 would give 64, which the cap makes 63; tick 29 gives 64 - 61 = 3.
  for (unsigned t = 0; t < 30; ++t) want.insert(static_cast<int>(std::min(63u, 64 - t * 64 / 30)));
  EXPECT_EQ(distinct(levels), want);
}

TEST(Fades, FadeOffOrCancelledLeavesThePaletteAlone) {
  headlessdac dac;
  fade = 0;
  // A marker value: a skipped fade must not wait, so it must still be 12.
  pendingticks = 12;
  fadein();
  fadeout();
  EXPECT_TRUE(levels.empty());
  EXPECT_EQ(pendingticks, 12u);

  fade = 1;
  // Each skipped fade, in or out, uses up one.
  cancelfade = 2;
  fadeout();
  fadein();
  EXPECT_TRUE(levels.empty());
  EXPECT_EQ(cancelfade, 0);
  fadein();  // the third one shows
  EXPECT_FALSE(levels.empty());
}

TEST(Palette, ScalingAndGreyRamps) {
  headlessdac dac;
  activepalette[0] = 63, activepalette[1] = 1, activepalette[2] = 40;
  // 32 * 1 / 63 rounds down to 0, and 32 * 40 / 63 to 20.
  scalepalette(32);
  EXPECT_EQ(scaledpalette[0], 32);
  EXPECT_EQ(scaledpalette[1], 0);
  EXPECT_EQ(scaledpalette[2], 20);

  std::memset(refpalette, 0, sizeof refpalette);
  std::memset(refpalette + 3, 63, 3);                              // colour 1 white
  refpalette[6] = 10, refpalette[7] = 20, refpalette[8] = 30;      // colour 2: sum 60
  std::uint8_t table[256];
  greyramp(table, 141, 159, 1);
  EXPECT_EQ(table[0], 159);  // black maps to the bright end, inverted
  // White sums to 189, not 192, so it gives 159 - 17 = 142 and never quite reaches 141.
  EXPECT_EQ(table[1], 159 - 18 * 189 / 192);
  EXPECT_EQ(table[2], 159 - 18 * 60 / 192);
  greyramp(table, 0, 31, 0);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 31 * 189 / 192);
}

TEST(Palette, LoadingNeedsBothFilesWhole) {
  struct row {
    std::size_t palbytes, transbytes;  // 0: the file is missing
    const char* message;
  };
  const row rows[] = {
      {0, 65536, "Fatal error: KOLMA.PAL not found"},
      {767, 65536, "KOLMA.PAL is too short: 767 bytes, 768 needed."},
      {768, 0, "Fatal error: TRANS.TBL not found"},
      {768, 100, "TRANS.TBL is too short: 100 bytes, 65536 needed."},
      {768, 65536, ""},
  };
  for (const row& r : rows) {
    ingamedir game("palette");
    if (r.palbytes) game.dir.write("kolma.pal", std::vector<std::uint8_t>(r.palbytes, 21));
    if (r.transbytes) game.dir.write("TRANS.TBL", std::vector<std::uint8_t>(r.transbytes, 7));
    EXPECT_EQ(fatalmessage(loadpalette), r.message) << r.palbytes << " " << r.transbytes;
  }
  // Only the last row loads both files whole. Its palette of 21s sums to 63, giving 159 - 5 = 154
  // and 10.
  EXPECT_EQ(transtable[65535], 7);
  EXPECT_EQ(boxtable[0], 159 - 18 * 63 / 192);
  EXPECT_EQ(sparegradient[0], 31 * 63 / 192);
}

}  // namespace
}  // namespace kolma
