// Music and effects as scripts and menus reach them, checked through what the headless
// sound layer recorded and through the library's own voice and volume state.
#include "engine/music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "engine/config.h"
#include "engine/testing/ingamedir.h"
#include "engine/testing/onemapgame.h"
#include "fixtures/samplesound.h"
#include "fixtures/synth.h"
#include "fixtures/wavwriter.h"

namespace kolma {
namespace {

using lines = std::vector<std::string>;

// A game directory with the generated sound, the library started headless.
struct soundgame : ingamedir {
  // Resets config before setting the device and rate, so nothing an earlier test configured
  // carries over. No effects are loaded here: a test that wants them calls loadsfx() itself, and
  // until then playmusic() starts a module without the two opening effects.
  explicit soundgame(const std::string& tag, int device = 0) : ingamedir(tag) {
    fixtures::writesamplesound(dir.path);
    dir.write("OTHER.MOD", fixtures::samplemusic());
    config = setupconfig{};
    config.sounddevice = static_cast<std::uint16_t>(device);
    config.mixrate = 22050;
    // Copies the device and rate out of config, so it must follow the assignments above. The
    // headless and record flags are then forced, because soundsetup() sets them only when the
    // machine itself is headless.
    sound::setup s = soundsetup();
    s.headless = true;
    s.record = true;
    std::string error;
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // start is thrown.
    if (!startsound(s, &error)) throw std::runtime_error(error);
  }
  // The module is stopped while the library is still up. config is reset last because stopmusic()
  // and its kin read sounddevice from it: with device 3 they must still see 3 and return at once.
  ~soundgame() {
    stopmusic();
    soundshutdown();
    freesfx();
    config = setupconfig{};
  }
};

enum op { play, stop, effect, volume };
struct step {
  // The defaults let {stop} stand alone. A step that needs only a value still has to fill the
  // name, as in {effect, "", 3}.
  op what;
  std::string name = {};  // play
  int value = 0;     // effect number, volume
};

// Calls the same functions for each row in the order listed. The cast keeps 0 to 255 as they are,
// so a volume of 250 arrives as 250.
void run(const std::vector<step>& steps) {
  for (const step& s : steps) {
    switch (s.what) {
      case play: playmusic(s.name); break;
      case stop: stopmusic(); break;
      case effect: playeffect(s.value); break;
      case volume: setvolume(static_cast<std::uint8_t>(s.value)); break;
    }
  }
}

// The sample game lists 17 effects; the last, 16, sounds on both voices when music starts.
const lines started = {"music THEME.MOD", "effect 16 voice 5", "effect 16 voice 4"};

// Takes the left side by value, so started itself is never changed. A braced list cannot be an
// operand, which is why the rows spell out lines{...}.
lines operator+(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The voice is modulechannels() + 2 - selector. The sample module's 4 channels and a selector of 1
// give voice 5, then a selector of 2 gives voice 4. The two effects at each music start bring the
// selector back to 1, so the first effect a row plays itself is on voice 5 again.
TEST(Music, WhatScriptsAndMenusPlay) {
  struct row {
    const char* what;
    std::vector<step> steps;
    lines expected;
  };
  // In the row of unfilled entries, 17, 29 and -1 are refused before the selector moves, so effect
  // 1 still gets voice 5.
  const row rows[] = {
      {"the same name goes on without restarting", {{play, "THEME.MOD"}, {play, "THEME.MOD"}}, started},
      {"the same name after a stop starts it again",
       {{play, "THEME.MOD"}, {stop}, {play, "THEME.MOD"}},
       started + lines{"stop THEME.MOD"} + started},
      {"another name stops the first",
       {{play, "THEME.MOD"}, {play, "OTHER.MOD"}},
       started + lines{"stop THEME.MOD", "music OTHER.MOD", "effect 16 voice 5", "effect 16 voice 4"}},
      {"effects without music make no sound", {{effect, "", 0}, {effect, "", 3}}, {}},
      {"effects after a stop make no sound", {{play, "THEME.MOD"}, {stop}, {effect, "", 3}}, started + lines{"stop THEME.MOD"}},
      {"three effects in a row alternate the two voices",
       {{play, "THEME.MOD"}, {effect, "", 0}, {effect, "", 1}, {effect, "", 2}},
       started + lines{"effect 0 voice 5", "effect 1 voice 4", "effect 2 voice 5"}},
      {"an entry the list does not fill plays nothing",
       {{play, "THEME.MOD"}, {effect, "", 17}, {effect, "", 29}, {effect, "", -1}, {effect, "", 1}},
       started + lines{"effect 1 voice 5"}},
      {"a stop without music changes nothing played", {{stop}, {stop}}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new game for each row: startsound() assigns a fresh musicstate, which puts the selector
    // back to 1 and forgets the current name.
    soundgame game("music");
    loadsfx("MAIN.SFX");
    // Stops the row here if the list differs, since started expects the last effect to be number
    // 16.
    ASSERT_EQ(music.effectcount, 17);
    run(r.steps);
    EXPECT_EQ(sound::played(), r.expected);
  }
}

// A silent effect takes its voice like any other and cuts off what the voice played.
TEST(Music, ASilentEffectPlaysAsSilence) {
  soundgame game("silent");
  game.dir.write("SILENT.WAV", fixtures::writewav(11025, 8, 1, {}));
  // Replaces the sample list, so the silence is effect 0 and the chime effect 1. The chime is now
  // the last entry and therefore the one that sounds twice when the music starts.
  game.dir.write("MAIN.SFX", std::string("2 SILENT.WAV CHIME.WAV"));
  ASSERT_EQ(fatalmessage([] { loadsfx("MAIN.SFX"); }), "");
  playmusic("THEME.MOD");
  playeffect(1);  // the chime on voice 5
  playeffect(0);  // silence on voice 4
  playeffect(0);  // silence on voice 5
  EXPECT_EQ(sound::played(), (lines{"music THEME.MOD", "effect 1 voice 5", "effect 1 voice 4", "effect 1 voice 5",
                                    "effect 0 voice 4", "effect 0 voice 5"}));
  soundtimerstep();
  EXPECT_FALSE(sound::voiceplaying(5)) << "the chime was cut off";
}

// One mixed block tells the cases apart: a third of a second is longer than the blip's 0.04 s but
// shorter than the chime's 0.6 s. Had the blip not replaced the first chime, voice 5 would still
// be playing.
TEST(Music, TheThirdEffectCutsOffTheFirstAndTheSecondGoesOn) {
  soundgame game("voices");
  loadsfx("MAIN.SFX");
  playmusic("THEME.MOD");
  playeffect(6);  // the chime, 0.6 s, on voice 5
  playeffect(6);  // again on voice 4
  playeffect(0);  // the cursor blip, 0.04 s, on voice 5
  soundtimerstep();  // mixes one block, a third of a second
  EXPECT_TRUE(sound::voiceplaying(4)) << "the second chime goes on";
  EXPECT_FALSE(sound::voiceplaying(5)) << "the first chime was cut off by the blip, which has ended";
}

// The library value is volume * 128 / 100 in whole numbers: 50 gives 64, 70 gives 89 (from 89.6)
// and 80 gives 102 (from 102.4).
TEST(Music, VolumeAcrossStopMusic) {
  struct row {
    const char* what;
    std::vector<step> steps;
    int reads;    // VOLUME afterwards
    int library;  // the library's music volume, 0 to 128
  };
  // Two rows differ only in a second stop. After 50, stop and 80, savedvolume is still 50, and
  // playmusic() brings that back. A further stop finds a volume of 80, not 0, and saves it, so the
  // next music plays at 80. The row with 20 gets 100 because playmusic() takes savedvolume, which
  // startsound() filled from config.
  const row rows[] = {
      {"start-up gives the configured volume", {}, 100, 128},
      {"50 halves the music at once", {{play, "THEME.MOD"}, {volume, "", 50}}, 50, 64},
      {"VOLUME reads 0 after STOPMUSIC", {{play, "THEME.MOD"}, {volume, "", 50}, {stop}}, 0, 0},
      {"the next PLAYMUSIC restores the volume the music had",
       {{play, "THEME.MOD"}, {volume, "", 50}, {stop}, {volume, "", 80}, {play, "OTHER.MOD"}}, 50, 64},
      {"a second STOPMUSIC keeps the saved volume",
       {{play, "THEME.MOD"}, {volume, "", 70}, {stop}, {stop}, {play, "OTHER.MOD"}}, 70, 89},
      {"a volume written while no music plays is kept by the next STOPMUSIC",
       {{play, "THEME.MOD"}, {volume, "", 50}, {stop}, {volume, "", 80}, {stop}, {play, "OTHER.MOD"}},
       80, 102},
      {"a value written before the first music is replaced by the configured one",
       {{volume, "", 20}, {play, "THEME.MOD"}}, 100, 128},
      {"more than 100 is the whole range", {{play, "THEME.MOD"}, {volume, "", 250}}, 250, 128},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    soundgame game("volume");
    run(r.steps);
    EXPECT_EQ(getvolume(), r.reads);
    EXPECT_EQ(sound::musicvolume(), r.library);
  }
}

// Steps taken before playmusic() find musicflag false and must mix nothing. The 100 steps after it
// must mix at least 22050 frames, one second at the fixture's rate.
TEST(Music, TheTimerStepFeedsTheMixerOnlyWhileMusicPlays) {
  soundgame game("timer");
  std::uint64_t before = sound::framesmixed();
  for (int t = 0; t < 100; ++t) soundtimerstep();
  EXPECT_EQ(sound::framesmixed(), before);
  playmusic("THEME.MOD");
  for (int t = 0; t < 100; ++t) soundtimerstep();
  EXPECT_GE(sound::framesmixed() - before, 22050u);
  EXPECT_GT(sound::playerticks(), 0u);
}

// Removing the list shows that loadsfx() returns before it opens anything. The volume stays 100
// because stopmusic() also returns before it would save and zero it.
TEST(Music, DeviceThreeNeedsNoEffectList) {
  soundgame game("nosound", 3);
  ::unlink("MAIN.SFX");
  EXPECT_EQ(fatalmessage([] { loadsfx("MAIN.SFX"); }), "");
  EXPECT_EQ(music.effectcount, 0);
  playmusic("THEME.MOD");
  playeffect(0);
  stopmusic();
  EXPECT_FALSE(music.musicflag);
  EXPECT_EQ(getvolume(), 100) << "STOPMUSIC does nothing either";
  EXPECT_EQ(sound::played(), lines{});
}

// 200 bytes of 128, the zero level of unsigned 8-bit samples. Two channels make the stereo file
// that must be refused; one channel gives the file that is cut short below.
std::vector<std::uint8_t> wav(int channels) {
  return fixtures::writewav(11025, 8, channels, std::vector<std::uint8_t>(200, 128));
}

// effectcount rises after each effect is loaded, so a fatal leaves the number that got in before
// it: with CURSOR.WAV found and MISSING.WAV not, it is 1.
TEST(Music, EffectListErrors) {
  std::string names31 = "31";
  // Each pass adds 11 characters, the space included. The row of 30 effects relies on this:
  // substr(2, 30 * 11) skips the "31" and takes exactly 30 names.
  for (int i = 0; i < 31; ++i) names31 += " CURSOR.WAV";
  struct row {
    const char* what;
    std::string list;  // MAIN.SFX, or nothing for none
    bool exists;
    std::string message;  // "" when it loads
    int count;
  };
  // The count is checked before a name is read: "two" fails as no number, while "-1" passes as a
  // number and fails the range.
  const row rows[] = {
      {"no list", "", false, "Could not open sound effect index file.", 0},
      {"an empty list", "", true, "", 0},
      {"no effects", "0\r\n", true, "", 0},
      {"names in any case", "2\r\ncursor.wav\r\nOpen.Wav\r\n", true, "", 2},
      {"30 effects", "30" + names31.substr(2, 30 * 11), true, "", 30},
      {"more than 30", names31, true, "MAIN.SFX: 31 effects listed, 0 to 30 can be loaded.", 0},
      {"a negative count", "-1 CURSOR.WAV", true, "MAIN.SFX: -1 effects listed, 0 to 30 can be loaded.", 0},
      {"a count that is no number", "two CURSOR.WAV OPEN.WAV", true, "MAIN.SFX: the effect count two is not a number.", 0},
      {"fewer names than the count", "3 CURSOR.WAV OPEN.WAV", true, "MAIN.SFX: 3 effects listed, but only 2 names.", 2},
      {"a missing WAV", "2 CURSOR.WAV MISSING.WAV", true, "Couldn't open wav file", 1},
      {"a name that leaves the game directory", "1 ../CURSOR.WAV", true,
       "Couldn't open wav file (../CURSOR.WAV: it leads outside the game directory)", 0},
      {"a stereo WAV", "1 STEREO.WAV", true, "Only mono WAV's are supported", 0},
      {"garbage", "1 JUNK.WAV", true, "Not a WAV file", 0},
      {"a truncated WAV", "1 SHORT.WAV", true, "Not a WAV file", 0},
      {"a WAV of no samples", "2 SILENT.WAV CURSOR.WAV", true, "", 2},
      {"a name longer than the token buffer", "1 " + std::string(130, 'A'), true,
       "MAIN.SFX: a word is longer than 119 characters.", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    soundgame game("sfx");
    // The fixture has already written a full MAIN.SFX, so a row without a list must delete it.
    if (r.exists) game.dir.write("MAIN.SFX", r.list);
    else ::unlink("MAIN.SFX");
    game.dir.write("STEREO.WAV", wav(2));
    game.dir.write("JUNK.WAV", std::string(300, 'x'));
    std::vector<std::uint8_t> cut = wav(1);
    // 30 bytes end inside the usual 44-byte WAV header, before any sample.
    cut.resize(30);
    game.dir.write("SHORT.WAV", cut);
    game.dir.write("SILENT.WAV", fixtures::writewav(11025, 8, 1, {}));
    EXPECT_EQ(fatalmessage([] { loadsfx("MAIN.SFX"); }), r.message);
    EXPECT_EQ(music.effectcount, r.count);
  }
}

// musicflag is set only once the module has started, so it must be true exactly when no message
// came.
TEST(Music, ModuleErrors) {
  struct row {
    const char* what;
    std::string name;
    std::string message;
  };
  const row rows[] = {
      {"a name in another case", "theme.mod", ""},
      {"a missing module", "MISSING.MOD", "MOD load error."},
      {"garbage", "JUNK.MOD", "MOD load error."},
      {"a truncated module", "SHORT.MOD", "MOD load error."},
      {"a name that leaves the game directory", "../THEME.MOD",
       "MOD load error. (../THEME.MOD: it leads outside the game directory)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    soundgame game("mod");
    game.dir.write("JUNK.MOD", std::string(4000, 'M'));
    std::vector<std::uint8_t> mod = fixtures::samplemusic();
    // Keeps the first 1184 bytes of a real module, so unlike JUNK.MOD this file has a genuine
    // beginning.
    mod.resize(1084 + 100);
    game.dir.write("SHORT.MOD", mod);
    EXPECT_EQ(fatalmessage([&] { playmusic(r.name); }), r.message);
    EXPECT_EQ(music.musicflag, r.message.empty());
  }
}

// Music stopped by a script starts again in the game, and the effects sound with it.
TEST(Music, StoppedMusicStartsAgainInTheGame) {
  const lines shop = {"music THEME.MOD", "effect 16 voice 5", "effect 16 voice 4"};
  struct row {
    const char* what;
    std::string event;  // TEST.MAP's event 0, on a map whose music is THEME.MOD
    lines expected;     // the sound log after the map's own start
  };
  // SOUNDEFFECT counts from 1 and the log from 0, so SOUNDEFFECT(1) is logged as effect 0. In the
  // second row FLAGS(1) lets the event stop the music and switch only once, as TEST.MAP switches
  // to itself.
  const row rows[] = {
      {"PLAYMUSIC of the same module", "STOPMUSIC();\nPLAYMUSIC(\"THEME.MOD\");\nSOUNDEFFECT(1);\n",
       lines{"stop THEME.MOD"} + shop + lines{"effect 0 voice 5"}},
      {"MAPSWITCH to a map with that music",
       "IF (FLAGS(1) == 0) {\n  FLAGS(1) = 1;\n  STOPMUSIC();\n  MAPSWITCH(\"TEST.MAP\", 0, 0, 1);\n}\n"
       "SOUNDEFFECT(2);\n",
       lines{"stop THEME.MOD"} + shop + lines{"effect 1 voice 5"}},
  };
  // Gives each row its own directory tag, as the sound log is appended to rather than replaced.
  int n = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    onemapgame game("stoppedmusic" + std::to_string(n++));
    game.setup = {{"sounddevice", "0"}};
    game.map.musicname = fixtures::samplemusicname;
    game.events = "EVENT {\n" + r.event + "QUIT(\"done\");\n}\n";
    game.prepare();
    fixtures::writesamplesound(game.dir.path);
    std::string out = game.play("3000 end\n", {"KOLMA_SOUNDLOG=" + game.dir.file("sound.log")});
    // Without the QUIT text the event did not reach its end, and the log would not be worth
    // comparing.
    ASSERT_TRUE(outputends(out, "done \n")) << out;
    std::istringstream log(fixtures::readtext(game.dir.file("sound.log")));
    lines played;
    for (std::string line; std::getline(log, line);) played.push_back(line);
    // The log ends with the exit's stop.
    EXPECT_EQ(played, shop + r.expected + lines{"stop THEME.MOD"});
  }
}

TEST(MusicDeathTest, ALibraryThatCannotStartEndsWithStatusOne) {
  config = setupconfig{};
  // Outside the valid 0 to 3, so soundstartup() prints the error and exits. EXPECT_EXIT runs it in
  // a child process, which leaves this process running with the 9 still in config until it is
  // reset below.
  config.sounddevice = 9;
  EXPECT_EXIT(
      {
        ::dup2(2, 1);  // the message goes to standard output; the death test reads the other
        soundstartup();
      },
      testing::ExitedWithCode(1), "Driver error: Device number out of range\\.\n");
  config = setupconfig{};
}

}  // namespace
}  // namespace kolma
