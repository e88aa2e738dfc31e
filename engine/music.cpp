// Music and sound effects: "MAIN.SFX", the current module, the effect voices and VOLUME.
#include "engine/music.h"

#include <cstdio>
#include <cstdlib>

#include "engine/gamefile.h"
#include "engine/config.h"
#include "engine/dostext.h"
#include "engine/fatal.h"
#include "engine/startup.h"
#include "machine/machine.h"
#include "sound/wavfile.h"

namespace kolma {

musicstate music;

namespace {

bool nosound() { return config.sounddevice == 3; }

// VOLUME runs 0 to 100, the library's music volume 0 to 128.
void applyvolume() { sound::setmusicvolume(music.volume >= 100 ? 128 : music.volume * 128 / 100); }

// Accepts an optional sign and at least one digit, so a lone "+" is refused. "-5" passes here and
// is caught by the range check in loadsfx.
bool isnumber(const char* t) {
  if (*t == '+' || *t == '-') ++t;
  if (!*t) return false;
  for (; *t; ++t)
    if (*t < '0' || *t > '9') return false;
  return true;
}

}  // namespace

// The log variable is read only in headless runs; otherwise it has no effect.
sound::setup soundsetup() {
  sound::setup s;
  s.device = config.sounddevice;
  s.mixrate = config.mixrate;
  s.stereo = !config.forcemono;
  s.bits16 = !config.force8bit;
  s.interpolate = config.interpolate;
  s.headless = machine::headless();
  s.record = s.headless;
  if (s.headless) {
    const char* log = std::getenv("KOLMA_SOUNDLOG");
    if (log) s.logfile = log;
  }
  return s;
}

// The state is reset only after the library has started. That also empties currentname, so the
// first playmusic is not taken for a repeat, and both volumes begin at the configured one.
bool startsound(const sound::setup& s, std::string* error) {
  std::optional<std::string> failed = sound::startup(s);
  if (failed) {
    if (error) *error = *failed;
    return false;
  }
  music = musicstate{};
  music.volume = config.volume;
  music.savedvolume = music.volume;
  applyvolume();
  return true;
}

namespace {

// The "SETUP.CFG" setting a setup that did not start failed on: the device number, a
// mixing rate too low for the mixer, or else the two together.
std::string soundsettingfault(const sound::setup& s) {
  const std::string device = "sounddevice " + std::to_string(config.sounddevice);
  const std::string rate = "mixrate " + std::to_string(config.mixrate);
  if (sound::choices(s).empty()) return "SETUP.CFG: " + device + " is no sound device (0 to 3)";
  if (s.mixrate < sound::minmixrate)
    return "SETUP.CFG: " + rate + " is below " + std::to_string(sound::minmixrate) + " Hz";
  return "SETUP.CFG: " + device + " could not be started with " + rate;
}

}  // namespace

void soundstartup() {
  std::string error;
  sound::setup s = soundsetup();
  if (startsound(s, &error)) return;
  std::printf("Driver error: %s.\n%s\n", error.c_str(), soundsettingfault(s).c_str());
  std::fflush(stdout);
  std::exit(1);
}

void soundshutdown() {
  sound::shutdown();
  // With the flag down, a later timer step no longer calls into the closed library.
  music.musicflag = false;
}

void soundtimerstep() {
  if (music.musicflag) sound::tick();
}

void loadsfx(const std::string& name) {
  if (nosound()) return;
  music.effectcount = 0;
  std::printf("Loading effects in %s\n", name.c_str());
  std::fflush(stdout);
  std::optional<dostext> file = opendostext(name);
  if (!file) fatal(gamefile::unopened("Could not open sound effect index file.", name));
  if (!readtoken(*file, tokenbuf, tokenbufsize)) return;  // an empty list
  if (!isnumber(tokenbuf)) fatal(name + ": the effect count " + tokenbuf + " is not a number.");
  std::int32_t count = decimal(tokenbuf);
  if (count < 0 || count > maxeffects)
    fatal(name + ": " + tokenbuf + " effects listed, 0 to " + std::to_string(maxeffects) + " can be loaded.");
  for (std::int32_t i = 0; i < count; ++i) {
    if (!readtoken(*file, tokenbuf, tokenbufsize))
      fatal(name + ": " + std::to_string(count) + " effects listed, but only " + std::to_string(i) + " names.");
    std::optional<std::vector<std::uint8_t>> bytes = gamefile::readall(tokenbuf);
    if (!bytes) fatal(gamefile::unopened("Couldn't open wav file", tokenbuf));
    sound::wavsound wav;
    sound::waverror e = sound::parsewav(*bytes, wav);
    if (e != sound::waverror::none) fatal(sound::wavmessage(e));
    int handle = sound::loadeffect(wav);
    if (handle < 0) fatal("Out of memory");
    music.effects[i] = handle;
    music.effectcount = i + 1;
  }
}

void freesfx() {
  sound::freeeffects();
  music.effectcount = 0;
}

void playmusic(const std::string& name) {
  if (nosound()) return;
  if (name == music.currentname) return;  // the same music goes on
  if (music.musicflag) stopmusic();
  music.currentname = name;
  std::optional<std::vector<std::uint8_t>> bytes = gamefile::readall(name);
  if (!bytes) fatal(gamefile::unopened("MOD load error.", name));
  if (!sound::playmodule(name, *bytes, true)) fatal("MOD load error.");
  music.volume = static_cast<std::uint8_t>(music.savedvolume);
  applyvolume();
  music.musicflag = true;
  if (music.effectcount > 0) {
    playeffect(music.effectcount - 1);
    playeffect(music.effectcount - 1);
  }
}

void stopmusic() {
  if (nosound()) return;
  // A second stop must not keep the 0 of the first; a volume a script wrote while no
  // music played is kept like any other.
  if (music.musicflag || music.volume != 0) music.savedvolume = music.volume;
  music.volume = 0;
  applyvolume();
  if (music.musicflag) {
    sound::stopmodule();
    music.musicflag = false;
  }
  // Stopped music is no music: the same name starts it again.
  music.currentname.clear();
}

void playeffect(int i) {
  if (nosound() || !music.musicflag) return;
  if (i < 0 || i >= music.effectcount) return;  // an entry "MAIN.SFX" did not fill
  // The two effect voices lie just past the module's channels. With 4 channels, selector 1 gives
  // voice 5 and selector 2 voice 4, so a third effect takes the voice of the first.
  int voice = sound::modulechannels() + 2 - music.selector;
  music.selector = music.selector == 1 ? 2 : 1;
  sound::playeffect(music.effects[i], voice);
}

std::uint8_t getvolume() { return music.volume; }

// The value is stored as written and limited only on its way to the library: 50 becomes 64, while
// 150 plays as 128 but still reads back as 150.
void setvolume(std::uint8_t v) {
  music.volume = v;
  applyvolume();
}

}  // namespace kolma
