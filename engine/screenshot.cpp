// The F10 screenshot: does nothing yet; the picture writer fills it in.
#include "engine/screenshot.h"

namespace kolma {
void screenshot() {}
}  // namespace kolma
