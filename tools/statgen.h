// statgen's dialogue: asks for a file name, a name and three rows of values, writes the file.
#pragma once

#include <istream>
#include <ostream>

namespace tools {

// Runs the whole dialogue; returns the exit status (0 once the file is written).
int runstatgen(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tools
