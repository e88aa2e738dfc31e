// For the tests: runs one of the kit's programs in a directory with text on its standard input.
#pragma once

#include <string>
#include <vector>

#include "fixtures/programrun.h"

namespace tools {

using toolrun = fixtures::programrun;

inline std::string slurp(const std::string& path) { return fixtures::readtext(path); }

// Runs <bin>/program with args inside dir, in the test's own environment; unprivileged
// runs it as "nobody" when the tests run as root, and a file-size limit makes a write that
// goes beyond it fail as on a full disk.
inline toolrun runtool(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const std::string& dir,
                       bool unprivileged = false, long long filesizelimit = -1) {
  fixtures::programcall call;
  call.unprivileged = unprivileged;
  call.filesizelimit = filesizelimit;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/" + program};
  call.argv.insert(call.argv.end(), args.begin(), args.end());
  call.dir = dir;
  call.input = input;
  return fixtures::runprogram(call);
}

}  // namespace tools
