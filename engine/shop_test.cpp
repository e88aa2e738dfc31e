// The shop in the engine program: a party of two, a sword only the first may wear and a
// cap only the second may, bought and sold through scripted keys; the script tells what
// it found afterwards, and the effects log what the shop played.
#include <gtest/gtest.h>

#include "engine/menugame.h"

namespace kolma {
namespace {

TEST(Shop, OneHundredGoldCannotBuyAnItemOf150) {
  menurun r = runmenugame("shopdear", "GIVEGP(100);\nSHOP(2, 1);\nIF (GP == 100) { QUIT(\"kept 100\"); }\nQUIT(\"spent\");",
                      press(200, 28) + press(300, 28) + press(400, 56) + press(500, 56) + "900 end\n");
  EXPECT_TRUE(outputends(r.output, "kept 100 \n")) << r.output;
  // open the shop, open the grid, refused, and nothing else.
  EXPECT_EQ(r.effects, "1 1 12 ") << r.output;
}

TEST(Shop, NegativeGoldBuysNothing) {
  menurun r = runmenugame("shopdebt", "GP = 0 - 5;\nSHOP(1);\nIF (GP == 0 - 5) { QUIT(\"in debt\"); }\nQUIT(\"bought\");",
                      press(200, 28) + press(300, 28) + press(400, 56) + press(500, 56) + "900 end\n");
  EXPECT_TRUE(outputends(r.output, "in debt \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 12 ") << r.output;
}

TEST(Shop, BuyAndEquipThenSellForHalf) {
  // Buy the sword for Anna and wear it at once; then sell it from her weapon slot.
  menurun r = runmenugame("shopequip",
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
  menurun r = runmenugame("shopcarry",
                      "GIVEGP(150);\nA = ATK(1);\nSHOP(2);\n"
                      "IF (GP == 0 && ITEM(2) == 1 && ATK(1) == A) { QUIT(\"carried\"); }\nQUIT(\"not carried\");",
                      press(200, 28) + press(300, 28) + press(400, 28) + press(500, 80) + press(600, 28) +
                          press(700, 56) + press(800, 56) + "1200 end\n");
  EXPECT_TRUE(outputends(r.output, "carried \n")) << r.output;
}

TEST(Shop, TheBuyerCursorWrapsAndOnlyTheWearerIsAsked) {
  // Right from Anna wraps past Bo back to Anna; left once more gives Bo, who cannot wear
  // the sword: it goes straight to his items.
  menurun r = runmenugame("shopwrap",
                      "GIVEGP(150);\nSHOP(2);\nIF (GP == 0 && ITEM(2) == 1) { QUIT(\"Bo has it\"); }\nQUIT(\"no\");",
                      press(200, 28) + press(300, 28) + press(400, 77) + press(500, 77) + press(600, 75) +
                          press(700, 28) + press(800, 56) + press(900, 56) + "1300 end\n");
  EXPECT_TRUE(outputends(r.output, "Bo has it \n")) << r.output;
  EXPECT_EQ(r.effects, "1 1 1 0 0 0 13 ") << r.output;
}

// The price line, centred on column 224 of the screen buffer: "150 G" starts at 204 on the
// buy grid, the selling price "75 G" at 208 on the sell grid (F10, scan code 68, takes the
// picture; the test fonts' glyphs are solid, colour 31).
TEST(Shop, PricesShowWholeWhenBuyingAndHalvedWhenSelling) {
  menurun buy = runmenugame("shopbuyprice", "GIVEGP(150);\nSHOP(2);",
                            press(200, 28) + press(260, 68) + "500 end\n");
  ASSERT_EQ(buy.shot.size(), 64000u) << buy.output;
  EXPECT_EQ(buy.at(204 - 16, 26 - 16), 31);
  EXPECT_NE(buy.at(203 - 16, 26 - 16), 31);
  menurun sell = runmenugame("shopsellprice", "GIVEGP(150);\nSHOP(2);",
                             press(200, 28) + press(300, 28) + press(400, 28) + press(500, 28) +  // bought, worn
                                 press(600, 56) + press(700, 80) + press(800, 28) + press(900, 28) +  // Sell, Anna
                                 press(1000, 68) + "1200 end\n");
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
      {"price 1", press(500, 77), "0 G", "Bead"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Anna's first two equipment slots hold a rock and a bead.
    menurun r = runmenugame("shopsellcheap", "ITEMS(0, 0) = 4;\nITEMS(0, 1) = 5;\nSHOP(2);",
                            press(200, 80) + press(300, 28) + press(400, 28) + c.keys + press(600, 68) +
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
