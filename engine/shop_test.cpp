// The shop in the engine program: a party of two, a sword only the first may wear and a
// cap only the second may, bought and sold through scripted keys; the script tells what
// it found afterwards, and the effects log what the shop played.
#include <gtest/gtest.h>

#include "engine/testing/menugame.h"

namespace kolma {
namespace {

TEST(Shop, OneHundredGoldCannotBuyAnItemOf150) {
  menurun r = runmenugame("shopdear", "GIVEGP(100);\nSHOP(2, 1);\nIF (GP == 100) { QUIT(\"kept 100\"); }\nQUIT(\"spent\");",
                      presses({scan::enter, scan::enter, scan::alt, scan::alt}, 200) + "900 end\n");
  EXPECT_TRUE(outputends(r.output, "kept 100 \n")) << r.output;
  // open the shop, open the grid, refused, and nothing else.
  EXPECT_EQ(r.effects, "1 1 12 ") << r.output;
}

TEST(Shop, NegativeGoldBuysNothing) {
  menurun r = runmenugame("shopdebt", "GP = 0 - 5;\nSHOP(1);\nIF (GP == 0 - 5) { QUIT(\"in debt\"); }\nQUIT(\"bought\");",
                      presses({scan::enter, scan::enter, scan::alt, scan::alt}, 200) + "900 end\n");
  EXPECT_TRUE(outputends(r.output, "in debt \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 12 ") << r.output;
}

TEST(Shop, BuyAndEquipThenSellForHalf) {
  // Buy the sword for Anna and wear it at once; then sell it from her weapon slot.
  menurun r = runmenugame("shopequip",
                      "GIVEGP(150);\nA = ATK(1);\nSHOP(2, 1);\n"
                      "IF (GP == 75 && ITEM(2) == 0 && ATK(1) == A) { QUIT(\"sold for 75\"); }\n"
                      "IF (GP == 0 && ATK(1) == A + 5) { QUIT(\"worn\"); }\nQUIT(\"neither\");",
                      presses({scan::enter, scan::enter, scan::enter, scan::enter}, 200) +  // buy, sword, Anna, Yes
                          presses({scan::alt, scan::down, scan::enter}, 600) +              // back, Sell
                          presses({scan::enter, scan::enter, scan::enter}, 900) +           // Anna, slot 0, Sell
                          presses({scan::alt, scan::alt, scan::alt}, 1200) + "1900 end\n");
  EXPECT_TRUE(outputends(r.output, "sold for 75 \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 1 1 13 0 1 1 1 13 ") << r.output;
}

TEST(Shop, BuyWithoutWearingGoesToTheCarriedItems) {
  menurun r = runmenugame("shopcarry",
                      "GIVEGP(150);\nA = ATK(1);\nSHOP(2);\n"
                      "IF (GP == 0 && ITEM(2) == 1 && ATK(1) == A) { QUIT(\"carried\"); }\nQUIT(\"not carried\");",
                      presses({scan::enter, scan::enter, scan::enter, scan::down, scan::enter, scan::alt, scan::alt}, 200) +
                          "1200 end\n");
  EXPECT_TRUE(outputends(r.output, "carried \n")) << r.output;
}

TEST(Shop, TheBuyerCursorWrapsAndOnlyTheWearerIsAsked) {
  // Right from Anna wraps past Bo back to Anna; left once more gives Bo, who cannot wear
  // the sword: it goes straight to his items.
  menurun r = runmenugame("shopwrap",
                      "GIVEGP(150);\nSHOP(2);\nIF (GP == 0 && ITEM(2) == 1) { QUIT(\"Bo has it\"); }\nQUIT(\"no\");",
                      presses({scan::enter, scan::enter, scan::right, scan::right, scan::left, scan::enter, scan::alt,
                               scan::alt},
                              200) +
                          "1300 end\n");
  EXPECT_TRUE(outputends(r.output, "Bo has it \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 1 0 0 0 13 ") << r.output;
}

// What buying and selling do to Anna's items: the blade she may wear counts its wearing in
// flag 2 and its taking off in flag 3.
TEST(Shop, BuyingAndSellingChangeTheItemsAsTheyShould) {
  struct {
    const char* what;
    std::string body;  // sets up Anna's items and the gold, then SHOP
    std::string keys;
    std::vector<statecheck> after;
    const char* effects;
  } cases[] = {
      {"wearing at once puts the old weapon last among the carried items, without scripts",
       "ITEMS(0, 0) = 6;\nGETITEM(1, 1);\nGIVEGP(150);\nSHOP(2);",
       // Buy, the sword, Anna, Yes; out of the grid and the shop.
       presses({scan::enter, scan::enter, scan::enter, scan::enter, scan::alt, scan::alt}, 200),
       {{"GP", 0}, {"ITEMS(0, 0)", 2}, {"ITEMS(0, 6)", 1}, {"ITEMS(0, 7)", 6}, {"ITEMS(0, 8)", 0},
        {"FLAGS(2)", 0}, {"FLAGS(3)", 0}},
       "1 1 1 1 13 "},
      {"selling a carried item closes its gap", "GETITEM(1, 1);\nGETITEM(1, 5);\nGETITEM(1, 3);\nSHOP(2);",
       // Sell, Anna, down to her first carried slot, Sell; out of the grid, the chooser and the shop.
       presses({scan::down, scan::enter, scan::enter, scan::down, scan::enter, scan::enter, scan::alt, scan::alt,
                scan::alt},
               200),
       {{"GP", 2}, {"ITEMS(0, 6)", 5}, {"ITEMS(0, 7)", 3}, {"ITEMS(0, 8)", 0}},
       "1 0 1 1 0 1 13 "},
  };
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    menurun r = runmenugame("shopitems" + std::to_string(n++), c.body + "\n" + checkstate(c.after),
                            c.keys + "2000 end\n");
    EXPECT_TRUE(outputends(r.output, "as expected \n")) << r.output;
    EXPECT_EQ(r.effects, c.effects) << r.output;
  }
}

// The price line, centred on column 224 of the screen buffer: "150 G" starts at 204 on the
// buy grid, the selling price "75 G" at 208 on the sell grid (F10 takes the picture;
// the test fonts' glyphs are solid, colour 31).
TEST(Shop, PricesShowWholeWhenBuyingAndHalvedWhenSelling) {
  menurun buy = runmenugame("shopbuyprice", "GIVEGP(150);\nSHOP(2);",
                            press(200, scan::enter) + press(260, scan::f10) + "500 end\n");
  ASSERT_EQ(buy.shot.size(), 64000u) << buy.output;
  EXPECT_EQ(buy.at(204 - 16, 26 - 16), 31);
  EXPECT_NE(buy.at(203 - 16, 26 - 16), 31);
  menurun sell = runmenugame("shopsellprice", "GIVEGP(150);\nSHOP(2);",
                             presses({scan::enter, scan::enter, scan::enter, scan::enter}, 200) +  // bought, worn
                                 presses({scan::alt, scan::down, scan::enter, scan::enter}, 600) +   // Sell, Anna
                                 press(1000, scan::f10) + "1200 end\n");
  ASSERT_EQ(sell.shot.size(), 64000u) << sell.output;
  EXPECT_EQ(sell.at(208 - 16, 26 - 16), 31);
  EXPECT_NE(sell.at(207 - 16, 26 - 16), 31);
  EXPECT_NE(sell.at(204 - 16, 26 - 16), 31);
}

// The sell grid's three lines for an item without a selling price of its own: price 0
// empties only the price line, price 1 sells for nothing but says so.
TEST(Shop, TheSellGridNamesItemsOfPriceZeroAndOne) {
  struct {
    const char* what;
    std::string keys;       // from Anna's sell grid, on her weapon slot, to the picture
    std::string priceline;  // expected first line, "" for none
    std::string name;
  } cases[] = {
      {"price 0", "", "", "Rock"},
      {"price 1", press(500, scan::right), "0 G", "Bead"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Anna's first two equipment slots hold a rock and a bead.
    menurun r = runmenugame("shopsellcheap", "ITEMS(0, 0) = 4;\nITEMS(0, 1) = 5;\nSHOP(2);",
                            presses({scan::down, scan::enter, scan::enter}, 200) + c.keys + press(600, scan::f10) +
                                "900 end\n");
    ASSERT_EQ(r.shot.size(), 64000u) << r.output;
    auto startof = [](const std::string& text) { return 224 - 4 * static_cast<int>(text.size()) - 16; };
    EXPECT_EQ(r.at(startof(c.name), 46 - 16), 31) << "the name is shown";
    EXPECT_NE(r.at(startof(c.name) - 1, 46 - 16), 31);
    if (c.priceline.empty()) {
      int lit = 0;
      for (int x = 120 - 16; x < 328 - 16; ++x) lit += r.at(x, 26 - 16) == 31;
      EXPECT_EQ(lit, 0) << "no price";
    } else {
      EXPECT_EQ(r.at(startof(c.priceline), 26 - 16), 31) << "the price is shown";
      EXPECT_NE(r.at(startof(c.priceline) - 1, 26 - 16), 31);
    }
  }
}

}  // namespace
}  // namespace kolma
