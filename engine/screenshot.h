// The F10 screenshot.
#pragma once

namespace kolma {

// Writes the frame on the screen as the next numbered picture file.
void screenshot();

}  // namespace kolma
