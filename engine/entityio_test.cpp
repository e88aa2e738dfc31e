/*
 * Checks the 88-byte layout of an entity record and the packed script position. The record tests
 * write the same filled-in entity, compare its bytes with a table of offsets, and pass them back
 * through the reader with the reserved bytes spoiled. A record one byte short must set the
 * reader's bad flag. The position test packs text kinds and offsets and has them checked against a
 * text size.
 */
#include "engine/entityio.h"

#include <gtest/gtest.h>

namespace kolma {
namespace {

// A record whose every field holds a value of its own, and where each lies in the 88 bytes.
entity distinct() {
  // Apart from triggered, each value spells its own byte positions counted from 1: facing at byte
  // 4 holds 5, event at byte 16 holds 0x11121314. A swapped or shifted field therefore shows as a
  // wrong number. The negative triggered must come out as 0xFFFE.
  entity e;
  e.x = 0x0102, e.y = 0x0304, e.facing = 5, e.moving = 6, e.movecount = 7, e.walkframe = 8;
  e.specialframe = 9, e.chrindex = 10, e.movecode = 11, e.activemode = 12, e.obsmode = 13;
  e.event = 0x11121314, e.movescript = 0x15161718, e.speed = 25, e.speedcount = 26;
  e.step = 0x1B1C, e.delay = 0x1D1E, e.legcount = 0x1F20, e.wanderdir = 0x2122;
  e.wanderzone = 0x2324, e.delaycount = 0x2728, e.triggered = -2, e.x1 = 0x2B2C;
  e.y1 = 0x2D2E, e.x2 = 0x2F30, e.y2 = 0x3132, e.movecmd = 51, e.movearg = 52;
  e.scriptofs = 0x35363738, e.autoface = 57, e.chasing = 58, e.chasespeed = 59;
  e.chasedist = 60, e.locx = 0x3D3E, e.locy = 0x3F40;
  return e;
}

TEST(EntityRecord, FieldsLieAtTheirOffsets) {
  dosfile::Writer w;
  writeentity(w, distinct());
  ASSERT_EQ(w.out.size(), 88u);
  struct { int at; int size; std::uint32_t value; } fields[] = {
      {0, 2, 0x0102}, {2, 2, 0x0304}, {4, 1, 5}, {5, 1, 6}, {6, 1, 7}, {7, 1, 8}, {8, 1, 9},
      {9, 1, 10}, {10, 1, 11}, {11, 1, 12}, {12, 1, 13}, {13, 3, 0}, {16, 4, 0x11121314},
      {20, 4, 0x15161718}, {24, 1, 25}, {25, 1, 26}, {26, 2, 0x1B1C}, {28, 2, 0x1D1E},
      {30, 2, 0x1F20}, {32, 2, 0x2122}, {34, 2, 0x2324}, {36, 2, 0}, {38, 2, 0x2728},
      {40, 2, 0xFFFE}, {42, 2, 0x2B2C}, {44, 2, 0x2D2E}, {46, 2, 0x2F30}, {48, 2, 0x3132},
      {50, 1, 51}, {51, 1, 52}, {52, 4, 0x35363738}, {56, 1, 57}, {57, 1, 58}, {58, 1, 59},
      {59, 1, 60}, {60, 2, 0x3D3E}, {62, 2, 0x3F40}, {64, 24, 0}};
  for (auto f : fields) {
    std::uint64_t v = 0;
    // Taking the highest byte first undoes the little-endian order: bytes 02 01 at offset 0 give
    // 0x0102.
    for (int i = f.size - 1; i >= 0; --i) v = v << 8 | w.out[static_cast<std::size_t>(f.at + i)];
    EXPECT_EQ(v, f.value) << "field at byte " << f.at;
  }
}

TEST(EntityRecord, ReadsBackWhatWasWrittenAndSkipsReservedBytes) {
  dosfile::Writer w;
  writeentity(w, distinct());
  std::vector<std::uint8_t> bytes = w.out;
  // If the reader stored these bytes, or failed to step over them, the record written again below
  // would differ from the first.
  for (int at : {13, 14, 15, 36, 37, 64, 87}) bytes[static_cast<std::size_t>(at)] = 0xEE;
  dosfile::Reader in(bytes);
  entity e;
  readentity(in, e);
  EXPECT_FALSE(in.bad);
  EXPECT_EQ(in.pos, 88u);
  dosfile::Writer again;
  writeentity(again, e);
  EXPECT_EQ(again.out, w.out);
}

TEST(EntityRecord, ShortRecordIsNoticed) {
  std::vector<std::uint8_t> bytes(87, 1);
  dosfile::Reader in(bytes);
  entity e;
  readentity(in, e);
  EXPECT_TRUE(in.bad);
}

TEST(ScriptPosition, EncodesTextAndOffsetAndChecksThem) {
  // By the header's rule {mapcode, 99} packs to 0x10000064: kind 1 in the top four bits, 99 + 1
  // below. With 100 bytes of text, 99 is the last valid offset. In 0x50000001 the kind is 5, one
  // past enemies.
  struct { std::uint32_t value; std::uint32_t size; bool valid; scripttext text; std::uint32_t offset; } cases[] = {
      {0, 100, false, {}, 0},                                       // not started
      {encodescriptofs({scripttext::movement, 0}), 100, true, scripttext::movement, 0},
      {encodescriptofs({scripttext::mapcode, 99}), 100, true, scripttext::mapcode, 99},
      {encodescriptofs({scripttext::mapcode, 100}), 100, false, {}, 0},  // past the text
      {encodescriptofs({scripttext::enemies, 7}), 8, true, scripttext::enemies, 7},
      {0x50000001u, 100, false, {}, 0},                             // no such text kind
      {0xF0000000u, 100, false, {}, 0},                             // kind without offset
  };
  for (auto c : cases) {
    auto p = checkscriptofs(c.value, c.size);
    ASSERT_EQ(p.has_value(), c.valid) << std::hex << c.value;
    if (!p) continue;
    EXPECT_EQ(p->text, c.text);
    EXPECT_EQ(p->offset, c.offset);
  }
  // Without the added one, the very start of the movement text would pack to 0 and read as a
  // script not yet started.
  EXPECT_NE(encodescriptofs({scripttext::movement, 0}), 0u);
}

}  // namespace
}  // namespace kolma
