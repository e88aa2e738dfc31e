/*
 * Checks the save file's byte layout, what the decoder refuses or keeps, and writing and loading
 * through real slot files. Apart from the save laid out by hand, the tests start from knownstate,
 * which fills the engine's globals; knownsave captures and encodes them, and a test then compares,
 * spoils or decodes the bytes. Tests that touch the disk make an ingamedir first. Those that call
 * readsavegame with a good slot also need the party's files there and leaveflag set, because the
 * call enters the map loop and returns only when that ends.
 */
#include "engine/savegame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "dosfile/gamepath.h"
#include "dosfile/lebytes.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/mapcells.h"
#include "engine/mapfile.h"
#include "engine/mapstate.h"
#include "engine/menus.h"
#include "engine/pictures.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "engine/variables.h"
#include "fixtures/party.h"
#include "fixtures/pictures.h"
#include "fixtures/programrun.h"

namespace kolma {
namespace {

// A known game: Anna (level 3, 17/40 HP) leads Bo and Cy on "TOWN.MAP" in zone 5 ("Old
// Mill"), 1234 gold, 1:05:09 of play, two flags set, sprite sheets of colours 1 to 3.
void knownstate() {
  freshengine();
  map.width = 8;
  map.height = 8;
  // capturesavegame copies the whole field, not just the text, so bytes left behind the NUL by an
  // earlier name would end up in the save.
  std::memset(maptables.mapname, 0, sizeof maptables.mapname);
  std::strcpy(maptables.mapname, "TOWN.MAP");
  std::strcpy(maptables.zones[5].location, "Old Mill");
  // The zone number sits above the lowest bit of the cell. The leader stands at pixel 32, 48,
  // which is cell 32 / 16 = 2, 48 / 16 = 3, so this cell decides which place name is saved.
  setinfocell(2, 3, 5 << 1);
  for (character& c : roster) c = character{};
  std::strcpy(roster[0].name, "Anna");
  std::strcpy(roster[0].chrfile, "A.CHR");
  roster[0].level = 3;
  roster[0].curhp = 17;
  roster[0].maxhp = 40;
  roster[0].itemcount = 7;
  // Slot 6 is the first one past the six that calcstats counts as equipment, so the save has to
  // carry the unequipped items too.
  roster[0].items[6] = 200;
  std::strcpy(roster[1].name, "Bo");
  std::strcpy(roster[2].name, "Cy");
  rostercount = 3;
  numchars = 3;
  partyorder[0] = 1, partyorder[1] = 2, partyorder[2] = 3, partyorder[3] = 0, partyorder[4] = 0;
  gp = 1234;
  // The clock's fields run from the smallest unit up. The leading 50 has no field in the save
  // game; 9, 5 and 1 are the seconds, minutes and hours.
  playtime = playtimeclock{50, 9, 5, 1};
  menuenabled = 1;
  entityslots[0].x = 32, entityslots[0].y = 48, entityslots[0].locx = 2, entityslots[0].locy = 3;
  entityslots[0].facing = 2;
  // Slot 7 is outside the party of three, so the decoder's check of walk positions, made for party
  // figures only, does not look at it.
  entityslots[7].scriptofs = 0x10000005;  // a figure part-way through a map-code walk
  std::memset(flags, 0, sizeof flags);
  flags[0] = -2;
  // The last flag: its two bytes end at 11526 + 2 * 16000 = 43526, where the roster count begins.
  flags[15999] = 300;
  // All five sheets get a colour although the party has three members, so the last two thumbnails
  // are empty only if makethumbnails clears them.
  for (int k = 0; k < 5; ++k)
    std::memset(buffers.chrbank.data() + k * chrslotbytes, k + 1, chrslotbytes);
}

std::vector<std::uint8_t> knownsave() {
  // The record lives on the heap because it is too big to keep comfortably in a stack frame.
  auto s = std::make_unique<savegame>();
  capturesavegame(*s);
  return encodesavegame(*s);
}

// Reads up to the first NUL from the given offset, so it also shows that the field is terminated;
// the caller must pick an offset with a NUL somewhere after it.
std::string text(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at));
}

