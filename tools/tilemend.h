// Tilemend: checks the first byte of a map's first sprite-file name and clears a bad one.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

// The position of that byte: behind the header, the three layers and the 128 zone records.
std::uint64_t chrlistoffset(std::uint16_t width, std::uint16_t height);

// True for a byte that cannot start a sprite-file name: 1 to 32, or 128 and above.
bool needsfix(std::uint8_t first);

// Runs the tool on the map named by args[0], or by a word read from in when args is empty;
// returns the exit status.
int runtilemend(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace tools
