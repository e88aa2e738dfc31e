// The map view's switches and the script drawing layer.
#include "engine/viewstate.h"

namespace kolma {
viewswitches view;
std::uint8_t kclayer[kclayerwidth * kclayerheight];
}  // namespace kolma
