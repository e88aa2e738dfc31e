// ENFORCEANIMATION as the built-in table calls it.
#include "engine/maproutines.h"

#include "engine/tileanim.h"

namespace kolma {

void enforceanimationroutine() { enforceanimation(); }

}  // namespace kolma
