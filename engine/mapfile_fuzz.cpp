// Fuzz target: a small good map and tile set with bytes of the input laid over them,
// read, then drawn at a camera and with switches taken from the input. Every outcome must
// be a frame or the engine's own fatal error, never a read or write outside a buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/fatal.h"
#include "engine/mapfile.h"
#include "engine/party.h"
#include "engine/render.h"
#include "engine/tileanim.h"
#include "engine/tileset.h"
#include "engine/viewstate.h"
#include "fixtures/mapfile.h"
#include "fixtures/tileset.h"

namespace {

std::vector<std::uint8_t> goodmap() {
  fixtures::mapspec m;
  m.kspname = "F.KSP";
  m.width = 6;
  m.height = 5;
  for (int i = 0; i < 30; ++i) {
    m.layer0.push_back(static_cast<std::uint16_t>(i % 4));
    m.layer1.push_back(static_cast<std::uint16_t>(i % 3));
  }
  fixtures::mapentity e;
  e.x = 2, e.y = 3;
  m.entities = {e, e};
  m.movescripts = {"R1", "D2"};
  return fixtures::mapfile(m);
}

std::vector<std::uint8_t> goodtiles() {
  fixtures::tilesetspec t;
  for (int i = 0; i < 4; ++i) t.tiles.push_back(fixtures::solidtile(static_cast<std::uint8_t>(i)));
  t.anims = {{0, 3, 1, 0}, {1, 2, 1, 3}};
  return fixtures::tilesetfile(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolma;
  fatalthrows = true;
  if (buffers.tilelayer0.empty()) {
    config = setupconfig{};
    config.map = 4096;
    config.ksp = 4096;
    config.kspspeed = 1;
    allocbuffers();
    renderinit();
  }
  if (size < 8) return 0;
  static const std::vector<std::uint8_t> map0 = goodmap(), tiles0 = goodtiles();
  std::vector<std::uint8_t> map = map0, tiles = tiles0;
  // Header: which file the patches go to, the new length, camera and switches.
  std::vector<std::uint8_t>& target = data[0] & 1 ? tiles : map;
  std::size_t length = static_cast<std::size_t>(data[1] | data[2] << 8) % (target.size() + 64);
  target.resize(length, data[3]);
  for (std::size_t i = 8; i + 2 < size; i += 3) {
    std::size_t at = static_cast<std::size_t>(data[i] | data[i + 1] << 8);
    if (!target.empty()) target[at % target.size()] = data[i + 2];
  }
  try {
    readmapfile("F.MAP", map);
    readtileset("F.KSP", tiles, true);
    resettileidx();
    buildtilemasks();
    for (int i = 0; i < 5; ++i) animatetiles();
    numchars = static_cast<std::int8_t>(data[4] % 6);
    view = viewswitches{};
    view.cameratracking = data[4] & 0x80 ? 1 : 0;
    view.xwin = static_cast<std::int8_t>(data[5]) * 37;
    view.ywin = static_cast<std::int8_t>(data[6]) * 29;
    view.parallaxc = data[7] % 6;
    view.pmultx = view.pmulty = data[5];
    view.pdivx = view.pdivy = data[6] % 4;
    view.layer1trans = static_cast<std::int8_t>(data[7] >> 4 & 3);
    view.layerkc = static_cast<std::int8_t>(data[7] >> 6);
    renderframe();
  } catch (const FatalExit&) {
  }
  return 0;
}
