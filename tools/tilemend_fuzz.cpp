// Fuzz target: tilemend's read of a map's header and its first sprite-file name, over any
// bytes. Every outcome is the repair of one byte or a message, and no byte but that one
// ever changes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dosfile/gamepath.h"
#include "fixtures/gamedir.h"
#include "tools/tilemend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fixtures::gamedir dir("tilemendfuzz");
  std::vector<std::uint8_t> map(data, data + size);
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
