// Font loading: does nothing yet; the text-box code fills it in.
#include "engine/fonts.h"

namespace kolma {
void loadfonts() {}
}  // namespace kolma
