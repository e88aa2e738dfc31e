// For tests of the engine program on one map: a minimal game with a party of one whose
// start-up script starts a new game on TEST.MAP, whose events are KolmaC compiled by kcc;
// played headless.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/headlessrun.h"
#include "fixtures/gamedir.h"
#include "fixtures/mapfile.h"
#include "fixtures/minimalgame.h"
#include "fixtures/palette.h"
#include "fixtures/party.h"
#include "fixtures/pictures.h"
#include "fixtures/setupcfg.h"
#include "fixtures/tileset.h"
#include "machine/pngfile.h"

namespace kolma {

struct onemapgame {
  fixtures::gamedir dir;
  std::string mapname = "TEST";                // the map is mapname.MAP, its events mapname.kc
  fixtures::mapspec map;                       // the map; its tile set is TILES.KSP
  fixtures::tilesetspec tiles;                 // TILES.KSP
  std::string events;                          // the map's events: "EVENT { ... }" each
  std::vector<fixtures::setupentry> setup = fixtures::quietsetup();
  std::string startup = "NEWGAME(\"TEST.MAP\");";  // the start-up script's body

  // A 20 x 13 map of tile 0 (colour 40), the party at (3, 3).
  explicit onemapgame(const std::string& tag) : dir(tag) {
    map.kspname = "TILES.KSP";
    map.width = 20, map.height = 13, map.startx = 3, map.starty = 3;
    tiles = {fixtures::gamepalette(), {fixtures::solidtile(40)}, {}};
  }

  // The minimal game's files, which a test may then replace before play().
  // A new game needs a party: Anna, roster number 1.
  void prepare() {
    fixtures::writeminimalgame(dir.path, setup);
    dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}}));
    dir.write("A.DAT", fixtures::statsfile({"Anna", {0, 40, 10, 12, 11, 6, 7, 80, 9, 8, 5, 3}}));
    dir.write("A.CHR", fixtures::spritesheetfile(std::vector<fixtures::picture>(30, fixtures::picture(16, 32, 7))));
    dir.write("A.CR2", fixtures::portraitfile(fixtures::picture(96, 96, 8)));
  }

  // Writes the map, its tile set and the scripts, and plays: what the engine printed.
  // kcc's errors are thrown.
  std::string play(const std::string& input, const std::vector<std::string>& env = {}) {
    dir.write(mapname + ".MAP", fixtures::mapfile(map));
    dir.write("TILES.KSP", fixtures::tilesetfile(tiles));
    dir.write(mapname + ".kc", events.empty() ? "EVENT {\n}\n" : events);
    dir.write("STARTUP.kc", "SCRIPT {\n" + startup + "\n}\n");
    for (const std::string& name : {mapname, std::string("STARTUP")})
      if (std::string error = compilekc(dir, name); !error.empty()) throw std::runtime_error(error);
    return runheadless(dir, input, env);
  }

  std::string run(const std::string& input, const std::vector<std::string>& env = {}) {
    prepare();
    return play(input, env);
  }

  // The RGB colour of view pixel (x, y) in the PNG shot the input script took.
  std::vector<std::uint8_t> shotcolour(const std::string& png, int x, int y) const {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (!machine::readpng(dir.file(png), rgb, w, h) || x >= w || y >= h) return {};
    auto at = rgb.begin() + 3 * (y * w + x);
    return {at, at + 3};
  }
};

}  // namespace kolma
