// The entity slots.
#include "engine/entity.h"

namespace kolma {
entity entityslots[numentityslots];
std::int32_t entityend = 5;
}  // namespace kolma
