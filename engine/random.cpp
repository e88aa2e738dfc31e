// The engine's random generator (see random.h).
#include "engine/random.h"

namespace kolma {

namespace {
randomgenerator generator;
}

void seedrandom(std::uint32_t seed) { generator.state = seed; }

std::int32_t randomnumber() { return generator.next(); }

}  // namespace kolma
