// The map renderer's start-up.
#pragma once

namespace kolma {

// Start-up: the script drawing layer and, with `kspspeed`, the tile masks.
void renderinit();

}  // namespace kolma
