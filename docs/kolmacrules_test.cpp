// Sentences of the KolmaC reference that an engine's last words cannot show: what the
// screen holds, a wait that never ends, kcc's limits, music with sound on. Each is a
// program compiled by kcc and played headless, as the reference's examples are.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/testing/headlessrun.h"
#include "fixtures/gamedir.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"
#include "fixtures/samplesound.h"
#include "fixtures/sampleworld.h"
#include "machine/pngfile.h"

namespace {

// The sample map with the given start-up script and events, compiled; "" or kcc's errors.
std::string writegame(const fixtures::gamedir& dir, const std::string& startup, const std::string& events) {
  fixtures::writequietsamplegame(dir.path);
  dir.write("STARTUP.kc", startup);
  std::string errors = kolma::compilekc(dir, "STARTUP");
  if (!events.empty()) {
    dir.write("TEST.kc", events);
    errors += kolma::compilekc(dir, "TEST");
  }
  return errors;
}

bool allblack(const std::string& png) {
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  EXPECT_TRUE(machine::readpng(png, rgb, width, height)) << png;
  if (rgb.empty()) return false;
  for (std::uint8_t c : rgb)
    if (c != 0) return false;
  return true;
}

struct boxcase {
  const char* name;
  const char* beforebox;
  bool black;
};

class NewGameEventZero : public testing::TestWithParam<boxcase> {};

// A box in event 0 at a new game waits before the fade-in; the shot is taken while it waits.
TEST_P(NewGameEventZero, ShowsItsBoxOnlyAfterAFadeIn) {
  const boxcase& c = GetParam();
  fixtures::gamedir dir("eventzerobox");
  ASSERT_EQ(writegame(dir, "SCRIPT { NEWGAME(\"TEST.MAP\"); }\n",
                      std::string("EVENT { ") + c.beforebox + " TEXT(0, \"Come along?\", \"\", \"\"); QUIT(\"answered\"); }\n"),
            "");
  std::string output = kolma::runheadless(dir, "300 shot box.png\n310 down 28\n320 up 28\n2000 end\n");
  EXPECT_TRUE(kolma::outputends(output, "answered \n")) << output;
  EXPECT_EQ(allblack(dir.file("box.png")), c.black);
}

INSTANTIATE_TEST_SUITE_P(Kolmac, NewGameEventZero,
                         testing::Values(boxcase{"BoxAloneIsBlack", "", true},
                                         boxcase{"BoxAfterFadeInShows", "FADEIN(20);", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct hookcase {
  const char* name;
  std::string hook;    // event 1, run at every tick
  std::string script;  // event 0 after HOOKTIMER(1)
  std::string keys;
  std::string lastwords;
};

class TimerHook : public testing::TestWithParam<hookcase> {};

TEST_P(TimerHook, ThatResetsTheTimerStopsTheWaitsAndTheWorld) {
  const hookcase& c = GetParam();
  fixtures::gamedir dir("timerhookreset");
  ASSERT_EQ(writegame(dir, "SCRIPT { NEWGAME(\"TEST.MAP\"); }\n",
                      std::string("EVENT { HOOKTIMER(1); ") + c.script + " }\nEVENT { " + c.hook + " }\n"),
            "");
  std::string output = kolma::runheadless(dir, c.keys, {"KOLMA_TICKS=1500"});
  EXPECT_TRUE(kolma::outputends(output, c.lastwords + " \n")) << output;
}

const std::string walkright = "100 down 77\n1000 up 77\n";
const std::string walked = "IF (LOCX != 20) { QUIT(\"the party walked\"); }";

INSTANTIATE_TEST_SUITE_P(
    Kolmac, TimerHook,
    testing::Values(
        hookcase{"WaitReturnsWithoutTheReset", "", "WAIT(10); QUIT(\"WAIT returned\");", "", "WAIT returned"},
        hookcase{"WaitNeverReturns", "RESETTIMER();", "WAIT(10); QUIT(\"WAIT returned\");", "",
                 "Exiting: KOLMA_TICKS reached."},
        hookcase{"DelayNeverReturns", "RESETTIMER();", "DELAY(10); QUIT(\"DELAY returned\");", "",
                 "Exiting: KOLMA_TICKS reached."},
        hookcase{"PartyWalksWithoutTheReset", walked, "", walkright, "the party walked"},
        hookcase{"PartyStandsStill", "RESETTIMER(); " + walked, "", walkright,
                 "Exiting: KOLMA_TICKS reached."}),
    [](const auto& info) { return std::string(info.param.name); });

struct nestcase {
  const char* name;
  bool parentheses;  // else FOR bodies
  int depth;
  bool compiles;
};

class Nesting : public testing::TestWithParam<nestcase> {};

TEST_P(Nesting, GoesTo198Levels) {
  const nestcase& c = GetParam();
  std::string open, close;
  for (int k = 0; k < c.depth; ++k) {
    open += c.parentheses ? "(" : "FOR (A, 1, 1, 1) { ";
    close += c.parentheses ? ")" : " }";
  }
  std::string body = c.parentheses ? "B = " + open + "1" + close + ";" : open + "B = 1;" + close;
  fixtures::gamedir dir("nesting");
  std::string errors = writegame(dir, "SCRIPT { " + body + " QUIT(\"nested\"); }\n", "");
  if (!c.compiles) {
    EXPECT_NE(errors.find("nested too deeply"), std::string::npos) << errors;
    return;
  }
  ASSERT_EQ(errors, "");
  std::string output = kolma::runheadless(dir, "");
  EXPECT_TRUE(kolma::outputends(output, "nested \n")) << output;
}

INSTANTIATE_TEST_SUITE_P(Kolmac, Nesting,
                         testing::Values(nestcase{"ForBodies198Run", false, 198, true},
                                         nestcase{"ForBodies199Refused", false, 199, false},
                                         nestcase{"Parentheses198Run", true, 198, true},
                                         nestcase{"Parentheses199Refused", true, 199, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A definition whose body never closes would swallow the scripts behind it: kcc refuses
// it, naming the line where it starts, and keeps the old output.
TEST(KolmacDefinition, WithoutItsClosingAtSignIsRefusedAndTheOldOutputStays) {
  fixtures::gamedir dir("opendefinition");
  fixtures::writequietsamplegame(dir.path);
  dir.write("STARTUP.kc", "SCRIPT { QUIT(\"compiled\"); }\n");
  ASSERT_EQ(kolma::compilekc(dir, "STARTUP"), "");
  const std::string before = fixtures::readtext(dir.file("STARTUP.KCS"));
  dir.write("STARTUP.kc", "\n#define GOLD @50\nSCRIPT { GP = GOLD; }\nSCRIPT { QUIT(\"compiled\"); }\n");
  fixtures::programcall kcc;
  kcc.argv = {std::string(KOLMA_BIN_DIR) + "/kcc", "STARTUP"};
  kcc.dir = dir.path;
  fixtures::programrun r = fixtures::runprogram(kcc);
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("The body of #define GOLD has no closing at sign. (2)"), std::string::npos) << r.out;
  EXPECT_EQ(fixtures::readtext(dir.file("STARTUP.KCS")), before);
}

// With sound on the module is loaded when it is played; the quiet games of the other tests
// load none.
TEST(KolmacMusic, AMissingModuleEndsTheEngine) {
  fixtures::gamedir dir("missingmodule");
  fixtures::writeminimalgame(dir.path, {{"sounddevice", "0"}, {"joystick", "0"}});
  fixtures::writesamplesound(dir.path);
  dir.write("STARTUP.kc", "SCRIPT { PLAYMUSIC(\"NOSUCH.MOD\"); QUIT(\"played on\"); }\n");
  ASSERT_EQ(kolma::compilekc(dir, "STARTUP"), "");
  std::string output = kolma::runheadless(dir, "");
  EXPECT_TRUE(kolma::outputends(output, "MOD load error. \n")) << output;
}

}  // namespace
