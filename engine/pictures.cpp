/*
 * Loads picture files into buffers the caller owns and picks the sprite frame for a figure's
 * state. The readers all go through readpicturefile, which gives the byte count or nothing, and
 * differ in what they make of it: sprite sheets and portraits report only a failed open, fixed
 * files must be complete, and fonts and the box picture may be short but not missing.
 */
#include "engine/pictures.h"

#include <cstdio>
#include <cstring>

#include "engine/gamefile.h"
#include "engine/fatal.h"

namespace kolma {

std::optional<std::size_t> readpicturefile(const std::string& name, std::uint8_t* dest, std::size_t max) {
  FILE* f = gamefile::open(name, "rb");
  if (!f) return std::nullopt;
  std::size_t n = std::fread(dest, 1, max, f);
  std::fclose(f);
  return n;
}

void readfixedfile(const std::string& name, std::uint8_t* dest, std::size_t size,
                   const std::string& openfailure) {
  auto n = readpicturefile(name, dest, size);
  if (!n) fatal(gamefile::unopened(openfailure, name));
  if (*n < size) {
    fatal(name + " is too short: " + std::to_string(*n) + " bytes, " + std::to_string(size) + " needed.");
  }
}

bool readspritesheet(const std::string& name, std::uint8_t* slot) {
  return readpicturefile(name, slot, chrslotbytes).has_value();
}

bool readportrait(const std::string& name, std::uint8_t* dest) {
  return readpicturefile(name, dest, portraitbytes).has_value();
}

namespace {

// A file of at most size bytes: what it holds, and 0 (blank) for the rest of the buffer.
void readupto(const std::string& name, std::uint8_t* dest, std::size_t size, const std::string& openfailure) {
  auto n = readpicturefile(name, dest, size);
  if (!n) fatal(gamefile::unopened(openfailure, name));
  // fread returns at most the count asked for, so *n never exceeds size and the subtraction cannot
  // wrap; a full file clears nothing.
  std::memset(dest + *n, 0, size - *n);
}

}  // namespace

void readfont(const fontkind& font, std::uint8_t* glyphs) {
  readupto(font.file, glyphs, fontglyphs * font.glyphbytes,
           std::string("FATAL ERROR: Could not open ") + font.file + ".");
}

void readboxpicture(std::uint8_t* box) {
  readupto("BOX.RAW", box, boxbytes, "FATAL ERROR: Could not open BOX.RAW.");
}

int spriteframe(int facing, bool moving, int walkframe, int specialframe) {
  // A negative special frame also gives frame 29, like one that is too large.
  if (specialframe != 0) {
    return specialframe > 0 && specialframe < framesperslot ? specialframe : framesperslot - 1;
  }
  int base = facing >= 0 && facing <= 3 ? facing * 5 : 0;
  if (!moving) return base;
  static constexpr int walkoffset[8] = {0, 1, 2, 1, 0, 3, 4, 3};
  // Counter 0 to 10 is the first step of the cycle, then every ten pixels the next.
  int phase = walkframe <= 10 ? 0 : (walkframe - 1) / 10;
  // Counter 81 gives (81 - 1) / 10 = 8, one past the table, so later counters stay on its last
  // step.
  if (phase > 7) phase = 7;
  return base + walkoffset[phase];
}

}  // namespace kolma
