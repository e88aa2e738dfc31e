/*
 * Loads a game file into memory as normalised text and then reads it through one cursor, pos,
 * which readtoken() and skipline() both advance. readtoken() stops on the blank after a word
 * without consuming it, so a skipline() that follows starts with that blank and counts it.
 * decimal() keeps no state and works on a token already copied out.
 */
#include "engine/dostext.h"

#include <cstring>
#include <limits>

#include "engine/gamefile.h"
#include "engine/fatal.h"

namespace kolma {

namespace {

bool blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// An empty file still yields a dostext, just one without tokens. A CR not followed by LF is kept,
// and later counts as a blank.
std::optional<dostext> opendostext(const std::string& name) {
  auto bytes = gamefile::readall(name);
  if (!bytes) return std::nullopt;
  dostext file;
  file.name = name;
  file.text.reserve(bytes->size());
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    std::uint8_t c = (*bytes)[i];
    if (c == 0x1A) break;  // DOS's end-of-file mark: nothing after it is text
    if (c == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') continue;
    file.text.push_back(c);
  }
  return file;
}

bool readtoken(dostext& file, char* buf, std::size_t size) {
  while (file.pos < file.text.size() && blank(file.text[file.pos])) ++file.pos;
  if (file.pos >= file.text.size()) return false;
  std::size_t start = file.pos;
  while (file.pos < file.text.size() && !blank(file.text[file.pos])) ++file.pos;
  std::size_t length = file.pos - start;
  // The NUL needs a byte too: a 120-byte buffer takes 119 characters.
  if (length + 1 > size) {
    fatal(file.name + ": a word is longer than " + std::to_string(size - 1) + " characters.");
  }
  std::memcpy(buf, file.text.data() + start, length);
  buf[length] = '\0';
  return true;
}

void skipline(dostext& file, std::size_t max) {
  for (std::size_t n = 0; n < max && file.pos < file.text.size(); ++n) {
    if (file.text[file.pos++] == '\n') return;
  }
}

std::int32_t decimal(const char* token) {
  const char* p = token;
  while (*p && blank(static_cast<std::uint8_t>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::int64_t value = 0;
  // One above the largest int32, so that -2147483648 survives negation; a positive value is
  // lowered by one at the end. Clamping after each digit also keeps long digit strings from
  // overflowing the 64-bit value.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > limit) value = limit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace kolma
