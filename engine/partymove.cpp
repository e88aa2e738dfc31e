// The party's scripted walk: the movement scripts that drive it are not in the engine yet.
#include "engine/partymove.h"

namespace kolma {

void partymoveupdate() {}

}  // namespace kolma
