// Effect samples: mono PCM handed to the library in canonical WAV form, played on the voices
// above the module's channels.
#include "sound/state.h"

namespace sound {

effectstate effects;

int loadeffect(const wavsound& s) {
  if (!library.started) return -1;
  // The library takes no sample of no length: a sound of no samples becomes one silent
  // sample, which takes its voice and cuts off what the voice played, as any effect does.
  wavsound silent;
  if (s.pcm.empty()) {
    silent = s;
    silent.pcm.assign(static_cast<std::size_t>(s.bits / 8), s.bits == 8 ? 128 : 0);
  }
  std::vector<std::uint8_t> wav = canonicalwav(s.pcm.empty() ? silent : s);
  SAMPLE* sample = Sample_LoadMem(reinterpret_cast<const char*>(wav.data()), static_cast<int>(wav.size()));
  if (!sample) return -1;
  effects.samples.push_back(sample);
  return static_cast<int>(effects.samples.size() - 1);
}

void freeeffects() {
  for (SAMPLE* s : effects.samples) Sample_Free(s);
  effects.samples.clear();
}

int effectcount() { return static_cast<int>(effects.samples.size()); }

void playeffect(int handle, int voice) {
  if (!library.started || handle < 0 || handle >= effectcount()) return;
  if (voice < 0 || voice > 127) return;
  SAMPLE* s = effects.samples[static_cast<std::size_t>(handle)];
  SBYTE v = static_cast<SBYTE>(voice);
  // The library's voice volume runs to 256 where the sample volume runs to 64.
  Voice_SetVolume(v, 64 * 4);
  Voice_SetPanning(v, PAN_CENTER);
  Voice_SetFrequency(v, s->speed);
  Voice_Play(v, s, 0);
  record("effect " + std::to_string(handle) + " voice " + std::to_string(voice));
}

bool voiceplaying(int voice) {
  if (!library.started || voice < 0 || voice > 127) return false;
  return !Voice_Stopped(static_cast<SBYTE>(voice));
}

}  // namespace sound
