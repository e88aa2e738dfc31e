// The party's update: the trail is kept; the steering itself is not in the engine yet.
#include "engine/playermove.h"

namespace kolma {

std::uint8_t trail[traillength];

void playerupdate() {}

}  // namespace kolma
