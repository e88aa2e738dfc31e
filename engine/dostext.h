// The engine's text tables as DOS wrote them: CR LF line ends, a 0x1A byte ending the file,
// and whitespace-separated tokens read one at a time into a fixed token buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolma {

struct dostext {
  std::string name;                // the file as messages name it ("ITEMS.DAT")
  std::vector<std::uint8_t> text;  // the contents up to the first 0x1A, CR LF as LF
  std::size_t pos = 0;             // next byte to read
};

// Opens a game file as text; nothing when it cannot be opened.
std::optional<dostext> opendostext(const std::string& name);

// Reads the next whitespace-separated token into buf, NUL-terminated. At the end of the
// file returns false and leaves buf unchanged. A token that does not fit in size - 1 bytes
// is fatal, naming the file.
bool readtoken(dostext& file, char* buf, std::size_t size);

// Skips at most max characters up to and including the next line end, the way a line read
// into a buffer of max + 1 bytes does: the rest of a longer line stays to be read.
void skipline(dostext& file, std::size_t max);

// A decimal conversion as the C library's atoi makes it: an optional sign, then digits up
// to the first other character; no digits give 0. Out-of-range values saturate.
std::int32_t decimal(const char* token);

}  // namespace kolma
