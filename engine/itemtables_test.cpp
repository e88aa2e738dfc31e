/*
 * Tests of both loaders through real files: each test makes a game directory, writes ITEMS.DAT or
 * EQUIP.DAT there, loads it and looks at the global tables or at the fatal message. The tables
 * outlive a single test, so the checks for zero also rely on each load clearing them first. The
 * last test goes further and runs a whole game, where an equipped item must reach its bonus
 * through equipindex.
 */
#include "engine/itemtables.h"

#include <gtest/gtest.h>

#include "engine/testing/ingamedir.h"
#include "engine/testing/onemapgame.h"
#include "fixtures/dostext.h"
#include "fixtures/itemtables.h"

namespace kolma {
namespace {

using fixtures::dostext;

TEST(ItemTable, WrittenItemsReadBack) {
  ingamedir game("items");
  // The file is written under a lower-case name while loaditems asks for ITEMS.DAT, so finding it
  // must not depend on case.
  game.dir.write("items.dat", fixtures::itemsfile({
      {"Herb", 0, "Heals_a_little", 1, 3, 1, 0, 0, 7, 10},
      {"Short_Sword", 4, "A_plain_blade", 0, 0, 0, 1, 2, 0, -5},
  }));
  loaditems();
  EXPECT_EQ(itemcount, 2);
  // The row's values follow the order of the ten tokens: name, icon, description, use type,
  // effect, target, slot, equipment record, reserved69 and price.
  const iteminfo& herb = itemtable[1];
  EXPECT_STREQ(herb.name, "Herb");
  EXPECT_EQ(herb.icon, 1);  // icon token 0 is the file's first icon, slot 1
  EXPECT_STREQ(herb.desc, "Heals_a_little");
  EXPECT_EQ(herb.usetype, 1);
  EXPECT_EQ(herb.effect, 3);
  EXPECT_EQ(herb.target, 1);
  EXPECT_EQ(herb.equipslot, 0);
  EXPECT_EQ(herb.reserved69, 7);
  EXPECT_EQ(herb.price, 10);
  const iteminfo& sword = itemtable[2];
  EXPECT_EQ(sword.icon, 5);
  EXPECT_EQ(sword.equipslot, 1);
  EXPECT_EQ(sword.equipindex, 2);
  // A negative price comes back with its sign, since the loader sets no range for it.
  EXPECT_EQ(sword.price, -5);
  // Records 0 and 3 lie on either side of the two loaded ones; an index off by one would fill one
  // of them.
  EXPECT_STREQ(itemtable[0].name, "");
  EXPECT_STREQ(itemtable[3].name, "");
}

TEST(ItemTable, FileEndingEarlyLeavesTheRestZero) {
  ingamedir game("items");
  // A previous load leaves its values behind unless the table starts from zero.
  game.dir.write("ITEMS.DAT", dostext("2\nA 1 a 1 1 1 1 1 1 99\nB 2 b 2 2 2 2 2 2 98\n"));
  loaditems();
  // The second file announces two items but stops after the fourth token of the first. C therefore
  // gets its name, icon 3 + 1 = 4, description and use type 4, while its effect and price and the
  // whole of item 2 must be 0 instead of the first load's values.
  game.dir.write("ITEMS.DAT", dostext("2\nC 3 c 4\n"));
  loaditems();
  EXPECT_STREQ(itemtable[1].name, "C");
  EXPECT_EQ(itemtable[1].icon, 4);
  EXPECT_EQ(itemtable[1].usetype, 4);
  EXPECT_EQ(itemtable[1].effect, 0);
  EXPECT_EQ(itemtable[1].price, 0);
  EXPECT_STREQ(itemtable[2].name, "");
  EXPECT_EQ(itemtable[2].price, 0);
}

// The texts stand one step past each limit: 255 items against 254, 20 characters against 19, 40
// against 39, icons 197 and -2 around the range, slot 7 against 6. The large icons would look
// valid if cut too early: 65535 + 1 and 131071 + 1 both have 0 as their low 16 bits. The last row
// fails in the token reader, before any field is checked.
TEST(ItemTable, BadItemFilesAreFatal) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"255\n", "ITEMS.DAT: the item count 255 is outside 0 to 254."},
      {"-1\n", "ITEMS.DAT: the item count -1 is outside 0 to 254."},
      {"1\n" + std::string(20, 'n') + " 0 d 0 0 0 0 0 0 0\n",
       "ITEMS.DAT: the name of item 1 is longer than 19 characters."},
      {"1\nN 0 " + std::string(40, 'd') + " 0 0 0 0 0 0 0\n",
       "ITEMS.DAT: the description of item 1 is longer than 39 characters."},
      {"1\nN 197 d 0 0 0 0 0 0 0\n", "ITEMS.DAT: the icon of item 1 is 197, outside 0 to 196."},
      {"1\nN -2 d 0 0 0 0 0 0 0\n", "ITEMS.DAT: the icon of item 1 is -2, outside 0 to 196."},
      {"1\nN 65535 d 0 0 0 0 0 0 0\n", "ITEMS.DAT: the icon of item 1 is 65535, outside 0 to 196."},
      {"1\nN 131071 d 0 0 0 0 0 0 0\n", "ITEMS.DAT: the icon of item 1 is 131071, outside 0 to 196."},
      {"1\nN 2147483647 d 0 0 0 0 0 0 0\n", "ITEMS.DAT: the icon of item 1 is 2147483647, outside 0 to 196."},
      {"1\nN 4294967296 d 0 0 0 0 0 0 0\n", "ITEMS.DAT: the icon of item 1 is 4294967296, outside 0 to 196."},
      {"1\nN 0 d 0 0 0 7 0 0 0\n", "ITEMS.DAT: the equipment slot of item 1 is 7, outside 0 to 6."},
      {"1\n" + std::string(120, 'w') + "\n", "ITEMS.DAT: a word is longer than 119 characters."},
  };
  for (const auto& c : cases) {
    ingamedir game("items");
    game.dir.write("ITEMS.DAT", dostext(c.text));
    // The message is compared whole, so a change of wording in the loader has to be made here too.
    EXPECT_EQ(fatalmessage(loaditems), c.message) << c.text;
  }
}

