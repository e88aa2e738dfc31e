// The effect WAV reader on good, damaged and unsupported files.
#include "sound/wavfile.h"

#include <gtest/gtest.h>

#include "dosfile/lebytes.h"
#include "fixtures/wavwriter.h"

namespace {

using bytes = std::vector<std::uint8_t>;

bytes pcm8 = {128, 200, 60, 128};
// Two signed little-endian samples, 0x1000 (4096) and 0xF000 (-4096).
bytes pcm16 = {0x00, 0x10, 0x00, 0xF0};

// The declared size goes in unchecked against the body, so a case can make it lie, and the caller
// supplies the pad byte after an odd body. Offset 12 is just past "WAVE", where parsewav starts
// its walk. The RIFF size is left as it was, which parsewav never reads.
bytes withchunk(bytes wav, const char* tag, std::uint32_t size, const bytes& body) {
  // A chunk put in front of the "fmt " chunk, as some tools write "LIST" or "fact".
  bytes chunk(tag, tag + 4);
  for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  chunk.insert(chunk.end(), body.begin(), body.end());
  wav.insert(wav.begin() + 12, chunk.begin(), chunk.end());
  return wav;
}

// Works on a copy, so good8 and good16 stay intact for the other cases.
bytes patched(bytes b, std::size_t at, std::uint16_t v) {
  dosfile::put16(b.data() + at, v);
  return b;
}

// n must not exceed the file's size, or resize would append zeros instead of cutting.
bytes cut(bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// rate, bits and pcmsize count only where expected is none; refused files carry zeros there.
struct wavcase {
  const char* what;
  bytes file;
  sound::waverror expected;
  std::uint32_t rate;
  int bits;
  std::size_t pcmsize;
};

TEST(WavFile, ReadsMonoPcmAndRefusesTheRest) {
  const bytes good8 = fixtures::writewav(11025, 8, 1, pcm8);
  const bytes good16 = fixtures::writewav(22050, 16, 1, pcm16);
  // The padded "LIST" chunk puts "fmt " at 12 + 8 + 3 + 1 = 24. The 16-bit cut leaves 3 bytes of
  // data, rounded down to 2. "empty data" still declares 4 bytes but has none, so it is refused,
  // whereas a declared 0 is silence.
  const wavcase cases[] = {
      {"8-bit mono", good8, sound::waverror::none, 11025, 8, 4},
      {"16-bit mono", good16, sound::waverror::none, 22050, 16, 4},
      {"stereo", fixtures::writewav(11025, 16, 2, pcm16), sound::waverror::stereo, 0, 0, 0},
      {"odd chunk before fmt is padded", withchunk(good8, "LIST", 3, {1, 2, 3, 0}), sound::waverror::none, 11025, 8, 4},
      {"data cut short keeps what is there", cut(good8, good8.size() - 1), sound::waverror::none, 11025, 8, 3},
      {"16-bit data cut to an odd length", cut(good16, good16.size() - 1), sound::waverror::none, 22050, 16, 2},
      {"empty file", {}, sound::waverror::notwav, 0, 0, 0},
      {"not RIFF", bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, sound::waverror::notwav, 0, 0, 0},
      {"header only", cut(good8, 12), sound::waverror::notwav, 0, 0, 0},
      {"fmt chunk cut", cut(good8, 24), sound::waverror::notwav, 0, 0, 0},
      {"no data chunk", cut(good8, 36), sound::waverror::notwav, 0, 0, 0},
      {"empty data", cut(good8, 44), sound::waverror::notwav, 0, 0, 0},
      {"no samples is silence", fixtures::writewav(11025, 8, 1, {}), sound::waverror::none, 11025, 8, 0},
      {"no 16-bit samples is silence", fixtures::writewav(22050, 16, 1, {}), sound::waverror::none, 22050, 16, 0},
      {"chunk larger than the file", withchunk(good8, "LIST", 0xFFFFFFF0u, {}), sound::waverror::notwav, 0, 0, 0},
      {"compressed", patched(good16, 20, 2), sound::waverror::notwav, 0, 0, 0},
      {"12 bits", patched(good16, 34, 12), sound::waverror::notwav, 0, 0, 0},
      {"rate 0", patched(patched(good8, 24, 0), 26, 0), sound::waverror::notwav, 0, 0, 0},
  };
  for (const wavcase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sound for each case, since parsewav can set rate and bits before it refuses a file.
    sound::wavsound s;
    // A mismatch ends the whole test, so later cases do not run; the trace names the one that
    // failed.
    ASSERT_EQ(sound::parsewav(c.file, s), c.expected);
    if (c.expected != sound::waverror::none) continue;
    EXPECT_EQ(s.rate, c.rate);
    EXPECT_EQ(s.bits, c.bits);
    EXPECT_EQ(s.pcm.size(), c.pcmsize);
  }
}

TEST(WavFile, CanonicalFormReadsBackTheSame) {
  sound::wavsound s;
  ASSERT_EQ(sound::parsewav(withchunk(fixtures::writewav(8000, 16, 1, pcm16), "fact", 4, {0, 0, 0, 0}), s),
            sound::waverror::none);
  sound::wavsound again;
  bytes canonical = sound::canonicalwav(s);
  ASSERT_EQ(sound::parsewav(canonical, again), sound::waverror::none);
  // The "fact" chunk is dropped on the way: 44 + 4 = 48 bytes.
  EXPECT_EQ(canonical.size(), 44u + s.pcm.size());
  EXPECT_EQ(again.rate, s.rate);
  EXPECT_EQ(again.bits, s.bits);
  EXPECT_EQ(again.pcm, s.pcm);
}

}  // namespace
