// The enemy slots.
#include "engine/enemies.h"

namespace kolma {
enemyinfo enemyslots[numenemyslots];
std::vector<std::uint8_t> enemyimages[numenemyslots];
}  // namespace kolma
