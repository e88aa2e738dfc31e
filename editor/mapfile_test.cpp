// Maps and tile sets: loaded and saved byte for byte, and refused with the loader's codes.
#include "editor/mapfile.h"

#include <gtest/gtest.h>

#include "dosfile/lebytes.h"
#include "editor/files.h"
#include "editor/opencommand.h"
#include "fixtures/gamedir.h"
#include "fixtures/mapfile.h"
#include "fixtures/programrun.h"
#include "fixtures/sampleworld.h"
#include "fixtures/tileset.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// A small map with both layers, zones, figures and movement scripts.
fixtures::mapspec smallmap(std::uint16_t w, std::uint16_t h) {
  // Every caller gets the same pattern for a given size, so a test can compute the value expected
  // at an index instead of storing it.
  fixtures::mapspec m;
  m.kspname = "TOWN.KSP";
  m.musicname = "TOWN.MOD";
  m.width = w, m.height = h;
  // Layer 0 runs 0, 1, 2 over and over, layer 1 holds tile 2 at each fifth cell and 0 elsewhere,
  // and the info byte wraps after 255: cell 300 gets 0, 2 and 44.
  for (int i = 0; i < w * h; ++i) {
    m.layer0.push_back(static_cast<std::uint16_t>(i % 3));
    m.layer1.push_back(static_cast<std::uint16_t>(i % 5 == 0 ? 2 : 0));
    m.infolayer.push_back(static_cast<std::uint8_t>(i & 0xFF));
  }
  m.zones = {{3, 1, 2, 0, "Town"}, {4, 0, 0, 1, "Square"}};
  m.chrlist = {"VILLAGER.CHR"};
  fixtures::mapentity e;
  e.x = 1, e.y = 1;
  m.entities = {e};
  m.movescripts = {"U1", "D2L3"};
  return m;
}

// Loads the file, saves it into a scratch directory and compares the bytes there with the
// original. A failed ASSERT leaves only this helper, so the calling test runs on after it.
void expect_round_trip(const std::string& dir, const std::string& name) {
  SCOPED_TRACE(name);
  std::string original = fixtures::readtext(dir + "/" + name);
  ASSERT_FALSE(original.empty());
  fixtures::gamedir out("kwspmapout");
  kwsp::Map map;
  ASSERT_EQ(map.load(dir + "/" + name), 0);
  ASSERT_EQ(map.save(out.file(name), false), 0);
  // Comparing whole files also covers what the loader keeps raw, such as the tail after the zones.
  EXPECT_EQ(fixtures::readtext(out.file(name)), original);
  // Saved again over itself, with permission.
  ASSERT_EQ(map.save(out.file(name), true), 0);
  EXPECT_EQ(fixtures::readtext(out.file(name)), original);
}

TEST(MapFile, TheSampleGamesMapComesBackByteForByte) { expect_round_trip(KOLMA_GAME_DIR, "TEST.MAP"); }

TEST(MapFile, AMapWithEventsWrittenByKccComesBackByteForByte) {
  fixtures::gamedir dir("kwspkcc");
  // This map starts without events; kcc is then run in the same directory to compile town.kc into
  // it.
  dir.write("TOWN.MAP", fixtures::mapfile(smallmap(30, 20)));
  dir.write("town.kc", std::string("EVENT { A = 7; }\nEVENT { B = A + 1; FLAGS(2) = 40000; }\n"));
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kcc", "town", "q"};
  call.dir = dir.path;
  // Where kcc is built with AddressSanitizer, a leak report at its exit would turn the status into
  // a failure, so leak detection is off.
  call.env = {{"ASAN_OPTIONS=detect_leaks=0"}};
  fixtures::programrun r = fixtures::runprogram(call);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The file must have grown, or the round trip below would only repeat a map without events.
  ASSERT_GT(fixtures::readtext(dir.file("TOWN.MAP")).size(), fixtures::mapfile(smallmap(30, 20)).size());
  expect_round_trip(dir.path, "TOWN.MAP");
}

