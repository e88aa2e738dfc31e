// The party menu and its screens in the engine program: Space (button 4) opens it on the
// map, scripted keys go through it, and the figure below the leader runs a report event
// that tells what the menus changed; the effects log tells what they played (0 move, 1
// open, 12 refuse, 14 take off, 15 wear).
#include <gtest/gtest.h>

#include "engine/testing/menugame.h"

namespace kolma {
namespace {

// Keys: Space is b4, Esc b3, Enter b1, Alt b2.
TEST(PartyMenu, APartyOfOneGoesStraightToTheItemScreen) {
  menurun r = runmenugame("partyofone", "REMOVECHARACTER(2);",
                          presses({scan::space, scan::enter, scan::alt, scan::space, scan::enter}, 200) + "900 end\n",
                          "IF (NUMCHARS == 1) { QUIT(\"reported\"); }\nQUIT(\"wrong party\");");
  EXPECT_TRUE(outputends(r.output, "reported \n")) << r.output;
  // The menu and the item screen open; no chooser comes between them.
  EXPECT_EQ(r.effects, "1 1 ") << r.output;
}

TEST(PartyMenu, AHerbUsedOnAChosenMemberIsUsedUp) {
  menurun r = runmenugame("partyherb", "ADDCHARACTER(3);\nGETITEM(1, 1);",
                          presses({scan::space, scan::enter, scan::enter, scan::enter, scan::enter, scan::down, scan::enter,
                                   scan::alt, scan::alt, scan::space, scan::enter},
                                  200) +
                              "1500 end\n",
                          "IF (FLAGS(1) == 2 && ITEM(1) == 0) { QUIT(\"Bo took it\"); }\nQUIT(\"not used\");");
  EXPECT_TRUE(outputends(r.output, "Bo took it \n")) << r.output;
  // menu, chooser, item screen, its box, use, "Use item:", a move, the box closes, the
  // chooser again.
  EXPECT_EQ(r.effects, "1 1 1 1 1 1 0 1 1 ") << r.output;
}

TEST(PartyMenu, GiveToAReceiverWithNoFreeSlotIsRefused) {
  // Bo's eighteen carried slots are full of caps; Anna gives him her herb.
  menurun r = runmenugame("partygivefull", "FOR (A, 1, 18, 1) {\n  GETITEM(2, 3);\n}\nGETITEM(1, 1);",
                          presses({scan::space, scan::enter, scan::enter, scan::enter, scan::down, scan::enter, scan::down,
                                   scan::enter, scan::alt, scan::alt, scan::space, scan::enter},
                                  200) +
                              "1600 end\n",
                          "QUIT(\"reported\");");
  EXPECT_TRUE(outputends(r.output, "reported \n")) << r.output;
  // menu, chooser, item screen, its box, a move to Give, "Give to:", a move to Bo,
  // refused, the box closes, the chooser again.
  EXPECT_EQ(r.effects, "1 1 1 1 0 1 0 12 1 1 ") << r.output;
}

TEST(PartyMenu, TheEquipScreenWearsAndTakesOff) {
  menurun r = runmenugame("partyequip", "GETITEM(1, 2);\nA = ATK(1);",
                          presses({scan::space, scan::down, scan::enter, scan::enter, scan::enter, scan::up, scan::enter,
                                   scan::enter, scan::alt, scan::alt, scan::space, scan::enter},
                                  200) +
                              "1600 end\n",
                          "IF (ATK(1) == A && ITEM(2) == 1) { QUIT(\"took it off\"); }\nQUIT(\"still worn\");");
  EXPECT_TRUE(outputends(r.output, "took it off \n")) << r.output;
  // menu, a move, chooser, equip screen, worn, a move, taken off, nothing left to take
  // off, the chooser again.
  EXPECT_EQ(r.effects, "1 0 1 1 15 0 14 12 1 ") << r.output;
}

TEST(PartyMenu, DisableMenuBlocksOnlyThePartyMenu) {
  menurun r = runmenugame("partydisabled", "DISABLEMENU();",
                          presses({scan::space, scan::esc, scan::alt, scan::enter}, 200) + "800 end\n",
                          "QUIT(\"reported\");");
  EXPECT_TRUE(outputends(r.output, "reported \n")) << r.output;
  EXPECT_EQ(r.effects, "1 ") << r.output;  // the system menu only
}

TEST(PartyMenu, OrderSwapOfTheFirstAndThirdMakesTheThirdTheLeader) {
  menurun r = runmenugame("partyorder", "ADDCHARACTER(3);",
                          press(200, scan::space) + presses({scan::down, scan::down, scan::down, scan::down}, 300, 50) +
                              presses({scan::enter, scan::enter, scan::down, scan::enter, scan::space, scan::enter}, 500) +
                              "1300 end\n",
                          "IF (PARTYINDEX(1) == 2 && PARTYINDEX(3) == 0 && NUMCHARS == 3) { QUIT(\"Cy leads\"); }\n"
                          "QUIT(\"same order\");");
  EXPECT_TRUE(outputends(r.output, "Cy leads \n")) << r.output;
  EXPECT_EQ(r.effects, "1 0 0 0 0 1 1 0 1 ") << r.output;
}

// What the item and equip screens do to Anna's items, told by the report event; the worn
// blade counts its wearing in flag 2 and its taking off in flag 3, the items used set flag
// 1 to their user's roster index + 1.
TEST(PartyMenu, TheItemAndEquipScreensChangeTheItemsAsTheyShould) {
  // Space, Item, Anna: the item screen, its cursor on slot 6; Equip instead: the equip screen.
  const std::string itemscreen = presses({scan::space, scan::enter, scan::enter}, 200);
  const std::string equipscreen = presses({scan::space, scan::down, scan::enter, scan::enter}, 200);
  // Out of the screen, its chooser and the menu, then Enter on the figure that reports.
  auto thenreport = [](int from) {
    return presses({scan::alt, scan::alt, scan::space, scan::enter}, from) + "3000 end\n";
  };
  struct {
    const char* what;
    std::string body;  // sets up Anna's items
    std::string keys;
    std::vector<statecheck> after;
    const char* effects;
  } cases[] = {
      {"wearing into an empty slot runs ONEQUIP", "GETITEM(1, 6);\nGETITEM(1, 1);",
       equipscreen + press(600, scan::enter) + thenreport(700),
       {{"ITEMS(0, 0)", 6}, {"ITEMS(0, 6)", 1}, {"ITEMS(0, 7)", 0}, {"FLAGS(2)", 1}, {"FLAGS(3)", 0}},
       "1 0 1 1 15 1 "},
      {"wearing over a worn item puts that one in the new one's place, without ONDEEQUIP",
       "ITEMS(0, 0) = 6;\nGETITEM(1, 2);\nGETITEM(1, 1);", equipscreen + press(600, scan::enter) + thenreport(700),
       {{"ITEMS(0, 0)", 2}, {"ITEMS(0, 6)", 6}, {"ITEMS(0, 7)", 1}, {"ITEMS(0, 8)", 0}, {"FLAGS(3)", 0}},
       "1 0 1 1 15 1 "},
      {"taking off runs ONDEEQUIP", "ITEMS(0, 0) = 6;",
       equipscreen + presses({scan::up, scan::enter}, 600) + thenreport(800),
       {{"ITEMS(0, 0)", 0}, {"ITEMS(0, 6)", 6}, {"FLAGS(2)", 0}, {"FLAGS(3)", 1}},
       "1 0 1 1 0 14 1 "},
      {"dropping a worn item runs ONDEEQUIP", "ITEMS(0, 0) = 6;",
       itemscreen + presses({scan::up, scan::enter, scan::down, scan::down, scan::enter}, 500) + thenreport(1000),
       {{"ITEMS(0, 0)", 0}, {"ITEM(6)", 0}, {"FLAGS(3)", 1}},
       "1 1 1 0 1 0 0 1 1 "},
      {"dropping a carried item closes its gap", "GETITEM(1, 5);\nGETITEM(1, 3);",
       itemscreen + presses({scan::enter, scan::down, scan::down, scan::enter}, 500) + thenreport(900),
       {{"ITEMS(0, 6)", 3}, {"ITEMS(0, 7)", 0}},
       "1 1 1 1 0 0 1 1 "},
      {"usetype 2 is kept", "GETITEM(1, 7);\nGETITEM(1, 5);",
       itemscreen + presses({scan::enter, scan::enter}, 500) + thenreport(700),
       {{"FLAGS(1)", 1}, {"ITEMS(0, 6)", 7}, {"ITEMS(0, 7)", 5}},
       "1 1 1 1 1 1 1 "},
      {"usetype 3 is used up", "GETITEM(1, 8);\nGETITEM(1, 5);",
       itemscreen + presses({scan::enter, scan::enter}, 500) + thenreport(700),
       {{"FLAGS(1)", 1}, {"ITEMS(0, 6)", 5}, {"ITEMS(0, 7)", 0}},
       "1 1 1 1 1 1 1 "},
      {"usetype 4 is kept", "GETITEM(1, 9);\nGETITEM(1, 5);",
       itemscreen + presses({scan::enter, scan::enter}, 500) + thenreport(700),
       {{"FLAGS(1)", 1}, {"ITEMS(0, 6)", 9}, {"ITEMS(0, 7)", 5}},
       "1 1 1 1 1 1 1 "},
  };
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    menurun r = runmenugame("partyitems" + std::to_string(n++), c.body, c.keys, checkstate(c.after));
    EXPECT_TRUE(outputends(r.output, "as expected \n")) << r.output;
    EXPECT_EQ(r.effects, c.effects) << r.output;
  }
}

// The system menu's "Save Game" is in colour 17 on a map that does not allow saving, in
// the font's colour 31 where it does; F10 takes the picture with the menu open.
TEST(SystemMenu, SaveGameIsGreyWhereSavingIsOff) {
  for (std::uint8_t enabled : {0, 1}) {
    menurun r = runmenugame("systemsave" + std::to_string(enabled), "",
                            press(200, scan::esc) + press(260, scan::f10) + press(300, scan::alt) + "500 end\n", "", enabled);
    ASSERT_EQ(r.shot.size(), 64000u) << r.output;
    // The entry's first glyph, solid in the test fonts, at (40, 27) of the screen buffer.
    EXPECT_EQ(r.at(40 - 16 + 1, 27 - 16 + 1), enabled ? 31 : 17) << int(enabled);
    // "Load Game" below it is always in the font's colour.
    EXPECT_EQ(r.at(40 - 16 + 1, 37 - 16 + 1), 31) << int(enabled);
  }
}

}  // namespace
}  // namespace kolma
