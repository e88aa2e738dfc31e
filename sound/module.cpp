// Music modules: loaded from memory by the library's loaders, one at a time.
#include "sound/state.h"

namespace sound {

// Holds at most one music module, kept in `loaded`. playmodule() frees the old one, loads and
// starts the new, then lets the feeder run; freemodule() stops the feeding first. probemodule()
// only tries a load and leaves `loaded` alone.
modulestate loaded;

namespace {

constexpr int maxchannels = 64;
constexpr int effectvoices = 2;

MODULE* load(const std::uint8_t* data, std::size_t size) {
  // The library takes the size as an int, so a larger one is refused before the cast.
  if (size == 0 || size > 0x7FFFFFFF) return nullptr;
  return Player_LoadMem(reinterpret_cast<const char*>(data), static_cast<int>(size), maxchannels, 0);
}

}  // namespace

void freemodule() {
  if (!loaded.module) return;
  feeder.feeding = false;
  Player_Stop();
  Player_Free(loaded.module);
  loaded.module = nullptr;
}

bool playmodule(const std::string& name, const std::vector<std::uint8_t>& bytes, bool loop) {
  if (!library.started) return false;
  // The old module goes first, so bytes that fail to load leave no music playing.
  freemodule();
  MODULE* m = load(bytes.data(), bytes.size());
  if (!m) return false;
  loaded.module = m;
  loaded.name = name;
  // The module's channels, then the two voices the effects play on.
  MikMod_SetNumVoices(m->numchn, effectvoices);
  m->wrap = loop ? 1 : 0;
  m->loop = loop ? 1 : 0;
  // tick() counts from this mark: at 44100 Hz its first call wants 441 frames more.
  library.ticks = 0;
  library.mixedatstart = mixedframes.load();
  setmusicvolume(library.volume);
  Player_Start(m);
  feeder.feeding = true;
  record("music " + name);
  return true;
}

void stopmodule() {
  if (!loaded.module) return;
  freemodule();
  // freemodule() clears the pointer but not the name, which is still needed here.
  record("stop " + loaded.name);
}

bool moduleactive() { return loaded.module && Player_Active(); }
int modulechannels() { return loaded.module ? loaded.module->numchn : 0; }

int moduleposition() {
  if (!loaded.module) return 0;
  MikMod_Lock();
  int pos = loaded.module->sngpos;
  MikMod_Unlock();
  return pos;
}

std::optional<std::string> probemodule(const std::uint8_t* data, std::size_t size) {
  MODULE* m = load(data, size);
  if (!m) return std::string(MikMod_strerror(MikMod_errno));
  Player_Free(m);
  return std::nullopt;
}

}  // namespace sound
