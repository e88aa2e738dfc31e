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
  std::vector<std::uint8_t> map(data, data + size);
  if (size >= 3 && (data[0] & 1)) {
    map = sample;
    map.resize(static_cast<std::size_t>(data[1] | data[2] << 8 | (data[0] & 0x70) << 12) % (sample.size() + 64),
               data[1]);
    for (std::size_t i = 3; i + 2 < size && !map.empty(); i += 3)
      map[static_cast<std::size_t>(data[i] | data[i + 1] << 8) % map.size()] = data[i + 2];
  }
  kcc::mapwalk w = kcc::findmapevents(map, "F.MAP");
  if (!w.error.empty()) return 0;
  if (w.pos > map.size()) __builtin_trap();
  std::vector<std::uint8_t> block(size % 64, 0xAB);
  std::vector<std::uint8_t> out = kcc::replaceevents(map, w.pos, block);
  for (std::size_t i = 0; i < w.pos; ++i)
    if (out[i] != map[i]) __builtin_trap();
  return 0;
}
