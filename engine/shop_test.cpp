// The shop in the engine program: a party of two, a sword only the first may wear and a
// cap only the second may, bought and sold through scripted keys; the script tells what
// it found afterwards, and the effects log what the shop played.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/headlessrun.h"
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
namespace {

struct shoprun {
  std::string output, effects;
};

// Items: 1 Herb (5 G), 2 Sword (150 G, weapon, record 1: ATK 5, for character 1), 3 Cap
// (40 G, helmet, record 2: DEF 2, for character 2).
shoprun runshop(const std::string& tag, const std::string& body, const std::string& keys) {
  std::string script = "ADDCHARACTER(2);\n" + body;
  fixtures::gamedir dir(tag);
  fixtures::writeminimalgame(dir.path, {{"sounddevice", "0"}});
  fixtures::writesamplesound(dir.path);
  dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}, {"B.CHR", "B.CR2", "B.DAT"}}));
  dir.write("A.DAT", fixtures::statsfile({"Anna", {0, 40, 10, 12, 11, 6, 7, 80, 9, 8, 5, 3}}));
  dir.write("B.DAT", fixtures::statsfile({"Bo", {0, 30, 0, 9, 8, 1, 2, 70, 10, 6, 4, 2}}));
  for (const char* n : {"A", "B"}) {
    dir.write(std::string(n) + ".CHR", fixtures::spritesheetfile(std::vector<fixtures::picture>(30, fixtures::picture(16, 32, 7))));
    dir.write(std::string(n) + ".CR2", fixtures::portraitfile(fixtures::picture(96, 96, 8)));
  }
  dir.write("ITEMS.DAT", fixtures::itemsfile({{"Herb", 0, "Heals", 1, 0, 0, 0, 0, 0, 5},
                                              {"Sword", 0, "Sharp", 0, 0, 0, 1, 1, 0, 150},
                                              {"Cap", 0, "Warm", 0, 0, 0, 3, 2, 0, 40}}));
  dir.write("EQUIP.DAT", fixtures::equipfile({{"", {{"ATK", 5}}, std::nullopt, std::nullopt, {1}},
                                              {"", {{"DEF", 2}}, std::nullopt, std::nullopt, {2}}}));
  // The game starts on a map whose first event (run when it loads) is the script.
  fixtures::mapspec m;
  m.kspname = "TILES.KSP";
  m.musicname = fixtures::samplemusicname;  // effects sound only while music plays
  m.width = 20, m.height = 13, m.startx = 3, m.starty = 3;
  dir.write("SHOP.MAP", fixtures::mapfile(m));
  dir.write("TILES.KSP", fixtures::tilesetfile({fixtures::gamepalette(), {fixtures::solidtile(40)}, {}}));
  dir.write("SHOP.kc", "EVENT {\n" + script + "\n}\n");
  dir.write("STARTUP.kc", "SCRIPT {\nNEWGAME(\"SHOP.MAP\");\n}\n");
  for (const char* name : {"SHOP", "STARTUP"}) {
    fixtures::programcall kcc;
    kcc.argv = {std::string(KOLMA_BIN_DIR) + "/kcc", name, "q"};
    kcc.dir = dir.path;
    fixtures::programrun compiled = fixtures::runprogram(kcc);
    if (compiled.status != 0) return {"kcc: " + fixtures::readtext(dir.file("ERROR.TXT")), ""};
  }
  std::ofstream(dir.file("input.txt")) << keys;
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma"};
  call.dir = dir.path;
  call.env = std::vector<std::string>{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + dir.file("input.txt"),
                                      "KOLMA_SOUNDLOG=" + dir.file("sound.log"), "ASAN_OPTIONS=detect_leaks=0"};
  call.mergeerr = true;
  call.seconds = 60;
  shoprun r;
  r.output = fixtures::runprogram(call).out;
  // Only the effects' numbers, in order, after the two that the engine's start plays.
  std::string log = fixtures::readtext(dir.file("sound.log"));
  std::size_t at = 0;
  while ((at = log.find("effect ", at)) != std::string::npos) {
    at += 7;
    r.effects += log.substr(at, log.find(' ', at) - at) + " ";
  }
  if (r.effects.rfind("16 16 ", 0) == 0) r.effects.erase(0, 6);
  else r.effects = "(no start-up effects) " + r.effects;
  return r;
}