TEST(MapFile, FieldsAreReadFromTheirPlaces) {
  fixtures::gamedir dir("kwspfields");
  dir.write("TOWN.MAP", fixtures::mapfile(smallmap(30, 20)));
  kwsp::Map map;
  ASSERT_EQ(map.load(dir.file("TOWN.MAP")), 0);
  EXPECT_EQ(map.version(), 4);
  EXPECT_EQ(map.kspname(), "TOWN.KSP");
  EXPECT_EQ(map.width(), 30);
  EXPECT_EQ(map.height(), 20);
  // 30 x 20 cells. The last one, 599, holds 599 % 3 = 2, which a wrong start or cell size for
  // layer 0 would be likely to miss.
  ASSERT_EQ(map.layer0.size(), 600u);
  EXPECT_EQ(map.layer0[599], 599 % 3);
  EXPECT_EQ(map.layer1[5], 2);
  EXPECT_EQ(map.infolayer[300], 300 & 0xFF);
  // Zone records are 52 bytes long, so this is offset 16 of the second one, where smallmap put the
  // 4 of "Square".
  EXPECT_EQ(dosfile::le16(map.zones + 52 + 16), 4);
}

TEST(MapFile, ALargeMapIsReadUnsigned) {
  // 300 x 120 cells: 36000, whose double passes 32767 (a signed reading of the sizes
  // would go wrong on the way).
  fixtures::gamedir dir("kwspbig");
  fixtures::mapspec m = smallmap(300, 120);
  dir.write("BIG.MAP", fixtures::mapfile(m));
  expect_round_trip(dir.path, "BIG.MAP");
  // A width above 32767 is a width, not a negative number.
  bytes wide = fixtures::mapfile(smallmap(1, 1));
  // The width is the little-endian word at offset 68. The file still has the data of a single
  // cell, while 40000 x 1 cells at 5 bytes each would need 200000 bytes, so the load must refuse
  // it.
  dosfile::put16(wide.data() + 68, 40000);
  dir.write("WIDE.MAP", wide);
  kwsp::Map map;
  EXPECT_EQ(map.load(dir.file("WIDE.MAP")), kwsp::file_damaged);
}

// One broken file and the code that load must return for it; the title names the case in a failure
// message.
struct failcase {
  const char* title;
  bytes file;
  int error;
};

std::vector<failcase> failures() {
  bytes v3 = fixtures::mapfile(smallmap(4, 4));
  // Byte 0 is the version. The rest stays well formed, so only the version can cause the refusal.
  v3[0] = 3;
  bytes shortmap = fixtures::mapfile(smallmap(4, 4));
  // 100 header bytes, 5 bytes for each of 16 cells (two 16-bit layers and an info byte) and 6656
  // zone bytes make 6836. At 6835 only the last zone byte is missing, the tightest case of a short
  // file.
  shortmap.resize(100 + 5 * 16 + 6656 - 1);
  bytes header = fixtures::mapfile(smallmap(4, 4));
  // The cut falls before the width at offset 68, so the sizes themselves cannot be read.
  header.resize(50);
  return {
      {"VersionThreeIsUnknown", v3, ENOSYS},
      {"ShorterThanItsSizesClaim", shortmap, kwsp::file_damaged},
      {"OnlyPartOfTheHeader", header, kwsp::file_damaged},
      {"Empty", {}, kwsp::file_damaged},
  };
}

TEST(MapFile, BadMapsAreRefusedWithTheirCodes) {
  for (const failcase& c : failures()) {
    SCOPED_TRACE(c.title);
    fixtures::gamedir dir("kwspbad");
    dir.write("BAD.MAP", c.file);
    kwsp::Map map;
    EXPECT_EQ(map.load(dir.file("BAD.MAP")), c.error);
  }
  kwsp::Map map;
  EXPECT_EQ(map.load("/nonexistent/X.MAP"), ENOENT);
  // The text a user sees for an unsupported version, as the map viewer asks for it, also with
  // false.
  EXPECT_EQ(kwsp::load_failure_text(ENOSYS, false), "Unknown error");
}

