// The tile set (KSP file): palette, 16 x 16 tiles and the 100 animation records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolma {

constexpr int tilebytes = 256;         // 16 x 16 pixels
constexpr int numtileanims = 100;
constexpr int tileanimbytes = 8;
constexpr int numtilevalues = 2048;    // entries of tileidx
constexpr int kspheaderbytes = 772;    // version, palette, count
constexpr int ksptilesoffset = 770;    // where the count starts

struct tileanim {
  std::uint16_t start = 0;
  std::uint16_t end = 0;     // inclusive
  std::uint16_t delay = 0;   // 0: off
  std::uint16_t mode = 0;    // 0 forward, 1 backward, 2 random, 3 ping-pong
};

struct tilesetstate {
  std::uint16_t numtiles = 0;  // tiles loaded into buffers.tilegraphics
  tileanim anims[numtileanims];
};
extern tilesetstate tileset;

// The palette (into activepalette, not to the DAC), the tiles and the animations from a
// whole KSP file named `name` in messages. With withpalette false the palette is left as
// it is (the reload of ENFORCEANIMATION). More tiles than the tile buffer holds, an
// active animation over values outside the translation table, or a file cut short end
// the engine through fatal.
void readtileset(const std::string& name, const std::vector<std::uint8_t>& bytes,
                 bool withpalette);

// The tile set named by the current map: fatal "Could not open specified KSP file." when
// it cannot be opened.
void loadtileset(const std::string& name, bool withpalette);

// The pixels of tile t, or nullptr when t is not a loaded tile.
const std::uint8_t* tilepixels(std::uint32_t t);

}  // namespace kolma
