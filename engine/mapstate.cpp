// The current map's header.
#include "engine/mapstate.h"

namespace kolma {
mapheader map;
}  // namespace kolma
