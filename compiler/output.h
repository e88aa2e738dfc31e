// The compiler's outputs: a system script file, or the event block of a map file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/session.h"

namespace kcc {

// The count, the offsets and the code: the layout of a script file and of a map's block.
std::vector<std::uint8_t> scriptblock(const session& s);

// Where a map's event block starts, after every section before it was checked against the
// file's size; `error` says what is wrong otherwise.
struct mapwalk {
  std::size_t pos = 0;
  std::string error;
};
mapwalk findmapevents(const std::vector<std::uint8_t>& map, const std::string& name);

// The map image with its event block replaced; never shorter than the old file.
std::vector<std::uint8_t> replaceevents(std::vector<std::uint8_t> map, std::size_t pos,
                                        const std::vector<std::uint8_t>& block);

// Writes the output of the run's mode; an error ends the run with the old file intact.
void writeoutput(session& s);

}  // namespace kcc
