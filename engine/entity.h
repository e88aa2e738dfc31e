// The entity record shared by the party, the map's figures and the auto party, and the
// 101 run-time slots that hold them.
#pragma once

#include <cstdint>

namespace kolma {

// One figure: 88 bytes in map files and save games (the reserved bytes are not kept here;
// the record's readers and writers lay it out field by field).
struct entity {
  std::uint16_t x = 0;             // pixel x (16 x column when standing)
  std::uint16_t y = 0;             // pixel y
  std::uint8_t facing = 0;         // 0 down, 1 up, 2 right, 3 left
  std::uint8_t moving = 0;         // step in progress: 0 none, 1 down, 2 up, 3 right, 4 left
  std::uint8_t movecount = 0;      // pixels of the step still to go
  std::uint8_t walkframe = 0;      // walk counter 0..79
  std::uint8_t specialframe = 0;   // non-zero: the sheet frame shown instead of walking
  std::uint8_t chrindex = 0;       // sprite-bank slot of its sheet
  std::uint8_t movecode = 0;       // 0 still, 1 wander, 2 box, 3 zone, 4 script, 5 chase
  std::uint8_t activemode = 0;     // 0 action button, else nearness
  std::uint8_t obsmode = 0;        // non-zero: walks through everything
  std::uint32_t event = 0;         // map event run on activation (low 16 bits)
  std::uint32_t movescript = 0;    // movement script of the map
  std::uint8_t speed = 0;          // speed code 0..7
  std::uint8_t speedcount = 0;     // speed-gate counter
  std::uint16_t step = 0;          // wander leg length in tiles
  std::uint16_t delay = 0;         // wander pause between legs
  std::uint16_t legcount = 0;      // wander state
  std::uint16_t wanderdir = 0;     // 0 up, 1 down, 2 left, 3 right
  std::uint16_t wanderzone = 0;    // zone a pattern-3 wanderer keeps to
  std::uint16_t delaycount = 0;    // updates paused so far
  std::int16_t triggered = 0;      // nearness latch
  std::uint16_t x1 = 0;            // wander box
  std::uint16_t y1 = 0;
  std::uint16_t x2 = 0;
  std::uint16_t y2 = 0;
  std::uint8_t movecmd = 0;        // movement command in progress (0: read the next one)
  std::uint8_t movearg = 0;        // its number, counted down
  std::uint32_t scriptofs = 0;     // read position in the movement text; 0 not started
  std::uint8_t autoface = 0;       // turns to the player when activated by the button
  std::uint8_t chasing = 0;        // 0 off, 1 armed, 2 chasing
  std::uint8_t chasespeed = 0;     // speed taken when the chase starts
  std::uint8_t chasedist = 0;      // chase range in tiles
  std::uint16_t locx = 0;          // tile column it stands on or steps to
  std::uint16_t locy = 0;          // tile row
};

constexpr int entityrecordsize = 88;

// Slots 0-4 the party (0 the leader), 5 to entityend - 1 the map's figures, 95-99 the
// auto party.
constexpr int numentityslots = 101;
extern entity entityslots[numentityslots];

// 5 + the map's entity count.
extern std::int32_t entityend;

}  // namespace kolma
