// Composition of the map view: camera, layer order, parallax, translucency, figures.
#include "engine/render.h"

#include <algorithm>
#include <cstring>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/entityspeed.h"
#include "engine/interpreter.h"
#include "engine/mapentities.h"
#include "engine/mapstate.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/random.h"
#include "engine/tileanim.h"
#include "engine/tileset.h"
#include "engine/viewstate.h"

namespace kolma {

// Empty after a renderinit without `kspspeed`; drawlayer1masked checks the size before it reads a
// mask.
std::vector<std::uint8_t> tilemasks;
std::uint8_t drawlist[maxdrawlist];
int drawlistlength = 0;
std::uint8_t quakephase = 0;
// Frames reach layer 1 through this pointer. It starts at the plain routine and renderinit chooses
// again from the configuration.
void (*layer1routine)(std::int32_t, std::int32_t) = drawlayer1;

// Needs the tile buffer already allocated, since the masks take their size from it. They start at
// 255, which marks each pixel as colour 0 until buildtilemasks reads the real tiles.
void renderinit() {
  std::memset(kclayer, 0, sizeof kclayer);
  if (config.kspspeed) {
    tilemasks.assign(buffers.tilegraphics.size(), 255);
    layer1routine = drawlayer1masked;
  } else {
    tilemasks.clear();
    layer1routine = drawlayer1;
  }
}

void buildtilemasks() {
  // The smaller of the tile set's size and the buffer's, so a tile count too large for the buffer
  // cannot lead the loop past its end.
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(tileset.numtiles) * tilebytes,
                                        buffers.tilegraphics.size());
  if (tilemasks.size() < n) tilemasks.resize(buffers.tilegraphics.size(), 255);
  for (std::size_t i = 0; i < n; ++i) tilemasks[i] = buffers.tilegraphics[i] ? 0 : 255;
}

