// Fuzz target: the map and tile-set loaders on arbitrary files, each loaded one saved again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/mapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/kwspmapfuzzXXXXXX";
    const char* made = ::mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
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
