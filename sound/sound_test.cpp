// The sound layer through the real library: driver choice, the mixing clock, music
// rendered through the disk writer, modules from elsewhere played to their end, effects.
#include "sound/sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "dosfile/lebytes.h"
#include "fixtures/gamedir.h"
#include "fixtures/samplesound.h"
#include "fixtures/synth.h"
#include "fixtures/wavwriter.h"

namespace {

using sound::output;

std::vector<std::uint8_t> readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With device 0 and no disk file, choices() gives the no-sound driver alone, so nothing is mixed
// until a test calls tick(). Tests that want the disk writer fill in diskfile afterwards.
sound::setup headless(unsigned rate = 22050) {
  sound::setup s;
  s.headless = true;
  s.mixrate = rate;
  s.record = true;
  return s;
}

// The destructor also runs when a failed ASSERT leaves a test early, so the layer's global state
// never reaches the next test. Where a test also has a gamedir, the guard is declared after it and
// so goes first: the library stops while the directory object still exists.
struct stopsound {
  ~stopsound() { sound::shutdown(); }
};

TEST(SoundDrivers, DeviceNumbersMapOntoTheRegisteredDrivers) {
  struct row {
    int device;
    bool headless;
    const char* diskfile;
    std::vector<output> expected;
  };
  // When headless is set, a valid device number no longer picks an output: 0 to 3 all give the
  // no-sound driver, and a disk file turns that into the disk writer. The number is still checked,
  // so 9 gives an empty list.
  const row rows[] = {
      {0, false, "", {output::sdl, output::pulseaudio, output::nosound}},
      {1, false, "", {output::sdl}},
      {2, false, "", {output::pulseaudio}},
      {3, false, "", {output::nosound}},
      {4, false, "", {}},
      {-1, false, "", {}},
      {0, true, "", {output::nosound}},
      {1, true, "", {output::nosound}},
      {2, true, "", {output::nosound}},
      {3, true, "", {output::nosound}},
      {2, true, "out.wav", {output::diskwriter}},
      {9, true, "", {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.device);
    sound::setup s;
    s.device = r.device;
    s.headless = r.headless;
    s.diskfile = r.diskfile;
    EXPECT_EQ(sound::choices(s), r.expected);
  }
}

TEST(SoundDrivers, AnUnknownDeviceGivesTheLibrarysText) {
  sound::setup s = headless();
  // The range check holds for headless runs too: 7 must give an error, not fall back to the
  // no-sound driver.
  s.device = 7;
  EXPECT_EQ(sound::startup(s), std::optional<std::string>("Device number out of range"));
  EXPECT_FALSE(sound::started());
}

TEST(SoundDrivers, MixingTooSlowForTheMixerIsRefused) {
  // At 50 Hz the library's mixer makes no sample in a player tick and hangs.
  for (unsigned rate : {0u, 50u, sound::minmixrate - 1}) {
    // The last rate tried is 3999, one below the limit; the start at 4000 further down shows that
    // the limit itself is accepted. No guard is needed here, as a refused start must leave the
    // layer stopped.
    sound::setup s = headless(rate);
    EXPECT_EQ(sound::startup(s), std::optional<std::string>("Software mixer failure")) << rate;
    EXPECT_FALSE(sound::started());
  }
  stopsound guard;
  ASSERT_FALSE(sound::startup(headless(sound::minmixrate)));
  ASSERT_TRUE(sound::playmodule("THEME.MOD", fixtures::samplemusic(), true));
  // A hundred ticks at 100 Hz are one second, which at 4000 Hz asks for at least 4000 frames.
  for (int t = 0; t < 100; ++t) sound::tick();
  EXPECT_GE(sound::framesmixed(), sound::minmixrate);
}

TEST(SoundDrivers, ADiskFileWithACommaIsRefused) {
  sound::setup s = headless();
  // The library separates driver options with commas, so everything after the comma would read as
  // a second file option and send the output elsewhere.
  s.diskfile = "/tmp/a.wav,file=/etc/x";
  EXPECT_TRUE(sound::startup(s).has_value());
  EXPECT_FALSE(sound::started());
}

TEST(SoundClock, MixesAsMuchAsTheTicksAsk) {
  stopsound guard;
  ASSERT_FALSE(sound::startup(headless(22050)));
  ASSERT_TRUE(sound::playmodule("THEME.MOD", fixtures::samplemusic(), true));
  // framesmixed() counts from start-up, not from the start of the music, so only the difference
  // belongs to the ticks below.
  std::uint64_t start = sound::framesmixed();
  for (int t = 0; t < 300; ++t) sound::tick();
  std::uint64_t mixed = sound::framesmixed() - start;
  // Three seconds of game time: three seconds of sound and at most one block ahead.
  EXPECT_GE(mixed, 3u * 22050);
  // The ticks ask for 66150 frames, so the count must stay below 82534. A larger one would mean
  // that the sound runs ahead of the game's time.
  EXPECT_LT(mixed, 3u * 22050 + 16384);
  EXPECT_GT(sound::playerticks(), 0u);
}

TEST(SoundClock, LoopingMusicStartsAgainAfterItsEnd) {
  stopsound guard;
  ASSERT_FALSE(sound::startup(headless(11025)));
  // The looping run comes first and is still playing when the second playmodule() replaces it,
  // with no stopmodule() between them.
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop);
    ASSERT_TRUE(sound::playmodule("THEME.MOD", fixtures::samplemusic(), loop));
    // 2.5 s past the end of the song: well inside its first pattern again, 6.9 s long.
    int ticks = static_cast<int>((fixtures::modseconds(fixtures::samplesong()) + 2.5) * 100);
    for (int t = 0; t < ticks; ++t) sound::tick();
    EXPECT_EQ(sound::moduleactive(), loop);
    if (loop) {
      // Position 0 shows that the player went back to the start of the song. The other run has
      // reached its end, so its position is not checked.
      EXPECT_EQ(sound::moduleposition(), 0);
    }
  }
}

