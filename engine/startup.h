// Start-up and the endless run of the start-up script: the state they own.
#pragma once

#include <cstdint>
#include <string>

namespace kolma {

// Set by EXIT and the system menu's Exit to end the map loop; cleared before every run
// of the start-up script.
extern std::uint8_t leaveflag;

// Scratch for whitespace-separated tokens: "SETUP.CFG", "MAIN.SFX", string arguments.
constexpr int tokenbufsize = 120;
extern char tokenbuf[tokenbufsize];

// The directory of the program file, absolute; the exit handler returns there.
extern std::string progdir;

// 1 when the game file opens for binary reading, else 0.
int fileexists(const std::string& name);

// The whole start-up, in order: directories, exit handler, interrupts, "SETUP.CFG", buffers,
// joystick, sound, timer, fonts, renderer, banner, effects, the fade, the display and the
// game data.
void startup(int argc, char** argv);

// After start-up: the start-up script, again and again, with `leaveflag` cleared before each pass.
[[noreturn]] void runforever();

}  // namespace kolma
