// Renderer start-up: does nothing yet; the map renderer fills it in.
#include "engine/render.h"

namespace kolma {
void renderinit() {}
}  // namespace kolma
