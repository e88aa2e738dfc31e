// The menu icons: the pointer left of a chosen entry, the cursor frame round an item slot
// and the marker frame round a party member's figure in the shop.
#include "fixtures/pictures.h"
#include "sample/pixelart.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

fixtures::picture pointer() {
  fixtures::picture p = art(
      {
          "................",
          "................",
          "....yy..........",
          "....yWyy........",
          "....yWWWyy......",
          "....yWWWWWyy....",
          "....yWWWWWWWyy..",
          "....yWWWWWWWWy..",
          "....yWWWWWWYY...",
          "....yWWWWYY.....",
          "....yWWYY.......",
          "....yYY.........",
          "....Y...........",
          "................",
          "................",
          "................",
      },
      {{'y', shade(gold, 9)}, {'Y', shade(gold, 3)}, {'W', shade(yellow, 10)}});
  outline(p, grey(1));
  return p;
}

// A frame of w x h: light top and left edges, dark bottom and right, with the corners
// drawn heavier and the inside left transparent.
fixtures::picture frame(int w, int h) {
  fixtures::picture p(w, h, 0);
  std::uint8_t light = shade(gold, 9), dark = shade(gold, 3), mid = shade(gold, 6);
  for (int x = 1; x < w - 1; ++x) {
    p.at(x, 0) = light;
    p.at(x, h - 1) = dark;
  }
  for (int y = 1; y < h - 1; ++y) {
    p.at(0, y) = light;
    p.at(w - 1, y) = dark;
  }
  for (int i = 1; i < 5; ++i) {
    for (int j = 1; j < 3; ++j) {
      p.at(i, j) = p.at(j, i) = mid;
      p.at(w - 1 - i, j) = p.at(w - 1 - j, i) = mid;
      p.at(i, h - 1 - j) = p.at(j, h - 1 - i) = mid;
      p.at(w - 1 - i, h - 1 - j) = p.at(w - 1 - j, h - 1 - i) = mid;
    }
  }
  return p;
}

}  // namespace

void writemenuicons(const std::string& dir) {
  writefile(dir, "MISCICON.DAT", fixtures::misciconfile(pointer(), frame(24, 24), frame(24, 40)));
}

}  // namespace sample
