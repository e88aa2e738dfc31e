// The title picture behind the title menu: a dawn sky over green hills, the town's roofs
// on the far hill and the sun rising behind them.
#include <cmath>

#include "fixtures/pcxfile.h"
#include "sample/pixelart.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

fixtures::picture titlepicture() {
  fixtures::picture p(320, 200, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) p.at(x, y) = shade(y < 60 ? blue : lavender, y < 60 ? 2 + y / 12 : std::min(11, 4 + (y - 60) / 14));
  ellipse(p, 232, 118, 26, 26, [](double dx, double dy) {
    return shade(gold, static_cast<int>(std::lround(9 - 2 * std::sqrt(dx * dx + dy * dy))));
  });
  // Two rows of hills, the far one darker.
  for (int x = 0; x < 320; ++x) {
    int far = 128 + static_cast<int>(10 * std::sin(x / 37.0) + 6 * std::sin(x / 13.0 + 1));
    int nearer = 160 + static_cast<int>(12 * std::sin(x / 53.0 + 2) + 4 * std::sin(x / 9.0));
    for (int y = far; y < 200; ++y) p.at(x, y) = shade(forest, 3 + (x / 7 + y / 5) % 2);
    for (int y = nearer; y < 200; ++y) p.at(x, y) = shade(green, 5 + (y - nearer) / 12 + (x + y) % 3 / 2);
  }
  // The town on the far hill: walls and red roofs.
  for (int house = 0; house < 5; ++house) {
    int x0 = 40 + 22 * house, top = 116 - (house % 2) * 4;
    for (int y = top; y < top + 14; ++y)
      for (int x = x0; x < x0 + 16; ++x) {
        bool roof = y < top + 6 && std::abs(x - (x0 + 8)) <= (y - top) + 2;
        if (roof) p.at(x, y) = shade(crimson, 5);
        else if (y >= top + 6) p.at(x, y) = shade(sand, (x == x0 + 7 || x == x0 + 8) && y > top + 9 ? 2 : 8);
      }
  }
  return p;
}

}  // namespace

void writetitle(const std::string& dir) {
  palette pal = samplepalette();
  writefile(dir, "TITLE.PCX", fixtures::pcxpicture(titlepicture(), std::vector<std::uint8_t>(pal.begin(), pal.end())));
}

}  // namespace sample
