// For tests of the built-ins: one call (or a few) as a start-up script, run in-process
// with fatal() throwing.
#pragma once

#include <string>
#include <vector>

#include "dosfile/lebytes.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/scriptfile.h"
#include "fixtures/kcemit.h"

namespace kolma {

struct builtincall {
  std::uint8_t routine;
  fixtures::bytes args;
};

// Runs the calls in order as start-up script 0; the fatal message without its " \n", or
// "" when the script ended.
inline std::string runcalls(const std::vector<builtincall>& calls) {
  static std::vector<std::uint8_t> code(1 << 16);
  fixtures::kcblock block;
  block.script();
  for (const builtincall& c : calls) block.call(c.routine, c.args);
  block.end();
  fixtures::bytes file = fixtures::scriptfile(block);
  dosfile::Reader in(file);
  readscriptblock(in, startupscripts, code, "TEST.KCS");
  fatalthrows = true;
  stopscript = 0;
  std::string message;
  try {
    runstartupscript(0);
  } catch (const FatalExit& e) {
    message = e.message;
    if (message.size() >= 2 && message.compare(message.size() - 2, 2, " \n") == 0) message.resize(message.size() - 2);
  }
  startupscripts = scriptblock{};
  setcodebase(nullptr, 0);
  return message;
}

// The arguments of a call: each an expression of one constant, or a string.
inline fixtures::bytes numbers(std::initializer_list<std::int32_t> values) {
  fixtures::bytes out;
  for (std::int32_t v : values) out = fixtures::cat({out, fixtures::k(v)});
  return out;
}

}  // namespace kolma
