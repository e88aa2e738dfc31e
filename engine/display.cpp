// The off-screen buffer, the mode switches, the page flip and the retrace wait.
#include "engine/display.h"

#include <cstring>

#include "engine/config.h"
#include "engine/palette.h"
#include "machine/machine.h"

namespace kolma {

std::uint8_t virtualscreen[virtualscreensize];

void videoinit() {
  loadpalette();
  machine::setmode(0x13);
  std::memset(virtualscreen, 0, screenwidth * screenheight);
}

void textmode() { machine::setmode(3); }

void pageflip() {
  if (config.waitvrt) waitretrace();
  machine::showframe(virtualscreen + viewy * screenwidth + viewx, screenwidth);
}

void waitretrace() { machine::waitretrace(); }

}  // namespace kolma
