// The engine's random generator (see random.h).
#include "engine/random.h"

namespace kolma {

namespace {
std::uint64_t state = 1;
}

void seedrandom(std::uint32_t seed) { state = seed; }

std::int32_t randomnumber() {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<std::int32_t>(state >> 33);
}

}  // namespace kolma
