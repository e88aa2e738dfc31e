// The shipped word-character sets of the settings block.
#include "texteditor/settings.h"

#include <cstring>

namespace tavlo {

// Builds two sets of word bytes, one bit per byte value: '_' is 95, so byte 11, bit 7. The second
// set adds punctuation to the first.
std::array<std::array<std::uint8_t, 32>, 2> Settings::defaultWordSets() {
  std::array<std::array<std::uint8_t, 32>, 2> sets{};
  auto set = [&](int which, int c) { sets[which][c / 8] |= static_cast<std::uint8_t>(1 << (c % 8)); };
  for (int c = 0; c < 256; ++c) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '_') set(0, c);
    // The lower bound also keeps 0 from strchr, which would match the terminator.
    if (alnum || (c > 0x20 && c < 0x7F && std::strchr("_.:\\/-~!#$%&@^()'{}`", c))) set(1, c);
  }
  return sets;
}

}  // namespace tavlo