namespace {

// Tile shown for a layer's value, or nullptr for a value outside the translation table
// or a tile the tile set does not have.
const std::uint8_t* shown(std::uint16_t value, std::uint32_t* t) {
  // Leaves *t untouched; callers start it at 0, so such a value looks like tile 0 to them.
  if (value >= numtilevalues) return nullptr;
  *t = tileidx[value];
  return tilepixels(*t);
}

// Shown for a layer-0 cell whose tile does not exist.
constexpr std::uint8_t blanktile[tilebytes] = {};

// C++'s % takes the sign of a, which would give a negative cell index. Here -32 mod 640 is 608. m
// must be above 0.
std::int64_t floormod(std::int64_t a, std::int64_t m) {
  std::int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// The walk over the cells that cover the view for a layer seen from (cx, cy), handing
// each cell's screen position and value to draw.
template <typename Draw>
void walklayer(const std::vector<std::uint16_t>& layer, bool parallax, std::int32_t cx,
               std::int32_t cy, Draw draw) {
  std::int64_t w = map.width, h = map.height;
  // An empty map or a layer shorter than the map draws nothing; without this the row pointer below
  // could run past the layer.
  if (w == 0 || h == 0 || layer.size() < static_cast<std::size_t>(w * h)) return;
  std::int64_t px = cx, py = cy;
  if (parallax) {
    // A divisor of 0 counts as 1: the layer then scrolls at the multiplier's rate.
    px = px * view.pmultx / (view.pdivx ? view.pdivx : 1);
    py = py * view.pmulty / (view.pdivy ? view.pdivy : 1);
    // A scaled position past the map's far edge starts over: 1312 at half speed is 656, which on a
    // 640-pixel map becomes 16. Negative positions are left to the floor division below.
    if (px >= 16 * w) px %= 16 * w;
    if (py >= 16 * h) py %= 16 * h;
  }
  // Floor division: a camera left of or above the map still starts its walk at a cell
  // that covers the view's first pixel.
  std::int64_t c0 = (px - floormod(px, 16)) / 16, r0 = (py - floormod(py, 16)) / 16;
  // The view begins at screen column and row 16, and the first cell starts up to 15 pixels before
  // it. For px 165 the cell is 10, 5 of its pixels are hidden, and ox is 11.
  int ox = static_cast<int>(16 - (px - 16 * c0));
  int oy = static_cast<int>(16 - (py - 16 * r0));
  // A camera off the map reads the cells the layer's wrap puts there.
  c0 = floormod(c0, w);
  r0 = floormod(r0, h);
  std::int64_t r = r0;
  // Runs until the tiles pass screen row 215 and column 335. With ox 16 a row takes 20 tiles, with
  // a smaller ox 21. Both indexes wrap, so a map smaller than the view repeats.
  for (int y = oy; y <= 215; y += 16) {
    std::int64_t c = c0;
    const std::uint16_t* row = layer.data() + r * w;
    for (int x = ox; x <= 335; x += 16) {
      draw(x, y, row[c]);
      if (++c == w) c = 0;
    }
    if (++r == h) r = 0;
  }
}

// PARALLAXC 2 scrolls layer 0 at its own rate, 3 does so for layer 1, and 4 or more for both.
bool layer0parallax() { return view.parallaxc == 2 || view.parallaxc >= 4; }
bool layer1parallax() { return view.parallaxc >= 3; }

template <typename Blit>
void drawlayer1with(std::int32_t cx, std::int32_t cy, Blit blit) {
  walklayer(buffers.tilelayer1, layer1parallax(), cx, cy, [&](int x, int y, std::uint16_t v) {
    std::uint32_t t = 0;
    const std::uint8_t* pixels = shown(v, &t);
    // Tile 0 is a hole in layer 1, also when a value is merely translated to it, whereas layer 0
    // draws it like another tile.
    if (t == 0 || !pixels) return;
    blit(x, y, t, pixels);
  });
}

// Hands layer 1 to a translucent routine when LAYER1TRANS asks for one.
bool translucentlayer1(std::int32_t cx, std::int32_t cy) {
  // Both opaque routines ask here first, so the switch works whichever of them layer1routine
  // points to. Values other than 1 and 2 fall through to opaque drawing.
  if (view.layer1trans == 1) {
    drawlayer1trans1(cx, cy);
    return true;
  }
  if (view.layer1trans == 2) {
    drawlayer1trans2(cx, cy);
    return true;
  }
  return false;
}

void clearview() {
  // One run from the view's first pixel to its last, so the border columns between its rows are
  // zeroed too.
  std::uint8_t* from = virtualscreen + viewy * screenwidth + viewx;
  std::uint8_t* to = virtualscreen + (viewy + viewheight - 1) * screenwidth + viewx + viewwidth;
  std::fill(from, to, 0);
}

// With layer 0 off nothing else repaints the whole view, and the previous frame would show through
// the gaps.
void layer0orclear(std::int32_t cx, std::int32_t cy) {
  if (view.layer0)
    drawlayer0(cx, cy);
  else
    clearview();
}

void gradient() {
  if (view.screengradient)
    remaprect(viewx, viewy, viewx + viewwidth, viewy + viewheight, gradienttable);
}

// An event that draws a frame itself (REDRAW, WAIT) would enter itself again without end.
bool inretracehook = false;

void hook() {
  if (!view.hookretrace || inretracehook) return;
  // The destructor lowers the flag even when the event throws; left raised, it would silence the
  // hook for good. A frame drawn inside the event still appears, without running the event again.
  struct running {
    running() { inretracehook = true; }
    ~running() { inretracehook = false; }
  } guard;
  runhookevent(view.hookretrace);
}

void addslot(int slot) {
  if (drawlistlength < maxdrawlist) drawlist[drawlistlength++] = static_cast<std::uint8_t>(slot);
}

// Moves win back by 0 to amplitude - 1, or forward by as much when back is set: 100 with amplitude
// 4 gives 97 to 100, then 100 to 103. Amplitude 0 is dealt with first because the modulo would
// divide by it. A win below the amplitude goes to 0 without using up a random number.
std::int32_t shake(std::int32_t win, std::int32_t amplitude, bool back) {
  if (amplitude == 0) return win;
  if (!back && win < amplitude) return 0;
  std::int32_t r = randomnumber() % amplitude;
  return back ? win + r : win - r;
}

}  // namespace

void drawlayer0(std::int32_t cx, std::int32_t cy) {
  walklayer(buffers.tilelayer0, layer0parallax(), cx, cy, [](int x, int y, std::uint16_t v) {
    std::uint32_t t = 0;
    const std::uint8_t* pixels = shown(v, &t);
    // The cell is painted even without a tile, or it would keep the pixels of the last frame.
    drawtile(x, y, pixels ? pixels : blanktile);
  });
}

void drawlayer1(std::int32_t cx, std::int32_t cy) {
  if (translucentlayer1(cx, cy)) return;
  drawlayer1with(cx, cy, [](int x, int y, std::uint32_t, const std::uint8_t* pixels) {
    drawsprite(x, y, 16, 16, pixels);
  });
}

void drawlayer1masked(std::int32_t cx, std::int32_t cy) {
  if (translucentlayer1(cx, cy)) return;
  drawlayer1with(cx, cy, [](int x, int y, std::uint32_t t, const std::uint8_t* pixels) {
    std::size_t at = static_cast<std::size_t>(t) * tilebytes;
    // A tile without a complete mask is drawn as a plain sprite, so the mask buffer is not read
    // past its end.
    if (at + tilebytes <= tilemasks.size())
      drawmaskedtile(x, y, pixels, tilemasks.data() + at);
    else
      drawsprite(x, y, 16, 16, pixels);
  });
}

void drawlayer1trans1(std::int32_t cx, std::int32_t cy) {
  drawlayer1with(cx, cy, [](int x, int y, std::uint32_t, const std::uint8_t* pixels) {
    transblit1(x, y, 16, 16, pixels);
  });
}

void drawlayer1trans2(std::int32_t cx, std::int32_t cy) {
  drawlayer1with(cx, cy, [](int x, int y, std::uint32_t, const std::uint8_t* pixels) {
    transblit2(x, y, 16, 16, pixels);
  });
}

void drawentity(int slot, std::int32_t cx, std::int32_t cy) {
  if (slot < 0 || slot >= numentityslots) return;
  const entity& e = entityslots[slot];
  // Slots past the sprite bank's 33 sheets have nothing to show.
  std::size_t sheet = static_cast<std::size_t>(e.chrindex) * chrslotbytes;
  if (e.chrindex >= 33 || sheet + chrslotbytes > buffers.chrbank.size()) return;
  // A figure is two tiles high and stands on the lower one, so its top is 16 rows above its tile.
  // That cancels the view's 16-row border in sy, while sx still needs it. A leader at (320, 240)
  // under camera (165, 145) lands at (171, 95).
  std::int64_t sx = static_cast<std::int64_t>(e.x) - cx + 16;
  std::int64_t sy = static_cast<std::int64_t>(e.y) - cy;
  if (sx < 0 || sx > 336 || sy < -16 || sy > 216) return;
  const std::uint8_t* frame =
      buffers.chrbank.data() + sheet + static_cast<std::size_t>(entityframe(slot)) * framebytes;
  int x = static_cast<int>(sx), y = static_cast<int>(sy);
  // Near the top just the lower half is drawn, near the bottom just the upper, which keeps the
  // blit from starting above row 0 or running far below the view. At y -8 the lower half starts at
  // row 8.
  if (y < 0)
    drawsprite(x, y + 16, framewidth, 16, frame + 16 * framewidth);
  else if (y > 200)
    drawsprite(x, y, framewidth, 16, frame);
  else
    drawsprite(x, y, framewidth, frameheight, frame);
}

void drawentities(std::int32_t cx, std::int32_t cy) {
  drawlistlength = 0;
  // The leader goes in after its followers, so that on a tile they share (a member
  // joins, a map is entered, a game loaded, the order swapped) the leader is seen.
  if (view.drawparty && partysize() > 0) {
    for (int i = 1; i < partysize(); ++i) addslot(i);
    addslot(0);
  }
  if (view.drawentities)
    for (int slot = 5; slot < entityend && slot < numentityslots; ++slot) addslot(slot);
  if (autoparty && view.drawentities)
    for (int i = 0; i < numchars && 95 + i < numentityslots; ++i) addslot(95 + i);
  // Equal rows keep the order they were added in: followers, leader, map entities, auto
  // party.
  std::stable_sort(drawlist, drawlist + drawlistlength,
                   [](std::uint8_t a, std::uint8_t b) { return entityslots[a].y < entityslots[b].y; });
  for (int i = 0; i < drawlistlength; ++i) drawentity(drawlist[i], cx, cy);
}

// Placed at the view's corner whatever the camera, so the drawing layer does not scroll with the
// map.
void drawkclayer() {
  if (view.layerkctrans == 1)
    transblit1(viewx, viewy, kclayerwidth, kclayerheight, kclayer);
  else if (view.layerkctrans == 2)
    transblit2(viewx, viewy, kclayerwidth, kclayerheight, kclayer);
  else
    drawsprite(viewx, viewy, kclayerwidth, kclayerheight, kclayer);
}

void renderframe() {
  if (view.cameratracking) {
    const entity& leader = entityslots[0];
    std::int32_t x = leader.x, y = leader.y;
    // Puts the leader 155 pixels right of and 95 below the view's corner, unless that would take
    // the camera left of or above the map.
    view.xwin = x > 155 ? x - 155 : 0;
    view.ywin = y > 95 ? y - 95 : 0;
    // The far edge is applied after the clamp to 0, so it wins on a map narrower than the view: 10
    // tiles give 160 - 320 = -160, and the layers wrap to fill the rest.
    view.xwin = std::min<std::int32_t>(view.xwin, 16 * std::int32_t{map.width} - 320);
    view.ywin = std::min<std::int32_t>(view.ywin, 16 * std::int32_t{map.height} - 208);
  }
  // Comes after the tracking, so the shake is taken from the leader's present position. The hook
  // is left to renderat, which keeps it to one run a frame.
  if (view.quake) {
    quakerender();
    return;
  }
  // Runs before anything is drawn, so layer and camera switches the event changes already count in
  // this frame.
  hook();
  layer0orclear(view.xwin, view.ywin);
  if (view.layerkc == 3) drawkclayer();
  // PARALLAXC 0 and 3 put the figures under layer 1, 1 and 2 over it; from 4 on neither test holds
  // and no figures are drawn.
  if (view.parallaxc == 0 || view.parallaxc == 3) drawentities(view.xwin, view.ywin);
  if (view.layerkc == 2) drawkclayer();
  if (view.layer1) {
    if (view.foregroundlock)
      layer1routine(view.xwin, view.ywin);
    else
      layer1routine(view.xwin1, view.ywin1);
  }
  if (view.parallaxc == 1 || view.parallaxc == 2) drawentities(view.xwin, view.ywin);
  if (view.layerkc == 1) drawkclayer();
  gradient();
}

void renderat(std::int32_t cx, std::int32_t cy) {
  hook();
  layer0orclear(cx, cy);
  if (view.parallaxc == 0 || (view.parallaxc == 3 && view.drawparty)) drawentities(cx, cy);
  if (view.layer1) layer1routine(cx, cy);
  if (view.parallaxc == 1 || (view.parallaxc == 2 && view.drawparty)) drawentities(cx, cy);
  // There is one place for the drawing layer here: a value other than 0 puts it over layers and
  // figures, where renderframe tells 1, 2 and 3 apart.
  if (view.layerkc) drawkclayer();
  gradient();
}

void shakenrender(std::int32_t xamp, std::int32_t yamp, std::uint8_t& phase) {
  // Both axes use the phase as it was on entry: 0 shakes up and left, otherwise down and right.
  // The shaken camera is passed on and not stored, so view.xwin and view.ywin do not drift.
  bool back = phase != 0;
  std::int32_t cx = shake(view.xwin, xamp, back);
  std::int32_t cy = shake(view.ywin, yamp, back);
  phase ^= 1;
  renderat(cx, cy);
}

void quakerender() { shakenrender(view.quakex, view.quakey, quakephase); }

}  // namespace kolma
