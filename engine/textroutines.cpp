// TEXT and the button handshake.
#include "engine/textroutines.h"

#include <cstdint>

#include "engine/controls.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/interpreter.h"
#include "engine/music.h"
#include "engine/render.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

void buttonhandshake(void (*draw)(void* context), void* context, bool updown, int* choice,
                     std::int64_t timeout) {
  timeranimateflag = 1;
  if (timeout >= 0) pendingticks = 0;
  enum { released, held, pressed } state = held;
  for (;;) {
    renderframe();
    draw(context);
    pageflip();
    readcontrols();
    bool button = controls.b1 || controls.b2 || controls.b4;
    bool upordown = controls.up || controls.down;
    if (state == held) {
      if (!button && !(updown && upordown)) state = released;
    } else if (state == released) {
      if (button) {
        state = pressed;
      } else if (choice && upordown) {
        playeffect(0);
        *choice ^= 1;
        state = held;
      } else if (timeout >= 0 && static_cast<std::int64_t>(pendingticks) >= timeout) {
        break;
      }
    } else if (!button) {
      break;
    }
    // Nothing changes before the next interrupt (a tick or a key), so the round waits for
    // it rather than drawing the same frame again.
    machine::idle();
  }
  timeranimateflag = 0;
  pendingticks = 0;
}

namespace {

// The three lines of a box as the token buffer holds them.
struct boxlines {
  int portrait = 0;
  char line[3][tokenbufsize] = {};
};

void drawboxlines(void* context) {
  const boxlines& b = *static_cast<const boxlines*>(context);
  textbox(b.portrait, b.line[0], b.line[1], b.line[2]);
}

}  // namespace

void textroutine() {
  boxlines b;
  b.portrait = static_cast<int>(evalexpr());
  for (auto& line : b.line) grabstring(line, sizeof line);
  buttonhandshake(drawboxlines, &b);
}

}  // namespace kolma
