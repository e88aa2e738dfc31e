// The far heap: block sizes, first fit, coalescing, the reserve rule, shrink and regrow.
#include "texteditor/farheap.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Builds small heaps, allocates and frees blocks of known sizes, and checks the returned addresses
// and the statistics against figures worked out by hand. Heaps are sized in paragraphs of 16
// bytes, so makeHeap(64) gives 1024 bytes, with no reserve held back. The DosMemory used for the
// set-up does not outlive makeHeap, so the shrink and regrow tests pass a fresh one. Blocks are
// freed with the size that was asked for, not the rounded one.
FarHeap makeHeap(std::uint16_t paragraphs) {
  FarHeap h;
  DosMemory dos;
  dos.available = paragraphs;
  EXPECT_EQ(HeapInit(h, dos, 0), 0);
  return h;
}

TEST(FarHeap, SizesRoundUpToEightBytes) {
  struct Case {
    std::uint32_t asked, taken;
  };
  // 137 becomes (137 + 7) & ~7 = 144, while 8 stays 8: an exact multiple takes no extra granule.
  for (Case c : {Case{1, 8}, {8, 8}, {9, 16}, {17, 24}, {10, 16}, {137, 144}}) {
    FarHeap h = makeHeap(64);
    std::uint32_t before = TotalFree(h);
    FarPtr p = FarAlloc(h, c.asked);
    ASSERT_NE(p, 0u);
    // The second block measures the first: its distance from p is what the first one really took.
    FarPtr q = FarAlloc(h, 8);
    EXPECT_EQ(q - p, c.taken) << "the next block starts right behind, for " << c.asked;
    FarFree(h, q, 8);
    FarFree(h, p, c.asked);
    EXPECT_EQ(TotalFree(h), before);
    HeapStats(h);
    EXPECT_EQ(h.freeBlocks, 1);
  }
}

TEST(FarHeap, FreedNeighboursCoalesce) {
  // Three adjacent blocks and a fourth that keeps the tail apart; freed in every order,
  // the three always end as one block again.
  const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}};
  for (const auto& order : orders) {
    FarHeap h = makeHeap(64);
    FarPtr b[4];
    // 160 bytes are taken. The fourth block stays in use, so the free list ends as the 120 bytes
    // before it and the 864 behind it.
    for (FarPtr& p : b) p = FarAlloc(h, 40);
    for (int i : order) FarFree(h, b[i], 40);
    HeapStats(h);
    EXPECT_EQ(h.freeBlocks, 2) << order[0] << order[1] << order[2];
    // 120 bytes fit at b[0] only if the three 40-byte blocks were merged; otherwise the tail would
    // serve.
    EXPECT_EQ(FarAlloc(h, 120), b[0]) << "the three blocks are one again";
  }
}

TEST(FarHeap, ExactFitRemovesTheBlockFromTheList) {
  FarHeap h = makeHeap(64);
  FarPtr a = FarAlloc(h, 16), b = FarAlloc(h, 16);
  FarAlloc(h, 16);
  FarFree(h, a, 16);
  HeapStats(h);
  EXPECT_EQ(h.freeBlocks, 2);
  EXPECT_EQ(FarAlloc(h, 16), a);
  HeapStats(h);
  EXPECT_EQ(h.freeBlocks, 1);
  (void)b;
}

TEST(FarHeap, FirstFitTakesTheLowestBlockLargeEnough) {
  FarHeap h = makeHeap(64);
  FarPtr small = FarAlloc(h, 8), sep1 = FarAlloc(h, 8), big = FarAlloc(h, 64), sep2 = FarAlloc(h, 8);
  FarFree(h, small, 8);
  FarFree(h, big, 64);
  // The 8-byte hole lies lower but is too small for 24. The next request finds it again, although
  // the rest of the big hole would do as well.
  EXPECT_EQ(FarAlloc(h, 24), big);
  EXPECT_EQ(FarAlloc(h, 8), small);
  (void)sep1;
  (void)sep2;
}

