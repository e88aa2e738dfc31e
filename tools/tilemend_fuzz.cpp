// Fuzz target: tilemend's read of a map's header and its first sprite-file name. Half of
// the inputs are any bytes; the other half are laid over the sample game's map in patches
// (a new length, then offset and byte triples). Every outcome is the repair of one byte or
// a message, and no byte but that one ever changes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dosfile/gamepath.h"
#include "fixtures/gamedir.h"
#include "fixtures/mapfile.h"
#include "fixtures/sampleworld.h"
#include "tools/tilemend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fixtures::gamedir dir("tilemendfuzz");
  static const std::vector<std::uint8_t> sample = fixtures::mapfile(fixtures::samplemap());
  std::vector<std::uint8_t> map(data, data + size);
  if (size >= 3 && (data[0] & 1)) {
    map = sample;
    map.resize(static_cast<std::size_t>(data[1] | data[2] << 8 | (data[0] & 0x70) << 12) % (sample.size() + 64),
               data[1]);
    for (std::size_t i = 3; i + 2 < size && !map.empty(); i += 3)
      map[static_cast<std::size_t>(data[i] | data[i + 1] << 8) % map.size()] = data[i + 2];
  }
  dir.write("F.MAP", map);
  std::istringstream in;
  std::ostringstream out, err;
  tools::runtilemend({dir.file("F.MAP")}, in, out, err);
  std::vector<std::uint8_t> after;
  dosfile::readhost(dir.file("F.MAP"), after);
  if (after.size() != map.size()) __builtin_trap();
  int changed = 0;
  for (std::size_t i = 0; i < map.size(); ++i) changed += after[i] != map[i];
  if (changed > 1) __builtin_trap();
  return 0;
}
