// TEXT and PARTYMOVE in the engine program: the box waits for a press and its release,
// after the buttons held from before are let go; the party's walk returns at its end.
#include <gtest/gtest.h>

#include <string>

#include "bytecode/builtins.h"
#include "engine/testing/headlessrun.h"

namespace kolma {
namespace {

using namespace fixtures;

// Start-up: the given call, then QUIT("done").
std::string runcall(const std::string& tag, std::uint8_t routine, const bytes& args, const std::string& input) {
  gamedir dir(tag);
  kcblock b;
  b.script();
  b.call(routine, args);
  b.call(bytecode::biquit, str("done"));
  b.end();
  writestartupgame(dir, b);
  return runheadless(dir, input);
}

TEST(TextBuiltin, ClosesOnAPressAndItsRelease) {
  struct {
    const char* what;
    std::string input;
    const char* end;
  } cases[] = {
      {"pressed and released", press(300, scan::enter, 10) + "2000 end\n", "done \n"},
      {"pressed, never released", keydown(300, scan::enter) + "2000 end\n", "input ended. \n"},
      {"never pressed", "2000 end\n", "input ended. \n"},
      {"held from before, released, then pressed",
       press(1, scan::space, 399) + press(500, scan::enter, 10) + "2000 end\n",
       "done \n"},
      {"held from before only", press(1, scan::space, 399) + "2000 end\n", "input ended. \n"},
  };
  int n = 0;
  for (auto& c : cases) {
    std::string out = runcall("textbox" + std::to_string(n++), 6, cat({k(0), str("Hello"), str("there"), str("")}), c.input);
    EXPECT_TRUE(outputends(out, c.end)) << c.what << ": " << out;
  }
}

TEST(PartyMoveBuiltin, ReturnsAtTheTextsEndOrStopsAtABadCommand) {
  struct {
    const char* text;
    const char* end;
  } cases[] = {
      {"", "done \n"},
      {"F2 Z1 Z0 S5 W30", "done \n"},
      {"W20 C1", "Script spawning not supported in PartyMove. \n"},
      {"B", "Looping not supported in PartyMove. \n"},
      {"W2 u1", "Invalid entity movement script. \n"},
  };
  int n = 0;
  for (auto& c : cases) {
    std::string out = runcall("partymove" + std::to_string(n++), 73, str(c.text), "3000 end\n");
    EXPECT_TRUE(outputends(out, c.end)) << c.text << ": " << out;
  }
}

}  // namespace
}  // namespace kolma
