// The sound layer: libmikmod started on an explicitly chosen driver, one music module at a
// time, effect samples on voices of their own, the music volume and the mixing clock.
//
// Where the mixing runs depends on the driver. The no-sound driver and the disk writer are
// fed from tick(), which the engine's timer handler calls at its delivery points on the
// main thread, as much as the ticks ask: the same run gives the same sound. The SDL driver
// mixes on SDL's audio thread, holding the library's lock only while it mixes. The
// library's PulseAudio driver blocks whoever feeds it until the server takes each block,
// so a thread of the layer's own feeds it. Every library call takes that same lock inside
// the library; the few bare library variables the layer touches are written under it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sound/wavfile.h"

namespace sound {

// The drivers the layer registers, and nothing else: the library's ALSA driver aborts the
// process on a machine without a sound card, and its pipe driver runs a command.
enum class output { none, nosound, pulseaudio, sdl, diskwriter };
const char* outputname(output o);

constexpr unsigned minmixrate = 4000;  // Hz; startup() refuses slower mixing

struct setup {
  int device = 0;            // 0 detect, 1 SDL, 2 PulseAudio, 3 no sound
  bool headless = false;     // tests and CI: only the no-sound driver or the disk writer
  std::string diskfile;      // headless: mix into this WAV file through the disk writer
  unsigned mixrate = 44100;  // Hz, minmixrate or more
  bool stereo = true;
  bool bits16 = true;
  bool interpolate = false;
  bool record = false;       // keep a log of what was played (see played())
  std::string logfile;       // with record: also append each line to this file
};

// The drivers to try for a device number, in order; empty for a number that means none.
std::vector<output> choices(const setup& s);

// Starts the library. Nothing on success, else the library's error text.
std::optional<std::string> startup(const setup& s);
// Frees the module and every effect sample, then stops the library.
void shutdown();
bool started();
output current();  // the driver that runs

// One 100 Hz tick: lets the driver mix as far as the ticks since the music started ask
// (a disk writer so holds as much sound as the game's time; a real output a little more).
void tick();
std::uint64_t framesmixed();  // sample frames the library has mixed since start-up
std::uint64_t playerticks();  // module player ticks since start-up

// Music. The module's bytes go to the library's loaders for S3M, UNI, XM and MOD.
// loop: the module starts again at its restart position when it ends.
bool playmodule(const std::string& name, const std::vector<std::uint8_t>& bytes, bool loop);
void stopmodule();      // stops and frees the module, if one is loaded
bool moduleactive();    // the player has not reached the end of a module that does not loop
int modulechannels();   // the loaded module's channel count, 0 without one
int moduleposition();   // the song position the player is at

// The library's music volume, 0 to 128; effects keep their own.
void setmusicvolume(int v);
int musicvolume();

// Effects. loadeffect gives the next handle (0, 1, ... since the last freeeffects), or -1
// when the library has no memory for it.
int loadeffect(const wavsound& s);
void freeeffects();
int effectcount();
// Plays an effect once from its start on the given voice, volume 64, centre panning, at its
// own rate.
void playeffect(int handle, int voice);
bool voiceplaying(int voice);

// Loads a module and frees it at once: nothing on success, else the library's error text.
// Needs a started library.
std::optional<std::string> probemodule(const std::uint8_t* data, std::size_t size);

// What was played since startup, one line each: "music NAME", "stop NAME",
// "effect HANDLE voice VOICE". Kept only with setup.record.
const std::vector<std::string>& played();
void clearplayed();

}  // namespace sound