// The offsets are running sums of the field sizes. The names take 30 + 9 bytes, four 32-bit
// numbers lead to 55, five single bytes to 60, the thumbnails (5 * 512) to 2620 and the map name
// (13) to 2633. Figures of 88 bytes run to 11521, the party order to 11526, the flags to 43526.
// One count byte and 30 records of 176 bytes then end at 48807.
TEST(SaveGame, KnownStateLaysEveryFieldAtItsOffset) {
  knownstate();
  std::vector<std::uint8_t> b = knownsave();
  ASSERT_EQ(b.size(), 48807u);
  EXPECT_EQ(text(b, 0), "Old Mill");
  EXPECT_EQ(text(b, 30), "Anna");
  EXPECT_EQ(dosfile::le32(&b[39]), 3u);
  EXPECT_EQ(dosfile::le32(&b[43]), 17u);
  EXPECT_EQ(dosfile::le32(&b[47]), 40u);
  EXPECT_EQ(dosfile::le32(&b[51]), 1234u);
  EXPECT_EQ(b[55], 1);
  EXPECT_EQ(b[56], 5);
  EXPECT_EQ(b[57], 9);
  EXPECT_EQ(b[58], 3);
  EXPECT_EQ(b[59], 1);
  // Thumbnails: three members' frames, then two empty pictures.
  for (int k = 0; k < 5; ++k) {
    std::uint8_t want = k < 3 ? static_cast<std::uint8_t>(k + 1) : 0;
    EXPECT_EQ(b[60 + 512 * k], want) << k;
    EXPECT_EQ(b[60 + 512 * k + 511], want) << k;
  }
  EXPECT_EQ(text(b, 2620), "TOWN.MAP");
  EXPECT_EQ(dosfile::le16(&b[2633]), 32u);       // leader x
  EXPECT_EQ(dosfile::le16(&b[2633 + 2]), 48u);   // leader y
  EXPECT_EQ(b[2633 + 4], 2);                      // leader facing
  // Figure 7 starts 7 * 88 = 616 bytes into the figures, and its walk position lies 52 bytes into
  // its record.
  EXPECT_EQ(dosfile::le32(&b[2633 + 7 * 88 + 52]), 0x10000005u);  // the tagged walk position
  EXPECT_EQ(b[11521], 1);
  EXPECT_EQ(b[11522], 2);
  EXPECT_EQ(b[11523], 3);
  // Flags are signed 16-bit values, so -2 is stored as 65536 - 2 = 0xFFFE.
  EXPECT_EQ(dosfile::le16(&b[11526]), 0xFFFEu);
  EXPECT_EQ(dosfile::le16(&b[11526 + 2 * 15999]), 300u);
  EXPECT_EQ(b[43526], 3);
  EXPECT_EQ(text(b, 43527), "Anna");
  EXPECT_EQ(text(b, 43527 + 176), "Bo");
  EXPECT_EQ(text(b, 43527 + 9), "A.CHR");
}

TEST(SaveGame, DecodingAndEncodingAgainGivesTheSameBytes) {
  knownstate();
  std::vector<std::uint8_t> b = knownsave();
  std::optional<savegame> s = decodesavegame(b);
  ASSERT_TRUE(s);
  // Comparing bytes covers every stored field at once, including those no other test names.
  EXPECT_EQ(encodesavegame(*s), b);
}

// A save laid out by hand, byte by byte, as an earlier build of the same layout wrote it.
TEST(SaveGame, AFileOfThePreviousBuildLoads) {
  // Starting from zeroes supplies the NUL behind each name copied below, and leaves the walk
  // positions at 0, which the decoder accepts.
  std::vector<std::uint8_t> b(48807, 0);
  std::memcpy(&b[0], "Cave", 4);
  std::memcpy(&b[30], "Mira", 4);
  dosfile::put32(&b[39], 2);
  dosfile::put32(&b[51], 77);
  b[55] = 12, b[56] = 30, b[57] = 1, b[58] = 1, b[59] = 0;
  std::memcpy(&b[2620], "CAVE.MAP", 8);
  dosfile::put16(&b[2633], 80);
  dosfile::put16(&b[2635], 64);
  // The party's only member is roster character 2, which passes only because the saved roster
  // count below is 2 as well.
  b[11521] = 2;
  // Two bytes per flag, so byte 20 of the flags is flag 10.
  dosfile::put16(&b[11526 + 20], 9);
  b[43526] = 2;
  std::memcpy(&b[43527 + 176], "Mira", 4);
  b[43527 + 176 + 125] = 6;  // itemcount
  std::optional<savegame> s = decodesavegame(b);
  ASSERT_TRUE(s);
  EXPECT_STREQ(s->mapname, "CAVE.MAP");
  EXPECT_EQ(s->gp, 77);
  EXPECT_EQ(s->hours, 12);
  EXPECT_EQ(s->minutes, 30);
  EXPECT_EQ(s->entities[0].x, 80);
  EXPECT_EQ(s->entities[0].y, 64);
  EXPECT_EQ(s->partyorder[0], 2);
  EXPECT_EQ(s->flags[10], 9);
  EXPECT_STREQ(s->roster[1].name, "Mira");
  EXPECT_EQ(s->roster[1].itemcount, 6);
  EXPECT_EQ(s->menuenabled, 0);
}

