// The preprocessor: #include splices files into the text, #define macros with up to four
// parameters; the expanded text goes to the temporary file that the compiler reads back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "compiler/session.h"

namespace kcc {

inline constexpr std::size_t maxmacros = 100;
inline constexpr std::size_t macronamesize = 40;   // names, parameters and arguments
inline constexpr std::size_t macrobodysize = 512;
inline constexpr std::size_t maxmacroparams = 4;

struct macro {
  std::string name;
  std::string body;
  std::array<std::string, maxmacroparams> params;  // those not given stay empty
  std::size_t paramcount = 0;                       // how many the definition lists
};

// Expands s.sourcebuf into the temporary file "$$TMEP$$.MA_".
void preprocess(session& s);

}  // namespace kcc
