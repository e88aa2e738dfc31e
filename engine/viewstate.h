// The map view's camera and switches that scripts set, and the script drawing layer.
#pragma once

#include <cstdint>

namespace kolma {

struct viewswitches {
  std::int32_t xwin = 0, ywin = 0;      // camera: map pixel at the view's top-left
  std::int32_t xwin1 = 0, ywin1 = 0;    // layer-1 camera when foregroundlock is 0
  std::int8_t cameratracking = 1;       // the camera follows the leader
  std::int8_t layer0 = 1;               // draw tile layer 0
  std::int8_t layer1 = 1;               // draw tile layer 1
  std::int8_t drawparty = 1;            // draw the party
  std::int8_t drawentities = 1;         // draw the map's entities
  std::int32_t foregroundlock = 1;      // layer 1 scrolls with the camera
  std::int8_t layerkc = 0;              // 0 off, 1 on top, 2 under layer 1, 3 after layer 0
  std::int8_t layer1trans = 0;          // 0 opaque, 1 or 2 translucent
  std::int8_t layerkctrans = 0;
  std::uint8_t parallaxc = 0;           // layer order and parallax mode
  std::uint8_t pmultx = 0, pmulty = 0;  // parallax multipliers
  std::uint8_t pdivx = 0, pdivy = 0;    // parallax divisors
  std::int32_t quake = 0;               // non-zero: every frame shakes the camera
  std::int32_t quakex = 0, quakey = 0;  // shake amplitudes
  std::int32_t screengradient = 0;      // non-zero: the view is remapped
  std::uint8_t hookretrace = 0;         // map event run before every frame; 0 none
};

extern viewswitches view;

// The script drawing layer: 320 x 200, row stride 320; colour 0 is transparent.
constexpr int kclayerwidth = 320;
constexpr int kclayerheight = 200;
extern std::uint8_t kclayer[kclayerwidth * kclayerheight];

}  // namespace kolma
