// The drawing layer's primitives and built-ins: rectangles, pictures from the script data
// buffer, tiles, PCX pictures, enemy frames, and the two that work on the whole screen.
#include "engine/scriptdraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/gamefile.h"
#include "engine/buffers.h"
#include "engine/display.h"
#include "engine/enemies.h"
#include "engine/fatal.h"
#include "engine/fonts.h"
#include "engine/interpreter.h"
#include "engine/pcx.h"
#include "engine/viewstate.h"
#include "engine/worldroutines.h"

namespace kolma {

namespace {

using i64 = std::int64_t;

i64 arg() { return static_cast<std::int32_t>(evalexpr()); }

// File names and texts pass through the string buffer of the built-ins.

// The span of source bytes from offset, within a buffer of size bytes (empty outside).
struct span {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};
span from(const std::vector<std::uint8_t>& buffer, i64 offset) {
  if (offset < 0 || offset >= static_cast<i64>(buffer.size())) return {};
  return {buffer.data() + offset, buffer.size() - static_cast<std::size_t>(offset)};
}

enum class blitkind { opaque, sprite, colour };

void blit(blitkind kind, i64 x, i64 y, i64 w, i64 h, std::uint8_t colour, const std::uint8_t* source,
          std::size_t available) {
  if (w < 0 || h < 0 || !source) return;
  if (h == 0) h = 1;
  if (w == 0 && kind != blitkind::opaque) w = 1;
  i64 c0 = std::max<i64>(0, -x), c1 = std::min<i64>(w, kclayerwidth - x);
  i64 r0 = std::max<i64>(0, -y), r1 = std::min<i64>(h, kclayerheight - y);
  for (i64 r = r0; r < r1; ++r) {
    std::uint8_t* row = kclayer + (y + r) * kclayerwidth + x;
    for (i64 c = c0; c < c1; ++c) {
      i64 at = r * w + c;
      if (at >= static_cast<i64>(available)) return;  // rows only grow from here
      std::uint8_t v = source[at];
      if (kind == blitkind::opaque)
        row[c] = v;
      else if (v == 31 && kind == blitkind::colour)
        row[c] = colour;
      else if (v)
        row[c] = v;
    }
  }
}

// The rectangle of two corners in either order, both included.
void fillcorners(i64 x1, i64 y1, i64 x2, i64 y2, std::uint8_t colour) {
  i64 top = std::max<i64>(std::min(y1, y2), 0), bottom = std::min<i64>(std::max(y1, y2), kclayerheight - 1);
  for (i64 row = top; row <= bottom; ++row) kcfillspan(std::min(x1, x2), row, std::max(x1, x2) + 1, colour);
}

}  // namespace

void kcblit(i64 x, i64 y, i64 w, i64 h, const std::uint8_t* source, std::size_t available) {
  blit(blitkind::opaque, x, y, w, h, 0, source, available);
}
void kcsprite(i64 x, i64 y, i64 w, i64 h, const std::uint8_t* source, std::size_t available) {
  blit(blitkind::sprite, x, y, w, h, 0, source, available);
}
void kccolourblit(i64 x, i64 y, i64 w, i64 h, std::uint8_t colour, const std::uint8_t* source,
                  std::size_t available) {
  blit(blitkind::colour, x, y, w, h, colour, source, available);
}

void kcfillspan(i64 x1, i64 y, i64 x2, std::uint8_t colour) {
  if (y < 0 || y >= kclayerheight) return;
  x1 = std::max<i64>(x1, 0);
  x2 = std::min<i64>(x2, kclayerwidth);
  if (x1 < x2) std::memset(kclayer + y * kclayerwidth + x1, colour, static_cast<std::size_t>(x2 - x1));
}

void kcclearroutine() { std::memset(kclayer, 0, sizeof kclayer); }

void kcclearregionroutine() {
  i64 x1 = arg(), y1 = arg(), x2 = arg(), y2 = arg();
  fillcorners(x1, y1, x2, y2, 0);
}

void kcrectroutine() {
  i64 x1 = arg(), y1 = arg(), x2 = arg(), y2 = arg();
  std::uint8_t colour = static_cast<std::uint8_t>(evalexpr());
  fillcorners(x1, y1, x2, y2, colour);
}

void kcblitimageroutine() {
  i64 x = arg(), y = arg(), w = arg(), h = arg(), offset = arg();
  span s = from(buffers.kcdatabuf, offset);
  kcblit(x, y, w, h, s.data, s.size);
}

void kctblitimageroutine() {
  i64 x = arg(), y = arg(), w = arg(), h = arg(), offset = arg();
  span s = from(buffers.kcdatabuf, offset);
  kcsprite(x, y, w, h, s.data, s.size);
}

// The tile's own pixels: the animation table is not applied.
void kcblittileroutine() {
  i64 x = arg(), y = arg(), tile = arg();
  if (tile < 0 || tile > INT32_MAX / 256) return;
  span s = from(buffers.tilegraphics, tile * 256);
  if (s.size < 256) return;
  kcsprite(x, y, 16, 16, s.data, 256);
}

void kcputpcxroutine() {
  grabstring(stringbuf, sizeof stringbuf);
  i64 x = arg(), y = arg();
  pcxreader pcx = readpcxheader(stringbuf);
  pcxdecoderect(pcx, kclayer, kclayerwidth, kclayerheight, x, y);
}

void kcloadpcxroutine() {
  grabstring(stringbuf, sizeof stringbuf);
  i64 offset = arg();
  pcxreader pcx = readpcxheader(stringbuf);
  pcxdecodeflat(pcx, buffers.kcdatabuf.data(), buffers.kcdatabuf.size(), offset);
}

// Only the part of the asked range that the file holds and the buffer has room for is
// copied; a file that cannot be opened ends the engine with its name.
void kcloadrawroutine() {
  grabstring(stringbuf, sizeof stringbuf);
  i64 bufoffset = arg(), fileoffset = arg(), length = arg();
  std::optional<std::vector<std::uint8_t>> file = gamefile::readall(stringbuf);
  if (!file) fatal(gamefile::unopened(std::string("KCLOADRAW: could not open ") + stringbuf + ".", stringbuf));
  i64 filesize = static_cast<i64>(file->size()), bufsize = static_cast<i64>(buffers.kcdatabuf.size());
  if (length <= 0 || fileoffset < 0 || fileoffset >= filesize) return;
  i64 n = std::min(length, filesize - fileoffset);
  // Bytes that would land before or past the buffer are dropped.
  i64 skip = std::max<i64>(0, -bufoffset);
  i64 end = std::min(bufoffset + n, bufsize);
  if (bufoffset + skip >= end) return;
  std::memcpy(buffers.kcdatabuf.data() + bufoffset + skip, file->data() + fileoffset + skip,
              static_cast<std::size_t>(end - bufoffset - skip));
}

void kcdrawenemyroutine() {
  i64 x = arg(), y = arg(), slot = arg(), frame = arg();
  const std::uint8_t* pixels = enemyframe(static_cast<std::int32_t>(slot), static_cast<std::int32_t>(frame));
  if (!pixels) return;
  const enemyinfo& e = enemyslots[slot];
  kcsprite(x, y, e.framew, e.frameh, pixels, static_cast<std::size_t>(e.framesize));
}

// Texts and numbers in the small font, 8 pixels a character; the font's drawing keeps
// to the layer.
void kctextroutine() {
  int x = static_cast<int>(arg()), y = static_cast<int>(arg());
  grabstring(stringbuf, sizeof stringbuf);
  printsmalllayer(x, y, stringbuf);
}

void kccolortextroutine() {
  int x = static_cast<int>(arg()), y = static_cast<int>(arg());
  std::uint8_t colour = static_cast<std::uint8_t>(evalexpr());
  grabstring(stringbuf, sizeof stringbuf);
  printcolourlayer(x, y, colour, stringbuf);
}

void kccentertextroutine() {
  int y = static_cast<int>(arg());
  grabstring(stringbuf, sizeof stringbuf);
  printsmalllayer(160 - 4 * static_cast<int>(std::strlen(stringbuf)), y, stringbuf);
}

void kctextnumroutine() {
  int x = static_cast<int>(arg()), y = static_cast<int>(arg());
  numtostring(evalexpr(), stringbuf);
  printsmalllayer(x, y, stringbuf);
}

void kccolortextnumroutine() {
  int x = static_cast<int>(arg()), y = static_cast<int>(arg());
  std::uint32_t number = evalexpr();
  std::uint8_t colour = static_cast<std::uint8_t>(evalexpr());
  numtostring(number, stringbuf);
  printcolourlayer(x, y, colour, stringbuf);
}

void kcenemynameroutine() {
  int x = static_cast<int>(arg()), y = static_cast<int>(arg());
  i64 slot = arg();
  if (slot < 0 || slot >= numenemyslots) return;
  std::memset(stringbuf, 0, sizeof stringbuf);
  std::memcpy(stringbuf, enemyslots[slot].name, sizeof enemyslots[slot].name - 1);
  printsmalllayer(x, y, stringbuf);
}

void sysclearscreenroutine() { std::memset(virtualscreen, 0, sizeof virtualscreen); }

void sysdisplaypcxroutine() {
  grabstring(stringbuf, sizeof stringbuf);
  loadpcx(stringbuf);
}

void vgadumproutine() { pageflip(); }

}  // namespace kolma
