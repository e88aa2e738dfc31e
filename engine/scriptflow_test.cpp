// How scripts go on, compiled by kcc and run by the engine program: scripts that leave a
// FOR or CASE body early, by RETURN or by GOTO, with the variables each must leave and the
// statement it must reach next; and scripts that never wait, which Alt+X must still end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/headlessrun.h"
#include "fixtures/gamedir.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"
#include "fixtures/xvfbserver.h"

namespace kolma {
namespace {

struct blockcase {
  const char* name;
  const char* script;                                 // KolmaC statements
  std::vector<std::pair<const char*, int>> leaves;  // variable and its value afterwards
};

// Start-up script 1 is the case's script; script 0 calls it, then checks each value (a
// check that fails names its variable) and says "reached". The script ends at its own end,
// so that a body it did not leave goes on with what follows the label once more.
std::string startupsource(const blockcase& c) {
  std::string s = "SCRIPT {\n";
  s += "IF (FLAGS(1) > 0) { QUIT(\"the script ended and ran again\"); }\nFLAGS(1) = 1;\n";
  s += "CALLSTARTUP(1);\n";
  for (const auto& [name, value] : c.leaves)
    s += std::string("IF (") + name + " != " + std::to_string(value) + ") { QUIT(\"" + name +
         " is not " + std::to_string(value) + "\"); }\n";
  s += "QUIT(\"reached\");\n}\n";
  s += std::string("SCRIPT {\n") + c.script + "\n}\n";
  return s;
}

struct LeavingABlock : ::testing::TestWithParam<blockcase> {};

TEST_P(LeavingABlock, LeavesTheVariablesAndReachesTheNextStatement) {
  const blockcase& c = GetParam();
  fixtures::gamedir dir(std::string("leaving") + c.name);
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.kc", startupsource(c));
  ASSERT_EQ(compilekc(dir, "STARTUP"), "") << startupsource(c);
  std::string out = runheadless(dir, "", {"KOLMA_TICKS=500"});
  EXPECT_TRUE(outputends(out, "reached \n")) << out << startupsource(c);
}

const blockcase blockcases[] = {
    // CASE
    {"ReturnInACaseGoesOnWithTheNextCase",
     "SWITCH (1) { CASE 1: A = 1; RETURN; A = 5; CASE 2: B = 7; CASE 1: C = 3; }",
     {{"A", 1}, {"B", 0}, {"C", 3}}},
    {"ReturnAsTheWholeCase", "SWITCH (1) { CASE 1: RETURN; A = 5; CASE 2: B = 7; } D = 1;",
     {{"A", 0}, {"B", 0}, {"D", 1}}},
    {"ReturnInAnIfInACase",
     "G = 5; SWITCH (0) { CASE 0: IF (G < 10) { T = 1; RETURN; } G = G - 10; T = 2; } D = 1;",
     {{"G", 5}, {"T", 1}, {"D", 1}}},
    {"GotoOutOfACase", "SWITCH (1) { CASE 1: A = 1; GOTO out; A = 2; CASE 1: B = 1; } out: C = 1;",
     {{"A", 1}, {"B", 0}, {"C", 1}}},
    {"GotoOutOfAnIfInACase",
     "SWITCH (2) { CASE 2: IF (A = 0) { GOTO out; } A = 2; CASE 2: B = 1; } C = 5; out: D = 1;",
     {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 1}}},
    // FOR
    {"ReturnInTheLastRoundOfAFor",
     "FOR (A, 1, 3, 1) { N++; IF (A = 3) { RETURN; } N = N + 100; } M = 1;",
     {{"N", 203}, {"A", 4}, {"M", 1}}},
    {"ReturnInAnEarlierRoundOfAFor",
     "FOR (A, 1, 3, 1) { N++; IF (A = 1) { RETURN; } N = N + 100; } M = 1;",
     {{"N", 203}, {"A", 4}, {"M", 1}}},
    {"ReturnInTheLastRoundOfADownwardFor",
     "FOR (A, 3, 1, -1) { N++; IF (A = 1) { IF (N = 203) { RETURN; } } N = N + 100; } M = 1;",
     {{"N", 203}, {"A", 0}, {"M", 1}}},
    {"GotoOutOfAFor", "FOR (I, 1, 3, 1) { IF (I = 2) { GOTO done; } B = B + 1; } done: C = C + 1;",
     {{"I", 2}, {"B", 1}, {"C", 1}}},
    {"GotoBackOutOfAFor",
     "back: K++; IF (K < 3) { FOR (I, 1, 3, 1) { IF (I = 2) { GOTO back; } B++; } } C = 1;",
     {{"K", 3}, {"B", 2}, {"C", 1}}},
    {"GotoForwardInsideAFor", "FOR (I, 1, 3, 1) { IF (I = 2) { GOTO next; } N++; next: M++; }",
     {{"I", 4}, {"N", 2}, {"M", 3}}},
    {"GotoOutOfAWhileInAFor", "FOR (I, 1, 3, 1) { WHILE (1) { GOTO next; } next: N++; } M = 1;",
     {{"I", 4}, {"N", 3}, {"M", 1}}},
    {"AWhileInAForRunsItsRounds", "FOR (I, 1, 2, 1) { J = 0; WHILE (J < 3) { J++; N++; } }",
     {{"N", 6}, {"J", 3}}},
    // CASE inside FOR
    {"ReturnInACaseInsideAFor",
     "FOR (I, 1, 3, 1) { SWITCH (I) { CASE 2: RETURN; N = 50; CASE 2: M++; } N++; }",
     {{"I", 4}, {"N", 3}, {"M", 1}}},
    {"GotoOutOfACaseAndItsFor", "FOR (I, 1, 3, 1) { SWITCH (I) { CASE 2: GOTO out; } N++; } out: M = 1;",
     {{"I", 2}, {"N", 1}, {"M", 1}}},
    {"GotoFromACaseToItsForsBody",
     "FOR (I, 1, 3, 1) { SWITCH (I) { CASE 2: GOTO next; N = 50; } N++; next: M++; }",
     {{"I", 4}, {"N", 2}, {"M", 3}}},
    // FOR inside CASE
    {"ReturnInAForInsideACase",
     "SWITCH (1) { CASE 1: FOR (I, 1, 3, 1) { N++; IF (I = 3) { RETURN; } N = N + 10; } M = 1; CASE 1: K = 1; }",
     {{"N", 23}, {"M", 1}, {"K", 1}}},
    {"GotoOutOfAForAndItsCase",
     "SWITCH (1) { CASE 1: FOR (I, 1, 3, 1) { IF (I = 2) { GOTO out; } N++; } M = 1; CASE 1: K = 1; } out: L = 1;",
     {{"N", 1}, {"M", 0}, {"K", 0}, {"L", 1}}},
    {"GotoFromAForToItsCase",
     "SWITCH (1) { CASE 1: FOR (I, 1, 3, 1) { IF (I = 2) { GOTO rest; } N++; } M = 1; rest: K = 1; CASE 1: L = 1; }",
     {{"N", 1}, {"M", 0}, {"K", 1}, {"L", 1}}},
    // nested FORs
    {"ReturnInTheLastRoundOfAnInnerFor",
     "FOR (I, 1, 2, 1) { FOR (J, 1, 3, 1) { N++; IF (J = 3) { RETURN; } N = N + 10; } M++; }",
     {{"N", 46}, {"M", 2}}},
    {"GotoOutOfNestedFors",
     "FOR (I, 1, 3, 1) { FOR (J, 1, 3, 1) { IF (I = 2 && J = 2) { GOTO out; } N++; } } out: M = 1;",
     {{"I", 2}, {"J", 2}, {"N", 4}, {"M", 1}}},
    {"GotoFromAnInnerForToTheOuterBody",
     "FOR (I, 1, 3, 1) { FOR (J, 1, 3, 1) { IF (J = 2) { GOTO next; } N++; } M = 50; next: K++; }",
     {{"I", 4}, {"N", 3}, {"M", 0}, {"K", 3}}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, LeavingABlock, ::testing::ValuesIn(blockcases),
                         [](const ::testing::TestParamInfo<blockcase>& i) { return std::string(i.param.name); });

// A game whose script never waits still ends at Alt+X, at the end of its input and at its
// tick count.
struct busycase {
  const char* name;
  const char* script;
  std::string input;
  std::vector<std::string> env;
  const char* end;
};

struct BusyScript : ::testing::TestWithParam<busycase> {};

TEST_P(BusyScript, EndsAsAnyGameDoes) {
  const busycase& c = GetParam();
  fixtures::gamedir dir(std::string("busy") + c.name);
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.kc", std::string("SCRIPT {\n") + c.script + "\n}\n");
  ASSERT_EQ(compilekc(dir, "STARTUP"), "");
  std::string out = runheadless(dir, c.input, c.env);
  EXPECT_TRUE(outputends(out, c.end)) << out;
}

const std::string altx = keydown(50, scan::alt) + keydown(52, scan::x);

const busycase busycases[] = {
    {"AnEndlessWhileAtAltX", "WHILE (1) { }", altx, {}, "Exiting: ALT-X pressed. \n"},
    {"AnEndlessLoopOfWorkAtAltX", "top: A = A + 1; GOTO top;", altx, {}, "Exiting: ALT-X pressed. \n"},
    {"AScriptThatReturnsAtOnceAtAltX", "", altx, {}, "Exiting: ALT-X pressed. \n"},
    {"AnEndlessWhileAtTheInputsEnd", "WHILE (1) { }", "60 end\n", {}, "Exiting: input ended. \n"},
    {"AnEndlessWhileAtItsTickCount", "WHILE (1) { }", "", {"KOLMA_TICKS=60"},
     "Exiting: KOLMA_TICKS reached. \n"},
};

INSTANTIATE_TEST_SUITE_P(Games, BusyScript, ::testing::ValuesIn(busycases),
                         [](const ::testing::TestParamInfo<busycase>& i) { return std::string(i.param.name); });

// In a window the real clock runs, and the keys are looked at on it.
TEST(BusyScriptInAWindow, EndsAtAltX) {
  if (!fixtures::xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the window test needs it";
  fixtures::xvfbserver x;
  ASSERT_TRUE(x.running()) << x.error;
  fixtures::gamedir dir("busywindow");
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.kc", std::string("SCRIPT {\nWHILE (1) { }\n}\n"));
  ASSERT_EQ(compilekc(dir, "STARTUP"), "");
  // The end line is the limit: a game that misses Alt+X ends there and says so.
  std::ofstream(dir.file("input.txt")) << altx + "3000 end\n";
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma"};
  call.dir = dir.path;
  call.env = std::vector<std::string>{"DISPLAY=" + x.display, "KOLMA_INPUT=" + dir.file("input.txt"),
                                      "ASAN_OPTIONS=detect_leaks=0"};
  call.mergeerr = true;
  call.seconds = 120;
  std::string out = fixtures::runprogram(call).out;
  EXPECT_TRUE(outputends(out, "Exiting: ALT-X pressed. \n")) << out;
}

}  // namespace
}  // namespace kolma
