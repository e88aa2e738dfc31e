// Starting and stopping libmikmod on an explicitly chosen driver, and feeding its mixer.
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>

#include "sound/state.h"

namespace sound {

librarystate library;
feederstate feeder;
recordingstate recording;
std::atomic<std::uint64_t> mixedframes{0};
std::atomic<std::uint64_t> tickcount{0};

namespace {

MikMod_player_t libraryplayer = nullptr;

// The library calls this at every player tick, from inside its mixer. Its own tick also
// sets the output tempo to the player's; the library's lock is held here, so no library
// call may be made.
void playertick() {
  if (libraryplayer) libraryplayer();
  tickcount.fetch_add(1, std::memory_order_relaxed);
}

// Called by the software mixer with each block it made, counted in sample frames.
void mixed(unsigned char*, size_t frames) { mixedframes.fetch_add(frames, std::memory_order_relaxed); }

const char* alias(output o) {
  switch (o) {
    case output::nosound: return "nosound";
    case output::pulseaudio: return "pulseaudio";
    case output::sdl: return "sdl";
    case output::diskwriter: return "wav";
    case output::none: break;
  }
  return "";
}

// Keeps PulseAudio a twentieth of a second ahead of the wall clock. Between blocks the
// thread sleeps outside the library's lock, so the main thread's calls get their turn;
// the driver's own blocking write is what the main thread may still wait for.
void feed() {
  using clock = std::chrono::steady_clock;
  clock::time_point start;
  std::uint64_t base = 0;
  bool was = false;
  while (feeder.running.load()) {
    bool now = feeder.feeding.load();
    if (now && !was) {
      start = clock::now();
      base = mixedframes.load();
    }
    was = now;
    if (!now) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
    std::uint64_t due = static_cast<std::uint64_t>(elapsed) * library.mixrate / 1000 + library.mixrate / 20;
    if (mixedframes.load() - base < due) MikMod_Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void startfeeder() {
  feeder.feeding = false;
  feeder.running = true;
  feeder.thread = std::thread(feed);
}

void stopfeeder() {
  if (!feeder.thread.joinable()) return;
  feeder.running = false;
  feeder.thread.join();
}

// The ALSA library reports every device it cannot open on standard error, and SDL's
// audio tries it on a machine without a sound card: its reports are silenced through its
// own error handler. The library stays loaded, so SDL's later load finds the same one.
void silentalsa(const char*, int, const char*, int, const char*, ...) {}

void quietalsa() {
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!lib) return;
  using handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using setter = int (*)(handler);
  if (void* set = dlsym(lib, "snd_lib_error_set_handler")) reinterpret_cast<setter>(set)(silentalsa);
}

void registerall() {
  static bool done = false;
  if (done) return;
  done = true;
  quietalsa();
  MikMod_RegisterLoader(&load_s3m);
  MikMod_RegisterLoader(&load_uni);
  MikMod_RegisterLoader(&load_xm);
  MikMod_RegisterLoader(&load_mod);
  MikMod_RegisterDriver(&drv_nos);
  MikMod_RegisterDriver(&drv_sdl);
  MikMod_RegisterDriver(&drv_pulseaudio);
  MikMod_RegisterDriver(&drv_wav);
  MikMod_InitThreads();
  libraryplayer = MikMod_RegisterPlayer(playertick);
}

}  // namespace

const char* outputname(output o) {
  switch (o) {
    case output::none: return "none";
    case output::nosound: return "no sound";
    case output::pulseaudio: return "PulseAudio";
    case output::sdl: return "SDL";
    case output::diskwriter: return "disk writer";
  }
  return "none";
}

std::vector<output> choices(const setup& s) {
  if (s.headless) {
    if (s.device < 0 || s.device > 3) return {};
    return {s.diskfile.empty() ? output::nosound : output::diskwriter};
  }
  switch (s.device) {
    case 0: return {output::sdl, output::pulseaudio, output::nosound};
    case 1: return {output::sdl};
    case 2: return {output::pulseaudio};
    case 3: return {output::nosound};
    default: return {};
  }
}

std::optional<std::string> startup(const setup& s) {
  if (library.started) shutdown();
  registerall();
  std::vector<output> tries = choices(s);
  if (tries.empty()) return std::string(MikMod_strerror(MMERR_INVALID_DEVICE));
  // Below a few hundred hertz the library's mixer makes no sample in a player tick and
  // never returns; no sound card ever mixed that slowly.
  if (s.mixrate < minmixrate) return std::string(MikMod_strerror(MMERR_INITIALIZING_MIXER));
  // The disk writer's file is the one parameter passed; a comma would start another.
  if (s.headless && s.diskfile.find_first_of(",") != std::string::npos)
    return std::string(MikMod_strerror(MMERR_OPENING_FILE));
  std::string error;
  for (output o : tries) {
    md_device = static_cast<UWORD>(MikMod_DriverFromAlias(alias(o)));
    md_mixfreq = static_cast<UWORD>(s.mixrate);
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
    if (s.stereo) md_mode |= DMODE_STEREO;
    if (s.bits16) md_mode |= DMODE_16BITS;
    if (s.interpolate) md_mode |= DMODE_INTERP;
    std::string params = o == output::diskwriter ? "file=" + s.diskfile : "";
    if (MikMod_Init(params.c_str()) == 0) {
      library = librarystate{};
      library.started = true;
      library.driver = o;
      library.mixrate = s.mixrate;
      if (o == output::pulseaudio) startfeeder();
      mixedframes = 0;
      tickcount = 0;
      VC_SetCallback(mixed);
      recording.lines.clear();
      recording.on = s.record;
      if (s.record && !s.logfile.empty()) recording.file = std::fopen(s.logfile.c_str(), "a");
      setmusicvolume(128);
      return std::nullopt;
    }
    error = MikMod_strerror(MikMod_errno);
  }
  return error;
}

void shutdown() {
  if (!library.started) return;
  stopfeeder();
  freemodule();
  // The samples belong to the library's mixer: they go before it does.
  freeeffects();
  MikMod_Exit();
  VC_SetCallback(nullptr);
  library.started = false;
  library.driver = output::none;
  if (recording.file) std::fclose(recording.file);
  recording.file = nullptr;
}

bool started() { return library.started; }
output current() { return library.driver; }

void tick() {
  // SDL's audio thread and the PulseAudio feeder keep the real outputs going by themselves.
  if (!library.started || (library.driver != output::nosound && library.driver != output::diskwriter)) return;
  ++library.ticks;
  std::uint64_t due = library.ticks * library.mixrate / 100;
  // Each update mixes one block of the driver's size.
  for (int n = 0; n < 16 && mixedframes.load() - library.mixedatstart < due; ++n) MikMod_Update();
}

std::uint64_t framesmixed() { return mixedframes.load(); }
std::uint64_t playerticks() { return tickcount.load(); }

void setmusicvolume(int v) {
  if (v < 0) v = 0;
  if (v > 128) v = 128;
  library.volume = v;
  if (!library.started) return;
  // A bare variable of the library's, read by the mixer: written under its lock.
  MikMod_Lock();
  md_musicvolume = static_cast<UBYTE>(v);
  MikMod_Unlock();
}

int musicvolume() { return library.volume; }

void record(const std::string& line) {
  if (!recording.on) return;
  recording.lines.push_back(line);
  if (recording.file) {
    std::fprintf(recording.file, "%s\n", line.c_str());
    std::fflush(recording.file);
  }
}

const std::vector<std::string>& played() { return recording.lines; }
void clearplayed() { recording.lines.clear(); }

}  // namespace sound
