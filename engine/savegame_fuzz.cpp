// Fuzz target: a save file made from the input, or a good save game with the input's
// bytes laid over it, decoded by the save reader. A refused file is fine; one that is
// taken must hold what the engine's tables can take and write back to a file that reads
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/savegame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolma;
  std::vector<std::uint8_t> bytes;
  if (size > 0 && data[0] & 1) {
    static const std::vector<std::uint8_t> good = [] {
      auto s = std::make_unique<savegame>();
      std::memcpy(s->mapname, "TEST.MAP", 8);
      std::memcpy(s->leadername, "Anna", 4);
      s->numchars = 1;
      s->partyorder[0] = 1;
      s->rostercount = 1;
      return encodesavegame(*s);
    }();
    bytes = good;
    // Pairs of (position, byte): the position spread over the whole file.
    for (std::size_t i = 1; i + 2 < size; i += 3)
      bytes[(data[i] | data[i + 1] << 8) * 7u % bytes.size()] = data[i + 2];
  } else {
    bytes.assign(data, data + size);
  }
  std::optional<savegame> s = decodesavegame(bytes);
  if (!s) return 0;
  if (s->numchars > maxparty) std::abort();
  for (int i = 0; i < s->numchars; ++i)
    if (s->partyorder[i] == 0 || s->partyorder[i] > s->rostercount || s->rostercount > rostersize) std::abort();
  // Reserved and padding bytes are written as zeroes, so the bytes written back read as
  // the same game and write the same bytes again.
  std::vector<std::uint8_t> again = encodesavegame(*s);
  if (again.size() != bytes.size()) std::abort();
  std::optional<savegame> t = decodesavegame(again);
  if (!t || encodesavegame(*t) != again) std::abort();
  return 0;
}
