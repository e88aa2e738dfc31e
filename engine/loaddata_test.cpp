/*
 * Runs loaddata and its single loaders on small files made by the fixtures. gamedata supplies one
 * good version of each file in load order, and allocate sizes the global buffers, which must
 * happen before a loader writes to them. The tests use fatalmessage to turn a fatal end into text,
 * with an empty string meaning that the load succeeded.
 */
#include "engine/loaddata.h"

#include <gtest/gtest.h>

#include "engine/buffers.h"
#include "engine/icons.h"
#include "engine/testing/ingamedir.h"
#include "engine/itemtables.h"
#include "engine/random.h"
#include "fixtures/itemtables.h"
#include "fixtures/pictures.h"

namespace kolma {
namespace {

using fixtures::picture;

// The files of loaddata, in the order it reads them, with the message each gives missing.
struct datafile {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* missing;
};

std::vector<std::uint8_t> bytesof(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<datafile> gamedata() {
  std::vector<std::uint8_t> noscripts(4, 0);  // a script file of no scripts
  return {
      {"ITEMICON.DAT", fixtures::itemiconfile({picture(16, 16, 4)}), "Could not open ITEMICON.DAT."},
      {"ITEMS.DAT", bytesof(fixtures::itemsfile({{"Herb", 0, "Heals", 1, 0, 0, 0, 0, 0, 5}})),
       "Could not open ITEMS.DAT."},
      {"EQUIP.DAT", bytesof(fixtures::equipfile({{"", {{"ATK", 1}}, std::nullopt, std::nullopt, {1}}})),
       "Could not open EQUIP.DAT."},
      {"MISCICON.DAT", fixtures::misciconfile(picture(16, 16, 1), picture(24, 24, 2), picture(24, 40, 3)),
       "Could not open MISCICON.DAT."},
      {"SPEECH.SPC", fixtures::speechfile({picture(32, 32, 9)}), "Could not open SPEECH.SPC"},
      {"EFFECTS.KCS", noscripts, "Could not open EFFECTS.KCS"},
      {"STARTUP.KCS", noscripts, "Could not open STARTUP.KCS"},
      {"ENEMIES.KCS", noscripts, "Could not open ENEMIES.KCS"},
  };
}

// An item icon takes 16 * 16 = 256 bytes, so the first buffer has room for 198 of them.
void allocate() {
  buffers.itemicons.assign(198 * 256, 0);
  buffers.speechportraits.assign(450000, 0);
  buffers.effectcode.assign(100000, 0);
  buffers.startupcode.assign(100000, 0);
  buffers.enemycode.assign(100000, 0);
}

TEST(LoadData, ReadsEveryFileInItsOrder) {
  auto files = gamedata();
  // With the first n files present, the next one is the one reported missing.
  for (std::size_t n = 0; n < files.size(); ++n) {
    // A new game directory for each round holds just the first n files. With n = 2, ITEMICON.DAT
    // and ITEMS.DAT are there and EQUIP.DAT must be reported.
    ingamedir game("loaddata");
    allocate();
    for (std::size_t i = 0; i < n; ++i) game.dir.write(files[i].name, files[i].bytes);
    EXPECT_EQ(fatalmessage(loaddata), files[n].missing) << n << " files present";
  }
}

TEST(LoadData, LoadsAllOfIt) {
  ingamedir game("loaddata");
  allocate();
  for (const auto& f : gamedata()) game.dir.write(f.name, f.bytes);
  EXPECT_EQ(fatalmessage(loaddata), "");
  // The file's first icon lands in slot 1, which starts at byte 256.
  EXPECT_EQ(buffers.itemicons[256], 4);
  EXPECT_STREQ(itemtable[1].name, "Herb");
  EXPECT_EQ(equiptable[1].atk, 1);
  EXPECT_EQ(menupointer[0], 1);
  // The last byte of a picture shows that all of it arrived: 24 * 40 = 960 bytes end at index 959,
  // and the 32 * 32 portrait below ends at 1023.
  EXPECT_EQ(shopmarker[959], 3);
  EXPECT_EQ(speechcount, 1);
  EXPECT_EQ(buffers.speechportraits[1023], 9);
}

// Garbage and cut-short versions of every file: each load either succeeds or ends through
// fatal, and (under the sanitizers) never reads or writes outside its buffers.
TEST(LoadData, GarbageAndTruncatedFilesEndCleanly) {
  // The fixed seed repeats the same files on each run, so a failing round can be reproduced.
  randomgenerator generator{0x2545F4914F6CDD1DULL};
  auto next = [&generator] { return static_cast<std::uint32_t>(generator.next()); };
  // Table keywords are mixed with numbers at the edges, such as 255, -1 and one too large for 32
  // bits, and with the DOS end-of-file character.
  const char* words[] = {"ATK", "eqable", "-", "//", "ONEQUIP", "255", "-1", "30", "0", "\r\n", " ", "\x1a", "99999999999"};
  struct target {
    const char* name;
    void (*load)();
  } targets[] = {{"ITEMS.DAT", loaditems}, {"EQUIP.DAT", loadequip}, {"ITEMICON.DAT", loaditemicons},
                 {"MISCICON.DAT", loadmiscicons}, {"SPEECH.SPC", loadspeech}};
  auto files = gamedata();
  ingamedir game("garbage");
  allocate();
  for (const auto& t : targets) {
    std::vector<std::uint8_t> good;
    for (const auto& f : files) {
      if (std::string(f.name) == t.name) good = f.bytes;
    }
    for (int round = 0; round < 200; ++round) {
      std::vector<std::uint8_t> bytes;
      switch (round % 3) {
        case 0:  // the good file cut short
          // The remainder by size + 1 allows every length from 0 to the full file, so both the
          // empty and the whole file can occur.
          bytes.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(next() % (good.size() + 1)));
          break;
        case 1:  // random bytes
          for (std::uint32_t n = next() % 3000; n > 0; --n) bytes.push_back(static_cast<std::uint8_t>(next()));
          break;
        default:  // random words of the tables
          for (std::uint32_t n = next() % 60; n > 0; --n) {
            std::string w = words[next() % (sizeof words / sizeof *words)];
            bytes.insert(bytes.end(), w.begin(), w.end());
            bytes.push_back(' ');
          }
      }
      game.dir.write(t.name, bytes);
      // The message is dropped on purpose, since success and a fatal end are both accepted. Tables
      // and buffers are not reset between rounds, so each load starts from what the last one left.
      fatalmessage(t.load);
    }
  }
}

}  // namespace
}  // namespace kolma
