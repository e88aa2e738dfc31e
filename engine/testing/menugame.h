// For tests of the menus in the engine program: a game of three roster characters on a
// small map, with items to use, wear, buy and sell, played headless with scripted keys.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/headlessrun.h"
#include "engine/testing/ingamedir.h"
#include "engine/pcx.h"
#include "fixtures/gamedir.h"
#include "fixtures/itemtables.h"
#include "fixtures/mapfile.h"
#include "fixtures/minimalgame.h"
#include "fixtures/palette.h"
#include "fixtures/party.h"
#include "fixtures/pictures.h"
#include "fixtures/programrun.h"
#include "fixtures/samplesound.h"
#include "fixtures/tileset.h"

namespace kolma {

struct menurun {
  std::string output, effects;
  std::vector<std::uint8_t> shot;  // the view of the first F10 screenshot (0.PCX), if any
  std::uint8_t at(int x, int y) const {
    return shot.size() == 64000 ? shot[static_cast<std::size_t>(y * 320 + x)] : 0;
  }
};

// Items: 1 Herb (5 G, used up, on a chosen member, effect 0), 2 Sword (150 G, weapon, record 1: ATK 5, for character 1), 3 Cap
// (40 G, helmet, record 2: DEF 2, for character 2), 4 Rock (0 G, nothing to do with it),
// 5 Bead (1 G), 6 Blade (100 G, weapon, record 3: ATK 2, for character 1, effect 1 when
// worn and effect 2 when taken off), and three more that run effect 0 on their user: 7 Tonic
// (usetype 2), 8 Elixir (usetype 3), 9 Charm (usetype 4), 5 G each.
// The map's event 0 runs ADDCHARACTER(2) and then body when the game starts; report, when
// given, is event 1, run by Enter on the figure below the leader. Character 1 (Anna) and
// 2 (Bo) are in the party, 3 (Cy) waits in the roster. Effect script 0 (the herb's) sets
// flag 1 to VAR(0) + 1; effect 1 counts in flag 2, effect 2 in flag 3.
inline menurun runmenugame(const std::string& tag, const std::string& body, const std::string& keys,
                           const std::string& report = "", std::uint8_t saveenabled = 1) {
  std::string script = "ADDCHARACTER(2);\n" + body;
  fixtures::gamedir dir(tag);
  fixtures::writeminimalgame(dir.path, {{"sounddevice", "0"}});
  fixtures::writesamplesound(dir.path);
  dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}, {"B.CHR", "B.CR2", "B.DAT"}, {"C.CHR", "C.CR2", "C.DAT"}}));
  dir.write("A.DAT", fixtures::statsfile({"Anna", {0, 40, 10, 12, 11, 6, 7, 80, 9, 8, 5, 3}}));
  dir.write("B.DAT", fixtures::statsfile({"Bo", {0, 30, 0, 9, 8, 1, 2, 70, 10, 6, 4, 2}}));
  dir.write("C.DAT", fixtures::statsfile({"Cy", {0, 20, 5, 7, 6, 1, 2, 60, 10, 6, 4, 2}}));
  for (const char* n : {"A", "B", "C"}) {
    dir.write(std::string(n) + ".CHR", fixtures::spritesheetfile(std::vector<fixtures::picture>(30, fixtures::picture(16, 32, 7))));
    dir.write(std::string(n) + ".CR2", fixtures::portraitfile(fixtures::picture(96, 96, 8)));
  }
  dir.write("ITEMS.DAT", fixtures::itemsfile({{"Herb", 0, "Heals", 1, 0, 1, 0, 0, 0, 5},
                                              {"Sword", 0, "Sharp", 0, 0, 0, 1, 1, 0, 150},
                                              {"Cap", 0, "Warm", 0, 0, 0, 3, 2, 0, 40},
                                              {"Rock", 0, "Hard", 0, 0, 0, 0, 0, 0, 0},
                                              {"Bead", 0, "Tiny", 0, 0, 0, 0, 0, 0, 1},
                                              {"Blade", 0, "Keen", 0, 0, 0, 1, 3, 0, 100},
                                              {"Tonic", 0, "Lasts", 2, 0, 0, 0, 0, 0, 5},
                                              {"Elixir", 0, "Rare", 3, 0, 0, 0, 0, 0, 5},
                                              {"Charm", 0, "Lucky", 4, 0, 0, 0, 0, 0, 5}}));
  dir.write("EQUIP.DAT", fixtures::equipfile({{"", {{"ATK", 5}}, std::nullopt, std::nullopt, {1}},
                                              {"", {{"DEF", 2}}, std::nullopt, std::nullopt, {2}},
                                              {"", {{"ATK", 2}}, 1, 2, {1}}}));
  // The game starts on a map whose first event (run when it loads) is the script.
  fixtures::mapspec m;
  m.kspname = "TILES.KSP";
  m.musicname = fixtures::samplemusicname;  // effects sound only while music plays
  m.width = 20, m.height = 13, m.startx = 3, m.starty = 3;
  m.saveenabled = saveenabled;
  m.chrlist = {"C.CHR"};
  if (!report.empty()) {
    fixtures::mapentity e;
    e.x = 3, e.y = 4, e.event = 1;
    m.entities = {e};
  }
  dir.write("SHOP.MAP", fixtures::mapfile(m));
  dir.write("TILES.KSP", fixtures::tilesetfile({fixtures::gamepalette(), {fixtures::solidtile(40)}, {}}));
  dir.write("SHOP.kc", "EVENT {\n" + script + "\n}\n" + (report.empty() ? "" : "EVENT {\n" + report + "\n}\n"));
  dir.write("EFFECTS.kc", "EFFECT {\n  FLAGS(1) = VAR(0) + 1;\n}\n"
                         "EFFECT {\n  FLAGS(2) = FLAGS(2) + 1;\n}\n"
                         "EFFECT {\n  FLAGS(3) = FLAGS(3) + 1;\n}\n");
  dir.write("STARTUP.kc", "SCRIPT {\nNEWGAME(\"SHOP.MAP\");\n}\n");
  for (const char* name : {"SHOP", "STARTUP", "EFFECTS"})
    if (std::string error = compilekc(dir, name); !error.empty()) return {error, "", {}};
  menurun r;
  r.output = runheadless(dir, keys, {"KOLMA_SOUNDLOG=" + dir.file("sound.log")});
  // Only the effects' numbers, in order, after the two that the engine's start plays.
  std::string log = fixtures::readtext(dir.file("sound.log"));
  std::size_t at = 0;
  while ((at = log.find("effect ", at)) != std::string::npos) {
    at += 7;
    r.effects += log.substr(at, log.find(' ', at) - at) + " ";
  }
  if (r.effects.rfind("16 16 ", 0) == 0) r.effects.erase(0, 6);
  else r.effects = "(no start-up effects) " + r.effects;
  if (std::filesystem::exists(dir.file("0.PCX"))) {
    char cwd[PATH_MAX];
    std::string previous = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    if (::chdir(dir.path.c_str()) == 0) {
      fatalthrows = true;
      r.shot.resize(64000);
      std::string message = fatalmessage([&] {
        pcxreader pcx = readpcxheader("0.PCX");
        pcxdecodeflat(pcx, r.shot.data(), r.shot.size(), 0);
      });
      if (!message.empty()) r.shot.clear();
      (void)::chdir(previous.c_str());
    }
  }
  return r;
}

// A check of the game's state in KolmaC: the value of an expression, as it should be.
struct statecheck {
  const char* value;  // "ITEMS(0, 6)", say
  int expected;
};

// Script lines that quit with "as expected" when every check holds, else with the first
// value that is not as it should be.
inline std::string checkstate(const std::vector<statecheck>& checks) {
  std::string script;
  for (const statecheck& c : checks) {
    std::string want = std::to_string(c.expected);
    script += "IF (" + std::string(c.value) + " != " + want + ") { QUIT(\"" + c.value + " is not " + want + "\"); }\n";
  }
  return script + "QUIT(\"as expected\");";
}

}  // namespace kolma
