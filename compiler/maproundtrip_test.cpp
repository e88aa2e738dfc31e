// A map round trip: events compiled into a map whose old block is longer, only the block
// changes, and the engine loads the map and runs the new events.
#include <gtest/gtest.h>

#include "compiler/testing/kcctest.h"
#include "dosfile/lebytes.h"
#include "engine/buffers.h"
#include "engine/entity.h"
#include "engine/fatal.h"
#include "engine/testing/ingamedir.h"
#include "engine/interpreter.h"
#include "engine/loadmap.h"
#include "engine/scriptfile.h"
#include "engine/variables.h"
#include "fixtures/tileset.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// A 30 x 20 version-4 map with two entities and three movement scripts, and no events.
bytes townmap() {
  dosfile::Writer m;
  m.u8(4);
  m.field("TOWN.KSP", 13);
  m.field("", 13);
  for (int i = 27; i < 61; ++i) m.u8(0);
  m.u8(1);    // saving allowed
  m.u16(3);   // start tile
  m.u16(4);
  m.u8(0);
  m.u8(0);
  m.u16(30);
  m.u16(20);
  for (int i = 72; i < 100; ++i) m.u8(0);
  for (int i = 0; i < 30 * 20; ++i) m.u16(static_cast<std::uint16_t>(i));
  for (int i = 0; i < 30 * 20; ++i) m.u16(0);
  for (int i = 0; i < 30 * 20; ++i) m.u8(static_cast<std::uint8_t>(i & 0xFE));
  for (int z = 0; z < 128; ++z) {
    m.field("", 16);
    m.u16(static_cast<std::uint16_t>(z % 3));
    m.u8(0);
    m.u8(0);
    m.u8(0);
    m.field("Town", 31);
  }
  for (int k = 0; k < 100; ++k) m.field("", 13);
  m.u32(2);
  for (int i = 0; i < 2 * 88; ++i) m.u8(0);
  m.u8(3);
  m.u32(12);
  for (std::uint32_t o : {0u, 4u, 8u}) m.u32(o);
  m.bytes("U1\0\0D2\0\0L3\0\0", 12);
  return m.out;
}

TEST(MapRoundTrip, ShorterEventsOverALongerBlockRunInTheEngine) {
  kolma::ingamedir game("kccmaprt");
  const fixtures::gamedir& dir = game.dir;
  dir.write("TOWN.KSP",
            fixtures::tilesetfile({{}, {fixtures::solidtile(1), fixtures::solidtile(2)}, {}}));
  bytes fresh = townmap();
  dir.write("TOWN.MAP", fresh);
  std::string longer;
  for (int k = 0; k < 10; ++k) longer += "EVENT { A = " + std::to_string(k) + "; B += A * 2; }\n";
  dir.write("town.kc", longer);
  ASSERT_EQ(kcctest::kcc(dir, {"town", "q"}).status, 0);
  bytes first = kcctest::readbytes(dir.file("TOWN.MAP"));
  ASSERT_GT(first.size(), fresh.size());

  dir.write("town.kc", "EVENT { A = 7; }\nEVENT { B = A + 1; FLAGS(2) = 40000; }\n");
  ASSERT_EQ(kcctest::kcc(dir, {"town", "q"}).status, 0);
  bytes second = kcctest::readbytes(dir.file("TOWN.MAP"));
  ASSERT_EQ(second.size(), first.size());
  bytes block = {2, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 2, 0, 1, 1, 7, 0, 0, 0, 255, 255,
                 2, 1, 1, 2, 0, 1, 1, 1, 0, 0, 0, 255, 3, 0, 1, 2, 0, 0, 0, 255, 1, 1, 64, 156, 0, 0,
                 255, 255};
  for (std::size_t i = 0; i < second.size(); ++i) {
    std::size_t b = i - fresh.size();
    std::uint8_t want = i >= fresh.size() && b < block.size() ? block[b] : first[i];
    ASSERT_EQ(second[i], want) << "byte " << i;
  }

  // Loading the map runs its event 0 and puts the party on the start tile of the header
  // the compiler left alone.
  kolma::allocbuffers();
  kolma::letters[0] = kolma::letters[1] = 0;
  kolma::targettile = {};
  EXPECT_EQ(kolma::fatalmessage([] { kolma::loadmap("TOWN.MAP"); }), "");
  ASSERT_EQ(kolma::mapscripts.count, 2u);
  EXPECT_EQ(kolma::letters[0], 7);
  EXPECT_EQ(kolma::entityslots[0].locx, 3);
  EXPECT_EQ(kolma::entityslots[0].locy, 4);
  kolma::runevent(1);
  EXPECT_EQ(kolma::letters[0], 7);
  EXPECT_EQ(kolma::letters[1], 8);
  EXPECT_EQ(kolma::flags[2], -25536);
}

}  // namespace
