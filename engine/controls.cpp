// readcontrols: the eight controls from the key table and the joystick; Alt+X and F10.
#include "engine/controls.h"

#include <cstdio>

#include "engine/config.h"
#include "engine/fatal.h"
#include "engine/keyboard.h"
#include "engine/screenshot.h"
#include "machine/machine.h"

namespace kolma {

controlstate controls;
joystickstate joystick;

namespace {

// Bits 4..7 of the game port are buttons 1..4, low while pressed; `jb` is 1..4.
std::uint8_t joybutton(std::uint8_t port, std::uint8_t jb) {
  if (jb < 1 || jb > 4) return 0;  // readsetup refuses these
  return (port & (1u << (3 + jb))) ? 0 : 1;
}

void readjoystick() {
  machine::joystickreading r = machine::readjoystick();
  controls.b1 = joybutton(r.port, config.jb[0]);
  controls.b2 = joybutton(r.port, config.jb[1]);
  controls.b3 = joybutton(r.port, config.jb[2]);
  controls.b4 = joybutton(r.port, config.jb[3]);
  joystick.x = r.xcount;
  joystick.y = r.ycount;
  controls.left = joystick.x < joystick.xlow;
  controls.right = joystick.x > joystick.xhigh;
  controls.up = joystick.y < joystick.ylow;
  controls.down = joystick.y > joystick.yhigh;
}

std::uint8_t held(std::uint8_t code) { return keystate[code & 0x7F]; }

}  // namespace

void setupjoystick(std::uint8_t enable) {
  joystick.enabled = enable;
  if (!enable) return;
  machine::joystickreading r = machine::readjoystick();
  if (!r.xdone || !r.ydone) {
    std::fputs("Could not detect joystick. Disabling.\n", stdout);
    std::fflush(stdout);
    joystick.enabled = 0;
    return;
  }
  joystick.centrex = r.xcount;
  joystick.centrey = r.ycount;
  joystick.xlow = r.xcount * 75 / 100;
  joystick.xhigh = r.xcount * 125 / 100;
  joystick.ylow = r.ycount * 75 / 100;
  joystick.yhigh = r.ycount * 125 / 100;
}

void checkaltx() {
  if (keystate[scan::alt] && keystate[scan::x]) fatal("Exiting: ALT-X pressed.");
}

void readcontrols() {
  machine::poll();
  if (joystick.enabled)
    readjoystick();
  else
    controls = controlstate{};
  // Keys only ever set a control, so keyboard and joystick add up.
  if (keystate[scan::up]) controls.up = 1;
  if (keystate[scan::down]) controls.down = 1;
  if (keystate[scan::left]) controls.left = 1;
  if (keystate[scan::right]) controls.right = 1;
  if (held(config.kb[0])) controls.b1 = 1;
  if (held(config.kb[1])) controls.b2 = 1;
  if (held(config.kb[2])) controls.b3 = 1;
  if (held(config.kb[3])) controls.b4 = 1;
  checkaltx();
  if (keystate[scan::f10]) {
    // Only the next press sets the entry again: one screenshot a press.
    keystate[scan::f10] = 0;
    screenshot();
  }
}

}  // namespace kolma
