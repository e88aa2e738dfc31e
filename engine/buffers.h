// The engine's long-lived buffers: allocated once at start-up from the configured sizes
// and kept until exit.
#pragma once

#include <cstdint>
#include <vector>

namespace kolma {

struct enginebuffers {
  std::vector<std::uint16_t> tilelayer0;    // `map` cells
  std::vector<std::uint16_t> tilelayer1;    // `map` cells
  std::vector<std::uint8_t> infolayer;      // `map` cells: bit 0 obstruction, bits 1-7 zone
  std::vector<std::uint8_t> tilegraphics;   // `ksp` bytes of 16x16 tiles
  std::vector<std::uint8_t> chrbank;        // 512000 bytes: sprite sheets of 15360 bytes
  std::vector<std::uint8_t> cr2bank;        // 46080 bytes: 5 portraits of 9216 bytes
  std::vector<std::uint8_t> itemicons;      // 50688 bytes: 198 icons of 256 bytes
  std::vector<std::uint8_t> speechportraits;  // 450000 bytes
  std::vector<std::uint8_t> movementtext;   // 20000 bytes of movement scripts
  std::vector<std::uint8_t> mapcode;        // `mapkc` bytes of map event code
  std::vector<std::uint8_t> effectcode;     // 100000 bytes
  std::vector<std::uint8_t> startupcode;    // 100000 bytes
  std::vector<std::uint8_t> enemycode;      // 100000 bytes
  std::vector<std::uint8_t> kcdatabuf;      // `kcbuf` bytes of script data
};

extern enginebuffers buffers;

// The flag block: 16000 signed 16-bit flags, cleared when the buffers are allocated.
constexpr int numflags = 16000;
extern std::int16_t flags[numflags];

// Allocates every buffer above from `config` and clears the flags.
void allocbuffers();

}  // namespace kolma
