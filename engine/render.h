// The map view: both tile layers, the figures and the script drawing layer composed into
// `virtualscreen` in the order the view switches choose.
#pragma once

#include <cstdint>
#include <vector>

namespace kolma {

// With `kspspeed`: one byte per tile pixel, 0 where the pixel is set and 255 where it is
// colour 0, as large as the tile buffer.
extern std::vector<std::uint8_t> tilemasks;

// The figures of the last frame in drawing order.
constexpr int maxdrawlist = 106;  // the party, slots 5 to 100, the auto party
extern std::uint8_t drawlist[maxdrawlist];
extern int drawlistlength;

// Flips at every shaken frame.
extern std::uint8_t quakephase;

// Start-up: the script drawing layer cleared and, with `kspspeed`, the tile masks and the
// masked layer-1 routine.
void renderinit();
// The masks from the loaded tiles; run whenever the tiles change.
void buildtilemasks();

void renderframe();                           // at the tracked camera
void renderat(std::int32_t cx, std::int32_t cy);  // at a given camera
void quakerender();                           // one shaken frame
// A frame at the camera shaken by the amplitudes, the phase flipped as QUAKE flips its own.
void shakenrender(std::int32_t xamp, std::int32_t yamp, std::uint8_t& phase);

// The pictures a frame is made of.
void drawlayer0(std::int32_t cx, std::int32_t cy);
extern void (*layer1routine)(std::int32_t cx, std::int32_t cy);
void drawlayer1(std::int32_t cx, std::int32_t cy);
void drawlayer1masked(std::int32_t cx, std::int32_t cy);
void drawlayer1trans1(std::int32_t cx, std::int32_t cy);
void drawlayer1trans2(std::int32_t cx, std::int32_t cy);
void drawentities(std::int32_t cx, std::int32_t cy);
void drawentity(int slot, std::int32_t cx, std::int32_t cy);
void drawkclayer();

}  // namespace kolma
