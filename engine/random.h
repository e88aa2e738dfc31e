// The kit's one random generator, seeded at start-up from the clock in seconds; tests and
// the fuzz driver use their own instances of the same generator.
//
// A 64-bit linear congruential generator (state = state * 6364136223846793005 +
// 1442695040888963407, seeded by state = seed); each number is the top 31 bits of the new
// state, so it lies in 0 .. 2^31 - 1 and the same seed gives the same series everywhere.
#pragma once

#include <cstdint>

namespace kolma {

struct randomgenerator {
  std::uint64_t state = 1;

  std::int32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::int32_t>(state >> 33);
  }
  // 0 .. n - 1 (0 when n is 0).
  std::uint32_t below(std::uint32_t n) { return n ? static_cast<std::uint32_t>(next()) % n : 0; }
};

// The engine's own instance.
void seedrandom(std::uint32_t seed);
std::int32_t randomnumber();  // 0 .. 2147483647

}  // namespace kolma
