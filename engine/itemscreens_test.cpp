#include "engine/itemscreens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/testing/freshengine.h"
#include "engine/itemtables.h"
#include "engine/party.h"
#include "engine/roster.h"

namespace kolma {
namespace {

// Anna (roster 0) with a sword (item 2: weapon, record 1, ATK +5, hers only) carried in
// slot 6 and a herb (item 1) in slot 7; solid small glyphs of colour 31.
struct itemstate {
  itemstate() {
    freshengine();
    std::memset(smallglyphs, 31, sizeof smallglyphs);
    fontcolour = 31;
    for (character& c : roster) c = character{};
    std::memset(itemtable, 0, sizeof itemtable);
    std::memset(equiptable, 0, sizeof equiptable);
    itemtable[1].usetype = 1;
    itemtable[1].price = 5;
    itemtable[2].equipslot = 1;
    itemtable[2].equipindex = 1;
    itemtable[2].price = 150;
    equiptable[1].atk = 5;
    equiptable[1].eqable[0] = 1;
    std::strcpy(roster[0].name, "Anna");
    roster[0].str = 10;
    roster[0].itemcount = 8;
    roster[0].items[6] = 2;
    roster[0].items[7] = 1;
    numchars = 1;
    partyorder[0] = 1;
    calcstats();
  }
};

std::uint8_t pixel(int x, int y) { return virtualscreen[y * screenwidth + x]; }

TEST(ItemScreens, RemoveSlotClosesTheGap) {
  itemstate g;
  roster[0].items[8] = 9;
  roster[0].itemcount = 9;
  removeslot(0, 6);
  EXPECT_EQ(roster[0].items[6], 1);
  EXPECT_EQ(roster[0].items[7], 9);
  EXPECT_EQ(roster[0].items[8], 0);
  EXPECT_EQ(roster[0].itemcount, 8);
  // A slot beyond the list takes nothing out.
  removeslot(0, 20);
  EXPECT_EQ(roster[0].itemcount, 8);
}

TEST(ItemScreens, OnlyTheSixSlotsThereAreCountAsEquipment) {
  itemstate g;
  EXPECT_TRUE(canwear(0, 2));
  EXPECT_FALSE(canwear(1, 2));  // not Bo's
  EXPECT_FALSE(canwear(0, 1));  // no equipment
  itemtable[2].equipslot = 7;
  EXPECT_FALSE(canwear(0, 2));
  EXPECT_EQ(equipslotof(2), -1);
}

TEST(ItemScreens, ThePreviewAddsTheBonusAndChangesNothing) {
  itemstate g;
  std::int32_t atk = roster[0].atk;
  equippreview(0, 2, 6);
  EXPECT_EQ(previewstats[0], atk + 5);
  EXPECT_EQ(roster[0].atk, atk);
  EXPECT_EQ(roster[0].items[0], 0);
  // Worn, the cursor on its equipment slot previews taking it off.
  roster[0].items[0] = 2;
  calcstats();
  equippreview(0, 2, 0);
  EXPECT_EQ(previewstats[0], atk);
  EXPECT_EQ(roster[0].atk, atk + 5);
  EXPECT_EQ(roster[0].items[0], 2);
}

TEST(ItemScreens, TheComparisonColoursGainsAndLosses) {
  itemstate g;
  roster[0].atk = 15;
  roster[0].def = 7;
  roster[0].hit = 4;
  previewstats[0] = 20;  // ATK up: colour 97
  previewstats[1] = 3;   // DEF down: colour 36
  previewstats[4] = 4;   // HIT the same: the font's colour
  drawcomparison(0);
  // Each preview ends before column 110; its first glyph starts 8 pixels a digit before.
  EXPECT_EQ(pixel(110 - 16, 124), 97);
  EXPECT_EQ(pixel(110 - 8, 124 + 9), 36);
  EXPECT_EQ(pixel(110 - 8, 124 + 18), 31);
  EXPECT_EQ(fontcolour, 31);
}

}  // namespace
}  // namespace kolma
