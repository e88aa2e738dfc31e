// The compiler's driver: the command line, the passes in order, the output and the status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kcc {

struct options {
  std::string dir = ".";             // the current directory of the run
  std::ostream* console = nullptr;   // where messages go (standard output in the program)
};

// One run with the arguments after the program's name; returns the exit status.
int run(const std::vector<std::string>& args, const options& o);

}  // namespace kcc
