#include "engine/config.h"

namespace kolma {
setupconfig config;
}  // namespace kolma
