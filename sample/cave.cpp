// The cave's pictures and its enemy: the title card drawn over the cave, the picture of
// the slimes' lair, "ENEMIES.DAT" and the slime's animation strip.
#include <cmath>

#include "fixtures/enemies.h"
#include "fixtures/pcxfile.h"
#include "sample/pixelart.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

std::vector<std::uint8_t> gamepalette() {
  palette p = samplepalette();
  return std::vector<std::uint8_t>(p.begin(), p.end());
}

// 128 x 40: a stone plaque with a gold rim; the title's text is drawn on it by the map.
fixtures::picture titlecard() {
  fixtures::picture p(128, 40, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      bool rim = x < 2 || y < 2 || x >= p.width - 2 || y >= p.height - 2;
      int level = 2 + (x / 9 + y / 7) % 3;
      p.at(x, y) = rim ? shade(gold, (x + y) % 2 ? 8 : 5) : shade(stone, level);
    }
  return p;
}

// One frame of the slime, 32 x 32: a green drop that squats (f = 0) and stretches (3).
fixtures::picture slimeframe(int f) {
  fixtures::picture p(32, 32, 0);
  double squash = 1.0 - 0.08 * f;
  ellipse(p, 16, 32 - 12 * squash, 14 * (2.0 - squash) / 1.0 - 0.5 * f, 12 * squash, [](double dx, double dy) {
    double light = 0.5 - 0.45 * dx - 0.45 * dy;
    return shade(green, static_cast<int>(std::lround(3 + 6 * std::fmax(0.0, std::fmin(1.0, light)))));
  });
  p.at(11, static_cast<int>(24 - 6 * squash)) = grey(0);
  p.at(20, static_cast<int>(24 - 6 * squash)) = grey(0);
  outline(p, shade(forest, 0));
  return p;
}

// The lair, 320 x 200: dark rock above a mossy floor, three slimes in the gloom.
fixtures::picture lair() {
  fixtures::picture p(320, 200, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      if (y < 120)
        p.at(x, y) = shade(stone, std::max(0, 3 - (120 - y) / 30 + ((x * 7 + y * 3) % 11 == 0)));
      else
        p.at(x, y) = shade(forest, std::min(5, 1 + (y - 120) / 20 + ((x + y) % 13 == 0)));
    }
  const int slimes[][2] = {{60, 130}, {150, 140}, {240, 128}};
  for (const auto& s : slimes) overlay(p, slimeframe(static_cast<int>(s[0] / 60 % 4)), s[0], s[1]);
  return p;
}

}  // namespace

void writecave(const std::string& dir) {
  std::vector<std::uint8_t> pal = gamepalette();
  writefile(dir, "CAVETITL.PCX", fixtures::pcxpicture(titlecard(), pal));
  writefile(dir, "SLIMES.PCX", fixtures::pcxpicture(lair(), pal));
  std::vector<fixtures::picture> frames;
  for (int f = 0; f < 4; ++f) frames.push_back(slimeframe(f));
  writefile(dir, "SLIME.RAW", fixtures::enemystrip(frames));
  fixtures::enemyentry slime;
  slime.anim = "SLIME";
  slime.framew = 32, slime.frameh = 32;
  slime.firstframe = 0, slime.lastframe = 3, slime.animdelay = 3, slime.animmode = 2;
  slime.name = "Cave Slime";
  slime.maxhp = 12, slime.xp = 5, slime.gp = 5;
  writefile(dir, "ENEMIES.DAT", fixtures::enemiestable({slime}));
}

}  // namespace sample
