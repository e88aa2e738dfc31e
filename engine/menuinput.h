// What the engine's menus share: the controls as bits, the three-state input of every
// menu loop, and the small-font text, numbers and pointer they draw.
#pragma once

#include <cstdint>

namespace kolma {

constexpr unsigned kup = 1, kdown = 2, kleft = 4, kright = 8, kb1 = 16, kb2 = 32, kb3 = 64, kb4 = 128;

// The controls held as of the last readcontrols(), as the bits above.
unsigned heldkeys();

// A menu waits until the keys of its release set are up before it takes any (so the key
// that opened it, or the last move or choice, does nothing more), acts on one pass, and
// once closed keeps drawing until its closing set is up.
class menuinput {
 public:
  menuinput(unsigned release, unsigned closing) : release_(release), closing_(closing) {}
  // The keys to act on in this pass, after readcontrols(); 0 while waiting or closing.
  unsigned keys();
  void acted() { state_ = waiting; }
  void close() { state_ = shutting; }
  bool closed() const;

 private:
  enum { waiting, active, shutting } state_ = waiting;
  unsigned release_, closing_;
};

// Draws the map, calls draw, flips the page and reads the controls: one pass of a menu.
void menupass(void (*draw)(const void*), const void* context);
template <typename F>
void menupass(const F& draw) {
  menupass([](const void* f) { (*static_cast<const F*>(f))(); }, &draw);
}
// Lets the timer and the window run until the next tick or key.
void menuidle();
// The last branch of a pass: one of closekeys closes the menu, anything else waits for
// the next tick or key.
void closeoridle(menuinput& input, unsigned keys, unsigned closekeys);
// Reads the controls until none of keys is held.
void waitrelease(unsigned keys);

void printat(int x, int y, const char* text);
// The decimal text of value ending just before column x.
void printright(int x, int y, std::int32_t value);
// The small-font text in colour (then back to the font's own).
void printcolour(int x, int y, std::uint8_t colour, const char* text);
void pointerat(int x, int y);
// The text centred on column centre: at centre - 4 x its length.
void printcentred(int centre, int y, const char* text);

// A cursor step on a grid of the given rows and columns that stops at its edges.
int gridstep(int slot, unsigned keys, int rows, int columns);
// The next or previous of n entries, wrapping, for kdown / kright or kup / kleft.
int wrapstep(int k, unsigned keys, int n);

}  // namespace kolma
