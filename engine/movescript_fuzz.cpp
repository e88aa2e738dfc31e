// Fuzz target: map figures and the party walking movement texts taken from the input, with
// their record fields (pattern, speed, obstruction mode, chase, wander box and zone, read
// position) taken from it too, on a small map whose cells come from the input. Every
// outcome must be movement or the engine's own fatal error, never a read or write outside
// a buffer, also for figures that walk off the map.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/entity.h"
#include "engine/entityio.h"
#include "engine/entityspeed.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/mapentities.h"
#include "engine/mapfile.h"
#include "engine/mapstate.h"
#include "engine/movescript.h"
#include "engine/party.h"
#include "engine/random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolma;
  fatalthrows = true;
  if (buffers.movementtext.empty()) {
    config = setupconfig{};
    allocbuffers();
  }
  constexpr std::size_t fields = 12, figures = 4;
  if (size < fields * figures + 16) return 0;
  seedrandom(data[0]);
  map = mapheader{};
  map.width = 8;
  map.height = 6;
  buffers.infolayer.assign(48, 0);
  for (std::size_t i = 0; i < 16; ++i) buffers.infolayer[data[i] % 48] = data[(i + 7) % 16];
  maptables = loadedmap{};
  std::size_t textsize = size - fields * figures - 16;
  std::memset(buffers.movementtext.data(), 0, buffers.movementtext.size());
  if (textsize > buffers.movementtext.size()) textsize = buffers.movementtext.size();
  // Most bytes become letters, blanks and digits of the language, so that texts run long
  // before an invalid byte ends them; bytes from 240 on stay as they are.
  static constexpr char alphabet[] = "UDLRSWCBXYFZ 0123456789";
  for (std::size_t i = 0; i < textsize; ++i) {
    std::uint8_t b = data[16 + fields * figures + i];
    buffers.movementtext[i] = b >= 240 ? b : static_cast<std::uint8_t>(b % 40 < 23 ? alphabet[b % 40] : b % 40 < 25 ? 0 : alphabet[13 + b % 10]);
  }
  maptables.movescriptsize = static_cast<std::uint32_t>(textsize);
  maptables.movescriptcount = 3;
  for (int k = 0; k < 3; ++k)
    maptables.movescriptofs[k] = textsize ? static_cast<std::uint32_t>(data[k] % textsize) : 0;
  for (entity& e : entityslots) e = entity{};
  numchars = static_cast<std::int8_t>(data[1] % 6);
  autoparty = data[2] & 1;
  entityend = 5 + static_cast<int>(figures);
  for (std::size_t k = 0; k < figures; ++k) {
    const std::uint8_t* f = data + 16 + k * fields;
    entity& e = entityslots[5 + k];
    e.locx = f[0] % 10;
    e.locy = f[1] % 8;
    e.x = static_cast<std::uint16_t>(e.locx * 16);
    e.y = static_cast<std::uint16_t>(e.locy * 16);
    e.movecode = f[2] == 0x7f ? 6 : f[2] % 6;
    e.speed = f[3] % 9;
    e.obsmode = f[4] & 1;
    e.activemode = f[4] & 2;
    e.chasing = f[5] % 3;
    e.chasedist = f[6];
    e.chasespeed = f[7] % 8;
    e.step = f[8];
    e.delay = f[9];
    e.movescript = f[10] % 5;
    e.wanderzone = f[11] % 128;
    e.x1 = f[8] % 8, e.y1 = f[9] % 6, e.x2 = f[10] % 8, e.y2 = f[11] % 6;
    e.scriptofs = f[2] & 0x80 ? encodescriptofs({scripttext::movement, f[3]}) : 0;
  }
  entityslots[0].speed = data[3] % 8;
  entityslots[0].scriptofs = mapscriptstart(data[4] % 4);
  statementbudget = 1000;
  try {
    for (int t = 0; t < 400; ++t) {
      entitiestick();
      partymovespeed();
    }
  } catch (const FatalExit&) {
  }
  statementbudget = -1;
  return 0;
}
