// randrange over the engine's generator.
#include "engine/randrange.h"

#include "engine/random.h"

namespace kolma {

std::int32_t randrange(std::int32_t lo, std::int32_t hi) {
  std::int32_t r = randomnumber();
  if (hi <= lo) return lo;
  // Wide ranges are worked in 64 bits: the result stays between lo and hi.
  std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  return static_cast<std::int32_t>(lo + r % span);
}

}  // namespace kolma
