// Pixel art from letters, outlines and overlays for the sample game's pictures.
#include "sample/pixelart.h"

#include <stdexcept>

namespace sample {

// Builds and combines pictures in which colour 0 means transparent. art leaves blanks at 0 and
// throws on uneven rows or an unknown letter, outline paints only 0 pixels beside drawn ones, and
// overlay skips them in its source. An empty row list gives a 0 x 0 picture.
fixtures::picture art(const std::vector<std::string>& rows, const std::map<char, std::uint8_t>& legend) {
  int h = static_cast<int>(rows.size());
  int w = h ? static_cast<int>(rows[0].size()) : 0;
  fixtures::picture p(w, h, 0);
  for (int y = 0; y < h; ++y) {
    if (static_cast<int>(rows[y].size()) != w) throw std::logic_error("pixel art rows differ in length");
    for (int x = 0; x < w; ++x) {
      char c = rows[y][x];
      if (c == '.' || c == ' ') continue;
      auto it = legend.find(c);
      if (it == legend.end()) throw std::logic_error(std::string("pixel art letter without a colour: ") + c);
      p.at(x, y) = it->second;
    }
  }
  return p;
}

void outline(fixtures::picture& p, std::uint8_t colour) {
  // Neighbours are read from this copy; otherwise new border pixels would count as shape and the
  // border would spread right and down.
  fixtures::picture before = p;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (before.at(x, y) != 0) continue;
      bool edge = (x > 0 && before.at(x - 1, y)) || (x + 1 < p.width && before.at(x + 1, y)) ||
                  (y > 0 && before.at(x, y - 1)) || (y + 1 < p.height && before.at(x, y + 1));
      if (edge) p.at(x, y) = colour;
    }
  }
}

void overlay(fixtures::picture& p, const fixtures::picture& from, int x0, int y0) {
  for (int y = 0; y < from.height; ++y) {
    for (int x = 0; x < from.width; ++x) {
      int tx = x0 + x, ty = y0 + y;
      // With x0 = -3 the first three source columns are dropped here.
      if (from.at(x, y) && tx >= 0 && ty >= 0 && tx < p.width && ty < p.height) p.at(tx, ty) = from.at(x, y);
    }
  }
}

}  // namespace sample
