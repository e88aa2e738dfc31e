// The figures' tick through their speed gates and the figure on a cell; the figures' own
// update and the zone step events are not in the engine yet.
#include "engine/mapentities.h"

#include "engine/entity.h"
#include "engine/entityspeed.h"
#include "engine/party.h"

namespace kolma {

std::uint8_t autoparty = 0;
std::int8_t lastzone = 0;
std::int8_t zonesteps = 0;

void entitiestick() {
  for (int slot = 5; slot < entityend && slot < numentityslots; ++slot) entityspeed(slot);
  if (autoparty)
    for (int i = 0; i < numchars && 95 + i < numentityslots; ++i) entityspeed(95 + i);
}

void entityupdate(int) {}

int entityat(std::int32_t column, std::int32_t row) {
  for (int slot = 5; slot < entityend && slot < numentityslots; ++slot)
    if (entityslots[slot].locx == column && entityslots[slot].locy == row) return slot;
  return 0;
}

void checkzone() {}

}  // namespace kolma
