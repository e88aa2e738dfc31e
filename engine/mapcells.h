// The current map's cells as the player, the figures and the built-ins read and change
// them. A cell outside the map reads as obstructed, in zone 0; writes to one are dropped.
#pragma once

#include <cstdint>

namespace kolma {

bool insidemap(std::int32_t column, std::int32_t row);
// The info cell: bit 0 the obstruction, bits 1-7 the zone.
std::uint8_t infocell(std::int32_t column, std::int32_t row);
void setinfocell(std::int32_t column, std::int32_t row, std::uint8_t value);
bool obstructed(std::int32_t column, std::int32_t row);
int zoneat(std::int32_t column, std::int32_t row);
// Tile layer 0 or 1.
void settile(int layer, std::int32_t column, std::int32_t row, std::uint16_t tile);

}  // namespace kolma
