#include "engine/loaddata.h"

#include <gtest/gtest.h>

#include "engine/buffers.h"
#include "engine/icons.h"
#include "engine/ingamedir.h"
#include "engine/itemtables.h"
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
  EXPECT_EQ(buffers.itemicons[256], 4);
  EXPECT_STREQ(itemtable[1].name, "Herb");
  EXPECT_EQ(equiptable[1].atk, 1);
  EXPECT_EQ(menupointer[0], 1);
  EXPECT_EQ(shopmarker[959], 3);
  EXPECT_EQ(speechcount, 1);
  EXPECT_EQ(buffers.speechportraits[1023], 9);
}

}  // namespace
}  // namespace kolma
