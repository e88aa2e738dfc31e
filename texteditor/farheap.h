// The far heap: one block of DOS memory in a host arena, first-fit with 8-byte granules,
// an address-ordered free list with coalescing; far pointers are linear addresses into it
// and every access is bounds-checked.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tavlo {

// A real-mode address as segment × 16 + offset; 0 is the null pointer.
using FarPtr = std::uint32_t;

// The conventional memory DOS would hand out: the paragraphs free above the program.
struct DosMemory {
  std::uint16_t heapSegment = 0x1000;  // first paragraph above the editor's image
  // Largest block DOS would give (paragraphs): here all that the 16-bit sizes can ask for.
  std::uint16_t available = 0xFFFF;
  std::uint16_t takenByChild = 0;      // paragraphs a child program keeps (tests)
};

// A far pointer that does not lie inside the heap: a fault of the editor, never of input.
struct FarFault : std::logic_error {
  using std::logic_error::logic_error;
};

struct FarHeap {
  std::uint16_t segment = 0;
  std::uint16_t size = 0;      // paragraphs
  std::uint32_t end = 0;       // segment + size (may pass FFFFh)
  std::uint16_t released = 0;  // paragraphs given back by the last ShrinkHeap
  FarPtr freeHead = 0;
  // Statistics, refreshed by HeapStats when stale.
  std::uint16_t freeBlocks = 0;
  std::uint16_t largestFree = 0;  // paragraphs
  std::uint16_t totalFree = 0;    // paragraphs
  bool stale = true;
  std::vector<std::uint8_t> arena;  // size × 16 bytes
};

// 0 on success, else the DOS error code (8: not enough memory).
int HeapInit(FarHeap& heap, DosMemory& dos, std::uint16_t reserve);
FarPtr FarAlloc(FarHeap& heap, std::uint32_t bytes);
void FarFree(FarHeap& heap, FarPtr p, std::uint32_t bytes);
void HeapStats(FarHeap& heap);
std::uint32_t LargestFree(FarHeap& heap);
std::uint32_t TotalFree(FarHeap& heap);
bool ShrinkHeap(FarHeap& heap, DosMemory& dos);
bool RegrowHeap(FarHeap& heap, DosMemory& dos);

// The block size an allocation of n bytes takes.
inline std::uint32_t granule(std::uint32_t n) { return (n + 7) & ~7u; }

// Bounds-checked access: the n bytes at p must lie inside the heap.
std::uint8_t* farBytes(FarHeap& heap, FarPtr p, std::uint32_t n);
std::uint16_t farGet16(FarHeap& heap, FarPtr p);
std::uint32_t farGet32(FarHeap& heap, FarPtr p);
void farPut16(FarHeap& heap, FarPtr p, std::uint16_t v);
void farPut32(FarHeap& heap, FarPtr p, std::uint32_t v);

}  // namespace tavlo
