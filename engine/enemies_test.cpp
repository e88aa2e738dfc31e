// The enemy slots: "ENEMIES.DAT" read entry by entry, the strips, the animation modes.
#include "engine/enemies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/ingamedir.h"
#include "engine/testing/onemapgame.h"
#include "fixtures/enemies.h"

namespace kolma {
namespace {

using fixtures::enemyentry;

// Position in the returned vector is the entry number that loadenemy takes. A field not set here
// keeps the fixture's default, and those defaults show up in the expected "skipping" lines below.
std::vector<enemyentry> threeenemies() {
  enemyentry a, b, c;
  a.anim = "BAT", a.name = "Bat", a.maxhp = 11;
  b.anim = "RAT", b.name = "Rat", b.maxhp = 22;
  c.anim = "SLIME", c.name = "Red Slime", c.maxhp = 33, c.framew = 32, c.frameh = 30;
  // ATK 50 and DEF 60 differ on purpose from STR 6 and END 4, so a loader that used the table's
  // own values would be caught.
  c.str = 6, c.end = 4, c.mag = 1, c.fer = 8, c.rea = 9, c.atk = 50, c.def = 60, c.xp = 12, c.gp = 13;
  c.firstframe = 1, c.lastframe = 2, c.animmode = 4;
  return {a, b, c};
}

// The slots are globals that outlive a test, so SetUp clears them before it writes the table and
// strips; otherwise fields and frames of an earlier test would show through.
struct EnemySlots : ::testing::Test {
  ingamedir game{"enemies"};
  void SetUp() override {
    clearenemyslots();
    game.dir.write("ENEMIES.DAT", fixtures::enemiestable(threeenemies()));
    // The loader asks for "BAT.raw" and "RAT.raw", while the files are BAT.RAW and rat.raw, so
    // these loads also depend on names being matched without regard to case.
    game.dir.write("BAT.RAW", std::vector<std::uint8_t>(8 * 6 * 2, 1));
    game.dir.write("rat.raw", std::vector<std::uint8_t>(8 * 6 * 4, 2));
    game.dir.write("SLIME.RAW", std::vector<std::uint8_t>(3000, 3));  // 3 frames and 120 bytes
  }
};

TEST_F(EnemySlots, AnEntryIsReadFromItsLineWithItsStrip) {
  ::testing::internal::CaptureStderr();
  loadenemy(0, 0);
  std::string first = ::testing::internal::GetCapturedStderr();
  // Entry 0 has no entries before it, so no "skipping" line appears.
  EXPECT_EQ(first, "which=0, enemy=0\nentries in ENEMIES.DAT: 3\n");
  EXPECT_EQ(enemyslots[0].maxhp, 11);
  EXPECT_STREQ(enemyslots[0].animfile, "BAT.raw");
  EXPECT_EQ(enemyimages[0].size(), 96u);

  // readentry assigns to the slot field by field and does not replace the whole record, which is
  // why a value set beforehand can survive the load.
  enemyslots[4].curhp = 5;  // kept: the enemy script sets it
  ::testing::internal::CaptureStderr();
  loadenemy(4, 2);
  std::string third = ::testing::internal::GetCapturedStderr();
  // Entry 2 skips entries 0 and 1, and their lines are echoed whole, so a changed fixture default
  // breaks this text too.
  EXPECT_EQ(third, "which=4, enemy=2\nentries in ENEMIES.DAT: 3\nskipping: " +
                       std::string("BAT 8 6 0 1 1 1 Bat 0 11 0 3 2 0 0 5 1 0 0 4 0 0 7 3\nskipping: ") +
                       "RAT 8 6 0 1 1 1 Rat 0 22 0 3 2 0 0 5 1 0 0 4 0 0 7 3\n");
  const enemyinfo& e = enemyslots[4];
  EXPECT_STREQ(e.name, "Red Slime");
  EXPECT_EQ(e.maxhp, 33);
  EXPECT_EQ(e.curhp, 5);
  EXPECT_EQ(e.framesize, 960);
  // 3000 / 960 gives 3 whole frames, so 3 x 960 = 2880 bytes are kept and the trailing 120 are
  // dropped.
  EXPECT_EQ(enemyimages[4].size(), 2880u);
  EXPECT_EQ(e.atk, 6);  // STR and a bonus of 0: the table's ATK and DEF have no effect
  EXPECT_EQ(e.def, 4);
  // readentry itself stores only the base values of these three; mag, fer and rea are filled by
  // setbasestats, which has to run after the base values are read.
  EXPECT_EQ(e.mag, 1);
  EXPECT_EQ(e.fer, 8);
  EXPECT_EQ(e.rea, 9);
  EXPECT_EQ(e.xp, 12);
  EXPECT_EQ(e.gp, 13);
  EXPECT_EQ(e.animframe, 2);  // mode 4 starts at the last frame, going back
  EXPECT_EQ(e.animstep, -1);
  // Frame 2 ends at byte 3 x 960 = 2880, exactly the strip's size; frame 3 would need 3840.
  EXPECT_NE(enemyframe(4, 2), nullptr);
  EXPECT_EQ(enemyframe(4, 3), nullptr);
}

TEST_F(EnemySlots, AnEntryPastTheTableKeepsTheFieldsButNoFrames) {
  loadenemy(1, 1);
  ASSERT_EQ(enemyimages[1].size(), 8u * 6 * 4);
  ::testing::internal::CaptureStderr();
  // With a count of 3 the valid entries are 0 to 2. Both calls return after the strip is cleared
  // but before readentry, so maxhp stays 22 while the frames go.
  loadenemy(1, 3);
  loadenemy(1, -1);
  loadenemy(7, 0);  // no such slot: the line only
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "which=1, enemy=3\nentries in ENEMIES.DAT: 3\nwhich=1, enemy=-1\nentries in ENEMIES.DAT: 3\n"
            "which=7, enemy=0\n");
  EXPECT_EQ(enemyslots[1].maxhp, 22);
  EXPECT_TRUE(enemyimages[1].empty());
  // framesize is still 48 from the earlier load, so it is the check against the empty strip that
  // yields nullptr.
  EXPECT_EQ(enemyframe(1, 0), nullptr);
}

struct animcase {
  const char* name;
  int mode, delay;
  std::vector<int> frames;  // animframe after each call, from frames 0 to 3
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// animcase; without it a failure would print the raw bytes of the case.
void PrintTo(const animcase& c, std::ostream* os) { *os << c.name; }

class EnemyAnimation : public ::testing::TestWithParam<animcase> {};

TEST_P(EnemyAnimation, StepsThroughItsFrames) {
  clearenemyslots();
  enemyinfo& e = enemyslots[2];
  e.firstframe = 0, e.lastframe = 3, e.animmode = GetParam().mode, e.animdelay = GetParam().delay;
  // Repeats the start that loadenemy gives: modes above 2, the unknown 9 included, begin at the
  // last frame with step -1.
  e.animframe = e.animmode > 2 ? 3 : 0;
  e.animstep = e.animmode > 2 ? -1 : 1;
  std::vector<int> seen;
  for (std::size_t i = 0; i < GetParam().frames.size(); ++i) {
    // The count is raised before it is compared, so delays 0 and 1 both step on each call. With
    // delay 2 the first call only counts to 1 and the second steps, giving 0, 1, 1, 2.
    animateenemy(2);
    seen.push_back(e.animframe);
  }
  EXPECT_EQ(seen, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, EnemyAnimation,
    ::testing::Values(animcase{"StillNeverMoves", 0, 1, {0, 0, 0}},
                      animcase{"ForwardEverySecondCall", 1, 2, {0, 1, 1, 2, 2, 3, 3, 0, 0, 1}},
                      animcase{"ToAndFro", 2, 1, {1, 2, 3, 2, 1, 0, 1}},
                      animcase{"BackwardAndWrap", 3, 0, {2, 1, 0, 3, 2}},
                      animcase{"FroAndToFromTheLast", 4, 1, {2, 1, 0, 1, 2, 3, 2}},
                      animcase{"AnUnknownModeCountsButNeverSteps", 9, 1, {3, 3}}),
    [](const ::testing::TestParamInfo<animcase>& info) { return std::string(info.param.name); });

// In the game: GETENEMY, then CYCLEENEMYANIM again and again; the frame ENEMY.ANIMFRAME
// shows stays among the enemy's frames 0 to 3 whatever its range.
TEST(EnemyAnimationBounds, TheFrameStaysInsideTheRangeInTheGame) {
  struct {
    const char* what;
    int first, last, mode;
    // With first 3, last 1 and mode 2 the frame starts at 3, steps to 4, is put back to 3 and
    // turns, hence 3, 2, 1. Mode 4 starts at 1, steps to 0 and comes back to 1 in the same way.
    std::vector<int> frames;  // after each CYCLEENEMYANIM
  } cases[] = {
      {"to and fro over four frames", 0, 3, 2, {1, 2, 3, 2, 1, 0, 1}},
      {"to and fro over one frame", 2, 2, 2, {2, 2, 2, 2}},
      {"fro and to over one frame", 2, 2, 4, {2, 2, 2, 2}},
      {"to and fro, the first frame above the last", 3, 1, 2, {3, 2, 1, 2, 3, 2}},
      {"fro and to, the first frame above the last", 3, 1, 4, {1, 2, 3, 2, 1, 2}},
  };
  int n = 0;
  for (const auto& c : cases) {
    onemapgame game("enemyrange" + std::to_string(n++));
    fixtures::enemyentry e;
    e.firstframe = c.first, e.lastframe = c.last, e.animmode = c.mode, e.animdelay = 1;
    std::string script = "GETENEMY(0, 0);\n";
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // The slot loaded as 0 is read with index 1. The first mismatch quits with its step number,
      // so "as expected" is reached only when the whole sequence matches.
      script += "CYCLEENEMYANIM(0);\nIF (ENEMY.ANIMFRAME(1) != " + std::to_string(c.frames[i]) +
                ") { QUIT(\"step " + std::to_string(i + 1) + " shows another frame\"); }\n";
    }
    game.startup = script + "QUIT(\"as expected\");";
    game.prepare();
    game.dir.write("ENEMIES.DAT", fixtures::enemiestable({e}));
    game.dir.write("SLIME.RAW", fixtures::enemystrip(std::vector<fixtures::picture>(4, fixtures::picture(8, 6, 5))));
    std::string out = game.play("3000 end\n");
    EXPECT_TRUE(outputends(out, "as expected \n")) << c.what << ": " << out;
  }
}

TEST(EnemyAnimationBounds, SlotsOutsideTheFiveAndWildFieldsAreHarmless) {
  clearenemyslots();
  animateenemy(5);
  animateenemy(-1);
  enemyinfo& e = enemyslots[0];
  // INT32_MAX + 1 wraps to INT32_MIN, which is not below a firstframe of INT32_MIN, so mode 3 does
  // not jump to lastframe and the wrapped value stays visible.
  e.animmode = 3, e.firstframe = INT32_MIN, e.lastframe = 5, e.animdelay = 1;
  e.animframe = INT32_MAX, e.animstep = 1;
  animateenemy(0);  // wraps as the 32-bit field would
  EXPECT_EQ(e.animframe, INT32_MIN);
  // To and fro, a frame set far outside the range comes back to its end.
  e.animmode = 2, e.firstframe = 5, e.lastframe = 5;
  e.animframe = INT32_MAX, e.animstep = 1;
  // The step wraps to INT32_MIN here as well, so it is the lower end of the range that brings the
  // frame back to 5.
  animateenemy(0);
  EXPECT_EQ(e.animframe, 5);
  // The count wraps to a negative number, below the delay, so the call returns without a step.
  e.animcount = INT32_MAX, e.animdelay = INT32_MAX;
  animateenemy(0);
  EXPECT_EQ(enemyframe(0, e.animframe), nullptr);
}

struct tablefault {
  const char* name;
  std::string table;
  std::string message;
};

void PrintTo(const tablefault& c, std::ostream* os) { *os << c.name; }

class EnemyTableFaults : public ::testing::TestWithParam<tablefault> {};

TEST_P(EnemyTableFaults, EndTheEngineNamingTheTable) {
  ingamedir game("enemyfault");
  // An empty table string stands for a missing file, which is a different fault from an empty one.
  if (!GetParam().table.empty()) game.dir.write("ENEMIES.DAT", GetParam().table);
  game.dir.write("BAT.RAW", std::vector<std::uint8_t>(100, 1));
  EXPECT_EQ(fatalmessage([] { loadenemy(0, 0); }), GetParam().message);
}

std::string oneentry(const std::string& line) { return "1\n" + line + "\n"; }

// "../BAT" is only 6 characters, so it passes the length check and is refused when the strip is
// opened; "BATBATBAT" has 9 and fails before any number is read.
INSTANTIATE_TEST_SUITE_P(
    Enemies, EnemyTableFaults,
    ::testing::Values(
        tablefault{"NoTable", "", "Unable to open ENEMIES.DAT"},
        tablefault{"NoAnimation", oneentry("GHOST 8 6 0 1 1 1 Ghost 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1"),
                   "Unable to open enemy animation"},
        tablefault{"NoCount", "many\n", "ENEMIES.DAT: the first line gives no count of entries."},
        tablefault{"ShortEntry", oneentry("BAT 8 6 0 1"), "ENEMIES.DAT: entry 0: it has 5 of its 24 values."},
        tablefault{"NotANumber", oneentry("BAT 8 six 0 1 1 1 Bat 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1"),
                   "ENEMIES.DAT: entry 0: \"six\" is not a number."},
        tablefault{"FramesOfNoSize", oneentry("BAT 0 6 0 1 1 1 Bat 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1"),
                   "ENEMIES.DAT: entry 0: frames of 0 x 6 pixels."},
        tablefault{"ALongAnimationName", oneentry("BATBATBAT 8 6 0 1 1 1 Bat 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1"),
                   "ENEMIES.DAT: entry 0: the animation name \"BATBATBAT\" is longer than 8 characters."},
        tablefault{"AnAnimationOutsideTheGame", oneentry("../BAT 8 6 0 1 1 1 Bat 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1"),
                   "Unable to open enemy animation (../BAT.raw: it leads outside the game directory)"}),
    [](const ::testing::TestParamInfo<tablefault>& info) { return std::string(info.param.name); });

// The count promises far more entries than the table holds: the entry past its lines is
// missing, after one diagnostic line for each line there is to skip.
TEST(EnemyTableCount, AnEntryPastTheTablesLinesSkipsOnlyTheLinesItHas) {
  ingamedir game("enemycount");
  game.dir.write("ENEMIES.DAT", "100000\nBAT 8 6 0 1 1 1 Bat 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1\n");
  ::testing::internal::CaptureStderr();
  // 99999 is below the promised 100000, so the entry passes the count check and fails only when no
  // tokens are found for it.
  std::string message = fatalmessage([] { loadenemy(0, 99999); });
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, "ENEMIES.DAT: entry 99999: it has 0 of its 24 values.");
  EXPECT_EQ(err, "which=0, enemy=99999\nentries in ENEMIES.DAT: 100000\n"
                 "skipping: BAT 8 6 0 1 1 1 Bat 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1\n");
}

TEST(EnemyNames, ALongNameIsCutToTheTenCharactersOfItsSlot) {
  ingamedir game("enemyname");
  game.dir.write("ENEMIES.DAT", oneentry("BAT 8 6 0 1 1 1 Very_Big_Bat_King 0 1 0 1 1 0 0 0 0 0 0 0 0 0 1 1"));
  // One 8 x 6 frame; the name can only be checked if the load gets through, and a missing strip
  // would be fatal.
  game.dir.write("BAT.RAW", std::vector<std::uint8_t>(48, 1));
  clearenemyslots();
  ::testing::internal::CaptureStderr();
  loadenemy(3, 0);
  ::testing::internal::GetCapturedStderr();
  // The first ten characters, "Very_Big_B", are kept with blanks for underscores; the eleventh
  // byte of the field stays zero and ends the string.
  EXPECT_STREQ(enemyslots[3].name, "Very Big B");
}

}  // namespace
}  // namespace kolma
