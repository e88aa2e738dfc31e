// The sample game's 256-colour palette: two grey ramps where the engine's colour tables
// expect them, and ramps of twelve shades for seventeen hues around them.
//
// The engine's box table maps a colour's brightness onto 141..159 inverted: the brightest
// map colours become 141, black becomes 159. The second ramp therefore runs the other way,
// from a dim blue-grey at 141 down to black at 159, so that every box darkens what lies under
// it (brighter ground stays a little brighter) and the white and the greyed text stay
// legible over any map.
#include <cmath>

#include "fixtures/palette.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

struct rgb {
  double r, g, b;  // 0 to 1
};

// Base colours, in the order of `hue`.
constexpr rgb hues[huecount] = {
    {0.85, 0.12, 0.10}, {0.95, 0.50, 0.10}, {0.95, 0.85, 0.20}, {0.55, 0.33, 0.15}, {0.95, 0.72, 0.55},
    {0.20, 0.75, 0.20}, {0.10, 0.65, 0.60}, {0.15, 0.35, 0.90}, {0.55, 0.20, 0.75}, {0.12, 0.45, 0.15},
    {0.10, 0.40, 0.65}, {0.85, 0.75, 0.50}, {0.50, 0.52, 0.58}, {0.95, 0.50, 0.70}, {0.85, 0.65, 0.10},
    {0.55, 0.05, 0.10}, {0.70, 0.60, 0.90},
};
constexpr int firstlow = 32;    // red to purple
constexpr int firsthigh = 160;  // forest to lavender
constexpr int boxgreylo = 141, boxgreyhi = 159;
constexpr double boxgreybrightest = 0.22;  // at 141, what the brightest map colour becomes

std::uint8_t dac(double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 63)); }

// Shade 0 is a deep version of the hue, shade 5 the hue itself, 11 nearly white.
rgb shaded(const rgb& base, int level) {
  double t = (level + 1) / 12.0;
  auto one = [t](double c) {
    if (t <= 0.5) return c * (0.15 + 0.85 * t / 0.5);
    return c + (1 - c) * (t - 0.5) / 0.5 * 0.65;
  };
  return {one(base.r), one(base.g), one(base.b)};
}

}  // namespace

std::uint8_t shade(hue h, int level) {
  if (level < 0) level = 0;
  if (level > 11) level = 11;
  int first = h < forest ? firstlow + 12 * h : firsthigh + 12 * (h - forest);
  return static_cast<std::uint8_t>(first + level);
}

palette samplepalette() {
  palette pal{};
  auto set = [&pal](int i, const rgb& c) {
    pal[3 * i] = dac(c.r);
    pal[3 * i + 1] = dac(c.g);
    pal[3 * i + 2] = dac(c.b);
  };
  for (int i = 0; i <= 31; ++i) set(i, {i / 31.0, i / 31.0, i / 31.0});
  for (int i = boxgreylo; i <= boxgreyhi; ++i) {
    double v = boxgreybrightest * (boxgreyhi - i) / (boxgreyhi - boxgreylo);
    set(i, {0.8 * v, 0.9 * v, 1.15 * v});  // a cool night tint, apart from the plain greys
  }
  for (int h = 0; h < huecount; ++h) {
    for (int level = 0; level < 12; ++level) set(shade(static_cast<hue>(h), level), shaded(hues[h], level));
  }
  set(140, {0.05, 0.07, 0.20});  // the one index left between the ramps: a night blue
  return pal;
}

void writepalette(const std::string& dir) {
  palette pal = samplepalette();
  std::vector<std::uint8_t> values(pal.begin(), pal.end());
  writefile(dir, "KOLMA.PAL", fixtures::palettefile(values));
  writefile(dir, "TRANS.TBL", fixtures::transtablefile(values));
}

}  // namespace sample
