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

// The first map figure (slots 5 to entityend - 1) standing on or stepping to the cell,
// or 0 when there is none.
int entityat(std::int32_t column, std::int32_t row);
// The zone step events, after each completed step of the leader.
void checkzone();

}  // namespace kolma
