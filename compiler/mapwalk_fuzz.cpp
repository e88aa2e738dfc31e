// Fuzz target: the compiler's walk through a map to its event block, over any bytes. A
// map it accepts gets a new block without losing a byte before it; anything else is the
// compiler's error, never a read outside the image.
#include <cstdint>
#include <vector>

#include "compiler/output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> map(data, data + size);
  kcc::mapwalk w = kcc::findmapevents(map, "F.MAP");
  if (!w.error.empty()) return 0;
  if (w.pos > map.size()) __builtin_trap();
  std::vector<std::uint8_t> block(size % 64, 0xAB);
  std::vector<std::uint8_t> out = kcc::replaceevents(map, w.pos, block);
  for (std::size_t i = 0; i < w.pos; ++i)
    if (out[i] != map[i]) __builtin_trap();
  return 0;
}
