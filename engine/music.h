// Music modules and sound effects: the engine's side of the sound layer.
#pragma once

#include <cstdint>
#include <string>

#include "sound/sound.h"

namespace kolma {

constexpr int maxeffects = 30;

struct musicstate {
  int effects[maxeffects] = {};  // effect i's handle in the sound layer
  int effectcount = 0;           // entries loaded from "MAIN.SFX"
  std::string currentname;       // the module last started; empty at start-up
  bool musicflag = false;        // a module plays; read by the timer handler
  int savedvolume = 100;         // the music volume kept while no music plays
  int selector = 1;              // 1 or 2: which effect voice comes next
  std::uint8_t volume = 100;     // the script variable VOLUME, 0 to 100
};
extern musicstate music;

// The sound library's start-up: registers loaders and drivers and starts the library from
// `config` (headless when the machine is). On failure prints "Driver error: %s.\n" and, on
// the next line, the setting of "SETUP.CFG" it failed on, and exits with status 1.
void soundstartup();
// The same with the sound layer's setup given, for tests; false (and nothing printed) when
// the library did not start, with its error text in *error.
bool startsound(const sound::setup& s, std::string* error = nullptr);
// The setup soundstartup() uses: `config`'s device and mixer settings; headless, with what
// is played recorded (and appended to the file KOLMA_SOUNDLOG names), when the machine is.
sound::setup soundsetup();
// Exit handler: shuts the library down (and with it the samples of the effects).
void soundshutdown();
// The music step of the timer handler: feeds the mixer while music plays.
void soundtimerstep();

void loadsfx(const std::string& name);  // the effect list, "MAIN.SFX" at start-up
void freesfx();
void playmusic(const std::string& name);
void stopmusic();
void playeffect(int i);  // 0-based

// The script variable VOLUME: reading gives the music volume (0 while no music plays),
// writing sets it at once, 50 for half the library's range, 100 or more for all of it.
std::uint8_t getvolume();
void setvolume(std::uint8_t v);

}  // namespace kolma
