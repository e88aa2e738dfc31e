// The speech portraits: four 32 x 32 faces drawn from ellipses with light from the upper
// left, on a framed background.
#include <cmath>

#include "fixtures/pictures.h"
#include "sample/pixelart.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

struct look {
  hue backdrop;
  hue hair;      // also the hood or hat
  hue clothes;
  bool hood;     // hair drawn as a hood over the head
  bool beard;
  bool hat;
  int hairlight; // brightness of the hair ramp, 0 to 11
};

const look looks[] = {
    {sea, brown, blue, false, false, false, 5},      // 0: the hero
    {stone, purple, lavender, true, false, false, 4}, // 1: the mage
    {forest, stone, green, false, true, false, 10},   // 2: the elder
    {sand, gold, crimson, false, false, true, 6},     // 3: the merchant
};

// A ramp colour lit from the upper left: brighter where dx + dy is negative.
std::uint8_t lit(hue h, int base, double dx, double dy) {
  return shade(h, base - static_cast<int>(std::lround((dx + dy) * 2.0)));
}

fixtures::picture portrait(const look& l) {
  fixtures::picture p(32, 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) p.at(x, y) = shade(l.backdrop, 2 + (31 - y) / 8);
  }
  // Shoulders and body.
  ellipse(p, 16, 34, 14, 9, [&](double dx, double dy) { return lit(l.clothes, 5, dx, dy); });
  ellipse(p, 16, 25.5, 4, 3, [&](double dx, double dy) { return lit(skin, 4, dx, dy); });  // neck
  // Hair or hood behind the head.
  if (l.hood) {
    ellipse(p, 16, 15, 11, 12.5, [&](double dx, double dy) { return lit(l.hair, l.hairlight, dx, dy); });
  } else if (!l.hat) {
    ellipse(p, 16, 12.5, 9.5, 9, [&](double dx, double dy) { return lit(l.hair, l.hairlight, dx, dy); });
  }
  // The face.
  ellipse(p, 16, 15, 7.5, 9, [&](double dx, double dy) { return lit(skin, 6, dx, dy); });
  if (!l.hood && !l.hat) {  // a fringe over the forehead
    ellipse(p, 16, 7.5, 8, 3.5, [&](double dx, double dy) { return lit(l.hair, l.hairlight, dx, dy); });
  }
  if (l.hat) {
    ellipse(p, 16, 8.5, 12, 2.5, [&](double dx, double dy) { return lit(l.hair, 4, dx, dy); });  // brim
    ellipse(p, 16, 5, 7, 5, [&](double dx, double dy) { return lit(l.hair, 6, dx, dy); });       // crown
    for (int x = 10; x < 23; ++x) p.at(x, 7) = shade(crimson, 4);                                // band
  }
  if (l.beard) {
    ellipse(p, 16, 21, 7, 6, [&](double dx, double dy) { return lit(l.hair, l.hairlight, dx, dy); });
  }
  // Eyes, brows and mouth.
  for (int side : {-1, 1}) {
    int ex = 16 + side * 3 - (side < 0 ? 1 : 0);
    p.at(ex, 15) = grey(31);
    p.at(ex + (side < 0 ? 1 : 0), 15) = grey(2);
    p.at(ex, 16) = grey(2);
    p.at(ex + (side < 0 ? 1 : 0), 16) = grey(2);
    p.at(ex, 13) = p.at(ex + (side < 0 ? 1 : 0), 13) = l.beard ? grey(28) : shade(brown, 2);
  }
  if (!l.beard) {
    for (int x = 14; x < 18; ++x) p.at(x, 21) = shade(red, 3);
  } else {
    for (int x = 14; x < 18; ++x) p.at(x, 20) = shade(stone, 3);
  }
  p.at(16, 18) = shade(skin, 3);  // the nose's shadow
  // A two-tone frame.
  for (int i = 0; i < 32; ++i) {
    p.at(i, 0) = p.at(0, i) = grey(26);
    p.at(i, 31) = p.at(31, i) = grey(6);
  }
  return p;
}

}  // namespace

void writespeech(const std::string& dir) {
  std::vector<fixtures::picture> portraits;
  for (const auto& l : looks) portraits.push_back(portrait(l));
  writefile(dir, "SPEECH.SPC", fixtures::speechfile(portraits));
}

}  // namespace sample