// Scan codes: 28 Enter (b1), 56 Alt (b2), 72 up, 80 down, 75 left, 77 right.
std::string press(int tick, int scan) {
  return std::to_string(tick) + " down " + std::to_string(scan) + "\n" + std::to_string(tick + 5) + " up " +
         std::to_string(scan) + "\n";
}

TEST(Shop, OneHundredGoldCannotBuyAnItemOf150) {
  shoprun r = runshop("shopdear", "GIVEGP(100);\nSHOP(2, 1);\nIF (GP == 100) { QUIT(\"kept 100\"); }\nQUIT(\"spent\");",
                      press(200, 28) + press(300, 28) + press(400, 56) + press(500, 56) + "900 end\n");
  EXPECT_TRUE(outputends(r.output, "kept 100 \n")) << r.output;
  // open the shop, open the grid, refused, and nothing else.
  EXPECT_EQ(r.effects, "1 1 12 ") << r.output;
}

TEST(Shop, NegativeGoldBuysNothing) {
  shoprun r = runshop("shopdebt", "GP = 0 - 5;\nSHOP(1);\nIF (GP == 0 - 5) { QUIT(\"in debt\"); }\nQUIT(\"bought\");",
                      press(200, 28) + press(300, 28) + press(400, 56) + press(500, 56) + "900 end\n");
  EXPECT_TRUE(outputends(r.output, "in debt \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 12 ") << r.output;
}

TEST(Shop, BuyAndEquipThenSellForHalf) {
  // Buy the sword for Anna and wear it at once; then sell it from her weapon slot.
  shoprun r = runshop("shopequip",
                      "GIVEGP(150);\nA = ATK(1);\nSHOP(2, 1);\n"
                      "IF (GP == 75 && ITEM(2) == 0 && ATK(1) == A) { QUIT(\"sold for 75\"); }\n"
                      "IF (GP == 0 && ATK(1) == A + 5) { QUIT(\"worn\"); }\nQUIT(\"neither\");",
                      press(200, 28) + press(300, 28) + press(400, 28) + press(500, 28) +  // buy, sword, Anna, Yes
                          press(600, 56) + press(700, 80) + press(800, 28) +                 // back, Sell
                          press(900, 28) + press(1000, 28) + press(1100, 28) +               // Anna, slot 0, Sell
                          press(1200, 56) + press(1300, 56) + press(1400, 56) + "1900 end\n");
  EXPECT_TRUE(outputends(r.output, "sold for 75 \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 1 1 13 0 1 1 1 13 ") << r.output;
}

TEST(Shop, BuyWithoutWearingGoesToTheCarriedItems) {
  shoprun r = runshop("shopcarry",
                      "GIVEGP(150);\nA = ATK(1);\nSHOP(2);\n"
                      "IF (GP == 0 && ITEM(2) == 1 && ATK(1) == A) { QUIT(\"carried\"); }\nQUIT(\"not carried\");",
                      press(200, 28) + press(300, 28) + press(400, 28) + press(500, 80) + press(600, 28) +
                          press(700, 56) + press(800, 56) + "1200 end\n");
  EXPECT_TRUE(outputends(r.output, "carried \n")) << r.output;
}

TEST(Shop, TheBuyerCursorWrapsAndOnlyTheWearerIsAsked) {
  // Right from Anna wraps past Bo back to Anna; left once more gives Bo, who cannot wear
  // the sword: it goes straight to his items.
  shoprun r = runshop("shopwrap",
                      "GIVEGP(150);\nSHOP(2);\nIF (GP == 0 && ITEM(2) == 1) { QUIT(\"Bo has it\"); }\nQUIT(\"no\");",
                      press(200, 28) + press(300, 28) + press(400, 77) + press(500, 77) + press(600, 75) +
                          press(700, 28) + press(800, 56) + press(900, 56) + "1300 end\n");
  EXPECT_TRUE(outputends(r.output, "Bo has it \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 1 0 0 0 13 ") << r.output;
}

}  // namespace
}  // namespace kolma
