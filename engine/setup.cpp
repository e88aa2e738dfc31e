// readsetup: "SETUP.CFG" read over the defaults.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "dosfile/gamepath.h"
#include "dosfile/printable.h"
#include "engine/gamefile.h"
#include "engine/config.h"
#include "engine/dostext.h"
#include "engine/fatal.h"
#include "engine/keyboard.h"
#include "engine/startup.h"
#include "machine/machine.h"

namespace kolma {

namespace {

// Whitespace-separated words of the file; `next` keeps its place for the one key whose
// unreadable value is left for the next word.
struct tokens {
  const std::vector<std::uint8_t>& text;
  std::size_t pos = 0;
  std::size_t start = 0;  // where the last word read begins

  bool next(std::string& word) {
    while (pos < text.size() && std::isspace(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    start = pos;
    while (pos < text.size() && !std::isspace(text[pos])) ++pos;
    word.assign(text.begin() + static_cast<std::ptrdiff_t>(start),
                text.begin() + static_cast<std::ptrdiff_t>(pos));
    // The word also lands in tokenbuf, cut to its size.
    std::size_t n = std::min<std::size_t>(word.size(), tokenbufsize - 1);
    std::memcpy(tokenbuf, word.data(), n);
    tokenbuf[n] = '\0';
    return true;
  }

  // The line of the last word read, counted from 1.
  long line() const {
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n');
  }
};

// A note on the terminal about a setting read otherwise than it was written.
void note(const tokens& in, const std::string& what) {
  std::printf("SETUP.CFG line %ld: %s\n", in.line(), what.c_str());
  std::fflush(stdout);
}

// A decimal integer as the run time's atoi reads it: a sign, then digits up to the first
// other character; no digits give 0. Wraps at 32 bits instead of overflowing.
// *written, when given, gets the number as written, kept from growing past 2^40, which is
// beyond every setting's range.
std::uint32_t decimal(const std::string& word, bool* anydigits = nullptr, std::int64_t* written = nullptr) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  std::uint32_t v = 0;
  std::int64_t wide = 0;
  constexpr std::int64_t widest = std::int64_t{1} << 40;  // far beyond every setting's range
  bool digits = false;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
    v = v * 10u + static_cast<std::uint32_t>(word[i] - '0');
    if (wide < widest) wide = wide * 10 + (word[i] - '0');
    digits = true;
  }
  if (anydigits) *anydigits = digits;
  if (written) *written = negative ? -wide : wide;
  return negative ? 0u - v : v;
}

enum class kind { u8, i32, u16, flag8, flag32, bit, kb, jb };
struct key {
  const char* name;
  kind form;
  void* field;
};

const key keytable[] = {
    {"waitvrt", kind::u8, &config.waitvrt},
    {"ksp", kind::i32, &config.ksp},
    {"map", kind::i32, &config.map},
    {"mapkc", kind::i32, &config.mapkc},
    {"kcbuf", kind::i32, &config.kcbuf},
    {"speeddemon", kind::flag8, &config.speeddemon},
    {"meseta", kind::flag8, &config.meseta},
    {"kspspeed", kind::flag32, &config.kspspeed},
    {"joystick", kind::u8, &config.joystick},
    {"kb1", kind::kb, &config.kb[0]},
    {"kb2", kind::kb, &config.kb[1]},
    {"kb3", kind::kb, &config.kb[2]},
    {"kb4", kind::kb, &config.kb[3]},
    {"jb1", kind::jb, &config.jb[0]},
    {"jb2", kind::jb, &config.jb[1]},
    {"jb3", kind::jb, &config.jb[2]},
    {"jb4", kind::jb, &config.jb[3]},
    {"sounddevice", kind::u16, &config.sounddevice},
    {"mixrate", kind::u16, &config.mixrate},
    {"dmabufsize", kind::u16, &config.dmabufsize},
    {"forcemono", kind::bit, &config.forcemono},
    {"force8bit", kind::bit, &config.force8bit},
    {"interpolate", kind::bit, &config.interpolate},
    {"volume", kind::u8, &config.volume},
};

const key* findkey(const std::string& word) {
  for (const key& k : keytable)
    if (word == k.name) return &k;
  return nullptr;
}

bool isswitch(const key& k) { return k.form == kind::flag8 || k.form == kind::flag32 || k.form == kind::bit; }

// The range a key's field holds; a number outside it is kept as the field's width makes it,
// and the terminal is told.
void noterange(const key& k, tokens& in, const std::string& word, std::int64_t written, std::int64_t lo,
               std::int64_t hi, long long taken) {
  if (written >= lo && written <= hi) return;
  note(in, std::string(k.name) + " " + dosfile::printable(word) + " is out of range (" + std::to_string(lo) + " to " +
               std::to_string(hi) + "); " + std::to_string(taken) + " is taken");
}

// Reads one key's value (or sets its flag); false when the file ends or a value word
// must be read again as the next key.
bool readvalue(const key& k, tokens& in) {
  std::string word;
  switch (k.form) {
    case kind::flag8: *static_cast<std::uint8_t*>(k.field) = 1; return true;
    case kind::flag32: *static_cast<std::int32_t*>(k.field) = 1; return true;
    case kind::bit: *static_cast<bool*>(k.field) = true; return true;
    default: break;
  }
  std::size_t before = in.pos;
  if (!in.next(word)) {
    note(in, std::string(k.name) + " has no value at the end of the file");
    return false;
  }
  std::int64_t written = 0;
  bool digits = false;
  std::uint32_t v = decimal(word, &digits, &written);
  switch (k.form) {
    case kind::u8: {
      auto& field = *static_cast<std::uint8_t*>(k.field);
      field = static_cast<std::uint8_t>(v);
      noterange(k, in, word, written, 0, 255, field);
      break;
    }
    case kind::u16: {
      auto& field = *static_cast<std::uint16_t*>(k.field);
      field = static_cast<std::uint16_t>(v);
      noterange(k, in, word, written, 0, 65535, field);
      break;
    }
    case kind::i32: {
      auto& field = *static_cast<std::int32_t*>(k.field);
      field = static_cast<std::int32_t>(v);
      noterange(k, in, word, written, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max(), field);
      break;
    }
    case kind::kb:
    case kind::jb: {
      // Read as an unsigned number, keeping the low byte; a word that is no number is
      // not taken and is read again as the next key.
      if (!digits) {
        in.pos = before;
        return true;
      }
      // A number past a byte names no key or button: its low byte would pass for
      // another one, so it is refused as written.
      if (k.form == kind::kb && written > 255)
        fatal("SETUP.CFG: " + std::string(k.name) + " " + dosfile::printable(word) + " is no scan code (0 to 127)");
      if (k.form == kind::jb && written > 255)
        fatal("SETUP.CFG: " + std::string(k.name) + " " + dosfile::printable(word) + " is no joystick button (1 to 4)");
      auto& field = *static_cast<std::uint8_t*>(k.field);
      field = static_cast<std::uint8_t>(v);
      noterange(k, in, word, written, 0, 255, field);
      break;
    }
    default: break;
  }
  return true;
}

// The buttons index the key table and the game port's four buttons: values beyond those
// would read outside them.
void checkbuttons() {
  for (int i = 0; i < 4; ++i) {
    if (config.kb[i] >= numkeys)
      fatal("SETUP.CFG: kb" + std::to_string(i + 1) + " " + std::to_string(config.kb[i]) +
            " is no scan code (0 to 127)");
    if (config.jb[i] < 1 || config.jb[i] > 4)
      fatal("SETUP.CFG: jb" + std::to_string(i + 1) + " " + std::to_string(config.jb[i]) +
            " is no joystick button (1 to 4)");
  }
}

}  // namespace

void readsetup() {
  // A DOS text file like the other tables: a 0x1A byte ends it.
  std::optional<dostext> file = opendostext("SETUP.CFG");
  if (!file) fatal(gamefile::unopened("No SETUP.CFG - Please read SETUP.DOC", "SETUP.CFG"));
  tokens in{file->text};
  std::string word;
  const key* previous = nullptr;
  for (;;) {
    machine::poll();
    if (keystate[scan::ctrl] && keystate[scan::alt] && keystate[scan::del])
      fatal("Exiting: CTRL-ALT-DEL pressed.");
    if (!in.next(word)) break;
    const key* k = findkey(word);
    if (!k) {
      std::string why = "the reading stops at \"" + dosfile::printable(word) + "\", which is no setting";
      if (previous && isswitch(*previous) && std::isdigit(static_cast<unsigned char>(word[0])))
        why += " (" + std::string(previous->name) + " stands alone, without a value)";
      note(in, why + "; the rest of the file is not read");
      break;
    }
    if (!readvalue(*k, in)) break;
    previous = k;
  }
  checkbuttons();
}

std::vector<std::string> setupkeys() {
  std::vector<std::string> names;
  for (const key& k : keytable) names.emplace_back(k.name);
  return names;
}

}  // namespace kolma
