// Feeds arbitrary terminal bytes to the key decoder: it must always make progress, stay
// inside its input, and never leave a complete input undecided.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textscreen/keydecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  while (!in.empty()) {
    textscreen::DecodedKey partial = textscreen::decodeKey(in, false);
    textscreen::DecodedKey d = textscreen::decodeKey(in, true);
    if (d.kind == textscreen::DecodedKey::Incomplete || d.used == 0 || d.used > in.size()) std::abort();
    if (partial.kind != textscreen::DecodedKey::Incomplete && (partial.used != d.used || partial.word != d.word))
      std::abort();
    in.remove_prefix(d.used);
  }
  return 0;
}
