// The keyboard interrupt: which keys are held, by PC scan code.
#pragma once

#include <cstdint>

namespace kolma {

// 1 while the key with that scan code (low 7 bits of the controller's byte) is held.
// Scripts write it too (KEY, B1..B4, UP..RIGHT).
constexpr int numkeys = 128;
extern std::uint8_t keystate[numkeys];

// Scan codes the engine itself tests.
namespace scan {
constexpr int esc = 1, enter = 28, ctrl = 29, x = 45, alt = 56, space = 57, f10 = 68,
              up = 72, left = 75, right = 77, down = 80, del = 83;
}

void installkeyboard();       // the handler goes live; keys pass on to the previous one
void setkeychain(bool on);    // off: the engine keeps every key to itself
void removekeyboard();

// The handler: one byte from the keyboard controller (0xE0 prefixes included).
void keyboardhandler(std::uint8_t byte);

}  // namespace kolma
