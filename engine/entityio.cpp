// The entity record's bytes, and the encoding of `entity.scriptofs`.
#include "engine/entityio.h"

#include "engine/mapfile.h"
#include "engine/scriptfile.h"

namespace kolma {

// The order of the reads is the file layout. The fields and the skipped stretches add up to 88
// bytes, entityrecordsize, so a change here has to keep that sum and be matched in writeentity.
void readentity(dosfile::Reader& in, entity& e) {
  e.x = in.u16();
  e.y = in.u16();
  e.facing = in.u8();
  e.moving = in.u8();
  e.movecount = in.u8();
  e.walkframe = in.u8();
  e.specialframe = in.u8();
  e.chrindex = in.u8();
  e.movecode = in.u8();
  e.activemode = in.u8();
  e.obsmode = in.u8();
  // Thirteen bytes have been read by now; the three skipped ones put event at offset 16.
  in.skip(3);
  e.event = in.u32();
  e.movescript = in.u32();
  e.speed = in.u8();
  e.speedcount = in.u8();
  e.step = in.u16();
  e.delay = in.u16();
  e.legcount = in.u16();
  e.wanderdir = in.u16();
  e.wanderzone = in.u16();
  in.skip(2);
  e.delaycount = in.u16();
  e.triggered = in.i16();
  e.x1 = in.u16();
  e.y1 = in.u16();
  e.x2 = in.u16();
  e.y2 = in.u16();
  e.movecmd = in.u8();
  e.movearg = in.u8();
  e.scriptofs = in.u32();
  e.autoface = in.u8();
  e.chasing = in.u8();
  e.chasespeed = in.u8();
  e.chasedist = in.u8();
  e.locx = in.u16();
  e.locy = in.u16();
  in.skip(24);
}

// Mirrors readentity step by step. The field calls of 3, 2 and 24 bytes stand where the reader
// skips the same lengths.
void writeentity(dosfile::Writer& out, const entity& e) {
  out.u16(e.x);
  out.u16(e.y);
  out.u8(e.facing);
  out.u8(e.moving);
  out.u8(e.movecount);
  out.u8(e.walkframe);
  out.u8(e.specialframe);
  out.u8(e.chrindex);
  out.u8(e.movecode);
  out.u8(e.activemode);
  out.u8(e.obsmode);
  out.field("", 3);
  out.u32(e.event);
  out.u32(e.movescript);
  out.u8(e.speed);
  out.u8(e.speedcount);
  out.u16(e.step);
  out.u16(e.delay);
  out.u16(e.legcount);
  out.u16(e.wanderdir);
  out.u16(e.wanderzone);
  out.field("", 2);
  out.u16(e.delaycount);
  // The cast keeps the bits: -1 is written as 65535 and comes back as -1 through i16.
  out.u16(static_cast<std::uint16_t>(e.triggered));
  out.u16(e.x1);
  out.u16(e.y1);
  out.u16(e.x2);
  out.u16(e.y2);
  out.u8(e.movecmd);
  out.u8(e.movearg);
  out.u32(e.scriptofs);
  out.u8(e.autoface);
  out.u8(e.chasing);
  out.u8(e.chasespeed);
  out.u8(e.chasedist);
  out.u16(e.locx);
  out.u16(e.locy);
  out.field("", 24);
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