TEST(FarHeap, ExhaustionGivesNull) {
  FarHeap h = makeHeap(2);
  EXPECT_NE(FarAlloc(h, 32), 0u);
  EXPECT_EQ(FarAlloc(h, 8), 0u);
  EXPECT_EQ(LargestFree(h), 0u);
}

TEST(FarHeap, TheReserveIsKeptOnlyWhenEnoughIsLeft) {
  struct Case {
    std::uint16_t largest, reserve, size;
  };
  // The reserve is held back only if more than 4096 paragraphs remain: 4197 − 100 = 4097 is
  // enough, 4196 − 100 = 4096 is not, and then the heap takes everything.
  for (Case c : {Case{5000, 100, 4900}, {4197, 100, 4097}, {4196, 100, 4196}, {1000, 100, 1000},
                 {0xFFFF, 0, 0xFFFF}, {50, 100, 50}}) {
    FarHeap h;
    DosMemory dos;
    dos.available = c.largest;
    EXPECT_EQ(HeapInit(h, dos, c.reserve), 0);
    EXPECT_EQ(h.size, c.size) << c.largest << " less " << c.reserve;
    EXPECT_EQ(TotalFree(h), c.size * 16u);
  }
  FarHeap h;
  DosMemory none;
  none.available = 0;
  EXPECT_NE(HeapInit(h, none, 0), 0);
}

TEST(FarHeap, ShrinkGivesTheTailBackAndRegrowTakesItAgain) {
  FarHeap h = makeHeap(100);
  DosMemory dos;
  FarPtr p = FarAlloc(h, 160);
  EXPECT_TRUE(ShrinkHeap(h, dos));
  // The 160 bytes in use are 10 paragraphs and the heap keeps 11, so 100 − 11 = 89 go back.
  EXPECT_EQ(h.released, 89);
  EXPECT_EQ(h.size, 11);
  EXPECT_THROW(farBytes(h, p + 170, 16), FarFault);
  EXPECT_TRUE(RegrowHeap(h, dos));
  EXPECT_EQ(h.size, 100);
  EXPECT_EQ(TotalFree(h), 100 * 16u - 160);
  EXPECT_NE(FarAlloc(h, 1400), 0u);
}

TEST(FarHeap, RegrowAfterAChildKeptMemoryShortensTheHeap) {
  FarHeap h = makeHeap(100);
  DosMemory dos;
  FarAlloc(h, 160);
  ASSERT_TRUE(ShrinkHeap(h, dos));
  dos.takenByChild = 30;
  EXPECT_FALSE(RegrowHeap(h, dos));
  EXPECT_EQ(h.size, 70);
  EXPECT_EQ(TotalFree(h), 70 * 16u - 160);
  // After the child kept 30 paragraphs, 70 × 16 − 160 = 960 bytes are free; one granule more must
  // fail.
  EXPECT_EQ(FarAlloc(h, 70 * 16 - 160 + 8), 0u);
}

TEST(FarHeap, NoShrinkWhenTheTailIsInUse) {
  FarHeap h = makeHeap(4);
  DosMemory dos;
  FarAlloc(h, 64);
  EXPECT_FALSE(ShrinkHeap(h, dos));
  EXPECT_EQ(h.released, 0);
}

TEST(FarHeap, AccessOutsideTheHeapIsRefused) {
  FarHeap h = makeHeap(4);
  FarPtr base = static_cast<FarPtr>(h.segment) * 16;
  EXPECT_NO_THROW(farBytes(h, base, 64));
  EXPECT_THROW(farBytes(h, base, 65), FarFault);
  EXPECT_THROW(farBytes(h, base - 1, 1), FarFault);
  EXPECT_THROW(farGet16(h, 0), FarFault);
}

}  // namespace
}  // namespace tavlo