// Reads a 16-bit stereo WAV written by the disk writer: the frames of its data chunk.
std::vector<std::int16_t> wavsamples(const std::vector<std::uint8_t>& file) {
  std::vector<std::int16_t> out;
  // The header is taken to be 44 bytes long and its fields are not read, so this suits only files
  // whose samples start there. A shorter file gives no samples.
  if (file.size() < 44) return out;
  // The test on i + 1 leaves out an odd last byte: a file of 47 bytes gives one sample.
  for (std::size_t i = 44; i + 1 < file.size(); i += 2) out.push_back(static_cast<std::int16_t>(dosfile::le16(&file[i])));
  return out;
}

// Takes the range [from, to) in single samples, left and right mixed together, not in frames. The
// sum is a double because the squares of a few loud samples already exceed 32 bits. An empty range
// gives 0 instead of a division by zero.
double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

TEST(SoundRender, TheSampleMusicThroughTheDiskWriter) {
  fixtures::gamedir dir("render");
  sound::setup s = headless(22050);
  s.diskfile = dir.file("music.wav");
  {
    // The inner scope makes the guard stop the library before the file is read back, so the disk
    // writer no longer has it open.
    stopsound guard;
    ASSERT_FALSE(sound::startup(s));
    ASSERT_EQ(sound::current(), output::diskwriter);
    ASSERT_TRUE(sound::playmodule("THEME.MOD", fixtures::samplemusic(), false));
    int ticks = 0;
    // The limit of 12000 ticks, two minutes of music, keeps a song that never ends from hanging
    // the test; the assertion after the loop then reports it.
    while (sound::moduleactive() && ticks < 100 * 120) {
      sound::tick();
      ++ticks;
    }
    ASSERT_FALSE(sound::moduleactive()) << "the song did not end";
  }
  std::vector<std::uint8_t> file = readfile(s.diskfile);
  ASSERT_GT(file.size(), 44u);
  ASSERT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  std::vector<std::int16_t> samples = wavsamples(file);
  // Divided by 2 for the channels: the setup's defaults of stereo and 16 bits are left as they
  // are.
  double seconds = static_cast<double>(samples.size()) / 2 / 22050;
  double expected = fixtures::modseconds(fixtures::samplesong());
  EXPECT_GE(seconds, expected - 0.05);
  // The wider slack at the top leaves room for a block mixed past the end: the 16384 frames
  // allowed in the clock test last about 0.74 s at this rate.
  EXPECT_LT(seconds, expected + 1.0);
  // Every quarter of the song sounds, none only its start.
  std::size_t songsamples = static_cast<std::size_t>(expected * 22050 * 2);
  // 2205 samples are 0.05 s of stereo at 22050 Hz, the same shortfall that the check on the length
  // allows.
  ASSERT_LE(songsamples, samples.size() + 2205);
  // The calculated length may exceed the file by that shortfall; without the clamp the last
  // quarter would read past the end of the vector.
  songsamples = std::min(songsamples, samples.size());
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    // Multiplying before dividing makes each quarter begin exactly where the one before it ends,
    // and the last one end at songsamples.
    EXPECT_GT(rms(samples, songsamples * q / 4, songsamples * (q + 1) / 4), 500.0);
  }
}