// The counterpart of the fatal cases: values exactly at the limits must load. Items 1 to 253 carry
// the highest icon token, slot and equipment record, and item 254, at index 253 of the vector,
// carries the longest name and description.
TEST(ItemTable, LimitsThatStillLoad) {
  ingamedir game("items");
  std::vector<fixtures::itemrow> items(254, fixtures::itemrow{"X", 196, "d", 0, 0, 0, 6, 255, 0, 1});
  items[253].name = std::string(19, 'n');
  items[253].desc = std::string(39, 'd');
  items[253].icon = -1;  // the empty icon
  game.dir.write("ITEMS.DAT", fixtures::itemsfile(items));
  loaditems();
  EXPECT_EQ(itemcount, 254);
  EXPECT_EQ(itemtable[1].icon, 197);
  // Token -1 plus 1 is slot 0, the lowest value that the range check lets through.
  EXPECT_EQ(itemtable[254].icon, 0);
  EXPECT_EQ(itemtable[254].equipindex, 255);
  EXPECT_EQ(std::string(itemtable[254].name), std::string(19, 'n'));
  EXPECT_EQ(std::string(itemtable[254].desc), std::string(39, 'd'));
}

TEST(ItemTable, MissingFilesAreFatal) {
  // Nothing is written to the directory, so both loaders fail at opening.
  ingamedir game("items");
  EXPECT_EQ(fatalmessage(loaditems), "Could not open ITEMS.DAT.");
  EXPECT_EQ(fatalmessage(loadequip), "Could not open EQUIP.DAT.");
}

// One file text and what a single record must hold after it is loaded. A text with two records
// appears twice in the list, once for each record number.
struct eqcase {
  const char* what;
  std::string text;
  int record;
  std::int32_t atk, def, mag, rea;
  std::vector<int> eqable;  // roster numbers
  int onequip, ondeequip;
};

// Turns the flags back into roster numbers, entry 0 into 1 and entry 29 into 30. The result is in
// ascending order, so expected lists must be too.
std::vector<int> eligible(const equipinfo& e) {
  std::vector<int> out;
  for (int i = 0; i < 30; ++i) {
    if (e.eqable[i]) out.push_back(i + 1);
  }
  return out;
}

