// readtileset: a KSP file into the palette, the tile buffer and the animation records.
#include "engine/tileset.h"

#include "engine/gamefile.h"
#include "dosfile/lebytes.h"
#include "engine/buffers.h"
#include "engine/fatal.h"
#include "engine/palette.h"

namespace kolma {

// numtiles is 0 until a load succeeds, so tilepixels returns nullptr for every tile before that.
tilesetstate tileset;

// Reads front to back, checking sizes before the tile copy. The code after each fail relies on
// fatal not returning.
void readtileset(const std::string& name, const std::vector<std::uint8_t>& bytes,
                 bool withpalette) {
  auto fail = [&](const std::string& what) { fatal(name + ": " + what); };
  dosfile::Reader in(bytes);
  in.skip(2);  // the version word, 2, is not looked at
  if (withpalette) {
    std::uint8_t palette[palettesize];
    // Goes through a local copy, so a file cut short here leaves activepalette unchanged.
    in.bytes(palette, palettesize);
    if (in.bad) fail("the file ends inside the palette");
    for (int i = 0; i < palettesize; ++i) activepalette[i] = palette[i];
  } else {
    // The bytes must still be passed over, or the count would be read from the palette.
    in.skip(palettesize);
  }
  std::uint16_t count = in.u16();
  if (in.bad) fail("the file ends before the tile count");
  std::size_t need = static_cast<std::size_t>(count) * tilebytes;
  if (need > buffers.tilegraphics.size())
    fail(std::to_string(count) + " tiles are more than the tile buffer holds (" +
         std::to_string(buffers.tilegraphics.size() / tilebytes) + ")");
  // One check covers the tiles and the 800 bytes of records, so 2 tiles need 512 + 800 = 1312
  // bytes here; the inner test only picks the message.
  if (!in.has(need + numtileanims * tileanimbytes))
    fail(in.has(need) ? "the file ends inside the animations" : "the file ends inside the tiles");
  in.bytes(buffers.tilegraphics.data(), need);
  tileanim anims[numtileanims];
  for (int i = 0; i < numtileanims; ++i) {
    anims[i].start = in.u16();
    anims[i].end = in.u16();
    anims[i].delay = in.u16();
    anims[i].mode = in.u16();
    // An animation that is off or has no mode never touches the table.
    bool active = anims[i].delay != 0 && anims[i].mode <= 3;
    // An active record ending at 2047 passes and one ending at 2048 is fatal; with delay 0 either
    // loads.
    if (active && (anims[i].start >= numtilevalues || anims[i].end >= numtilevalues))
      fail("animation " + std::to_string(i) + " runs over tile values " +
           std::to_string(anims[i].start) + " to " + std::to_string(anims[i].end) +
           "; the translation table ends at " + std::to_string(numtilevalues - 1));
  }
  // The count and records are stored only once every record has passed.
  tileset.numtiles = count;
  for (int i = 0; i < numtileanims; ++i) tileset.anims[i] = anims[i];
}

void loadtileset(const std::string& name, bool withpalette) {
  // The version, the palette, a count of 16 bits, that many tiles and the animations.
  constexpr std::uint64_t largest = 2 + palettesize + 2 + 65535 * std::uint64_t{tilebytes} + numtileanims * tileanimbytes;
  auto bytes = gamefile::readall(name, largest);
  if (!bytes) fatal(gamefile::unopened("Could not open specified KSP file.", name));
  // The limit is 16778532 bytes: 772 of header, 65535 tiles of 256 and 800 of records.
  if (bytes->size() > largest) fatal(name + ": " + gamefile::toolong(largest));
  readtileset(name, *bytes, withpalette);
}

// The pointer leads into the shared tile buffer, so reloading changes the pixels behind it. The
// second check guards against a buffer smaller than the count implies: tile 3 needs bytes 768 to
// 1023.
const std::uint8_t* tilepixels(std::uint32_t t) {
  if (t >= tileset.numtiles) return nullptr;
  std::size_t at = static_cast<std::size_t>(t) * tilebytes;
  if (at + tilebytes > buffers.tilegraphics.size()) return nullptr;
  return buffers.tilegraphics.data() + at;
}

}  // namespace kolma