// One way to ruin a good save: name becomes the test's suffix, and spoil changes the bytes in
// place.
struct refusal {
  const char* name;
  void (*spoil)(std::vector<std::uint8_t>&);
};

class SaveGameRefuses : public testing::TestWithParam<refusal> {};

// Each case differs from an accepted save in one respect, so a refusal can be put down to that
// change alone.
TEST_P(SaveGameRefuses, LikeAnUnusedSlot) {
  knownstate();
  std::vector<std::uint8_t> b = knownsave();
  GetParam().spoil(b);
  EXPECT_FALSE(decodesavegame(b));
}

// Offsets follow the layout test. The party entries spoiled belong to positions 1 and 2, which are
// checked because the party has three members. Entry 31 is past the 30 records the roster can
// hold, while entry 4 fits the roster but exceeds the 3 characters this save counts.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SaveGameRefuses,
    testing::Values(
        refusal{"Short", [](std::vector<std::uint8_t>& b) { b.pop_back(); }},
        refusal{"Long", [](std::vector<std::uint8_t>& b) { b.push_back(0); }},
        refusal{"Empty", [](std::vector<std::uint8_t>& b) { b.clear(); }},
        refusal{"PartyOfSix", [](std::vector<std::uint8_t>& b) { b[58] = 6; }},
        refusal{"PartyEntryZero", [](std::vector<std::uint8_t>& b) { b[11522] = 0; }},
        refusal{"PartyEntryBeyondTheRoster", [](std::vector<std::uint8_t>& b) { b[11523] = 31; }},
        refusal{"PartyEntryBeyondTheSavedRoster", [](std::vector<std::uint8_t>& b) { b[11523] = 4; }},
        refusal{"LocationWithoutNul", [](std::vector<std::uint8_t>& b) { std::memset(&b[0], 'x', 30); }},
        refusal{"LeaderNameWithoutNul", [](std::vector<std::uint8_t>& b) { std::memset(&b[30], 'x', 9); }},
        refusal{"MapNameWithoutNul", [](std::vector<std::uint8_t>& b) { std::memset(&b[2620], 'x', 13); }},
        refusal{"MapNameOutsideTheGame", [](std::vector<std::uint8_t>& b) { std::memcpy(&b[2620], "..\\X.MAP", 9); }},
        refusal{"RosterNameWithoutNul", [](std::vector<std::uint8_t>& b) { std::memset(&b[43527], 'x', 9); }},
        refusal{"LeaderWalkInAnUnknownText", [](std::vector<std::uint8_t>& b) { dosfile::put32(&b[2633 + 52], 0x90000001); }},
        refusal{"RosterItemCountAbove24", [](std::vector<std::uint8_t>& b) { b[43527 + 125] = 25; }}),
    [](const testing::TestParamInfo<refusal>& i) { return std::string(i.param.name); });

// Scripts store any byte in a figure's speed (SPEED), facing (FACE, SETFACE), step code
// (ENTITY.MOVING) and sheet (ENTITY.CHRINDEX): a save made then is a save game.
struct extreme {
  const char* name;
  int slot;
  // A pointer to member lets one test body store into and read back whichever byte field the case
  // names.
  std::uint8_t entity::*field;
  std::uint8_t value;
};

class SaveGameKeeps : public testing::TestWithParam<extreme> {};

TEST_P(SaveGameKeeps, WhatScriptsStoreInAPartyFigure) {
  const extreme& x = GetParam();
  knownstate();
  entityslots[x.slot].*x.field = x.value;
  std::optional<savegame> s = decodesavegame(knownsave());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->entities[x.slot].*x.field, x.value);
}

