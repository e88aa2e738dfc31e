// Tile animation: does nothing yet; the map and tile-set code fills it in.
#include "engine/tileanim.h"

namespace kolma {
void timeranimate() {}
}  // namespace kolma
