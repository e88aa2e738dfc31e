// Map rendering speed: frames of the sample map with both layers, parallax behind and 20
// figures, composed headless; microseconds per frame and the share of one 10 ms logic tick
// that a frame takes. The foreground (layer 1) is drawn opaque, through the tile masks of
// `kspspeed`, translucent where the map has foreground tiles, or translucent in every cell.
// Beside it, the sample town with every figure moving and a text box open: a logic tick
// and a frame together.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/entity.h"
#include "engine/fonts.h"
#include "engine/mapentities.h"
#include "engine/mapfile.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/render.h"
#include "engine/tileanim.h"
#include "engine/tileset.h"
#include "engine/viewstate.h"
#include "fixtures/mapfile.h"
#include "fixtures/palette.h"
#include "fixtures/pictures.h"
#include "fixtures/sampleworld.h"
#include "fixtures/tileset.h"

namespace {

using namespace kolma;

void loadsample(bool masks, int translucency, bool everycell) {
  config = setupconfig{};
  config.kspspeed = masks ? 1 : 0;
  allocbuffers();
  renderinit();
  fixtures::mapspec m = fixtures::samplemap();
  // 20 figures round the leader's path, where the camera sees them.
  m.entities.clear();
  if (everycell) m.layer1.assign(static_cast<std::size_t>(m.width) * m.height, std::uint16_t{1});
  for (int i = 0; i < 20; ++i) {
    fixtures::mapentity e;
    e.x = static_cast<std::uint16_t>(4 + (i * 7) % 32);
    e.y = static_cast<std::uint16_t>(8 + (i * 5) % 14);
    e.chrindex = static_cast<std::uint8_t>(5 + i % 2);
    e.facing = static_cast<std::uint8_t>(i % 4);
    m.entities.push_back(e);
  }
  readmapfile(fixtures::samplemapname, fixtures::mapfile(m));
  readtileset(fixtures::sampletilesetname,
              fixtures::tilesetfile(fixtures::sampletileset(fixtures::gamepalette())), true);
  resettileidx();
  if (masks) buildtilemasks();
  for (int slot = 0; slot < 7; ++slot) {
    fixtures::picture frame = fixtures::pattern(16, 32 * 30, slot);
    std::copy(frame.pixels.begin(), frame.pixels.end(),
              buffers.chrbank.begin() + static_cast<std::ptrdiff_t>(slot * chrslotbytes));
  }
  std::vector<std::uint8_t> table = fixtures::transtablefile(fixtures::gamepalette());
  std::copy(table.begin(), table.end(), transtable);
  numchars = 1;
  view = viewswitches{};
  view.parallaxc = 2;  // layer 0 at half speed, figures over layer 1
  view.pmultx = view.pmulty = 1;
  view.pdivx = view.pdivy = 2;
  view.layer1trans = static_cast<std::int8_t>(translucency);
}

void renderframes(benchmark::State& state) {
  loadsample(state.range(0) != 0, static_cast<int>(state.range(1)), state.range(2) != 0);
  std::uint16_t x = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The leader walks along the path, so the camera scrolls a pixel a frame.
    entityslots[0].x = static_cast<std::uint16_t>(160 + x % 320);
    entityslots[0].y = 15 * 16;
    ++x;
    animatetiles();
    renderframe();
    benchmark::ClobberMemory();
  }
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
              static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = us;
  state.counters["tick_share_pct"] = us / 10000.0 * 100.0;
}
BENCHMARK(renderframes)
    ->ArgNames({"kspspeed", "layer1trans", "everycell"})
    ->Args({0, 0, 0})   // opaque, tile by tile
    ->Args({1, 0, 0})   // opaque through the masks
    ->Args({0, 1, 0})   // translucent where there are foreground tiles
    ->Args({0, 1, 1});  // translucent in every cell

// The town with 24 figures that all keep moving: wanderers of the three kinds, walkers
// on movement scripts and chasers after the leader; a party of two; fonts and box drawn.
void loadtown() {
  config = setupconfig{};
  allocbuffers();
  renderinit();
  fixtures::mapspec m = fixtures::townmap();
  m.movescripts = {"R3 D2 L3 U2 B", "X20 Y12 X4 Y6 B"};
  m.entities.clear();
  for (int i = 0; i < 24; ++i) {
    fixtures::mapentity e;
    e.x = static_cast<std::uint16_t>(2 + (i * 7) % 28);
    e.y = static_cast<std::uint16_t>(6 + (i * 5) % 4);
    e.chrindex = static_cast<std::uint8_t>(5 + i % 2);
    e.speed = static_cast<std::uint8_t>(4 + i % 3);
    e.movecode = static_cast<std::uint8_t>(1 + i % 4);
    e.step = 3;
    e.x1 = 1, e.y1 = 6, e.x2 = 30, e.y2 = 12;
    e.movescript = static_cast<std::uint32_t>(i % 2);
    if (i % 6 == 5) e.raw = {{57, 1}, {58, 4}, {59, 40}};  // chasers from anywhere
    m.entities.push_back(e);
  }
  readmapfile(fixtures::townmapname, fixtures::mapfile(m));
  readtileset(fixtures::sampletilesetname,
              fixtures::tilesetfile(fixtures::sampletileset(fixtures::gamepalette())), true);
  resettileidx();
  for (int slot = 0; slot < 7; ++slot) {
    fixtures::picture frame = fixtures::pattern(16, 32 * 30, slot);
    std::copy(frame.pixels.begin(), frame.pixels.end(),
              buffers.chrbank.begin() + static_cast<std::ptrdiff_t>(slot * chrslotbytes));
  }
  for (std::size_t i = 0; i < sizeof mainglyphs; ++i) mainglyphs[i] = i % 3 ? 0 : 31;
  for (std::size_t i = 0; i < sizeof boxpicture; ++i) boxpicture[i] = i % 5 ? 0 : 150;
  numchars = 2;
  partyorder[0] = 1, partyorder[1] = 2;
  view = viewswitches{};
  for (int slot = 0; slot < 2; ++slot) {
    entityslots[slot].x = 16 * 10, entityslots[slot].y = 16 * 10;
    entityslots[slot].locx = 10, entityslots[slot].locy = 10;
    entityslots[slot].chrindex = static_cast<std::uint8_t>(slot);
  }
}

void towntickandframe(benchmark::State& state) {
  loadtown();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    animatetiles();
    entitiestick();
    renderframe();
    textbox(1, "I am Mira. The road is long", "and you walk it alone.", "May I come with you?");
    benchmark::ClobberMemory();
  }
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
              static_cast<double>(state.iterations());
  int moving = 0;
  for (int slot = 5; slot < entityend; ++slot) moving += entityslots[slot].movecode != 0;
  state.counters["figures_moving"] = moving;
  state.counters["us_per_tick_and_frame"] = us;
  state.counters["tick_share_pct"] = us / 10000.0 * 100.0;
}
BENCHMARK(towntickandframe);

}  // namespace

BENCHMARK_MAIN();
