// The engine's PC: clock, screen, keyboard and joystick behind one interface with a real
// (SDL2) and a headless backend. Interrupts are delivered on the main thread, at delivery
// points: idle() waits for the next one, poll() delivers what is due without waiting.
#pragma once

namespace machine {

// Delivers the interrupts that are due (timer ticks, key events) without waiting.
void poll();

// Waits until the next interrupt is due, then delivers it.
void idle();

}  // namespace machine
