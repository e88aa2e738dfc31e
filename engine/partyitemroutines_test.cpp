// The party, item, gold and token-fight built-ins, run as script calls on a roster read
// from generated files.
#include "engine/partyitemroutines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/dialogueroutines.h"
#include "engine/enemies.h"
#include "engine/entity.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/itemtables.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/random.h"
#include "engine/roster.h"
#include "engine/testing/runcall.h"
#include "fixtures/party.h"
#include "fixtures/pictures.h"

namespace kolma {
namespace {

using fixtures::cat;
using fixtures::str;

// Drives the built-ins by number, the way a script would, and then reads the engine's shared state
// directly: roster, partyorder, numchars, gp, entityslots and buffers.chrbank. The fixture writes
// its data files, loads them and rebuilds the party before each test, so tests may change records
// freely. Each runcalls entry pairs a built-in's number with its encoded arguments. The string
// that comes back is the fatal message, empty when the calls ran through, hence the comparison
// with "".
enum : std::uint8_t {
  FAKEBATTLE = 9, HEALALL = 13, REMOVECHARACTER = 17, DESTROYITEM = 21, HEAL = 25, REVIVECHAR = 30,
  RESTOREMP = 31, GIVEGP = 41, TAKEGP = 42, GETITEM = 44, FORCEEQUIP = 45, GIVEXP = 46, CHANGECHR = 49
};

// Three roster characters A, B, C (numbers 1 to 3) with sheets, portraits and statistics
// files whose thresholds are 100, 400, 900, ... experience.
struct PartyRoutines : ::testing::Test {
  // The directory must be filled before loadroster() reads PARTY.DAT and the files it names. The
  // party is emptied and filled only after that, because addcharacter() works on loaded records.
  ingamedir game{"partyroutines"};
  void SetUp() override {
    freshengine();
    std::vector<fixtures::partyentry> entries;
    for (char c : {'A', 'B', 'C'}) {
      std::string n(1, c);
      fixtures::statsspec s;
      s.name = n;
      s.base = {0, 20, 5, 3, 3, 1, 1, 1, 1, 1, 1, 1};
      game.dir.write(n + ".DAT", fixtures::statsfile(s));
      // The picture's colour is the character's own letter, so the first byte of a sprite slot
      // tells whose sheet is loaded there.
      game.dir.write(n + ".CHR", fixtures::spritesheetfile({fixtures::picture(16, 32, static_cast<std::uint8_t>(c))}));
      game.dir.write(n + ".CR2", fixtures::portraitfile(fixtures::picture(96, 96, 1)));
      entries.push_back({n + ".CHR", n + ".CR2", n + ".DAT"});
    }
    game.dir.write("NEW.CHR", fixtures::spritesheetfile({fixtures::picture(16, 32, 99)}));
    game.dir.write("PARTY.DAT", fixtures::partyfile(entries));
    loadroster();
    calcstats();
    numchars = 0;
    for (int n = 1; n <= 3; ++n) addcharacter(n);
    gp = 0;
    // A fixed seed makes the member picked by FAKEBATTLE the same on each run.
    seedrandom(11);
  }
  // Takes the 1-based character number. HEAL, RESTOREMP and REVIVECHAR take a 0-based record
  // instead, so their argument 0 means member(1).
  static character& member(int n) { return roster[n - 1]; }
};

TEST_F(PartyRoutines, GivexpLevelsUpOnceForEachThresholdItCrosses) {
  ASSERT_EQ(member(1).level, 1);
  ASSERT_EQ(member(1).nextxp, 100);
  ASSERT_EQ(runcalls({{GIVEXP, numbers({1, 1000})}}), "");
  EXPECT_EQ(member(1).xp, 1000);
  // The gain is given in steps: xp stops at 100, 400 and 900 with a level-up at each, and the last
  // 100 fall short of 1600 and are simply added.
  EXPECT_EQ(member(1).level, 4);  // 100, 400 and 900
  EXPECT_EQ(member(1).nextxp, 1600);
  // Reaching a threshold exactly is a level-up too; a negative amount only lowers.
  ASSERT_EQ(runcalls({{GIVEXP, numbers({1, 600})}, {GIVEXP, numbers({1, -50})}}), "");
  // 1000 + 600 lands exactly on 1600, which counts as crossed. The -50 then gives 1550, below that
  // threshold again, yet level 5 stays.
  EXPECT_EQ(member(1).level, 5);
  EXPECT_EQ(member(1).xp, 1550);
  // Past the last line of the statistics file the experience still arrives.
  ASSERT_EQ(runcalls({{GIVEXP, numbers({2, 2000000000})}}), "");
  EXPECT_EQ(member(2).xp, 2000000000);
  EXPECT_EQ(member(2).level, 99);
  // Numbers 31 and 0 become records 30 and -1, for which byrecord() gives nullptr, so givexp()
  // returns without touching anything.
  ASSERT_EQ(runcalls({{GIVEXP, numbers({31, 10})}, {GIVEXP, numbers({0, 10})}}), "");  // no such characters
}

TEST_F(PartyRoutines, GiveitemGoesToTheFirstMemberWithRoomAndIsLostWhenNobodyHasAny) {
  // Room is judged by itemcount alone, so setting it to 24 makes a character full although the
  // slots themselves are empty.
  member(1).itemcount = 24;
  EXPECT_TRUE(giveitem(7));
  // The six equipment slots, indexes 0 to 5, are already counted, so the first carried item lands
  // at index 6 and the count becomes 7.
  EXPECT_EQ(member(2).items[6], 7);
  EXPECT_EQ(member(2).itemcount, 7);
  for (int n = 1; n <= 3; ++n) member(n).itemcount = 24;
  // Whole records are compared, so a write to an unexpected field would show up as well as one to
  // the items.
  character before[3] = {member(1), member(2), member(3)};
  EXPECT_FALSE(giveitem(8));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(std::memcmp(&member(n), &before[n - 1], sizeof(character)), 0) << n;
}

TEST_F(PartyRoutines, GetitemOnAFullCharacterOverwritesItsLastSlot) {
  ASSERT_EQ(runcalls({{GETITEM, numbers({3, 5})}}), "");
  EXPECT_EQ(member(3).items[6], 5);
  EXPECT_EQ(member(3).itemcount, 7);
  member(3).itemcount = 24;
  member(3).items[23] = 9;
  // carryitem() refuses at 24, and the routine then writes over index 23: the 9 there is lost and
  // the count stays.
  ASSERT_EQ(runcalls({{GETITEM, numbers({3, 6})}}), "");
  EXPECT_EQ(member(3).items[23], 6);
  EXPECT_EQ(member(3).itemcount, 24);
}

TEST_F(PartyRoutines, DestroyitemClosesUpTheCarriedSlotsAndTakesEquipmentOffInPlace) {
  character& c = member(1);
  c.items[2] = 4;  // equipped in slot 3
  for (int i = 6; i < 10; ++i) c.items[i] = static_cast<std::uint16_t>(i);  // 6 7 8 9
  c.itemcount = 10;
  // Item 7 is found at index 7. The 8 and 9 behind it move down one place, and the vacated index 9
  // is cleared.
  ASSERT_EQ(runcalls({{DESTROYITEM, numbers({7, 1})}}), "");
  EXPECT_EQ(c.itemcount, 9);
  EXPECT_EQ(c.items[6], 6);
  EXPECT_EQ(c.items[7], 8);
  EXPECT_EQ(c.items[8], 9);
  EXPECT_EQ(c.items[9], 0);
  // The search runs upwards from index 0, so it meets the 4 at index 2 before the one at index 10.
  // An equipment slot is only zeroed, which is why the count stays 11 and nothing shifts.
  c.items[10] = 4;  // the same item carried too: the equipped one goes first
  c.itemcount = 11;
  ASSERT_EQ(runcalls({{DESTROYITEM, numbers({4, 1})}}), "");
  EXPECT_EQ(c.items[2], 0);
  EXPECT_EQ(c.itemcount, 11);
  EXPECT_EQ(c.items[6], 6);
  // Character 0: every roster character; item 0 empties them, the equipment slots still counted.
  member(2).items[6] = 9, member(2).itemcount = 7;
  ASSERT_EQ(runcalls({{DESTROYITEM, numbers({9, 0})}}), "");
  EXPECT_EQ(member(2).itemcount, 6);
  EXPECT_EQ(c.items[7], 8);
  ASSERT_EQ(runcalls({{DESTROYITEM, numbers({0, 1})}}), "");
  for (std::uint16_t item : c.items) EXPECT_EQ(item, 0);
  EXPECT_EQ(c.itemcount, 6);
}

TEST_F(PartyRoutines, ForceequipPutsEquipmentInItsSlotAndLeavesOtherItemsAlone) {
  // Equipment slots are numbered from 1 here, so slot 2 is items[1]. Slot 0 marks item 21 as no
  // equipment, and the routine returns before it writes.
  itemtable[20].equipslot = 2;
  itemtable[21].equipslot = 0;
  ASSERT_EQ(runcalls({{FORCEEQUIP, numbers({2, 20})}, {FORCEEQUIP, numbers({2, 21})}}), "");
  EXPECT_EQ(member(2).items[1], 20);
  EXPECT_EQ(member(2).items[0], 0);
  EXPECT_EQ(member(2).itemcount, 6);
}

TEST_F(PartyRoutines, HealingRevivingAndGold) {
  character& c = member(1);
  // maxhp lies above any 16-bit amount so that the cap does not hide the truncation: 70000 - 65536
  // = 4464. The MP gain is cut to the same 4464 but stops at maxmp, 50.
  c.maxhp = 80000, c.curhp = 10, c.maxmp = 50, c.curmp = 45;
  ASSERT_EQ(runcalls({{HEAL, numbers({0, 70000})}, {RESTOREMP, numbers({0, 70000})}}), "");
  EXPECT_EQ(c.curhp, 10 + 4464);  // 70000 taken as 16 bits
  EXPECT_EQ(c.curmp, 50);
  c.curhp = 0, c.status = 1;
  // Records 40 and -1 lie outside the roster and are ignored. Reviving clears the status and
  // raises 0 HP to 1, not to the maximum.
  ASSERT_EQ(runcalls({{REVIVECHAR, numbers({0})}, {HEAL, numbers({40, 1})}, {REVIVECHAR, numbers({-1})}}), "");
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.curhp, 1);
  member(3).curhp = 0, member(3).status = 1;
  ASSERT_EQ(runcalls({{HEALALL, {}}}), "");
  EXPECT_EQ(member(3).curhp, member(3).maxhp);
  EXPECT_EQ(member(3).status, 0);
  ASSERT_EQ(runcalls({{GIVEGP, numbers({30})}, {TAKEGP, numbers({50})}}), "");
  // Paying more than the party owns is not refused; the gold goes below zero.
  EXPECT_EQ(gp, -20);
  gp = INT32_MAX;
  ASSERT_EQ(runcalls({{GIVEGP, numbers({1})}}), "");  // wraps as the 32-bit gold would
  EXPECT_EQ(gp, INT32_MIN);
}

TEST_F(PartyRoutines, RemovingTheLeaderMakesTheSecondMemberLeader) {
  // Character 9 is not in the party, so the second call returns without changing the order.
  ASSERT_EQ(runcalls({{REMOVECHARACTER, numbers({1})}, {REMOVECHARACTER, numbers({9})}}), "");
  EXPECT_EQ(numchars, 2);
  EXPECT_EQ(partyorder[0], 2);
  EXPECT_EQ(partyorder[1], 3);
  EXPECT_EQ(partyorder[2], 0);
  // Moving the numbers in partyorder would not be enough: the members are added again so that the
  // sheets follow them to their new positions.
  EXPECT_EQ(buffers.chrbank[0], 'B');  // slot 0's sheet is the new leader's
  // Covers the slot just vacated as well as those that were already empty; both are set to 65535.
  for (int slot = 2; slot < maxparty; ++slot) {
    EXPECT_EQ(entityslots[slot].locx, 65535);
    EXPECT_EQ(entityslots[slot].locy, 65535);
  }
}

TEST_F(PartyRoutines, ChangechrShowsAMembersNewSheetAtOnce) {
  // The name is given in lower case while the file on disk is NEW.CHR, so this also checks that
  // opening ignores case. The record keeps the spelling of the script.
  ASSERT_EQ(runcalls({{CHANGECHR, cat({numbers({2}), str("new.chr")})}}), "");
  EXPECT_STREQ(member(2).chrfile, "new.chr");
  // The second member's sheet starts one chrslotbytes into the bank, and 99 is the colour NEW.CHR
  // was filled with.
  EXPECT_EQ(buffers.chrbank[chrslotbytes], 99);
  EXPECT_EQ(runcalls({{CHANGECHR, cat({numbers({2}), str("GONE.CHR")})}}), "CHANGECHR: could not open GONE.CHR.");
}

TEST_F(PartyRoutines, FakebattleHurtsARandomLivingMemberAndGivesGold) {
  for (int n = 1; n <= 3; ++n) member(n).curhp = 10;
  ASSERT_EQ(runcalls({{FAKEBATTLE, {}}}), "");
  int hurt = 0;
  for (int n = 1; n <= 3; ++n) {
    // The fight costs 2 HP, from 10 to 8. Only the number of members hurt is checked, so the test
    // does not depend on which one the seed picks.
    if (member(n).curhp == 8) {
      ++hurt;
      EXPECT_EQ(member(n).xp, 5);
    }
  }
  EXPECT_EQ(hurt, 1);
  EXPECT_EQ(gp, 5);
  // With 2 HP or less the member falls dead without experience; the dead are never chosen.
  member(1).curhp = 2, member(1).xp = 0;
  // With the other two dead, member 1 is the only possible choice and the result no longer depends
  // on chance.
  member(2).status = 1, member(3).status = 1;
  ASSERT_EQ(runcalls({{FAKEBATTLE, {}}}), "");
  EXPECT_EQ(member(1).curhp, 0);
  EXPECT_EQ(member(1).status, 1);
  EXPECT_EQ(member(1).xp, 0);
  EXPECT_EQ(gp, 10);
  // Nobody alive: the gold alone.
  ASSERT_EQ(runcalls({{FAKEBATTLE, {}}}), "");
  EXPECT_EQ(gp, 15);
  // Experience that reaches the threshold levels up.
  member(2).status = 0, member(2).curhp = 50, member(2).xp = 95;
  // Member 2 is now the only one alive, and 95 + 5 reaches the threshold of 100 exactly.
  ASSERT_EQ(runcalls({{FAKEBATTLE, {}}}), "");
  EXPECT_EQ(member(2).xp, 100);
  EXPECT_EQ(member(2).level, 2);
}

}  // namespace
}  // namespace kolma
