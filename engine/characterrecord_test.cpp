/*
 * Pins the byte layout of a saved character by writing a filled record and checking bytes at fixed
 * offsets, then reading it back. A second case gives the reader names without a NUL and a record
 * that stops early.
 */
#include "engine/characterrecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kolma {
namespace {

TEST(CharacterRecord, FieldsLieAtTheirOffsetsAndReadBack) {
  character c;
  std::strcpy(c.name, "Anna");
  std::strcpy(c.chrfile, "HERO.CHR");
  c.xp = 0x01020304;
  c.baserea = -2;
  c.curhp = 40;
  c.rea = 77;
  c.nextxp = 9999999;
  c.level = 99;
  c.status = 1;
  c.itemcount = 8;
  c.items[0] = 0x1234;
  c.items[23] = 0xBEEF;
  dosfile::Writer w;
  writecharacter(w, c);
  ASSERT_EQ(w.out.size(), static_cast<std::size_t>(charactersize));
  const std::uint8_t* b = w.out.data();
  EXPECT_EQ(std::memcmp(b, "Anna\0\0\0\0\0", 9), 0);
  EXPECT_EQ(std::memcmp(b + 9, "HERO.CHR\0\0\0\0\0", 13), 0);
  EXPECT_EQ(b[22] | b[23], 0);
  EXPECT_EQ(dosfile::le32(b + 24), 0x01020304u);
  EXPECT_EQ(static_cast<std::int32_t>(dosfile::le32(b + 28)), -2);
  EXPECT_EQ(dosfile::le32(b + 32), 40u);
  EXPECT_EQ(dosfile::le32(b + 112), 77u);
  EXPECT_EQ(dosfile::le32(b + 116), 9999999u);
  EXPECT_EQ(dosfile::le32(b + 120), 99u);
  EXPECT_EQ(b[124], 1);
  EXPECT_EQ(b[125], 8);
  EXPECT_EQ(dosfile::le16(b + 126), 0x1234);
  EXPECT_EQ(dosfile::le16(b + 172), 0xBEEF);
  EXPECT_EQ(b[174] | b[175], 0);

  dosfile::Reader r(w.out);
  character back;
  readcharacter(r, back);
  EXPECT_FALSE(r.bad);
  EXPECT_EQ(r.pos, static_cast<std::size_t>(charactersize));
  // Comparing a second write covers the fields that have no check of their own above.
  dosfile::Writer again;
  writecharacter(again, back);
  EXPECT_EQ(again.out, w.out);
}

TEST(CharacterRecord, UnterminatedNamesAndShortRecordsStayInside) {
  // With 'A' in every byte, only the NUL that the reader forces into the last place ends each
  // name.
  std::vector<std::uint8_t> bytes(charactersize, 'A');
  dosfile::Reader r(bytes);
  character c;
  readcharacter(r, c);
  EXPECT_EQ(std::strlen(c.name), 8u);
  EXPECT_EQ(std::strlen(c.chrfile), 12u);
  // 100 bytes hold the names and the first 19 numbers; level is the 25th, at offset 120. The read
  // before left 0x41414141 in it, so a zero shows that the short read overwrote it.
  std::vector<std::uint8_t> half(100, 1);
  dosfile::Reader s(half);
  readcharacter(s, c);
  EXPECT_TRUE(s.bad);
  EXPECT_EQ(c.level, 0);
}

}  // namespace
}  // namespace kolma
