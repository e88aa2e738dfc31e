// The SDL2 side of the machine: the window, key events and the joystick.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace machine::sdl {

std::string open();   // SDL started; an error text when there is no display
void close();
std::string openwindow();  // the 320 x 200 screen, scaled by a whole factor
void closewindow();
bool haswindow();
// True when frames go into the window's own surface rather than through SDL's renderer
// (chosen at the window's opening: where the GL driver is a software one).
bool presentsthroughsurface();

// Draws the frame through the palette and shows it; with a path, also writes what the
// window shows as a PNG before it is shown.
bool present(const std::uint8_t* vram, const std::uint8_t* dac, const std::string& shotpath = "");
// How many frames were handed to the window so far.
std::uint64_t presents();

// Hands every pending key byte (0xE0 prefixes included) to key, and calls quit when the
// window is closed. True when the window was uncovered or resized and must be drawn again.
bool pumpevents(void (*key)(std::uint8_t), void (*quit)());

joystickreading readjoystick();
void sleepmicroseconds(std::int64_t us);

}  // namespace machine::sdl
