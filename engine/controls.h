// The player's eight controls, from the key table and the joystick; Alt+X and F10.
#pragma once

#include <cstdint>

namespace kolma {

// 1 while held as of the last readcontrols(), else 0 (script variables UP..RIGHT, B1..B4).
struct controlstate {
  std::uint8_t up = 0, down = 0, left = 0, right = 0;
  std::uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
};
extern controlstate controls;

// The joystick as calibrated at start-up.
struct joystickstate {
  std::uint8_t enabled = 0;      // the `joystick` value, cleared when detection fails
  int x = 0, y = 0;              // the last timings measured
  int centrex = 0, centrey = 0;  // timings of the centred stick
  int xlow = 0, xhigh = 0, ylow = 0, yhigh = 0;  // dead zone: 75 % and 125 % of the centre
};
extern joystickstate joystick;

// Stores enable; when it is non-zero, measures the centre or reports
// "Could not detect joystick. Disabling.\n" and switches the joystick off.
void setupjoystick(std::uint8_t enable);

// Refreshes the eight controls; Alt+X ends the program, F10 writes a screenshot.
void readcontrols();
// Alt+X held ends the program: for the waits that do not read the controls.
void checkaltx();

}  // namespace kolma
