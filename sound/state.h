// The sound layer's state, shared by its own files only (it holds library handles).
#pragma once

#include <mikmod.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "sound/sound.h"

namespace sound {

struct librarystate {
  bool started = false;
  output driver = output::none;
  unsigned mixrate = 44100;
  std::uint64_t ticks = 0;          // timer ticks since the music started
  std::uint64_t mixedatstart = 0;   // framesmixed() when the music started
  int volume = 128;                 // the music volume last set, 0 to 128
};

struct modulestate {
  MODULE* module = nullptr;
  std::string name;
};

struct effectstate {
  std::vector<SAMPLE*> samples;  // by handle
};

struct recordingstate {
  bool on = false;
  std::vector<std::string> lines;
  FILE* file = nullptr;
};

// PulseAudio's driver blocks its caller until the server takes each block, so it is fed
// from a thread of its own, which the blocking paces; the library's lock, taken inside
// every library call, keeps it apart from the main thread.
struct feederstate {
  std::thread thread;
  std::atomic<bool> running{false};
  std::atomic<bool> feeding{false};  // music plays
};

extern librarystate library;
extern feederstate feeder;
extern modulestate loaded;
extern effectstate effects;
extern recordingstate recording;

// Written by the mixer, which may run on the SDL driver's audio thread.
extern std::atomic<std::uint64_t> mixedframes;
extern std::atomic<std::uint64_t> tickcount;

void record(const std::string& line);
void freemodule();

}  // namespace sound