TEST(MapFile, SavingOverAnExistingMapNeedsPermission) {
  fixtures::gamedir dir("kwspmapexists");
  dir.write("TOWN.MAP", fixtures::mapfile(smallmap(4, 4)));
  dir.write("OTHER.MAP", std::string("keep"));
  kwsp::Map map;
  ASSERT_EQ(map.load(dir.file("TOWN.MAP")), 0);
  EXPECT_EQ(map.save(dir.file("OTHER.MAP"), false), EEXIST);
  // A refused save must leave the old content as it was, not merely return the error.
  EXPECT_EQ(fixtures::readtext(dir.file("OTHER.MAP")), "keep");
  EXPECT_EQ(map.save(dir.file("OTHER.MAP"), true), 0);
  EXPECT_EQ(fixtures::readtext(dir.file("OTHER.MAP")), fixtures::readtext(dir.file("TOWN.MAP")));
}

TEST(MapFile, AFreshMapHasTheDefaults) {
  kwsp::Map map;
  fixtures::gamedir dir("kwspfresh");
  ASSERT_EQ(map.save(dir.file("NEW.MAP"), false), 0);
  std::string out = fixtures::readtext(dir.file("NEW.MAP"));
  // Header, zones and one byte of tail: a new map has no cells, since even a 1 x 1 map would add 5
  // bytes.
  ASSERT_EQ(out.size(), 100u + 6656u + 1u);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[28], 1);
  EXPECT_EQ(out[29], 1);
  // From offset 30 on all is zero, which takes in the width and height, the zones and the tail
  // byte.
  EXPECT_EQ(out.find_first_not_of('\0', 30), std::string::npos);
}

TEST(TileSetFile, TheSampleTileSetComesBackByteForByte) {
  std::string original = fixtures::readtext(std::string(KOLMA_GAME_DIR) + "/SAMPLE.KSP");
  kwsp::TileSet set;
  ASSERT_EQ(set.load(std::string(KOLMA_GAME_DIR) + "/SAMPLE.KSP"), 0);
  // The count and the pixel data must agree, as tiles are found by multiplying their number by
  // 256.
  EXPECT_EQ(set.numtiles * 256u, set.tiles.size());
  fixtures::gamedir out("kwspksp");
  ASSERT_EQ(set.save(out.file("SAMPLE.KSP"), false), 0);
  EXPECT_EQ(fixtures::readtext(out.file("SAMPLE.KSP")), original);
  // The save above created the file, so the same call now meets an existing one.
  EXPECT_EQ(set.save(out.file("SAMPLE.KSP"), false), EEXIST);
}

TEST(TileSetFile, BadTileSetsAreRefused) {
  bytes good = fixtures::tilesetfile({{}, {fixtures::solidtile(1), fixtures::solidtile(2)}, {}});
  bytes v1 = good;
  v1[0] = 1;
  bytes shortset = good;
  shortset.resize(shortset.size() - 1);
  bytes manytiles = good;
  // The tile count follows the 2-byte version and the 768-byte palette, hence offset 770. 60000
  // tiles would take 15360000 bytes, and the file holds two.
  dosfile::put16(manytiles.data() + 770, 60000);
  fixtures::gamedir dir("kwspbadksp");
  struct row {
    const char* title;
    bytes file;
    int error;
  };
  // The unchanged set comes first to show that the base file loads, so that the other rows fail
  // through their one change.
  for (const row& r : {row{"Good", good, 0}, row{"VersionOne", v1, ENOSYS}, row{"Short", shortset, kwsp::file_damaged},
                       row{"MoreTilesThanTheFileHolds", manytiles, kwsp::file_damaged},
                       row{"Empty", {}, kwsp::file_damaged}}) {
    SCOPED_TRACE(r.title);
    dir.write("T.KSP", r.file);
    kwsp::TileSet set;
    EXPECT_EQ(set.load(dir.file("T.KSP")), r.error);
    // After a refusal no tiles may be left behind that a caller could take for a loaded set.
    if (r.error != 0) {
      EXPECT_TRUE(set.tiles.empty());
    }
  }
}

}  // namespace
