// Music modules and sound effects: the engine's side of the sound layer.
#pragma once

#include <string>

namespace kolma {

// Start-up step 9: registers loaders and drivers and starts the library from `config`.
// On failure prints "Driver error: %s.\n" and exits with status 1.
void soundstartup();
// Exit handler: stops the music and shuts the library down.
void soundshutdown();
// The music step of the timer handler.
void soundtimerstep();

void loadsfx(const std::string& name);  // the effect list, "MAIN.SFX" at start-up
void freesfx();
void playmusic(const std::string& name);
void stopmusic();
void playeffect(int i);  // 0-based

}  // namespace kolma