// The slots used are 0 to 2, all inside the party of three, so these figures do go through the
// decoder's check of party figures.
INSTANTIATE_TEST_SUITE_P(
    Extremes, SaveGameKeeps,
    testing::Values(extreme{"LeaderSpeed8", 0, &entity::speed, 8},
                    extreme{"LeaderSpeed255", 0, &entity::speed, 255},
                    extreme{"MemberSpeed100", 2, &entity::speed, 100},
                    extreme{"LeaderFacing4", 0, &entity::facing, 4},
                    extreme{"LeaderFacing255", 0, &entity::facing, 255},
                    extreme{"MemberFacing9", 1, &entity::facing, 9},
                    extreme{"LeaderMoving9", 0, &entity::moving, 9},
                    extreme{"MemberSheet200", 1, &entity::chrindex, 200}),
    [](const testing::TestParamInfo<extreme>& i) { return std::string(i.param.name); });

TEST(SaveGame, AFailedSaveKeepsTheSlotItReplaces) {
  ingamedir game("savefail");
  knownstate();
  ASSERT_TRUE(writesavegame("SAVEDAT.000"));
  std::vector<std::uint8_t> first = *dosfile::readall("SAVEDAT.000");
  // A slot name taken by a directory cannot be replaced: the save says so and the
  // directory stays.
  std::filesystem::create_directory(game.dir.file("SAVEDAT.001"));
  EXPECT_FALSE(writesavegame("SAVEDAT.001"));
  EXPECT_TRUE(std::filesystem::is_directory(game.dir.file("SAVEDAT.001")));
  // Changes the game so that the second save must differ from the bytes kept in first.
  gp = 5;
  ASSERT_TRUE(writesavegame("savedat.000"));  // the slot found whatever its case
  EXPECT_NE(*dosfile::readall("SAVEDAT.000"), first);
  // No scratch file of either save is left beside the slots.
  int files = 0;
  // A name that starts like a slot counts 1 and anything else 100. A total of 2 therefore means
  // the file and the directory alone, with no second file created under the lower-case name.
  for (const auto& e : std::filesystem::directory_iterator(game.dir.path)) files += e.path().filename().string().rfind("SAVEDAT.00", 0) == 0 ? 1 : 100;
  EXPECT_EQ(files, 2);
}

// A slot that is a link out of the game directory is neither written through nor read;
// a link inside it is, and stays a link.
TEST(SaveGame, SlotLinksOutAreNotFollowed) {
  fixtures::gamedir away("saveaway");
  ingamedir game("savelinks");
  knownstate();
  away.write("THEIRS", std::string("theirs"));
  std::filesystem::create_symlink(away.file("THEIRS"), game.dir.file("SAVEDAT.000"));
  EXPECT_FALSE(writesavegame("SAVEDAT.000"));
  EXPECT_EQ(fixtures::readtext(away.file("THEIRS")), "theirs");
  EXPECT_TRUE(std::filesystem::is_symlink(game.dir.file("SAVEDAT.000")));
  ASSERT_TRUE(writesavegame("SAVEDAT.001"));
  // A good save is moved out and linked back, so the refusal below comes from where the link leads
  // and not from the bytes.
  std::filesystem::rename(game.dir.file("SAVEDAT.001"), away.file("SAVE"));
  std::filesystem::create_symlink(away.file("SAVE"), game.dir.file("SAVEDAT.001"));
  // The temporary record lasts until the whole expression ends, so the reference passed to
  // loadsavegame stays valid during the call.
  EXPECT_FALSE(loadsavegame("SAVEDAT.001", *std::make_unique<savegame>()));

  game.dir.write("SLOTS/TWO", std::string("old"));
  std::filesystem::create_symlink("SLOTS/TWO", game.dir.file("SAVEDAT.002"));
  ASSERT_TRUE(writesavegame("SAVEDAT.002"));
  EXPECT_TRUE(std::filesystem::is_symlink(game.dir.file("SAVEDAT.002")));
  // The linked file held three bytes before; its new size shows that the save went to the link's
  // target.
  EXPECT_EQ(std::filesystem::file_size(game.dir.file("SLOTS/TWO")), 48807u);
  EXPECT_TRUE(loadsavegame("SAVEDAT.002", *std::make_unique<savegame>()));
}

