// The party menu and its screens in the engine program: Space (button 4) opens it on the
// map, scripted keys go through it, and the figure below the leader runs a report event
// that tells what the menus changed; the effects log tells what they played (0 move, 1
// open, 12 refuse, 14 take off, 15 wear).
#include <gtest/gtest.h>

#include "engine/menugame.h"

namespace kolma {
namespace {

// Scan codes: 57 Space (b4), 1 Esc (b3), 28 Enter (b1), 56 Alt (b2), 72 up, 80 down.
constexpr int space = 57, esc = 1, enter = 28, alt = 56, up = 72, down = 80;

TEST(PartyMenu, APartyOfOneGoesStraightToTheItemScreen) {
  menurun r = runmenugame("partyofone", "REMOVECHARACTER(2);",
                          press(200, space) + press(300, enter) + press(400, alt) + press(500, space) +
                              press(600, enter) + "900 end\n",
                          "IF (NUMCHARS == 1) { QUIT(\"reported\"); }\nQUIT(\"wrong party\");");
  EXPECT_TRUE(outputends(r.output, "reported \n")) << r.output;
  // The menu and the item screen open; no chooser comes between them.
  EXPECT_EQ(r.effects, "1 1 ") << r.output;
}

TEST(PartyMenu, AHerbUsedOnAChosenMemberIsUsedUp) {
  menurun r = runmenugame("partyherb", "ADDCHARACTER(3);\nGETITEM(1, 1);",
                          press(200, space) + press(300, enter) + press(400, enter) + press(500, enter) +
                              press(600, enter) + press(700, down) + press(800, enter) + press(900, alt) +
                              press(1000, alt) + press(1100, space) + press(1200, enter) + "1500 end\n",
                          "IF (FLAGS(1) == 2 && ITEM(1) == 0) { QUIT(\"Bo took it\"); }\nQUIT(\"not used\");");
  EXPECT_TRUE(outputends(r.output, "Bo took it \n")) << r.output;
  // menu, chooser, item screen, its box, use, "Use item:", a move, the box closes, the
  // chooser again.
  EXPECT_EQ(r.effects, "1 1 1 1 1 1 0 1 1 ") << r.output;
}

TEST(PartyMenu, GiveToAReceiverWithNoFreeSlotIsRefused) {
  // Bo's eighteen carried slots are full of caps; Anna gives him her herb.
  menurun r = runmenugame("partygivefull", "FOR (A, 1, 18, 1) {\n  GETITEM(2, 3);\n}\nGETITEM(1, 1);",
                          press(200, space) + press(300, enter) + press(400, enter) + press(500, enter) +
                              press(600, down) + press(700, enter) + press(800, down) + press(900, enter) +
                              press(1000, alt) + press(1100, alt) + press(1200, space) + press(1300, enter) +
                              "1600 end\n",
                          "QUIT(\"reported\");");
  EXPECT_TRUE(outputends(r.output, "reported \n")) << r.output;
  // menu, chooser, item screen, its box, a move to Give, "Give to:", a move to Bo,
  // refused, the box closes, the chooser again.
  EXPECT_EQ(r.effects, "1 1 1 1 0 1 0 12 1 1 ") << r.output;
}

TEST(PartyMenu, TheEquipScreenWearsAndTakesOff) {
  menurun r = runmenugame("partyequip", "GETITEM(1, 2);\nA = ATK(1);",
                          press(200, space) + press(300, down) + press(400, enter) + press(500, enter) +
                              press(600, enter) + press(700, up) + press(800, enter) + press(900, enter) +
                              press(1000, alt) + press(1100, alt) + press(1200, space) + press(1300, enter) +
                              "1600 end\n",
                          "IF (ATK(1) == A && ITEM(2) == 1) { QUIT(\"took it off\"); }\nQUIT(\"still worn\");");
  EXPECT_TRUE(outputends(r.output, "took it off \n")) << r.output;
  // menu, a move, chooser, equip screen, worn, a move, taken off, nothing left to take
  // off, the chooser again.
  EXPECT_EQ(r.effects, "1 0 1 1 15 0 14 12 1 ") << r.output;
}

TEST(PartyMenu, DisableMenuBlocksOnlyThePartyMenu) {
  menurun r = runmenugame("partydisabled", "DISABLEMENU();",
                          press(200, space) + press(300, esc) + press(400, alt) + press(500, enter) + "800 end\n",
                          "QUIT(\"reported\");");
  EXPECT_TRUE(outputends(r.output, "reported \n")) << r.output;
  EXPECT_EQ(r.effects, "1 ") << r.output;  // the system menu only
}

TEST(PartyMenu, OrderSwapOfTheFirstAndThirdMakesTheThirdTheLeader) {
  menurun r = runmenugame("partyorder", "ADDCHARACTER(3);",
                          press(200, space) + press(300, down) + press(350, down) + press(400, down) +
                              press(450, down) + press(500, enter) + press(600, enter) + press(700, down) +
                              press(800, enter) + press(900, space) + press(1000, enter) + "1300 end\n",
                          "IF (PARTYINDEX(1) == 2 && PARTYINDEX(3) == 0 && NUMCHARS == 3) { QUIT(\"Cy leads\"); }\n"
                          "QUIT(\"same order\");");
  EXPECT_TRUE(outputends(r.output, "Cy leads \n")) << r.output;
  EXPECT_EQ(r.effects, "1 0 0 0 0 1 1 0 1 ") << r.output;
}

// The system menu's "Save Game" is in colour 17 on a map that does not allow saving, in
// the font's colour 31 where it does; F10 (68) takes the picture with the menu open.
TEST(SystemMenu, SaveGameIsGreyWhereSavingIsOff) {
  for (std::uint8_t enabled : {0, 1}) {
    menurun r = runmenugame("systemsave" + std::to_string(enabled), "",
                            press(200, esc) + press(260, 68) + press(300, alt) + "500 end\n", "", enabled);
    ASSERT_EQ(r.shot.size(), 64000u) << r.output;
    // The entry's first glyph, solid in the test fonts, at (40, 27) of the screen buffer.
    EXPECT_EQ(r.at(40 - 16 + 1, 27 - 16 + 1), enabled ? 31 : 17) << int(enabled);
    // "Load Game" below it is always in the font's colour.
    EXPECT_EQ(r.at(40 - 16 + 1, 37 - 16 + 1), 31) << int(enabled);
  }
}

}  // namespace
}  // namespace kolma
