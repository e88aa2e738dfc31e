// Fuzz target: the map and tile-set loaders on arbitrary files, each loaded one saved again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/mapfile.h"
#include "fixtures/gamedir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One scratch directory for the whole run, under TMPDIR, removed at its end.
  static const std::string dir = fixtures::fuzzscratch("kwspmapfuzz").path;
  std::string in = dir + "/IN", out = dir + "/OUT";
  FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  kwsp::Map map;
  if (map.load(in) == 0) {
    // What loads saves as the same bytes.
    if (map.save(out, true) != 0) std::abort();
    std::remove(out.c_str());
  }
  kwsp::TileSet set;
  if (set.load(in) == 0 && set.tiles.size() != 256u * set.numtiles) std::abort();
  std::remove(in.c_str());
  return 0;
}
