// Cell access with the map's bounds checked once, here.
#include "engine/mapcells.h"

#include "engine/buffers.h"
#include "engine/mapstate.h"

namespace kolma {

namespace {
std::size_t cellindex(std::int32_t column, std::int32_t row) {
  return static_cast<std::size_t>(row) * map.width + static_cast<std::size_t>(column);
}
}  // namespace

bool insidemap(std::int32_t column, std::int32_t row) {
  if (column < 0 || row < 0 || column >= map.width || row >= map.height) return false;
  // A map larger than its buffers is refused by the loader; this keeps a write safe anyway.
  return cellindex(column, row) < buffers.infolayer.size();
}

std::uint8_t infocell(std::int32_t column, std::int32_t row) {
  return insidemap(column, row) ? buffers.infolayer[cellindex(column, row)] : 1;
}

void setinfocell(std::int32_t column, std::int32_t row, std::uint8_t value) {
  if (insidemap(column, row)) buffers.infolayer[cellindex(column, row)] = value;
}

bool obstructed(std::int32_t column, std::int32_t row) { return infocell(column, row) & 1; }

int zoneat(std::int32_t column, std::int32_t row) { return infocell(column, row) >> 1; }

void settile(int layer, std::int32_t column, std::int32_t row, std::uint16_t tile) {
  if (!insidemap(column, row)) return;
  auto& cells = layer == 0 ? buffers.tilelayer0 : buffers.tilelayer1;
  std::size_t i = cellindex(column, row);
  if (i < cells.size()) cells[i] = tile;
}

}  // namespace kolma
