/*
 * Checks loading the roster, joining the party and deriving statistics, using small game files
 * written for each test. A partygame empties the party and writes the party file with the files of
 * two characters. The tests call loadroster before addcharacter, because addcharacter takes the
 * sprite sheet's name from the roster record that loadroster filled. The failing cases spoil at
 * most one file each and look for a fatal message. The calcstats test needs no files and sets the
 * tables directly.
 */
#include "engine/roster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/entity.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/itemtables.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/playermove.h"
#include "fixtures/party.h"
#include "fixtures/pictures.h"

namespace kolma {
namespace {

// Two characters; the second's sheet and portrait are colour 2, the first's colour 1.
struct partygame {
  ingamedir game{"roster"};
  partygame() {
    freshengine();
    // addcharacter appends at numchars, so the count must start at 0 for the first member to land
    // in position 0.
    numchars = 0;
    // The second entry is in lower case while its files are written as B.*, so reading them needs
    // a lookup that ignores case.
    game.dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}, {"b.chr", "b.cr2", "b.dat"}}));
    game.dir.write("A.DAT", fixtures::statsfile({"Anna", {5, 40, 10, 12, 11, 6, 7, 80, 9, 8, 5, 3}}));
    game.dir.write("B.DAT", fixtures::statsfile({"Bo", {0, 30, 0, 9, 8, 1, 2, 70, 10, 6, 4, 2}}));
    for (int i : {1, 2}) {
      std::string n = i == 1 ? "A" : "B";
      // Each picture is filled with its character's number, so a single byte of a bank tells whose
      // file was read there.
      game.dir.write(n + ".CHR", fixtures::spritesheetfile(std::vector<fixtures::picture>(30, fixtures::picture(16, 32, static_cast<std::uint8_t>(i)))));
      game.dir.write(n + ".CR2", fixtures::portraitfile(fixtures::picture(96, 96, static_cast<std::uint8_t>(i))));
    }
  }
};

TEST(Roster, LoadsEveryCharacterAtLevelOne) {
  partygame g;
  // A leftover item that must be gone after the load, since readstats clears the item slots.
  roster[1].items[3] = 9;
  loadroster();
  EXPECT_EQ(rostercount, 2);
  const character& a = roster[0];
  EXPECT_STREQ(a.name, "Anna");
  EXPECT_STREQ(a.chrfile, "A.CHR");
  EXPECT_EQ(a.xp, 5);
  EXPECT_EQ(a.curhp, 40);
  EXPECT_EQ(a.maxhp, 40);
  EXPECT_EQ(a.curmp, 10);
  EXPECT_EQ(a.str, 12);
  EXPECT_EQ(a.end, 11);
  EXPECT_EQ(a.basemag, 6);
  EXPECT_EQ(a.basefer, 5);
  EXPECT_EQ(a.baserea, 3);
  // The fixture is given twelve numbers for Anna; nextxp is the thirteenth the loader reads, and
  // statsfile supplies it.
  EXPECT_EQ(a.nextxp, 100);
  EXPECT_EQ(a.level, 1);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.itemcount, 6);
  EXPECT_EQ(roster[1].items[3], 0);
  EXPECT_STREQ(roster[1].chrfile, "b.chr");
}

TEST(Roster, AddCharacterGathersThePartyAndLoadsItsPictures) {
  partygame g;
  loadroster();
  entityslots[0].x = 32, entityslots[0].y = 48, entityslots[0].locx = 2, entityslots[0].locy = 3;
  entityslots[3].facing = 2, entityslots[3].moving = 4;
  trail[2] = 3;
  addcharacter(2);
  addcharacter(1);
  EXPECT_EQ(numchars, 2);
  EXPECT_EQ(partyorder[0], 2);
  EXPECT_EQ(partyorder[1], 1);
  for (int slot = 1; slot < 5; ++slot) {
    const entity& e = entityslots[slot];
    EXPECT_EQ(e.x, 32);
    EXPECT_EQ(e.locy, 3);
    EXPECT_EQ(e.facing, 0);
    EXPECT_EQ(e.moving, 0);
    EXPECT_EQ(e.chrindex, slot);
  }
  EXPECT_EQ(trail[2], 0);
  // The banks follow party position, not roster number: character 2 joined first and fills
  // position 0, and character 1 begins one slot further on.
  EXPECT_EQ(buffers.chrbank[0], 2);
  EXPECT_EQ(buffers.chrbank[chrslotbytes + 100], 1);
  EXPECT_EQ(buffers.cr2bank[portraitbytes - 1], 2);
  EXPECT_EQ(buffers.cr2bank[portraitbytes], 1);
}

TEST(Roster, BadPartiesAreFatal) {
  // An empty file name leaves the files alone, an empty text only removes the file, and other text
  // replaces it. Annabella has nine letters, one more than the name field holds beside its NUL.
  struct { const char* what; int n; const char* file; std::string text; const char* message; } cases[] = {
      {"one past the count", 3, "", "", "addcharacter(): index out of range"},
      {"no sheet", 1, "A.CHR", "", "addcharacter(): CHR file not found"},
      {"no portrait", 1, "A.CR2", "", "addcharacter(): CR2 file not found"},
      {"no party file", 1, "PARTY.DAT", "", "Fatal error: PARTY.DAT not found"},
      {"no statistics file", 1, "A.DAT", "", "Could not open character DAT file."},
      {"31 characters", 1, "PARTY.DAT", "31\r\n", "PARTY.DAT: 31 characters; the roster holds 30"},
      {"a long file name", 1, "PARTY.DAT", "1 ABCDEFGHIJKLM.CHR A.CR2 A.DAT", "PARTY.DAT"},
      {"a long name", 1, "A.DAT", "Annabella\r\n", "A.DAT"},
  };
  for (auto& c : cases) {
    partygame g;
    if (*c.file) {
      std::filesystem::remove(g.game.dir.file(c.file));
      if (!c.text.empty()) g.game.dir.write(c.file, c.text);
    }
    std::string got = fatalmessage([&] {
      loadroster();
      addcharacter(c.n);
    });
    EXPECT_NE(got.find(c.message), std::string::npos) << c.what << ": " << got;
  }
}

TEST(Roster, CalcstatsAddsEquipmentToTheDerivedValuesOnly) {
  character& c = roster[4];
  c = character{};
  c.str = 10, c.end = 8, c.basemag = 3, c.baserea = 2, c.maxhp = 50;
  itemtable[7].equipindex = 2;
  equiptable[2] = equipinfo{};
  equiptable[2].atk = 5;
  equiptable[2].rea = 1;
  c.items[1] = 7;
  c.items[6] = 7;   // carried, not equipped
  c.items[5] = 900;  // no such item: adds nothing
  calcstats();
  // 10 + 5 gives 15; counting the carried item 7 as well would give 20.
  EXPECT_EQ(c.atk, 15);
  EXPECT_EQ(c.def, 8);
  EXPECT_EQ(c.mag, 3);
  EXPECT_EQ(c.rea, 3);
  EXPECT_EQ(c.str, 10);
  EXPECT_EQ(c.maxhp, 50);
  // The tables are global, so the entries are cleared again for later tests.
  itemtable[7] = iteminfo{};
  equiptable[2] = equipinfo{};
}

}  // namespace
}  // namespace kolma
