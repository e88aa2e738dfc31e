// The map's self-moving figures and the zone-step state.
#pragma once

#include <cstdint>

namespace kolma {

extern std::uint8_t autoparty;  // 1 while AUTOON is in force
extern std::int8_t lastzone;    // the zone of the leader's last completed step
extern std::int8_t zonesteps;   // steps counted in it

// One tick of the map's figures (slots 5 to entityend - 1, then the auto party).
void entitiestick();
// One update of a map figure.
void entityupdate(int slot);

}  // namespace kolma
