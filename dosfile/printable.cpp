/*
 * Walks the text once, taking each byte as unsigned, so that 0xE9 becomes the four characters
 * \xE9.
 */
#include "dosfile/printable.h"

#include <cstdio>

namespace dosfile {

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace dosfile
