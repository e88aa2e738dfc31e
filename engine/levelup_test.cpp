/*
 * Checks level-ups, equipment bonuses and the draw of a random party member against small data
 * files and hand-set globals. The level-up tests write PARTY.DAT and the statistics files into a
 * game directory, call loadroster, then compare the roster entry before and after levelup. The
 * engine keeps its state in globals such as roster, partyorder, numchars and the item tables, so
 * the tests reset or overwrite what they depend on. Random gains are checked by their range or
 * made certain by equal minimum and maximum.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/itemtables.h"
#include "engine/party.h"
#include "engine/random.h"
#include "engine/roster.h"
#include "fixtures/party.h"

namespace kolma {
namespace {

// Binary mode keeps the CR LF line ends as they are on disk. A file that can't be opened gives an
// empty string, which shows up later as a line with no numbers.
std::string readsource(const std::string& relative) {
  std::ifstream in(std::string(KOLMA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The numbers of one line (1-based) of a statistics file.
std::vector<long long> linenumbers(const std::string& text, int line) {
  std::istringstream in(text);
  std::string l;
  for (int i = 0; i < line; ++i) std::getline(in, l);
  std::istringstream words(l);
  std::vector<long long> out;
  long long v;
  while (words >> v) out.push_back(v);
  return out;
}

// One character whose statistics file is the one statgen wrote for the tools' golden test.
struct statgengame {
  ingamedir game{"levelup"};
  std::string stats = readsource("tools/testdata/hero_golden.dat");
  // The order matters: both files must be in the game directory before loadroster reads them, and
  // calcstats works on the roster that load has filled. The fixed seed makes the random gains the
  // same on each run.
  statgengame() {
    freshengine();
    seedrandom(7);
    game.dir.write("PARTY.DAT", fixtures::partyfile({{"H.CHR", "H.CR2", "HERO.DAT"}}));
    game.dir.write("HERO.DAT", stats);
    loadroster();
    calcstats();
  }
};

TEST(Levelup, ReachingLevelLAppliesLineLPlusThree) {
  statgengame g;
  character& c = roster[0];
  ASSERT_EQ(c.nextxp, linenumbers(g.stats, 4)[0]);
  for (int level : {2, 3, 50, 98}) {
    c.level = level - 1;
    character before = c;
    ASSERT_TRUE(levelup(0));
    std::vector<long long> line = linenumbers(g.stats, level + 3);
    // A level line holds the next threshold and eleven minimum and maximum pairs, 1 + 2 * 11 = 23
    // numbers. Pair p starts at index 1 + 2p, so HP is at 1 and 2, and REA, pair 10, at 21 and 22.
    ASSERT_EQ(line.size(), 23u);
    EXPECT_EQ(c.level, level);
    EXPECT_EQ(c.nextxp, line[0]) << "level " << level;
    std::int32_t hp = c.maxhp - before.maxhp;
    EXPECT_GE(hp, line[1]);
    // When a pair's maximum lies below its minimum, both bounds become the minimum, so exactly the
    // minimum is expected.
    EXPECT_LE(hp, std::max(line[1], line[2]));
    EXPECT_EQ(c.curhp - before.curhp, hp);
    std::int32_t rea = c.baserea - before.baserea;
    EXPECT_GE(rea, line[21]);
    EXPECT_LE(rea, std::max(line[21], line[22]));
    EXPECT_EQ(c.rea, c.baserea) << "calcstats ran";
  }
}

TEST(Levelup, LevelNinetyNineReadsTheSentinelAndThenStops) {
  statgengame g;
  character& c = roster[0];
  c.level = 98;
  character before = c;
  ASSERT_TRUE(levelup(0));
  EXPECT_EQ(c.level, 99);
  EXPECT_EQ(c.nextxp, 9999999);
  EXPECT_EQ(c.maxhp, before.maxhp);
  EXPECT_EQ(c.str, before.str);
  // No line for level 100: the level stays and nothing is left to cross.
  EXPECT_FALSE(levelup(0));
  EXPECT_EQ(c.level, 99);
  EXPECT_EQ(c.nextxp, std::numeric_limits<std::int32_t>::max());
}

TEST(Levelup, ADeadCharacterLevelsAndGainsHitPoints) {
  ingamedir game{"levelupdead"};
  freshengine();
  game.dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}, {"B.CHR", "B.CR2", "B.DAT"}}));
  game.dir.write("A.DAT", fixtures::statsfile({"Anna", {0, 40, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1}}));
  // The second character is the one under test, so a level-up that used the first one's file or
  // entry would fail here. Equal minimum and maximum gains leave nothing to chance.
  fixtures::statsspec five{"Bo", {0, 30, 0, 9, 8, 1, 2, 70, 10, 6, 4, 2}};
  five.gainmin = five.gainmax = 5;
  game.dir.write("B.DAT", fixtures::statsfile(five));
  loadroster();
  character& c = roster[1];
  c.status = 1;
  c.curhp = 0;
  ASSERT_TRUE(levelup(1));
  EXPECT_EQ(c.status, 1);
  // The gain is added to current HP even at zero: 0 + 5 = 5, while the maximum goes from 30 to 35
  // and STR from 9 to 14. The status must stay as it was.
  EXPECT_EQ(c.curhp, 5);
  EXPECT_EQ(c.maxhp, 35);
  EXPECT_EQ(c.str, 14);
  EXPECT_EQ(c.nextxp, 400);
}

TEST(Levelup, AShortFileStopsRaisingTheLevel) {
  ingamedir game{"levelupshort"};
  freshengine();
  game.dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}}));
  game.dir.write("A.DAT", "Anna\r\nheader\r\n0 1 1 1 1 1 1 1 1 1 1 1\r\n100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n");
  loadroster();
  EXPECT_FALSE(levelup(0));
  EXPECT_EQ(roster[0].level, 1);
}

TEST(Levelup, ALineTooLongForItsBufferIsRefused) {
  struct {
    const char* what;
    int line;      // 1-based line of the statistics file made longer
    int length;    // its new length
    bool atload;   // refused by the roster load, else by the level-up to level 2
  } cases[] = {
      {"header of 97 characters", 2, 97, false},
      {"header of 98 characters", 2, 98, true},
      {"level-up line of 109 characters", 4, 109, false},
      {"level-up line of 110 characters", 4, 110, false},
  };
  for (auto& c : cases) {
    ingamedir game{"leveluplong"};
    freshengine();
    game.dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}}));
    std::istringstream in(fixtures::statsfile({"Anna", {0, 40, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1}}));
    std::string text, line;
    for (int n = 1; std::getline(in, line); ++n) {
      // The carriage return is taken off before the resize and put back after it, so the length
      // counts the text alone.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Padding with spaces changes the length without changing the numbers on the line.
      if (n == c.line) line.resize(static_cast<std::size_t>(c.length), ' ');
      text += line + "\r\n";
    }
    game.dir.write("A.DAT", text);
    std::string load = fatalmessage(loadroster);
    // The level-up is tried only when the load went through, so at most one of the two messages is
    // filled.
    std::string level = load.empty() ? fatalmessage([] { levelup(0); }) : "";
    std::string expected = "A.DAT: line " + std::to_string(c.line) + " is longer than ";
    bool refused = c.length >= (c.line == 2 && c.atload ? 98 : 110);
    if (c.atload) {
      // Searching backwards from position 0 can only match at the start, so this tests the
      // message's beginning and leaves its remainder open.
      EXPECT_EQ(load.rfind(expected + "97 characters", 0), 0u) << c.what << ": " << load;
    } else if (refused) {
      EXPECT_EQ(level.rfind(expected + "109 characters", 0), 0u) << c.what << ": " << level;
    } else {
      EXPECT_EQ(load + level, "") << c.what;
      EXPECT_EQ(roster[0].level, 2) << c.what;
    }
  }
}

// Gains from the file are added within the fields' 32 bits: a sum past either end stays
// at that end instead of wrapping round to the other.
TEST(Levelup, GainsStopAtTheEndsOfTheFields) {
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  // The fields of the eleven gain pairs, in their order on a line (HP and MP raise the
  // current value with the maximum).
  std::int32_t character::*const fields[] = {&character::maxhp,   &character::maxmp,   &character::str,
                                             &character::end,     &character::basemag, &character::basemgr,
                                             &character::basehit, &character::basedod, &character::basembl,
                                             &character::basefer, &character::baserea};
  struct {
    const char* what;
    int pair;           // the gain pair that carries the gain, 0 to 10
    std::int32_t base;  // the field's level-1 value
    std::int32_t gain;  // that pair's minimum and maximum
    int levels;
    std::int32_t expected;
  } cases[] = {
      {"HP: a gain that just fits", 0, 40, top - 40, 1, top},
      {"HP: the largest gain", 0, 40, top, 1, top},
      {"MP: the largest gain twice", 1, 10, top, 2, top},
      {"STR: the largest loss", 2, -40, bottom, 1, bottom},
      {"END: a loss that just fits", 3, -40, bottom + 40, 1, bottom},
      {"REA: the largest gain", 10, 3, top, 1, top},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ingamedir game{"levelupbound"};
    freshengine();
    game.dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}}));
    std::string base = "0";
    // Every field but the tested one starts at 1 and gains 0, so a gain that landed in a
    // neighbouring field could be noticed.
    for (int i = 0; i < 11; ++i) base += " " + std::to_string(i == c.pair ? c.base : 1);
    std::string text = "Anna\r\nheader\r\n" + base + "\r\n";
    for (int level = 2; level <= 6; ++level) {
      text += std::to_string(100 * level);
      for (int i = 0; i < 11; ++i) text += i == c.pair ? " " + std::to_string(c.gain) + " " + std::to_string(c.gain) : " 0 0";
      text += "\r\n";
    }
    game.dir.write("A.DAT", text);
    loadroster();
    for (int i = 0; i < c.levels; ++i) ASSERT_TRUE(levelup(0));
    const character& ch = roster[0];
    EXPECT_EQ(ch.*fields[c.pair], c.expected);
    if (c.pair == 0) {
      EXPECT_EQ(ch.curhp, c.expected);
    }
    if (c.pair == 1) {
      EXPECT_EQ(ch.curmp, c.expected);
    }
    // STR serves as the untouched neighbour: it must still be 1 unless it is the field under test.
    EXPECT_EQ(ch.str, c.pair == 2 ? c.expected : 1);
  }
}

TEST(CalcStats, EquipmentBonusesStopAtTheEndsOfTheFields) {
  freshengine();
  for (character& ch : roster) ch = character{};
  // The bonus is reached in two steps: the character's item number picks the item, and the item's
  // equipindex picks the equipment entry.
  itemtable[1].equipindex = 1;
  equiptable[1].atk = 5;
  equiptable[1].def = -5;
  roster[0].items[0] = 1;
  // Adding 5 to top - 2 would pass the upper end by 3, and adding -5 to bottom + 2 would pass the
  // lower end by 3.
  roster[0].str = std::numeric_limits<std::int32_t>::max() - 2;
  roster[0].end = std::numeric_limits<std::int32_t>::min() + 2;
  calcstats();
  EXPECT_EQ(roster[0].atk, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(roster[0].def, std::numeric_limits<std::int32_t>::min());
  // The tables and the roster are global, so the entries are cleared again for the tests that
  // follow.
  itemtable[1] = iteminfo{};
  equiptable[1] = equipinfo{};
  roster[0] = character{};
}

TEST(RandomMember, ChoosesOnlyTheLiving) {
  struct {
    const char* what;
    // Party places hold roster numbers counted from 1, while randommember returns an index from 0:
    // place value 3 gives 2. With nobody alive to choose, it returns -1.
    std::vector<std::uint8_t> party;
    std::vector<int> dead;  // roster indices
    std::vector<int> allowed;
  } cases[] = {
      {"empty party", {}, {}, {-1}},
      {"one living", {3}, {}, {2}},
      {"one dead", {3}, {2}, {-1}},
      {"leader dead", {1, 2}, {0}, {1}},
      {"all dead", {1, 2, 3}, {0, 1, 2}, {-1}},
      {"three living", {4, 1, 2}, {}, {3, 0, 1}},
  };
  for (auto& c : cases) {
    seedrandom(11);
    for (character& ch : roster) ch.status = 0;
    for (int d : c.dead) roster[d].status = 1;
    numchars = static_cast<std::int8_t>(c.party.size());
    for (std::size_t k = 0; k < c.party.size(); ++k) partyorder[k] = c.party[k];
    std::vector<int> seen;
    for (int i = 0; i < 60; ++i) {
      int m = randommember();
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), m), c.allowed.end()) << c.what << ": " << m;
      if (std::find(seen.begin(), seen.end(), m) == seen.end()) seen.push_back(m);
    }
    // Each result seen was checked against the allowed ones, so equal counts mean that every
    // allowed member came up at least once in the 60 draws.
    EXPECT_EQ(seen.size(), c.allowed.size()) << c.what;
  }
  for (character& ch : roster) ch.status = 0;
  numchars = 0;
}

// The party has five places: a larger count draws among those five, never past them.
TEST(RandomMember, ACountPastFiveDrawsAmongTheFive) {
  seedrandom(11);
  for (character& ch : roster) ch.status = 0;
  numchars = 7;
  // The places hold 1 to maxparty, so a valid draw lies between 0 and maxparty - 1.
  for (int k = 0; k < maxparty; ++k) partyorder[k] = static_cast<std::uint8_t>(k + 1);
  for (int i = 0; i < 60; ++i) {
    int m = randommember();
    EXPECT_GE(m, 0);
    EXPECT_LT(m, maxparty);
  }
  numchars = 0;
}

}  // namespace
}  // namespace kolma