TEST(SoundModules, ModulesFromDebianPackagesPlayToTheirEnd) {
  struct row {
    const char* format;
    const char* path;
    const char* package;
  };
  const row rows[] = {
      {"MOD", "/usr/share/games/tecnoballz/musics/high-score.mod", "tecnoballz-data"},
      {"MOD", "/usr/share/games/tecnoballz/musics/tecno-winn.mod", "tecnoballz-data"},
      {"XM", "/usr/share/games/njam/data/dali.xm", "njam-data"},
      {"XM", "/usr/share/games/njam/data/satisfy.xm", "njam-data"},
      {"S3M", "/usr/share/games/njam/data/ritam.s3m", "njam-data"},
  };
  stopsound guard;
  ASSERT_FALSE(sound::startup(headless(11025)));
  // Counts the modules that were found and played, so that a machine without the packages reports
  // a skip and not a pass.
  int played = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.path);
    if (!std::filesystem::exists(r.path)) {
      std::printf("skipped %s: %s is not installed\n", r.path, r.package);
      continue;
    }
    // The format is passed as the module's name, which labels it in the record of what was played.
    ASSERT_TRUE(sound::playmodule(r.format, readfile(r.path), false)) << r.format;
    EXPECT_GT(sound::modulechannels(), 0);
    int ticks = 0;
    // 90000 ticks are 15 minutes of music, counted in ticks and not in real time.
    constexpr int limit = 100 * 60 * 15;
    while (sound::moduleactive() && ticks < limit) {
      sound::tick();
      ++ticks;
    }
    EXPECT_FALSE(sound::moduleactive()) << "still playing after 15 minutes";
    // A module that loads but stops almost at once would pass the check above; more than 500 ticks
    // are asked for to catch that.
    EXPECT_GT(ticks, 100 * 5) << "ended within five seconds";
    std::printf("%s played to its end in %d s of music\n", r.path, ticks / 100);
    sound::stopmodule();
    ++played;
  }
  // The library's own UNI format ships in no package: its loader is only fuzzed.
  if (played == 0) GTEST_SKIP() << "install tecnoballz-data and njam-data for modules from elsewhere";
}

TEST(SoundModules, GarbageIsRefusedWithTheLibrarysText) {
  stopsound guard;
  ASSERT_FALSE(sound::startup(headless()));
  std::vector<std::uint8_t> mod = fixtures::samplemusic();
  // A MOD's header takes 1084 bytes and a four-channel pattern 1024, so this file has a good
  // header and breaks off halfway through its first pattern.
  std::vector<std::uint8_t> cut(mod.begin(), mod.begin() + 1084 + 512);
  // The three inputs fail at different depths: no bytes at all, bytes without a module's
  // signature, and a module that is recognised but incomplete.
  const std::vector<std::uint8_t> inputs[] = {{}, std::vector<std::uint8_t>(3000, 0x41), cut};
  for (const auto& in : inputs) {
    EXPECT_FALSE(sound::playmodule("BAD.MOD", in, true));
    EXPECT_FALSE(sound::moduleactive());
    EXPECT_TRUE(sound::probemodule(in.data(), in.size()).has_value());
  }
  // The uncut module must still load, which shows that the refusal above comes from the cut and
  // that the failed loads left the library usable.
  EXPECT_FALSE(sound::probemodule(mod.data(), mod.size()).has_value());
}

// Goes through parsewav(), so loadeffect() gets a sound in the same form as one read from a file.
// The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
sound::wavsound effect(double seconds) {
  sound::wavsound w;
  EXPECT_EQ(sound::parsewav(fixtures::monowav(fixtures::synth({fixtures::wave::square, 600, 600, seconds, 0.5}, 11025),
                                              11025, 16), w),
            sound::waverror::none);
  return w;
}

TEST(SoundEffects, PlayOnTheirVoiceBesideTheMusic) {
  fixtures::gamedir dir("log");
  sound::setup s = headless(11025);
  s.logfile = dir.file("sound.log");
  stopsound guard;
  ASSERT_FALSE(sound::startup(s));
  int shortone = sound::loadeffect(effect(0.05));
  int longone = sound::loadeffect(effect(3.0));
  ASSERT_EQ(shortone, 0);
  ASSERT_EQ(longone, 1);
  ASSERT_TRUE(sound::playmodule("THEME.MOD", fixtures::samplemusic(), true));
  int channels = sound::modulechannels();
  ASSERT_EQ(channels, 4);
  // The module's four channels take voices 0 to 3, so the effects go on 4 and 5, where they do not
  // cut off a note.
  sound::playeffect(shortone, channels + 1);
  sound::playeffect(longone, channels);
  sound::tick();
  EXPECT_TRUE(sound::voiceplaying(channels));
  // With the tick before the loop this makes 0.51 s: well past the effect of 0.05 s and well short
  // of the one of 3 s.
  for (int t = 0; t < 50; ++t) sound::tick();
  EXPECT_FALSE(sound::voiceplaying(channels + 1)) << "a short effect ends by itself";
  EXPECT_TRUE(sound::voiceplaying(channels)) << "a long one goes on";
  EXPECT_EQ(sound::played(), (std::vector<std::string>{"music THEME.MOD", "effect 0 voice 5", "effect 1 voice 4"}));
  sound::stopmodule();
  // The log is read while the library still runs, so each line has to reach the file when it is
  // recorded, not at shutdown. The stop line is only in the log here, as played() was compared
  // before stopmodule().
  std::vector<std::uint8_t> log = readfile(s.logfile);
  EXPECT_EQ(std::string(log.begin(), log.end()), "music THEME.MOD\neffect 0 voice 5\neffect 1 voice 4\nstop THEME.MOD\n");
}

