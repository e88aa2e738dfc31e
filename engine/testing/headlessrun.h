// For tests of the engine program: a game directory played headless with a script of
// keys, and what the engine printed.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/keyscript.h"

#include "fixtures/gamedir.h"
#include "fixtures/kcemit.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"

namespace kolma {

// Runs the engine in dir with `input` as its key script; its output and error text.
// More settings (KOLMA_SOUNDLOG=..., say) go in env; a stack limit in bytes, when given,
// holds for the engine's main thread.
inline std::string runheadless(const fixtures::gamedir& dir, const std::string& input,
                               const std::vector<std::string>& env = {}, long long stacklimit = -1) {
  std::ofstream(dir.file("input.txt")) << input;
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma"};
  call.dir = dir.path;
  call.env = std::vector<std::string>{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + dir.file("input.txt"),
                                      "ASAN_OPTIONS=detect_leaks=0"};
  call.env->insert(call.env->end(), env.begin(), env.end());
  call.mergeerr = true;
  call.seconds = 60;
  call.stacklimit = stacklimit;
  return fixtures::runprogram(call).out;
}

// kcc NAME in dir (NAME.kc there): "" when it compiled, else its errors.
inline std::string compilekc(const fixtures::gamedir& dir, const std::string& name) {
  fixtures::programcall kcc;
  kcc.argv = {std::string(KOLMA_BIN_DIR) + "/kcc", name, "q"};
  kcc.dir = dir.path;
  fixtures::programrun compiled = fixtures::runprogram(kcc);
  if (compiled.status == 0) return "";
  return "kcc: " + compiled.out + fixtures::readtext(dir.file("ERROR.TXT"));
}

// A minimal game whose start-up script is the one script of `startup`.
inline void writestartupgame(const fixtures::gamedir& dir, const fixtures::kcblock& startup) {
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.KCS", fixtures::scriptfile(startup));
}

inline bool outputends(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace kolma
