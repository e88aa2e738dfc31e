// The party walking under PARTYMOVE instead of the player's control.
#pragma once

namespace kolma {

// One update of the party on its scripted walk.
void partymoveupdate();

}  // namespace kolma
