#include "engine/loaddata.h"

// Placeholder until the data tables land.
namespace kolma {
void loaddata() {}
}  // namespace kolma