TEST(EquipTable, RecordsAsTheKeywordsSay) {
  // Line ends do not separate records: in ATK 1, DEF 2, EQABLE 4 - the first record takes
  // everything and the second stays zero. With ATK 7 END DEF 8 the word END closes record 1 and is
  // used up, so DEF 8 already belongs to record 2. Where the file stops inside a list, the
  // characters read so far stay set.
  const eqcase cases[] = {
      {"lower-case keywords", "1\natk 5 def 2 eqable 1 3 -\n", 1, 5, 2, 0, 0, {1, 3}, 0, 0},
      {"mixed case", "1\nAtK 5 mAg -4 REA 9 EQable 30 -\n", 1, 5, 0, -4, 9, {30}, 0, 0},
      {"EQABLE then - at once", "1\nATK 1 EQABLE -\n", 1, 1, 0, 0, 0, {}, 0, 0},
      {"ONEQUIP 0 stores 1", "1\nONEQUIP 0 ONDEEQUIP 4 EQABLE 2 -\n", 1, 0, 0, 0, 0, {2}, 1, 5},
      {"no ONEQUIP runs none", "1\nDEF 3 EQABLE 2 -\n", 1, 0, 3, 0, 0, {2}, 0, 0},
      {"comment inside a record", "1\nATK 1 // DEF 9 not read\nDEF 2 EQABLE 1 -\n", 1, 1, 2, 0, 0, {1}, 0, 0},
      {"a comment of 120 characters ends at its line's end",
       "1\n// " + std::string(100, 'c') + " DEF 9 ATK 12\nATK 17 EQABLE 1 -\n", 1, 17, 0, 0, 0, {1}, 0, 0},
      {"a comment of 5000 characters inside a record",
       "1\nATK 17 // " + std::string(5000, 'c') + " DEF 9\nDEF 2 EQABLE 1 -\n", 1, 17, 2, 0, 0, {1}, 0, 0},
      {"bonus-only records run together (first)", "2\nATK 1\nDEF 2\nEQABLE 4 -\n", 1, 1, 2, 0, 0, {4}, 0, 0},
      {"bonus-only records run together (second)", "2\nATK 1\nDEF 2\nEQABLE 4 -\n", 2, 0, 0, 0, 0, {}, 0, 0},
      {"any other word ends a record", "2\nATK 7 END DEF 8 EQABLE 5 -\n", 2, 0, 8, 0, 0, {5}, 0, 0},
      {"the word that ends it is consumed", "2\nATK 7 END DEF 8 EQABLE 5 -\n", 1, 7, 0, 0, 0, {}, 0, 0},
      {"a later value wins", "1\nATK 1 ATK 2 EQABLE -\n", 1, 2, 0, 0, 0, {}, 0, 0},
      {"CR LF and an end-of-file mark", "1\r\nATK 3 EQABLE 1 -\r\n\x1a" "ATK 9", 1, 3, 0, 0, 0, {1}, 0, 0},
      {"file ends inside an EQABLE list", "2\nATK 3 EQABLE 1 2", 1, 3, 0, 0, 0, {1, 2}, 0, 0},
      {"file ends after a keyword", "1\nDEF", 1, 0, 0, 0, 0, {}, 0, 0},
  };
  for (const auto& c : cases) {
    ingamedir game("equip");
    // Written as it stands, without dostext, because one case brings its own CR LF and end-of-file
    // mark.
    game.dir.write("EQUIP.DAT", c.text);
    loadequip();
    const equipinfo& e = equiptable[c.record];
    EXPECT_EQ(e.atk, c.atk) << c.what;
    EXPECT_EQ(e.def, c.def) << c.what;
    EXPECT_EQ(e.mag, c.mag) << c.what;
    EXPECT_EQ(e.rea, c.rea) << c.what;
    EXPECT_EQ(eligible(e), c.eqable) << c.what;
    EXPECT_EQ(e.onequip, c.onequip) << c.what;
    EXPECT_EQ(e.ondeequip, c.ondeequip) << c.what;
    // Record 0 means no bonus and must stay zero whatever the file holds, as the records are
    // counted from 1.
    EXPECT_EQ(eligible(equiptable[0]), std::vector<int>{}) << c.what;
    EXPECT_EQ(equiptable[0].atk, 0) << c.what;
  }
}

