// The two fonts and the text-box picture.
#pragma once

namespace kolma {

// Start-up: "SMALL.FNT", "MAIN.FNT" and "BOX.RAW".
void loadfonts();

}  // namespace kolma
