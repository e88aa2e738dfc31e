// Fuzz target: "PARTY.DAT" and a character's statistics file made from the input, read by
// the roster load, then levelled up until the file has no line left. Every outcome must be
// a roster or the engine's own fatal error, never a read outside a buffer or a level-up
// that does not end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/fatal.h"
#include "engine/party.h"
#include "engine/roster.h"
#include "fixtures/gamedir.h"
#include "fixtures/party.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolma;
  fatalthrows = true;
  static const fixtures::gamedir* dir = [] {
    const fixtures::gamedir* d = &fixtures::fuzzscratch("rosterfuzz");
    config = setupconfig{};
    allocbuffers();
    return d;
  }();
  if (size < 2) return 0;
  fixtures::scratchvisit here(*dir);
  // The first byte chooses a good party file or one from the input's first part; the rest
  // is the statistics file, laid over a good one when the second byte is odd.
  std::size_t split = data[0] & 1 ? std::min<std::size_t>(size, data[1] % 64) : 0;
  std::string party = split ? std::string(reinterpret_cast<const char*>(data + 2), split > 2 ? split - 2 : 0)
                            : fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}});
  std::string stats(reinterpret_cast<const char*>(data) + split, size - split);
  if (data[1] & 1) {
    std::string good = fixtures::statsfile({"Anna", {0, 40, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1}});
    for (std::size_t i = 0; i + 1 < stats.size(); i += 2)
      good[static_cast<unsigned char>(stats[i]) * 31u % good.size()] = stats[i + 1];
    stats = good;
  }
  dir->write("PARTY.DAT", party);
  dir->write("A.DAT", stats);
  try {
    loadroster();
    calcstats();
    // Each level-up takes the next line, so a file of any length runs out; the bound
    // only keeps a fault from hanging the run.
    for (int n = 0; n < 5000 && levelup(0); ++n) {
    }
  } catch (const FatalExit&) {
  }
  return 0;
}
