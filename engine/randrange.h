// randrange: a number from a range, drawn from the engine's random generator.
#pragma once

#include <cstdint>

namespace kolma {

// lo + r mod (hi - lo + 1) for the next number r; a hi below lo counts as lo.
std::int32_t randrange(std::int32_t lo, std::int32_t hi);

}  // namespace kolma
