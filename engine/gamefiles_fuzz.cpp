// Fuzz target: the game files read at start-up and when a party forms. The first byte
// picks a file of the sample game; the rest either replaces it whole or is laid over it
// in patches (a new length, then offset and byte triples). The file is written into a
// scratch game directory and read by the engine's own loader. Every outcome must be the
// loaded data or the engine's fatal error naming the file, never a read or write outside
// a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dosfile/gamepath.h"
#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/fatal.h"
#include "engine/icons.h"
#include "engine/itemtables.h"
#include "engine/music.h"
#include "engine/palettefiles.h"
#include "engine/pictures.h"
#include "engine/roster.h"
#include "fixtures/gamedir.h"
#include "sample/samplegame.h"
#include "sound/wavfile.h"

namespace {

using namespace kolma;

void readsfx() { loadsfx("MAIN.SFX"); }
void readwav() {
  sound::wavsound wav;
  auto bytes = dosfile::readall("CHIME.WAV");
  if (bytes) sound::parsewav(*bytes, wav);
}
void readpal() {
  std::vector<std::uint8_t> p(palettebytes);
  readpalette(p.data());
}
void readtrans() {
  std::vector<std::uint8_t> t(transbytes);
  readtranstable(t.data());
}
void readsheet() {
  std::vector<std::uint8_t> slot(chrslotbytes);
  readspritesheet("HERO.CHR", slot.data());
}
void readcr2() {
  std::vector<std::uint8_t> p(portraitbytes);
  readportrait("HERO.CR2", p.data());
}
void readsetupcfg() {
  config = setupconfig{};
  readsetup();
  config = setupconfig{};
  config.sounddevice = 0;
}

struct kind {
  const char* file;  // the file the input stands in for
  void (*load)();
};
const kind kinds[] = {
    {"SETUP.CFG", readsetupcfg}, {"MAIN.SFX", readsfx},        {"CHIME.WAV", readwav},
    {"ITEMICON.DAT", loaditemicons}, {"MISCICON.DAT", loadmiscicons}, {"SPEECH.SPC", loadspeech},
    {"KOLMA.PAL", readpal},      {"TRANS.TBL", readtrans},     {"HERO.CHR", readsheet},
    {"HERO.CR2", readcr2},       {"ITEMS.DAT", loaditems},     {"EQUIP.DAT", loadequip},
    {"PARTY.DAT", loadroster},   {"HERO.DAT", loadroster},
};
constexpr std::size_t kindcount = sizeof kinds / sizeof kinds[0];

std::vector<std::vector<std::uint8_t>> originals;
// Once: a scratch directory holding the sample game, and the sound started on the
// library's no-sound output so that effects are really loaded. Called inside the visit.
void setup() {
  for (const auto& g : sample::gamefiles) g.write(".");
  for (const kind& k : kinds) originals.push_back(dosfile::readall(k.file).value_or(std::vector<std::uint8_t>{}));
  config = setupconfig{};
  config.mixrate = 11025;
  allocbuffers();
  sound::setup s = soundsetup();
  s.device = 3;
  s.headless = true;
  if (!startsound(s)) std::abort();
  config.sounddevice = 0;  // the effects are loaded, on the no-sound output
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fatalthrows = true;
  const fixtures::gamedir& dir = fixtures::fuzzscratch("gamefilesfuzz");
  fixtures::scratchvisit here(dir);
  if (originals.empty()) setup();
  if (size < 1) return 0;
  const std::size_t which = data[0] % kindcount;
  const kind& k = kinds[which];
  std::vector<std::uint8_t> bytes;
  if (data[0] & 0x80 || size < 3) {
    bytes.assign(data + 1, data + size);
  } else {
    bytes = originals[which];
    bytes.resize(static_cast<std::size_t>(data[1] | data[2] << 8) % (bytes.size() + 64), data[1]);
    for (std::size_t i = 3; i + 2 < size && !bytes.empty(); i += 3)
      bytes[static_cast<std::size_t>(data[i] | data[i + 1] << 8) % bytes.size()] = data[i + 2];
  }
  dir.write(k.file, bytes);
  try {
    k.load();
  } catch (const FatalExit&) {
  }
  freesfx();
  dir.write(k.file, originals[which]);
  return 0;
}
