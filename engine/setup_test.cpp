/*
 * Runs readsetup on short SETUP.CFG texts and allocbuffers on sizes set directly in config, then
 * compares what they leave behind with what is expected. Most setup cases go through
 * readsetupfrom, which resets the global config and keystate, writes the file and returns the
 * fatal message, or an empty string when the reading comes to its end. The resulting configuration
 * is compared as one string made by fields, so a setting changed by mistake shows up as well as
 * one not changed. Tests that bypass the helper prepare and restore the shared state themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/testing/ingamedir.h"
#include "engine/keyboard.h"
#include "engine/startup.h"
#include "machine/machine.h"

namespace kolma {
namespace {

// readsetup over the defaults, in a game directory holding text as its "SETUP.CFG".
std::string readsetupfrom(const std::string& text) {
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  // The platform is chosen in the environment before this call, and both come before readsetup,
  // which polls the machine ahead of each word.
  machine::configure();
  ingamedir game("setup");
  game.dir.write("SETUP.CFG", text);
  // readsetup writes only the fields whose keys it meets, so values from an earlier case would
  // otherwise remain.
  config = setupconfig{};
  // Ctrl, Alt and Del left held by another test would end the reading with a fatal message.
  std::memset(keystate, 0, sizeof keystate);
  return fatalmessage(readsetup);
}

// Every field, to compare two configurations and show where they differ.
std::string fields(const setupconfig& c) {
  // A field added to setupconfig has to be added here too, or the tests cannot see it differ. The
  // kb and jb entries carry no index; their order tells them apart.
  std::string s;
  auto add = [&s](const char* name, long long v) { s += std::string(name) + "=" + std::to_string(v) + " "; };
  add("waitvrt", c.waitvrt), add("ksp", c.ksp), add("map", c.map), add("mapkc", c.mapkc);
  add("kcbuf", c.kcbuf), add("speeddemon", c.speeddemon), add("meseta", c.meseta);
  add("kspspeed", c.kspspeed), add("joystick", c.joystick);
  for (int i = 0; i < 4; ++i) add("kb", c.kb[i]), add("jb", c.jb[i]);
  add("sounddevice", c.sounddevice), add("mixrate", c.mixrate), add("dmabufsize", c.dmabufsize);
  add("forcemono", c.forcemono), add("force8bit", c.force8bit), add("interpolate", c.interpolate);
  add("volume", c.volume);
  return s;
}

TEST(ReadSetup, KeysValuesAndFlagsOverTheDefaults) {
  struct row {
    const char* text;
    std::function<void(setupconfig&)> expect;  // the defaults changed as expected
  };
  // Numbers keep the low bits their field can hold: 300 - 256 = 44 for volume, 70000 - 65536 =
  // 4464 for mixrate, and 4294967297 is 2^32 + 1, so ksp gets 1. An unknown word stops the reading
  // but keeps what came before: "rem" leaves joystick at 1 and ksp at its default.
  const row rows[] = {
      {"", [](setupconfig&) {}},
      {"these are no keys ksp 5", [](setupconfig&) {}},
      {"KSP 5", [](setupconfig&) {}},  // keys are case-sensitive
      {"\x01\xff\x7f ksp 5", [](setupconfig&) {}},
      {"forcemono", [](setupconfig& c) { c.forcemono = true; }},
      {"forcemono 1 ksp 5", [](setupconfig& c) { c.forcemono = true; }},  // a switch takes no value
      {"kb1 28\njoystick 1\nrem\nksp 999\n", [](setupconfig& c) { c.joystick = 1; }},
      {"volume 300", [](setupconfig& c) { c.volume = 44; }},
      {"mixrate 70000", [](setupconfig& c) { c.mixrate = 4464; }},
      {"ksp 1 ksp 2", [](setupconfig& c) { c.ksp = 2; }},
      {"ksp -5\tmap +7 mapkc 12abc kcbuf abc",
       [](setupconfig& c) { c.ksp = -5, c.map = 7, c.mapkc = 12, c.kcbuf = 0; }},
      {"ksp 4294967297", [](setupconfig& c) { c.ksp = 1; }},  // wraps, never overflows
      {"ksp", [](setupconfig&) {}},                           // the value is missing
      {"waitvrt 1 speeddemon meseta kspspeed force8bit interpolate sounddevice 3 dmabufsize 512",
       [](setupconfig& c) {
         // waitvrt takes its 1 from the file, while speeddemon, meseta and kspspeed are switches
         // that readvalue sets to 1 without consuming a word.
         c.waitvrt = 1, c.speeddemon = 1, c.meseta = 1, c.kspspeed = 1, c.force8bit = true,
         c.interpolate = true, c.sounddevice = 3, c.dmabufsize = 512;
       }},
      {"jb1 2 jb2 1 kb3 28", [](setupconfig& c) { c.jb[0] = 2, c.jb[1] = 1, c.kb[2] = 28; }},
      // A button's value that is no number is left for the next word, which ends here.
      {"kb2 x kb3 5", [](setupconfig&) {}},
      {"kb2 kb3 5", [](setupconfig& c) { c.kb[2] = 5; }},
      // A DOS text file: 0x1A ends it, CR LF ends a line.
      {"ksp 7\r\n\x1a ksp 9", [](setupconfig& c) { c.ksp = 7; }},
      {"ksp 7\x1aksp 9", [](setupconfig& c) { c.ksp = 7; }},
  };
  for (const row& r : rows) {
    // Even a text that stops the reading at its first word gives no fatal message.
    EXPECT_EQ(readsetupfrom(r.text), "") << r.text;
    setupconfig want;
    r.expect(want);
    EXPECT_EQ(fields(config), fields(want)) << r.text;
  }
}

TEST(ReadSetup, BadValuesAndMissingFileAreFatal) {
  struct row {
    const char* text;  // nullptr: no file
    const char* message;
  };
  // Two checks refuse buttons. readvalue rejects a number above 255 as written, since 257 would
  // otherwise pass as button 1 and 284 as scan code 28. Smaller ones are stored first and checked
  // by checkbuttons after the reading, so -1 is reported as the stored byte, 255.
  const row rows[] = {
      {nullptr, "No SETUP.CFG - Please read SETUP.DOC"},
      {"kb1 128", "SETUP.CFG: kb1 128 is no scan code (0 to 127)"},
      {"kb4 -1", "SETUP.CFG: kb4 255 is no scan code (0 to 127)"},
      {"kb1 300", "SETUP.CFG: kb1 300 is no scan code (0 to 127)"},  // not its low byte, 44
      {"jb1 2 jb2 1 kb3 284", "SETUP.CFG: kb3 284 is no scan code (0 to 127)"},
      {"jb2 257", "SETUP.CFG: jb2 257 is no joystick button (1 to 4)"},
      {"jb3 0", "SETUP.CFG: jb3 0 is no joystick button (1 to 4)"},
      {"jb1 5", "SETUP.CFG: jb1 5 is no joystick button (1 to 4)"},
  };
  for (const row& r : rows) {
    if (r.text) {
      EXPECT_EQ(readsetupfrom(r.text), r.message) << r.text;
    } else {
      // The directory is left without a SETUP.CFG; readsetup fails on opening it, before it
      // touches config or polls the machine.
      ingamedir game("nosetup");
      EXPECT_EQ(fatalmessage(readsetup), r.message);
    }
  }
}

// Where the reading stops before the file's end, or keeps a number its setting cannot
// hold, the terminal is told the file, the line and the word; the settings read stay.
TEST(ReadSetup, NotesWhereTheReadingStopsOrAValueIsOutOfRange) {
  struct row {
    const char* what;
    std::string text;
    std::string notes;  // what the terminal shows
    std::function<void(setupconfig&)> expect;
  };
  const row rows[] = {
      {"a whole file", "ksp 5\nforcemono\nkb1 28\n", "", [](setupconfig& c) { c.ksp = 5, c.forcemono = true; }},
      {"a switch with a value", "mixrate 22050\nforcemono 1\nvolume 50\n",
       "SETUP.CFG line 2: the reading stops at \"1\", which is no setting (forcemono stands alone, without a "
       "value); the rest of the file is not read\n",
       [](setupconfig& c) { c.mixrate = 22050, c.forcemono = true; }},
      {"a comment", "ksp 5\n\nnote: more later\n",
       "SETUP.CFG line 3: the reading stops at \"note:\", which is no setting; the rest of the file is not read\n",
       [](setupconfig& c) { c.ksp = 5; }},
      {"control bytes in the word", "\x01\x1b[2J ksp 5",
       "SETUP.CFG line 1: the reading stops at \"\\x01\\x1B[2J\", which is no setting; the rest of the file is not read\n",
       [](setupconfig&) {}},
      {"a value missing at the end", "volume 50\nksp", "SETUP.CFG line 2: ksp has no value at the end of the file\n",
       [](setupconfig& c) { c.volume = 50; }},
      {"a volume beyond a byte", "\n\nvolume 300", "SETUP.CFG line 3: volume 300 is out of range (0 to 255); 44 is taken\n",
       [](setupconfig& c) { c.volume = 44; }},
      {"a negative volume", "volume -1", "SETUP.CFG line 1: volume -1 is out of range (0 to 255); 255 is taken\n",
       [](setupconfig& c) { c.volume = 255; }},
      {"a mixing rate beyond 16 bits", "mixrate 70000",
       "SETUP.CFG line 1: mixrate 70000 is out of range (0 to 65535); 4464 is taken\n",
       [](setupconfig& c) { c.mixrate = 4464; }},
      {"a size beyond 32 bits", "ksp 4294967297",
       "SETUP.CFG line 1: ksp 4294967297 is out of range (-2147483648 to 2147483647); 1 is taken\n",
       [](setupconfig& c) { c.ksp = 1; }},
      {"a number of twenty digits", "map 99999999999999999999",
       "SETUP.CFG line 1: map 99999999999999999999 is out of range (-2147483648 to 2147483647); 1661992959 is "
       "taken\n",
       [](setupconfig& c) { c.map = 1661992959; }},
      {"the largest values", "volume 255 mixrate 65535 ksp 2147483647 ksp -2147483648 kb2 0", "",
       [](setupconfig& c) { c.volume = 255, c.mixrate = 65535, c.ksp = INT32_MIN, c.kb[1] = 0; }},
  };
  for (const row& r : rows) {
    // Capturing has to start before readsetup prints its notes and end before the expectations,
    // whose own failure reports would otherwise be swallowed.
    testing::internal::CaptureStdout();
    std::string message = readsetupfrom(r.text);
    std::string notes = testing::internal::GetCapturedStdout();
    // A note is no error: the reading ends normally and the settings read so far stay.
    EXPECT_EQ(message, "") << r.what;
    EXPECT_EQ(notes, r.notes) << r.what;
    setupconfig want;
    r.expect(want);
    EXPECT_EQ(fields(config), fields(want)) << r.what;
  }
}

TEST(ReadSetup, CtrlAltDelWhileReadingEnds) {
  ingamedir game("cad");
  game.dir.write("SETUP.CFG", std::string("ksp 5"));
  // Set by hand, without readsetupfrom, because that helper clears keystate just before reading.
  // readsetup looks at the keys before it takes the first word.
  keystate[scan::ctrl] = keystate[scan::alt] = keystate[scan::del] = 1;
  EXPECT_EQ(fatalmessage(readsetup), "Exiting: CTRL-ALT-DEL pressed.");
  // keystate is shared by the whole program, so the keys are released again for whatever runs
  // next.
  std::memset(keystate, 0, sizeof keystate);
}

TEST(ReadSetup, AWordLongerThanTheTokenBufferIsCutThere) {
  // The word is no setting, so the reading stops there without a fatal message, and tokenbuf still
  // holds its beginning. The 5000 must not be less than tokenbufsize - 1, or nothing would be cut.
  EXPECT_EQ(readsetupfrom(std::string(5000, 'k')), "");
  EXPECT_EQ(std::strlen(tokenbuf), static_cast<std::size_t>(tokenbufsize - 1));
}

TEST(AllocBuffers, SizesOutsideReasonAreFatalNamingTheKey) {
  struct row {
    std::function<void(setupconfig&)> set;
    const char* message;
  };
  // Each of the four sizes is tried at 0 and once further outside the range; 16777217 is one above
  // the largest size allowed.
  const row rows[] = {
      {[](setupconfig& c) { c.map = -1; }, "SETUP.CFG: map -1 is out of range (1 to 16777216)"},
      {[](setupconfig& c) { c.ksp = 2000000000; },
       "SETUP.CFG: ksp 2000000000 is out of range (1 to 16777216)"},
      {[](setupconfig& c) { c.mapkc = -50000; },
       "SETUP.CFG: mapkc -50000 is out of range (1 to 16777216)"},
      {[](setupconfig& c) { c.kcbuf = 16777217; },
       "SETUP.CFG: kcbuf 16777217 is out of range (1 to 16777216)"},
      {[](setupconfig& c) { c.mapkc = 0; }, "SETUP.CFG: mapkc 0 is out of range (1 to 16777216)"},
      {[](setupconfig& c) { c.kcbuf = 0; }, "SETUP.CFG: kcbuf 0 is out of range (1 to 16777216)"},
      {[](setupconfig& c) { c.map = 0; }, "SETUP.CFG: map 0 is out of range (1 to 16777216)"},
      {[](setupconfig& c) { c.ksp = 0; }, "SETUP.CFG: ksp 0 is out of range (1 to 16777216)"},
  };
  fatalthrows = true;
  for (const row& r : rows) {
    // Starting from the defaults leaves one bad size per row, so the message can only name that
    // key.
    config = setupconfig{};
    r.set(config);
    EXPECT_EQ(fatalmessage(allocbuffers), r.message);
  }
  config = setupconfig{};
  config.map = 1000;
  // A leftover value in the flags, which a successful allocbuffers must clear to 0.
  flags[15999] = 7;
  EXPECT_EQ(fatalmessage(allocbuffers), "");
  EXPECT_EQ(buffers.tilelayer1.size(), 1000u);
  EXPECT_EQ(buffers.infolayer.size(), 1000u);
  EXPECT_EQ(buffers.kcdatabuf.size(), 250000u);
  EXPECT_EQ(flags[15999], 0);
  // config is global; the small map size must not reach later tests.
  config = setupconfig{};
}

}  // namespace
}  // namespace kolma
