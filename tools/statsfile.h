// The character-statistics file as statgen writes it: every line worked out from the answers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tools {

// maxHP, maxMP, STR, END, MAG, MGR, hit%, dod%, MBL, FER, REA: the order of every row.
constexpr int statcount = 11;
// Level-up lines, one for each step from level 1 to level 99.
constexpr int levelups = 98;

using statvalues = std::array<std::int32_t, statcount>;

struct statanswers {
  std::string name;  // the character's name; only its first 8 characters are written
  statvalues base;   // the level-1 values
  statvalues low;    // the lowest values at level 99
  statvalues high;   // the highest values at level 99
};

// Total experience at which level u + 1 is reached (u from 1 to 98).
std::int64_t levelxp(int u);

// The engine reads each line of the file through a buffer that holds this many characters
// and the line end.
constexpr std::size_t maxstatsline = 109;

// The whole file: name, header, level-1 line, 98 level-up lines, the sentinel line. A line
// whose columns would make it longer than the engine reads is written with single blanks
// between its values; when even that is too long there is no file, and longline (when
// given) is set to that line's number.
std::optional<std::string> statsfiletext(const statanswers& a, int* longline = nullptr);

}  // namespace tools
