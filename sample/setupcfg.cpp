// The sample game's "SETUP.CFG": the sound settings and the four buttons' keys, written
// out so that a player sees what there is to change; and "SETUP.DOC", which the engine
// names when a game directory has no "SETUP.CFG", saying what the file may hold.
#include "fixtures/dostext.h"
#include "fixtures/setupcfg.h"
#include "sample/samplegame.h"

namespace sample {

// Both files come from the one `settings` list: it is written as "SETUP.CFG" first, then turned
// into the example that ends "SETUP.DOC", so the two cannot disagree. writefile() throws when it
// cannot write, so a failure on the first file leaves the second unwritten.
void writesetup(const std::string& dir) {
  // Each value equals the default that the manual below gives in brackets, such as mixrate 44100
  // or kb2 56. Those brackets are typed by hand, so a value changed here reaches the example by
  // itself but not the manual's description. Names stay in lower case, as the manual demands of
  // the reader's own file.
  const std::vector<fixtures::setupentry> settings = {{"sounddevice", "0"}, {"mixrate", "44100"},
                                                      {"volume", "100"},    {"kb1", "28"},
                                                      {"kb2", "56"},        {"kb3", "1"},
                                                      {"kb4", "57"}};
  writefile(dir, "SETUP.CFG", fixtures::setupcfgfile(settings));
  std::string example;
  // The entry {"volume", "100"} becomes the line "  volume 100", in the list's order. The indent
  // only sets the example off from the prose; by the manual's rules blanks merely separate words,
  // so the lines can be copied as they stand.
  for (const fixtures::setupentry& e : settings) example += "  " + e.key + " " + e.value + "\n";
  // The raw string keeps line breaks and leading blanks as typed, so its lines must not be
  // indented to match the code, and a closing parenthesis directly followed by a double quote
  // would end it early. The example is appended before the call, so dostext() gets manual and
  // example as one text.
  writefile(dir, "SETUP.DOC", fixtures::dostext(R"(SETUP.CFG - the settings of the KOLMA engine
============================================

The engine reads SETUP.CFG from the game directory when it starts; without it
the engine ends with "No SETUP.CFG - Please read SETUP.DOC".

The file is a row of words separated by blanks or line ends. A setting is its
name, in lower case, followed by its value, a whole number; a switch is its
name alone and turns something on. Settings may come in any order; one given
twice keeps its last value. The first word that is no setting ends the
reading: everything after it is ignored, so a note may follow the settings.
The engine then says on the terminal at which line and word it stopped, and
it says so too when a number is larger than its setting holds.
A setting that is not in the file keeps the value in brackets.

Sound
  sounddevice N   0 tries SDL audio, then PulseAudio, then no sound;
                  1 SDL audio, 2 PulseAudio, 3 no sound (and no effects
                  are loaded) [0]
  mixrate N       mixing rate in Hz [44100]
  volume N        music volume, 0 to 100; also the scripts' first VOLUME [100]
  forcemono       mix in mono instead of stereo
  force8bit       mix 8-bit instead of 16-bit samples
  interpolate     mix with interpolation
  dmabufsize N    kept for old files; it has no effect [2048]

Keys and joystick
  The PC scan codes (0 to 127) of the four buttons:
  kb1 N           button 1: acts and chooses [28, Enter]
  kb2 N           button 2: goes back [56, Alt]
  kb3 N           button 3: the system menu [1, Esc]
  kb4 N           button 4: the party menu [57, Space]
  joystick N      not 0: use the first joystick [0]
  The joystick button (1 to 4) that is each of the four buttons:
  jb1 N           button 1 [1]
  jb2 N           button 2 [2]
  jb3 N           button 3 [3]
  jb4 N           button 4 [4]

Memory (bytes; raise them for large maps and scripts)
  map N           map cells of each layer [150000]
  ksp N           the tile set's pictures [256000]
  mapkc N         a map's event scripts [50000]
  kcbuf N         the scripts' data [250000]

Drawing and play
  waitvrt N       not 0: palette changes and new frames wait for the
                  display's retrace [0]
  kspspeed        draw the foreground tiles through precomputed masks
  speeddemon      holding Ctrl gives the leader an extra step
  meseta          the party's gold is set to 100000 all the time

An example, the sample game's own file:

)" + example));
}

}  // namespace sample
