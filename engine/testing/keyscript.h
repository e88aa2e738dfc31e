// For tests that play the engine headless: lines of its key script, built from the scan
// codes' names in engine/keyboard.h.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/keyboard.h"

namespace kolma {

// Lines of a key script: the key of scan code `scan` (a name of scan:: in engine/keyboard.h)
// goes down or up at the tick.
inline std::string keydown(int tick, int scan) {
  return std::to_string(tick) + " down " + std::to_string(scan) + "\n";
}
inline std::string keyup(int tick, int scan) { return std::to_string(tick) + " up " + std::to_string(scan) + "\n"; }

// A press: down at the tick, up `held` ticks later.
inline std::string press(int tick, int scan, int held = 5) { return keydown(tick, scan) + keyup(tick + held, scan); }

// Presses one after the other, `every` ticks apart from the tick `from`.
inline std::string presses(std::initializer_list<int> scans, int from, int every = 100) {
  std::string keys;
  for (int scan : scans) keys += press(from, scan), from += every;
  return keys;
}

}  // namespace kolma
