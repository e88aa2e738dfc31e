// statgen's dialogue: asks for a file name, a name and three rows of values, writes the file.
#pragma once

#include <istream>
#include <ostream>

namespace tools {

// Runs the whole dialogue; returns the exit status (0 once the file is written). On a
// terminal a value that is no number is asked for again (with the values after it on its
// line); otherwise, and at the end of input, nothing is written.
int runstatgen(std::istream& in, std::ostream& out, std::ostream& err, bool terminal = false);

}  // namespace tools
