// Turns the bytes a terminal sends into BIOS key words: a pure function over a byte string.
#pragma once

#include <cstddef>
#include <string_view>

#include "textscreen/keywords.h"

namespace textscreen {

struct DecodedKey {
  enum Kind { Key, Incomplete, Ignored };
  Kind kind = Incomplete;
  KeyWord word = 0;      // the key, for Kind Key
  std::size_t used = 0;  // bytes taken from the input (Key and Ignored)
};

// Decodes the first key of input. `complete` tells that no more bytes are coming soon
// (the short wait after an ESC ran out): a lone ESC is then the Esc key and a cut-off
// sequence is taken for what it is; otherwise a prefix that may continue is Incomplete.
DecodedKey decodeKey(std::string_view input, bool complete);

}  // namespace textscreen
