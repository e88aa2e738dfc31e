// Music modules: loaded from memory by the library's loaders, one at a time.
#include "sound/state.h"

namespace sound {

modulestate music;

namespace {

constexpr int maxchannels = 64;
constexpr int effectvoices = 2;

MODULE* load(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 0x7FFFFFFF) return nullptr;
  return Player_LoadMem(reinterpret_cast<const char*>(data), static_cast<int>(size), maxchannels, 0);
}

}  // namespace

void freemodule() {
  if (!music.module) return;
  feeder.feeding = false;
  Player_Stop();
  Player_Free(music.module);
  music.module = nullptr;
}

bool playmodule(const std::string& name, const std::vector<std::uint8_t>& bytes, bool loop) {
  if (!library.started) return false;
  freemodule();
  MODULE* m = load(bytes.data(), bytes.size());
  if (!m) return false;
  music.module = m;
  music.name = name;
  // The module's channels, then the two voices the effects play on.
  MikMod_SetNumVoices(m->numchn, effectvoices);
  m->wrap = loop ? 1 : 0;
  m->loop = loop ? 1 : 0;
  library.ticks = 0;
  library.mixedatstart = mixedframes.load();
  setmusicvolume(library.volume);
  Player_Start(m);
  feeder.feeding = true;
  record("music " + name);
  return true;
}

void stopmodule() {
  if (!music.module) return;
  freemodule();
  record("stop " + music.name);
}

bool moduleactive() { return music.module && Player_Active(); }
int modulechannels() { return music.module ? music.module->numchn : 0; }

int moduleposition() {
  if (!music.module) return 0;
  MikMod_Lock();
  int pos = music.module->sngpos;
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
