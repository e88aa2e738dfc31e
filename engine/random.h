// The engine's random generator: one documented generator, seeded at start-up from the
// clock in seconds.
//
// A 64-bit linear congruential generator (state = state * 6364136223846793005 +
// 1442695040888963407, seeded by state = seed); each number is the top 31 bits of the new
// state, so it lies in 0 .. 2^31 - 1 and the same seed gives the same series everywhere.
#pragma once

#include <cstdint>

namespace kolma {

void seedrandom(std::uint32_t seed);
std::int32_t randomnumber();  // 0 .. 2147483647

}  // namespace kolma
