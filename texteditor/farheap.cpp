// The far heap allocator, its statistics, and giving memory back to DOS around a child.
#include "texteditor/farheap.h"

#include <cstring>

#include "dosfile/lebytes.h"

namespace tavlo {

namespace {

// A free block's header: next (4 bytes), size remainder in bytes (2: 0 or 8), paragraphs (2).
std::uint32_t blockBytes(FarHeap& h, FarPtr b) {
  // Sizes are split so that a 16-bit paragraph count can describe a block of the whole heap: 40
  // bytes are kept as 2 paragraphs and a remainder of 8.
  return farGet16(h, b + 6) * 16u + farGet16(h, b + 4);
}
void setBlock(FarHeap& h, FarPtr b, FarPtr next, std::uint32_t bytes) {
  farPut32(h, b, next);
  farPut16(h, b + 4, static_cast<std::uint16_t>(bytes % 16));
  farPut16(h, b + 6, static_cast<std::uint16_t>(bytes / 16));
}
FarPtr base(const FarHeap& h) { return static_cast<FarPtr>(h.segment) * 16; }
FarPtr limit(const FarHeap& h) { return static_cast<FarPtr>(h.end) * 16; }

}  // namespace

std::uint8_t* farBytes(FarHeap& h, FarPtr p, std::uint32_t n) {
  // Testing p against the limit first keeps the unsigned subtraction from wrapping. Null is
  // refused separately, as it would pass the range test if the heap began at segment 0.
  if (p < base(h) || p > limit(h) || limit(h) - p < n || p == 0)
    throw FarFault("far pointer outside the heap");
  return h.arena.data() + (p - base(h));
}
std::uint16_t farGet16(FarHeap& h, FarPtr p) { return dosfile::le16(farBytes(h, p, 2)); }
std::uint32_t farGet32(FarHeap& h, FarPtr p) { return dosfile::le32(farBytes(h, p, 4)); }
void farPut16(FarHeap& h, FarPtr p, std::uint16_t v) { dosfile::put16(farBytes(h, p, 2), v); }
void farPut32(FarHeap& h, FarPtr p, std::uint32_t v) { dosfile::put32(farBytes(h, p, 4), v); }

int HeapInit(FarHeap& h, DosMemory& dos, std::uint16_t reserve) {
  // Asking for FFFFh paragraphs is answered with the largest block DOS has, all of it here.
  std::uint16_t largest = dos.available;
  std::uint16_t size = largest;
  // The reserve is honoured only if more than 4096 paragraphs remain. Of 10000 with a reserve of
  // 2000 the heap takes 8000; of 5000 it takes all, since 3000 would be too few.
  if (largest > reserve && largest - reserve > 4096) size = static_cast<std::uint16_t>(largest - reserve);
  // Returns before h is touched, so a heap set up earlier survives the failure.
  if (size < 1) return 8;
  h = FarHeap{};
  h.segment = dos.heapSegment;
  h.size = size;
  h.end = static_cast<std::uint32_t>(h.segment) + size;
  h.arena.assign(static_cast<std::size_t>(size) * 16, 0);
  h.freeHead = base(h);
  setBlock(h, h.freeHead, 0, static_cast<std::uint32_t>(size) * 16);
  h.stale = true;
  return 0;
}

// First fit along the free list. The block is returned as it is, with old header bytes at its
// start, so callers must fill it themselves. Returns 0 when no block is large enough.
FarPtr FarAlloc(FarHeap& h, std::uint32_t bytes) {
  h.stale = true;
  std::uint32_t n = granule(bytes);
  if (n == 0 || h.size == 0) return 0;
  FarPtr prev = 0;
  for (FarPtr b = h.freeHead; b != 0; prev = b, b = farGet32(h, b)) {
    std::uint32_t have = blockBytes(h, b);
    if (have < n) continue;
    FarPtr next = farGet32(h, b);
    FarPtr rest = next;
    // The front is handed out and the rest becomes a free block in the same place in the list,
    // which keeps the list in address order. From 64 free bytes, a request for 24 leaves 40 at b +
    // 24.
    if (have > n) {
      rest = b + n;
      setBlock(h, rest, next, have - n);
    }
    if (prev) farPut32(h, prev, rest);
    else h.freeHead = rest;
    return b;
  }
  return 0;
}

// Blocks carry no size while in use, so the caller must pass the size it allocated. The list is
// kept in ascending address order, which makes the neighbours in the list the only candidates for
// merging.
void FarFree(FarHeap& h, FarPtr p, std::uint32_t bytes) {
  h.stale = true;
  std::uint32_t n = granule(bytes);
  if (p == 0 || n == 0) return;
  farBytes(h, p, n);  // the whole block must be inside the heap
  FarPtr prev = 0, next = h.freeHead;
  while (next != 0 && next < p) {
    prev = next;
    next = farGet32(h, next);
  }
  setBlock(h, p, next, n);
  // Both values are read from next's header before setBlock writes. Merging forward first means
  // that the merge with prev below picks up all three blocks at once.
  if (next != 0 && p + n == next) setBlock(h, p, farGet32(h, next), n + blockBytes(h, next));
  if (prev) {
    farPut32(h, prev, p);
    std::uint32_t pb = blockBytes(h, prev);
    if (prev + pb == p) setBlock(h, prev, farGet32(h, p), pb + blockBytes(h, p));
  } else {
    h.freeHead = p;
  }
}

void HeapStats(FarHeap& h) {
  if (!h.stale) return;
  std::uint16_t count = 0, largest = 0;
  std::uint32_t total = 0;
  for (FarPtr b = h.freeHead; b != 0; b = farGet32(h, b)) {
    ++count;
    // Whole paragraphs only, so a 24-byte block counts as 1 here, while the total adds up bytes
    // and rounds once at the end.
    std::uint16_t paras = farGet16(h, b + 6);
    if (paras > largest) largest = paras;
    total += blockBytes(h, b);
  }
  h.freeBlocks = count;
  h.largestFree = largest;
  h.totalFree = static_cast<std::uint16_t>(total / 16);
  h.stale = false;
}

std::uint32_t LargestFree(FarHeap& h) {
  HeapStats(h);
  return static_cast<std::uint32_t>(h.largestFree) * 16;
}

std::uint32_t TotalFree(FarHeap& h) {
  HeapStats(h);
  return static_cast<std::uint32_t>(h.totalFree) * 16;
}

bool ShrinkHeap(FarHeap& h, DosMemory& dos) {
  h.released = 0;
  FarPtr last = 0;
  for (FarPtr b = h.freeHead; b != 0; b = farGet32(h, b)) last = b;
  // Only a free block that reaches the heap's end can be given back, and it must start on a
  // paragraph and be longer than one.
  if (last == 0 || last % 16 != 0) return false;
  std::uint32_t bytes = blockBytes(h, last);
  if (last + bytes != limit(h) || bytes % 16 != 0 || bytes / 16 <= 1) return false;
  // One paragraph stays behind to hold the block's header, so the list needs no relinking: a last
  // block of 10 paragraphs gives up 9. The arena keeps its length, ready for RegrowHeap.
  auto give = static_cast<std::uint16_t>(bytes / 16 - 1);
  setBlock(h, last, 0, 16);
  h.size = static_cast<std::uint16_t>(h.size - give);
  h.end = static_cast<std::uint32_t>(h.segment) + h.size;
  h.released = give;
  h.stale = true;
  (void)dos;
  return true;
}

bool RegrowHeap(FarHeap& h, DosMemory& dos) {
  std::uint16_t full = static_cast<std::uint16_t>(h.size + h.released);
  std::uint16_t possible = full;
  // What the child kept is missing from the regrown heap. With size 100, released 40 and 10 taken,
  // the heap comes back at 130 instead of 140 and the result is false.
  if (dos.takenByChild >= h.released) possible = h.size;
  else possible = static_cast<std::uint16_t>(full - dos.takenByChild);
  std::uint16_t oldSize = h.size;
  h.size = possible;
  h.end = static_cast<std::uint32_t>(h.segment) + h.size;
  h.released = 0;
  h.stale = true;
  // The last free block ends where the heap ended before: let it reach the new end.
  FarPtr last = 0;
  for (FarPtr b = h.freeHead; b != 0; b = farGet32(h, b)) last = b;
  FarPtr oldLimit = (static_cast<FarPtr>(h.segment) + oldSize) * 16;
  if (last != 0 && last + blockBytes(h, last) == oldLimit)
    setBlock(h, last, 0, limit(h) - last);
  else if (possible > oldSize) {
    // The paragraph left by ShrinkHeap has been allocated since, so the regained memory becomes a
    // free block of its own. It lies above all others and therefore goes at the list's end.
    FarPtr tail = oldLimit;
    setBlock(h, tail, 0, limit(h) - tail);
    if (last) farPut32(h, last, tail);
    else h.freeHead = tail;
  }
  return possible == full;
}

}  // namespace tavlo