// The known game with its party's files in the game directory, so that it loads.
void loadableknownstate(const ingamedir& game) {
  // The statistics files are named here but not written: a load takes the statistics from the
  // save, and addcharacter opens just the party file, the sheet and the portrait.
  game.dir.write("PARTY.DAT", fixtures::partyfile({{"A.CHR", "A.CR2", "A.DAT"}, {"B.CHR", "B.CR2", "B.DAT"}, {"C.CHR", "C.CR2", "C.DAT"}}));
  for (const char* n : {"A", "B", "C"}) {
    game.dir.write(std::string(n) + ".CHR", fixtures::spritesheetfile(std::vector<fixtures::picture>(30, fixtures::picture(16, 32, 4))));
    game.dir.write(std::string(n) + ".CR2", fixtures::portraitfile(fixtures::picture(96, 96, 4)));
  }
  knownstate();
  // addcharacter opens the sheet named in the saved roster record, and knownstate names one for
  // Anna only; without these names the load would end in a fatal error.
  std::strcpy(roster[1].chrfile, "B.CHR");
  std::strcpy(roster[2].chrfile, "C.CHR");
}

TEST(SaveGame, LoadingGivesBackTheGameAndKeepsAToZ) {
  ingamedir game("saveload");
  loadableknownstate(game);
  ASSERT_TRUE(writesavegame("SAVEDAT.002"));
  // Everything changes before the load, and A to Z take values of their own.
  gp = 1;
  playtime = playtimeclock{};
  std::memset(flags, 0, sizeof flags);
  roster[0].items[6] = 0;
  numchars = 1;
  entityslots[1].facing = 3;
  menuenabled = 0;
  // The save has no field for the letters, so the load must leave these values as they are.
  for (int i = 0; i < 26; ++i) letters[i] = 100 + i;
  leaveflag = 1;  // the saved map's loop returns at once
  ASSERT_TRUE(readsavegame("SAVEDAT.002"));
  EXPECT_EQ(gp, 1234);
  EXPECT_EQ(playtime.hours, 1);
  EXPECT_EQ(playtime.minutes, 5);
  EXPECT_EQ(playtime.seconds, 9);
  EXPECT_EQ(flags[0], -2);
  EXPECT_EQ(flags[15999], 300);
  EXPECT_EQ(roster[0].items[6], 200);
  EXPECT_EQ(roster[0].level, 3);
  // takesavegame sets the count to 0 and lets addcharacter raise it once per saved member, so 3
  // shows that each of them joined again.
  EXPECT_EQ(numchars, 3);
  EXPECT_EQ(menuenabled, 1);
  for (int slot = 1; slot < 3; ++slot) {
    // Members do not return to their own saved places: addcharacter puts them on the leader's
    // tile, and resets the facing of 3 stored in slot 1 before the load.
    EXPECT_EQ(entityslots[slot].x, 32) << slot;
    EXPECT_EQ(entityslots[slot].y, 48) << slot;
    EXPECT_EQ(entityslots[slot].facing, 0) << slot;
  }
  for (int i = 0; i < 26; ++i) EXPECT_EQ(letters[i], 100 + i);
  leaveflag = 0;
  // A slot that is not there loads nothing.
  EXPECT_FALSE(readsavegame("SAVEDAT.003"));
}

TEST(SaveGame, ALeaderThatCannotWalkOrFacesNoWayLoadsAsSaved) {
  ingamedir game("saveextreme");
  loadableknownstate(game);
  entityslots[0].speed = 255;
  entityslots[0].facing = 200;
  entityslots[1].chrindex = 77;
  ASSERT_TRUE(writesavegame("SAVEDAT.001"));
  // Ordinary values replace the extreme ones before the load, so the 255 and 200 expected below
  // can come only from the file.
  entityslots[0].speed = 4;
  entityslots[0].facing = 0;
  leaveflag = 1;
  ASSERT_TRUE(readsavegame("SAVEDAT.001"));
  leaveflag = 0;
  EXPECT_EQ(entityslots[0].speed, 255);
  EXPECT_EQ(entityslots[0].facing, 200);
  // The saved 77 is replaced when addcharacter gives each slot after the leader its own number;
  // the leader's speed and facing are not touched there.
  EXPECT_EQ(entityslots[1].chrindex, 1) << "each member draws with its own sheet again";
}

}  // namespace
}  // namespace kolma