// The real outputs, with SDL's own audio drivers standing in for a sound card and a
// PulseAudio server that is not there.
struct realoutputs {
  // Must be constructed before startup(), because SDL and PulseAudio look at these variables when
  // an output is opened. The server path keeps a PulseAudio server running on the machine from
  // being used.
  realoutputs(const char* sdldriver) {
    setenv("SDL_AUDIODRIVER", sdldriver, 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse", 1);
  }
  ~realoutputs() {
    // The library goes first, while SDL's audio is still up. SDL counts how often a subsystem was
    // started and each quit takes back one start, hence the loop.
    sound::shutdown();
    // The library's SDL output leaves SDL's audio started with the driver it chose; the
    // next test must choose again from its own SDL_AUDIODRIVER.
    while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
  }
};

TEST(SoundDrivers, DetectionSettlesOnNoSoundWhenNeitherOutputStarts) {
  realoutputs outputs("no-such-sdl-driver");
  sound::setup s;
  // Devices 1 and 2 name a single output each, so its failure is returned as an error. Only device
  // 0 has further drivers to try and ends at no sound.
  for (int device : {1, 2}) {
    s.device = device;
    EXPECT_TRUE(sound::startup(s).has_value()) << device;
    EXPECT_FALSE(sound::started());
  }
  s.device = 0;
  ASSERT_FALSE(sound::startup(s));
  EXPECT_EQ(sound::current(), output::nosound);
}

TEST(SoundDrivers, SdlMixesOnItsOwnThread) {
  realoutputs outputs("disk");
  fixtures::gamedir dir("sdl");
  // SDL's disk driver writes to this file in place of a sound card and takes the name when the
  // device opens, so it is set before startup().
  setenv("SDL_DISKAUDIOFILE", dir.file("sdl.raw").c_str(), 1);
  sound::setup s;
  s.device = 0;
  s.mixrate = 22050;
  ASSERT_FALSE(sound::startup(s));
  ASSERT_EQ(sound::current(), output::sdl);
  sound::wavsound w;
  ASSERT_EQ(sound::parsewav(fixtures::sampleeffect("CHIME.WAV"), w), sound::waverror::none);
  int chime = sound::loadeffect(w);
  ASSERT_TRUE(sound::playmodule("THEME.MOD", fixtures::samplemusic(), true));
  std::uint64_t start = sound::framesmixed();
  // The main thread only passes the time and changes things under the mixer's feet.
  for (int t = 0; t < 50; ++t) {
    sound::tick();
    sound::setmusicvolume(64 + t);
    // The effect starts at t = 0, 10, 20, 30 and 40, on voices 4, 5, 4, 5 and 4 in turn.
    if (t % 10 == 0) sound::playeffect(chime, 4 + t / 10 % 2);
    // Sleeping for the length of a tick gives the audio thread about half a second of real time;
    // without it the loop would be over before much was mixed.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(sound::framesmixed(), start);
  // Called here so that the raw file is finished before it is read. Waiting for the destructor of
  // outputs would be too late, since dir is declared after it and destroyed before it.
  sound::shutdown();
  unsetenv("SDL_DISKAUDIOFILE");
  // SDL's disk driver wrote what the library mixed: 16-bit stereo, and not silence.
  std::vector<std::uint8_t> raw = readfile(dir.file("sdl.raw"));
  std::vector<std::int16_t> samples;
  // The raw file has no header, so unlike in wavsamples() the samples start at byte 0.
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) samples.push_back(static_cast<std::int16_t>(dosfile::le16(&raw[i])));
  // The bound is about an eighth of a second of stereo, far less than the loop lasts, because the
  // audio thread's progress depends on the machine.
  ASSERT_GT(samples.size(), 22050u / 4);
  EXPECT_GT(rms(samples, 0, samples.size()), 300.0);
}

}  // namespace