// Nine different values in one record, so two keywords that shared or swapped a field would show
// up in the comparison.
TEST(EquipTable, EveryBonusKeywordSetsItsOwnField) {
  ingamedir game("equip");
  game.dir.write("EQUIP.DAT", dostext("1\nATK 1 DEF 2 MAG 3 MGR 4 HIT 5 DOD 6 MBL 7 FER 8 REA 9 EQABLE -\n"));
  loadequip();
  const equipinfo& e = equiptable[1];
  EXPECT_EQ((std::vector<std::int32_t>{e.atk, e.def, e.mag, e.mgr, e.hit, e.dod, e.mbl, e.fer, e.rea}),
            (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(EquipTable, WriterOutputReadsBack) {
  ingamedir game("equip");
  game.dir.write("EQUIP.DAT", fixtures::equipfile({
      {"leather cap", {{"DEF", 2}}, std::nullopt, std::nullopt, {1, 2, 3}},
      {"", {{"ATK", 6}, {"HIT", -1}}, 2, 3, {2}},
  }));
  loadequip();
  EXPECT_EQ(equiptable[1].def, 2);
  EXPECT_EQ(eligible(equiptable[1]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(equiptable[2].atk, 6);
  EXPECT_EQ(equiptable[2].hit, -1);
  // Scripts 2 and 3 are stored as 3 and 4, which keeps 0 free to mean that no script runs.
  EXPECT_EQ(equiptable[2].onequip, 3);
  EXPECT_EQ(equiptable[2].ondeequip, 4);
  EXPECT_EQ(eligible(equiptable[2]), std::vector<int>{2});
}

// EQABLE is tried on both sides of its range and with a word that is no number; its x stays in
// lower case in the message because only keywords are raised to capitals. The third text also
// shows that the message counts records, as the first one loads without fault. The 150 digits are
// refused for their length, before they are read as a number.
TEST(EquipTable, BadEquipFilesAreFatal) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"1\nEQABLE 0 -\n", "EQUIP.DAT: EQABLE 0 in record 1 is outside 1 to 30."},
      {"1\nEQABLE 31 -\n", "EQUIP.DAT: EQABLE 31 in record 1 is outside 1 to 30."},
      {"2\nEQABLE -\nEQABLE 1 x -\n", "EQUIP.DAT: EQABLE x in record 2 is outside 1 to 30."},
      {"256\n", "EQUIP.DAT: the record count 256 is more than 255."},
      {"1\nATK " + std::string(150, '9') + "\n", "EQUIP.DAT: a word is longer than 119 characters."},
  };
  for (const auto& c : cases) {
    ingamedir game("equip");
    game.dir.write("EQUIP.DAT", dostext(c.text));
    EXPECT_EQ(fatalmessage(loadequip), c.message) << c.text;
  }
}

TEST(EquipTable, FullTableLoads) {
  ingamedir game("equip");
  std::vector<fixtures::equiprow> rows(255, fixtures::equiprow{"", {{"MGR", 1}}, std::nullopt, std::nullopt, {30}});
  // Index 254 is record 255, the last one allowed; its own value tells it from the 254 rows before
  // it.
  rows[254].bonuses = {{"MGR", 255}};
  game.dir.write("EQUIP.DAT", fixtures::equipfile(rows));
  loadequip();
  EXPECT_EQ(equiptable[255].mgr, 255);
  EXPECT_EQ(eligible(equiptable[255]), std::vector<int>{30});
}

// In the game: a long comment before a record leaves the records after it in step, so the
// sword worn gives the attack its record says.
TEST(EquipTable, LongCommentsKeepTheRecordsInStepInTheGame) {
  struct {
    const char* what;
    std::size_t length;  // of the comment line
  } cases[] = {{"short comment", 20}, {"101 characters", 101}, {"2000 characters", 2000}};
  int n = 0;
  for (const auto& c : cases) {
    onemapgame game("equipcomment" + std::to_string(n++));
    game.prepare();
    // The sword goes in slot 1 and names equipment record 2, the one with ATK 17.
    game.dir.write("ITEMS.DAT", fixtures::itemsfile({{"Sword", 0, "Sharp", 0, 0, 0, 1, 2, 0, 150}}));
    std::string comment = "// " + std::string(c.length - 3, 'c');
    // Replaces the last two characters, so the line keeps its length. Were the 5 read as a token,
    // it would end record 1 at once, record 2 would become the ATK 1 one, and the sword would give
    // 1 instead of 17.
    comment.replace(comment.size() - 2, 2, " 5");  // a number at the tail of the comment
    game.dir.write("EQUIP.DAT", dostext("2\n" + comment + "\nATK 1 EQABLE 1 -\n" + comment +
                                        "\nATK 17 EQABLE 1 -\n"));
    // The script compares the attack before and after the sword is equipped, so the character's
    // own attack does not matter. It quits with one of two texts, and that text is what the test
    // reads.
    game.events =
        "EVENT {\n  ADDCHARACTER(1);\n  A = ATK(1);\n  FORCEEQUIP(1, 1);\n"
        "  IF (ATK(1) - A == 17) { QUIT(\"the sword gives 17\"); }\n  QUIT(\"the sword gives another value\");\n}\n";
    std::string out = game.play("3000 end\n");
    // Only the end of the output is compared, so whatever the engine prints earlier has no effect
    // on the result.
    EXPECT_TRUE(outputends(out, "the sword gives 17 \n")) << c.what << ": " << out;
  }
}

}  // namespace
}  // namespace kolma
