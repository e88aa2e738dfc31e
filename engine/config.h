// The engine's configuration: defaults, overwritten by "SETUP.CFG" at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolma {

struct setupconfig {
  std::uint8_t waitvrt = 0;         // palette writes and flips wait for the retrace
  std::int32_t ksp = 256000;        // bytes of the tile-graphics buffer
  std::int32_t map = 150000;        // map cells per layer
  std::int32_t mapkc = 50000;       // bytes of the map event-code buffer
  std::int32_t kcbuf = 250000;      // bytes of the script data buffer
  std::uint8_t speeddemon = 0;      // Ctrl gives the player an extra step a tick
  std::uint8_t meseta = 0;          // gold set to 100000 every tick
  std::int32_t kspspeed = 0;        // tile masks for the foreground layer
  std::uint8_t joystick = 0;        // detect and use a joystick
  std::uint8_t kb[4] = {28, 56, 1, 57};  // scan codes of buttons b1..b4
  std::uint8_t jb[4] = {1, 2, 3, 4};     // joystick buttons feeding b1..b4
  std::uint16_t sounddevice = 0;    // 0 detect, 1 and 2 the two outputs, 3 no sound
  std::uint16_t mixrate = 44100;    // mixing rate in Hz
  std::uint16_t dmabufsize = 2048;  // output buffer size in bytes
  bool forcemono = false;           // clears the stereo bit of the mixer mode
  bool force8bit = false;           // clears the 16-bit bit of the mixer mode
  bool interpolate = false;         // sets the interpolation bit of the mixer mode
  std::uint8_t volume = 100;        // music volume, the initial VOLUME
};

extern setupconfig config;

// Reads "SETUP.CFG" over the values in `config`: keys and values in any order, ending at
// the end of the file or at the first word that is no key.
void readsetup();

// The keys readsetup knows, in the order it compares them.
std::vector<std::string> setupkeys();

}  // namespace kolma
