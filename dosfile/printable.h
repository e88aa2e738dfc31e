// Text from files and typed names made safe to print on a terminal.
#pragma once

#include <string>

namespace dosfile {

// Printable ASCII as it is, every other byte as \xNN, so that bytes from a file or a typed
// name cannot drive the terminal (set its title, clear it, move its cursor).
std::string printable(const std::string& text);

}  // namespace dosfile
