// The game data that start-up loads after the display is up.
#pragma once

namespace kolma {

// Item icons, items, equipment, menu icons, speech portraits, then the three compiled
// script files.
void loaddata();

}  // namespace kolma
