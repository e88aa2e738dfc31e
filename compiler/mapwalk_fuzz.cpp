// Fuzz target: the compiler's walk through a map to its event block. Half of the inputs are
// any bytes; the other half are laid over the sample game's map in patches (a new length,
// then offset and byte triples). A map it accepts gets a new block without losing a byte
// before it; anything else is the compiler's error, never a read outside the image.
#include <cstdint>
#include <vector>

#include "compiler/output.h"
#include "fixtures/mapfile.h"
#include "fixtures/sampleworld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> sample = fixtures::mapfile(fixtures::samplemap());
  std::vector<std::uint8_t> map = fixtures::patchedmap(data, size, sample);
  kcc::mapwalk w = kcc::findmapevents(map, "F.MAP");
  if (!w.error.empty()) return 0;
  if (w.pos > map.size()) __builtin_trap();
  std::vector<std::uint8_t> block(size % 64, 0xAB);
  std::vector<std::uint8_t> out = kcc::replaceevents(map, w.pos, block);
  for (std::size_t i = 0; i < w.pos; ++i)
    if (out[i] != map[i]) __builtin_trap();
  return 0;
}
