// The engine end to end: a generated game whose start-up script computes with variables
// over several passes and ends with QUIT, run headless through the real program.
#include <gtest/gtest.h>

#include <string>

#include "bytecode/builtins.h"
#include "bytecode/variables.h"
#include "fixtures/gamedir.h"
#include "fixtures/kcemit.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"

namespace {

using namespace bytecode;
using namespace fixtures;

std::uint8_t scalar(const char* name) { return findvariable(name).var->number; }
std::uint8_t indexed(const char* name) { return findvariable(name).var->number; }

struct run {
  int status;
  std::string output;
};

run kolma(const std::string& dir) {
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma", dir};
  call.env = {{"KOLMA_PLATFORM=headless", "KOLMA_TICKS=3000", "ASAN_OPTIONS=detect_leaks=0"}};
  call.mergeerr = true;
  fixtures::programrun r = fixtures::runprogram(call);
  return {r.status, r.out};
}

// Each pass of the start-up script counts itself in FLAGS(1); the third computes
// 6 * 7 + (1 + 2 + ... + 10) = 97 with GP as the sum and quits with the verdict.
bytes startupscript() {
  const std::uint8_t A = scalar("A"), B = scalar("B"), C = scalar("C"), D = scalar("D");
  const std::uint8_t gpvar = scalar("GP"), flagsvar = indexed("FLAGS");
  kcblock s;
  s.script().set1(flagsvar, k(1), asginc);
  s.when({cond(expr(var1(flagsvar, k(1))), cndeq, k(3))}, [&] {
    s.set(A, asgset, k(6)).set(B, asgset, k(7));
    s.set(C, asgset, expr(var(A), {{xmul, var(B)}}));
    s.forloop(D, k(1), k(10), true, k(1), [&] { s.set(gpvar, asgadd, v(D)); });
    s.when({cond(expr(var(C), {{xadd, var(gpvar)}}), cndeq, k(97)), cond(v(D), cndeq, k(11))},
           [&] { s.call(biquit, str("Three passes, and the answer is 97")); });
    s.call(biquit, str("Wrong answer"));
  });
  s.end();
  return scriptfile(s);
}

TEST(StartupScript, ComputesOverSeveralPassesAndQuits) {
  gamedir dir("startupscript");
  writeminimalgame(dir.path);
  dir.write("STARTUP.KCS", startupscript());
  run r = kolma(dir.path);
  EXPECT_EQ(r.status, 255) << r.output;
  EXPECT_NE(r.output.find("Three passes, and the answer is 97 \n"), std::string::npos) << r.output;
}

TEST(StartupScript, BadByteCodeEndsWithAMessage) {
  gamedir dir("badstartup");
  writeminimalgame(dir.path);
  dir.write("STARTUP.KCS", scriptfile({0}, {opgoto, 0x10, 0x27, 0, 0}));
  run r = kolma(dir.path);
  EXPECT_EQ(r.status, 255) << r.output;
  EXPECT_NE(r.output.find("*error* Jump outside the code in script 0 of STARTUP.KCS. \n"),
            std::string::npos)
      << r.output;
}

}  // namespace
