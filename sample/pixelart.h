// Drawing helpers for the sample game's pictures: pixel art from rows of letters, an
// outline pass, and a few shapes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fixtures/pictures.h"

namespace sample {

// One letter a pixel; '.' and ' ' are colour 0, every other letter is looked up in legend.
fixtures::picture art(const std::vector<std::string>& rows, const std::map<char, std::uint8_t>& legend);

// Gives every shape of p a one-pixel border of `colour` on its transparent neighbours
// (the four beside it).
void outline(fixtures::picture& p, std::uint8_t colour);

// Copies the non-zero pixels of from into p at (x, y), clipped.
void overlay(fixtures::picture& p, const fixtures::picture& from, int x, int y);

// A filled ellipse of centre (cx, cy) and radii (rx, ry); colourof(dx, dy) gives the colour
// of each pixel from its offset to the centre in units of the radii (-1 to 1).
template <typename F>
void ellipse(fixtures::picture& p, double cx, double cy, double rx, double ry, F colourof) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) p.at(x, y) = colourof(dx, dy);
    }
  }
}

}  // namespace sample
