// The entity record's bytes, and the encoding of `entity.scriptofs`.
#include "engine/entityio.h"

#include "engine/mapfile.h"
#include "engine/scriptfile.h"

namespace kolma {

namespace {

// The record's fields in file order, each with its width, and the reserved gaps: one list
// that reading and writing both walk, so that the two cannot disagree on a byte.
template <class Walk, class Entity>
void walkentity(Walk& w, Entity& e) {
  w.u16(e.x);
  w.u16(e.y);
  w.u8(e.facing);
  w.u8(e.moving);
  w.u8(e.movecount);
  w.u8(e.walkframe);
  w.u8(e.specialframe);
  w.u8(e.chrindex);
  w.u8(e.movecode);
  w.u8(e.activemode);
  w.u8(e.obsmode);
  w.gap(3);
  w.u32(e.event);
  w.u32(e.movescript);
  w.u8(e.speed);
  w.u8(e.speedcount);
  w.u16(e.step);
  w.u16(e.delay);
  w.u16(e.legcount);
  w.u16(e.wanderdir);
  w.u16(e.wanderzone);
  w.gap(2);
  w.u16(e.delaycount);
  w.i16(e.triggered);
  w.u16(e.x1);
  w.u16(e.y1);
  w.u16(e.x2);
  w.u16(e.y2);
  w.u8(e.movecmd);
  w.u8(e.movearg);
  w.u32(e.scriptofs);
  w.u8(e.autoface);
  w.u8(e.chasing);
  w.u8(e.chasespeed);
  w.u8(e.chasedist);
  w.u16(e.locx);
  w.u16(e.locy);
  w.gap(24);
}

// Reading takes each field by reference, so a field whose type is not its width does not
// compile; the gaps are skipped.
struct fieldreader {
  dosfile::Reader& in;
  void u8(std::uint8_t& v) { v = in.u8(); }
  void u16(std::uint16_t& v) { v = in.u16(); }
  void i16(std::int16_t& v) { v = in.i16(); }
  void u32(std::uint32_t& v) { v = in.u32(); }
  void gap(std::size_t n) { in.skip(n); }
};

// Writing puts the gaps as zeroes.
struct fieldwriter {
  dosfile::Writer& out;
  void u8(std::uint8_t v) { out.u8(v); }
  void u16(std::uint16_t v) { out.u16(v); }
  void i16(std::int16_t v) { out.u16(static_cast<std::uint16_t>(v)); }
  void u32(std::uint32_t v) { out.u32(v); }
  void gap(std::size_t n) { out.field("", n); }
};

}  // namespace

void readentity(dosfile::Reader& in, entity& e) {
  fieldreader r{in};
  walkentity(r, e);
}

void writeentity(dosfile::Writer& out, const entity& e) {
  fieldwriter w{out};
  walkentity(w, e);
}

// Puts the text's number in the top four bits and offset + 1 below them, which leaves 0 free for
// "not started". Text number 2 at offset 5 becomes 0x20000006.
std::uint32_t encodescriptofs(scriptposition p) {
  // An offset of 2^28 - 1 or more would, with the 1 added, reach into the text's bits.
  std::uint32_t offset = p.offset > maxscriptoffset ? maxscriptoffset : p.offset;
  return (static_cast<std::uint32_t>(p.text) << 28) | (offset + 1);
}

std::optional<scriptposition> decodescriptofs(std::uint32_t value) {
  std::uint32_t low = value & ((1u << 28) - 1);
  std::uint32_t kind = value >> 28;
  // The number is checked before the cast, so no value outside the known texts becomes a
  // scripttext.
  if (low == 0 || kind >= numscripttexts) return std::nullopt;
  return scriptposition{static_cast<scripttext>(kind), low - 1};
}

// The offset must lie inside the text, so a textsize of 0 refuses every position.
std::optional<scriptposition> checkscriptofs(std::uint32_t value, std::uint32_t textsize) {
  std::optional<scriptposition> p = decodescriptofs(value);
  if (!p || p->offset >= textsize) return std::nullopt;
  return p;
}

std::uint32_t scripttextsize(scripttext text) {
  switch (text) {
    case scripttext::movement: return maptables.movescriptsize;
    case scripttext::mapcode: return mapscripts.codesize;
    case scripttext::startup: return startupscripts.codesize;
    case scripttext::effects: return effectscripts.codesize;
    case scripttext::enemies: return enemyscripts.codesize;
  }
  // Reached only by a value that matches no case; as a textsize, 0 makes checkscriptofs refuse it.
  return 0;
}

}  // namespace kolma
