// The text-box picture: a bevelled frame whose inside is left transparent, so the darkened
// map shows through under the three lines of text.
#include "fixtures/pictures.h"
#include "sample/samplegame.h"

namespace sample {

void writetextbox(const std::string& dir) {
  constexpr int w = 320, h = 66;
  fixtures::picture box(w, h, 0);
  const std::uint8_t ring[] = {grey(3), shade(sea, 9), shade(sea, 6), shade(sea, 3), grey(3)};
  for (int i = 0; i < 5; ++i) {
    for (int x = i; x < w - i; ++x) box.at(x, i) = box.at(x, h - 1 - i) = ring[i];
    for (int y = i; y < h - i; ++y) box.at(i, y) = box.at(w - 1 - i, y) = ring[i];
  }
  // Rounded corners: the outermost pixels go, the next ring steps in.
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
    int sx = x ? -1 : 1, sy = y ? -1 : 1;
    box.at(x, y) = box.at(x + sx, y) = box.at(x, y + sy) = 0;
    box.at(x + sx, y + sy) = grey(3);
  }
  writefile(dir, "BOX.RAW", fixtures::boxfile(box));
}

}  // namespace sample
