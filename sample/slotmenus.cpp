// The save-slot menus: their background, a dark stone panel with a frame for each of the
// four slots, and "LOADGAME.MNU", "SAVEGAME.MNU" and "DELGAME.MNU" that lay them out.
#include "fixtures/pcxfile.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

// The four slots' places on the view (the menu files add 16 to each).
constexpr int slotx = 28, sloty[] = {28, 72, 116, 160};

fixtures::picture background() {
  fixtures::picture p(320, 200, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) p.at(x, y) = shade(stone, 1 + ((x / 16 + y / 16) % 2));
  for (int top : sloty)
    for (int y = top - 4; y < top + 36; ++y)
      for (int x = slotx - 20; x < 308; ++x) {
        bool rim = y == top - 4 || y == top + 35 || x == slotx - 20 || x == 307;
        p.at(x, y) = rim ? shade(gold, 6) : shade(stone, 0);
      }
  return p;
}

std::string menufile(const std::string& title) {
  std::string s = "background SLOTMENU.PCX\nprintb 120 6 " + title + "\n:selectors";
  for (int y : sloty) s += " " + std::to_string(slotx) + " " + std::to_string(y);
  return s + "\n";
}

}  // namespace

void writeslotmenus(const std::string& dir) {
  palette pal = samplepalette();
  writefile(dir, "SLOTMENU.PCX", fixtures::pcxpicture(background(), std::vector<std::uint8_t>(pal.begin(), pal.end())));
  writefile(dir, "LOADGAME.MNU", menufile("Load"));
  writefile(dir, "SAVEGAME.MNU", menufile("Save"));
  writefile(dir, "DELGAME.MNU", menufile("Erase"));
}

}  // namespace sample
