// The menus' input states and their text and pointer drawing.
#include "engine/menuinput.h"

#include <cstring>
#include <string>

#include "engine/controls.h"
#include "engine/draw.h"
#include "engine/fonts.h"
#include "engine/icons.h"
#include "engine/render.h"
#include "engine/display.h"
#include "machine/machine.h"

namespace kolma {

unsigned heldkeys() {
  return (controls.up ? kup : 0) | (controls.down ? kdown : 0) | (controls.left ? kleft : 0) |
         (controls.right ? kright : 0) | (controls.b1 ? kb1 : 0) | (controls.b2 ? kb2 : 0) |
         (controls.b3 ? kb3 : 0) | (controls.b4 ? kb4 : 0);
}

// While waiting, a held release key hides all other keys as well. Once they are up the state turns
// active and this same pass already returns what is held, so a key outside the release set is not
// lost.
unsigned menuinput::keys() {
  unsigned h = heldkeys();
  if (state_ == waiting) {
    if (h & release_) return 0;
    state_ = active;
  }
  return state_ == active ? h : 0;
}

// With an empty closing set this is true as soon as close() has been called.
bool menuinput::closed() const { return state_ == shutting && !(heldkeys() & closing_); }

// The controls are read last, after the page flip, so the caller's next keys() or closed() sees
// input newer than the frame on show.
void menupass(void (*draw)(const void*), const void* context) {
  renderframe();
  draw(context);
  pageflip();
  readcontrols();
}

void menuidle() { machine::idle(); }

void closeoridle(menuinput& input, unsigned keys, unsigned closekeys) {
  if (keys & closekeys) input.close();
  else menuidle();
}

void waitrelease(unsigned keys) {
  for (;;) {
    readcontrols();
    if (!(heldkeys() & keys)) return;
    machine::idle();
  }
}

void printat(int x, int y, const char* text) {
  textcursor(x, y);
  printsmall(text);
}

// A character is 8 pixels wide: -25 has three, so with x = 100 it starts at 76.
void printright(int x, int y, std::int32_t value) {
  std::string text = std::to_string(value);
  printat(x - 8 * static_cast<int>(text.size()), y, text.c_str());
}

void printcolour(int x, int y, std::uint8_t colour, const char* text) {
  setfontcolour(colour);
  printat(x, y, text);
  setfontcolour(31);
}

void printcentred(int centre, int y, const char* text) {
  printat(centre - 4 * static_cast<int>(std::strlen(text)), y, text);
}

void pointerat(int x, int y) { drawsprite(x, y, 16, 16, menupointer); }

// One step at most, tried in the order down, up, right, left. A direction blocked by the edge
// passes the turn to the next one held: in the bottom row, down and right together move right.
int gridstep(int slot, unsigned keys, int rows, int columns) {
  int r = slot / columns, q = slot % columns;
  if (keys & kdown && r < rows - 1) ++r;
  else if (keys & kup && r > 0) --r;
  else if (keys & kright && q < columns - 1) ++q;
  else if (keys & kleft && q > 0) --q;
  return r * columns + q;
}

// An empty list gives 0 and avoids a division by zero. Adding n - 1 steps back without going
// negative: from 0 of 5 entries it gives 4.
int wrapstep(int k, unsigned keys, int n) {
  if (n <= 0) return 0;
  if (keys & (kdown | kright)) return (k + 1) % n;
  if (keys & (kup | kleft)) return (k + n - 1) % n;
  return k;
}

}  // namespace kolma
