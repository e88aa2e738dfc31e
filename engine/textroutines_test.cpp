// TEXT in the engine program: the box waits for a press and its release, after the
// buttons held from before are let go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bytecode/builtins.h"
#include "fixtures/gamedir.h"
#include "fixtures/kcemit.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"

namespace {

using namespace fixtures;

// Start-up: TEXT, then QUIT("box closed").
std::string runtextbox(const std::string& tag, const std::string& input) {
  gamedir dir(tag);
  writeminimalgame(dir.path);
  kcblock b;
  b.script();
  // The arguments follow the order in which textroutine reads them: one expression for the
  // portrait, then three strings, the last of them empty here.
  b.call(6, cat({k(0), str("Hello"), str("there"), str("")}));
  b.call(bytecode::biquit, str("box closed"));
  b.end();
  dir.write("STARTUP.KCS", scriptfile(b));
  // The temporary stream closes at the end of this statement, so the key script is fully on disk
  // before the engine starts.
  std::ofstream(dir.file("input.txt")) << input;
  programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma"};
  call.dir = dir.path;
  call.env = std::vector<std::string>{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + dir.file("input.txt"),
                                      "ASAN_OPTIONS=detect_leaks=0"};
  call.mergeerr = true;
  call.seconds = 60;
  return runprogram(call).out;
}

// The length test comes first because the subtraction is unsigned: a 2-character text against a
// 12-character end would wrap to a huge position and make compare throw.
bool endswith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(TextBuiltin, ClosesOnAPressAndItsRelease) {
  // The handshake starts in its held state, so in the fourth case the release at tick 400 only
  // arms it; the press at 500 and release at 510 close the box.
  struct {
    const char* what;
    const char* input;
    const char* end;
  } cases[] = {
      {"pressed and released", "300 down 28\n310 up 28\n2000 end\n", "box closed \n"},
      {"pressed, never released", "300 down 28\n2000 end\n", "window closed. \n"},
      {"never pressed", "2000 end\n", "window closed. \n"},
      {"held from before, released, then pressed", "1 down 57\n400 up 57\n500 down 28\n510 up 28\n2000 end\n",
       "box closed \n"},
      {"held from before only", "1 down 57\n400 up 57\n2000 end\n", "window closed. \n"},
  };
  int n = 0;
  // The counter gives each case its own directory tag, textbox0 to textbox4.
  for (auto& c : cases) {
    std::string out = runtextbox("textbox" + std::to_string(n++), c.input);
    EXPECT_TRUE(endswith(out, c.end)) << c.what << ": " << out;
  }
}

}  // namespace
