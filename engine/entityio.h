// The 88-byte entity record as map files and save games hold it, field by field, and the
// portable form of a figure's movement-script read position.
#pragma once

#include <cstdint>
#include <optional>

#include "dosfile/lebytes.h"
#include "engine/entity.h"

namespace kolma {

// Reads one record at the reader's position (reserved bytes skipped; a short read sets
// in.bad and leaves zeroes).
void readentity(dosfile::Reader& in, entity& e);
// Writes one record: the reserved bytes are written as zeroes.
void writeentity(dosfile::Writer& out, const entity& e);

// `entity.scriptofs` names the text a movement runs in and the offset in it plus one, so
// that a saved position means the same after a reload; 0 is a script not yet started.
enum class scripttext : std::uint8_t {
  movement = 0,   // the map's movement-script text
  mapcode = 1,    // a string in the map's event code (ENTITYMOVE, PARTYMOVE)
  startup = 2,    // ... in the start-up script code
  effects = 3,    // ... in the effect script code
  enemies = 4,    // ... in the enemy script code
};
constexpr int numscripttexts = 5;

struct scriptposition {
  scripttext text = scripttext::movement;
  std::uint32_t offset = 0;  // byte offset in that text
};

// Offsets of up to 2^28 - 2 fit; the text kind takes the top four bits.
constexpr std::uint32_t maxscriptoffset = (1u << 28) - 2;
std::uint32_t encodescriptofs(scriptposition p);
// The position a non-zero value names, when its text kind is known and the offset lies
// inside that text as loaded now (`textsize` bytes); nothing for 0 and for bad values.
std::optional<scriptposition> decodescriptofs(std::uint32_t value);
std::optional<scriptposition> checkscriptofs(std::uint32_t value, std::uint32_t textsize);
// The bytes loaded now of each kind of text.
std::uint32_t scripttextsize(scripttext text);

}  // namespace kolma
