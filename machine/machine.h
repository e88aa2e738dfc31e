// The engine's PC: clock, screen, keyboard and joystick behind one interface with a real
// (SDL2) and a headless backend, chosen once by KOLMA_PLATFORM ("headless"; "sdl", empty
// or unset: SDL2; any other value is refused when the machine opens).
//
// Interrupts are delivered on the main thread, at delivery points: idle() waits for the
// next one, poll() delivers what is due without waiting, and every port-like operation
// below polls. A handler is never entered again while it runs: ticks that fall due
// meanwhile stay pending and are delivered when it returns.
//
// The headless backend runs on a virtual clock that moves only at delivery points: to the
// next interrupt at idle(), to the next retrace at waitretrace(), by `pollstep` at every
// other delivery point. Environment:
//   KOLMA_INPUT  a file of events, one a line: "TICK down CODE", "TICK up CODE",
//                "TICK shot FILE.png", "TICK end" (TICK: timer ticks since starttimer();
//                blank lines and lines starting with # are ignored)
//   KOLMA_TICKS  headless only: without an end line the run ends at this tick (60000)
//   KOLMA_TRACE  a file that gets "TICK HASH" for every frame shown
#pragma once

#include <cstdint>
#include <string>

namespace machine {

// Reads the environment and the input script, and notes the current directory that
// relative file names in them are taken from. Call first of all; errors are kept and
// reported by open().
void configure();
// Starts the backend. Errors (a bad input script, no display) go to the error handler.
void open();
// Back to text mode and the backend closed; safe to call twice.
void close();
bool headless();

// Handlers the engine installs. The error handler must not return (the engine's fatal);
// the quit handler is called when the window is closed or the script ends the run.
void seterrorhandler(void (*handler)(const std::string& message));
void setquithandler(void (*handler)());
// Why the run is quitting, for the quit handler's message.
enum class quitcause { windowclosed, inputended, tickcount };
quitcause whyquit();
void setkeyboardhandler(void (*handler)(std::uint8_t byte));  // nullptr: off
// Called from poll() at most every few milliseconds of the clock, so that a program busy
// between delivery points (a script that never waits) still looks at its keys.
void setbusyhandler(void (*handler)());                       // nullptr: off
void settimerhandler(void (*handler)());                      // nullptr: off

// The 100 Hz clock: starttimer() makes tick 0 now, ticks then fall due every 10 ms.
void starttimer();
void stoptimer();
std::uint32_t ticks();  // ticks delivered since starttimer()
// Ticks fallen due since starttimer(), delivered or not: they go on while the timer
// handler runs and holds its own ticks back.
std::uint32_t dueticks();

// The delivery point between two statements: the real backend reads its clock on every
// few calls only, the headless one advances its virtual clock a step at each. Its quick
// path is inline, since the interpreter calls it after every statement.
namespace detail {
extern int pollcountdown;  // calls left before the next look at the clock
void pollslow();
}  // namespace detail
inline void poll() {
  if (--detail::pollcountdown > 0) return;
  detail::pollslow();
}
void idle();
void delay(int ms);  // waits, delivering what falls due
std::int64_t wallclockseconds();  // seconds since 1970; a fixed start when headless

// Screen: mode 0x13 (320 x 200, 256 colours) or text mode 3.
void setmode(int mode);
int mode();
void showframe(const std::uint8_t* pixels, int stride);  // 200 rows of 320 bytes
// The frame on the screen now, as the last showframe() put it there: 200 rows of 320
// colour indices (the video memory, read back; the same in both backends).
void readframe(std::uint8_t* pixels);
void setdac(const std::uint8_t* palette);               // 768 bytes, 6 bits each
void getdac(std::uint8_t* palette);
void waitretrace();  // 70 Hz
// The shown frame as RGB (6-bit DAC scaled to 8 bits) in a PNG file; false on failure.
bool writeshot(const std::string& path);

// The game-port joystick: one timing measurement of both axes and the button bits
// (bits 4..7 for buttons 1..4, low while pressed), as port 0x201 gives them.
struct joystickreading {
  bool xdone = false, ydone = false;  // the one-shots finished within the count
  int xcount = 0, ycount = 0;         // loop counts until they did
  std::uint8_t port = 0xF0;           // buttons released
};
joystickreading readjoystick();

// Headless only, for tests: a joystick on the game port (nothing plugged in by default),
// its axis timings and the buttons held (bits 0..3 for buttons 1..4).
void setheadlessjoystick(bool present, int xcount, int ycount, std::uint8_t buttons);
// Headless only, for tests: called with every palette written to the DAC.
void setdacobserver(void (*observer)(const std::uint8_t* palette));

constexpr std::int64_t pollstep_us = 10;  // virtual time per delivery point

}  // namespace machine
