// The character record's bytes.
#include "engine/characterrecord.h"

#include <cstring>

namespace kolma {

namespace {

// The fields from `character.xp` to `character.level`, in the record's order.
std::int32_t character::*const numbers[] = {
    &character::xp,      &character::baserea, &character::curhp,   &character::maxhp,
    &character::curmp,   &character::maxmp,   &character::atk,     &character::def,
    &character::str,     &character::end,     &character::basemag, &character::basemgr,
    &character::basehit, &character::basedod, &character::basembl, &character::basefer,
    &character::mag,     &character::mgr,     &character::hit,     &character::dod,
    &character::mbl,     &character::fer,     &character::rea,     &character::nextxp,
    &character::level,
};

}  // namespace

// Takes 9 + 13 + 2 bytes for the names and padding, 25 numbers of 4 bytes, two single bytes, 24
// items of 2 bytes and 2 bytes of padding: 176 in all. The padding must be skipped too, since each
// field's place rests on the lengths before it.
void readcharacter(dosfile::Reader& in, character& c) {
  in.bytes(c.name, sizeof c.name);
  c.name[sizeof c.name - 1] = '\0';
  in.bytes(c.chrfile, sizeof c.chrfile);
  c.chrfile[sizeof c.chrfile - 1] = '\0';
  in.skip(2);
  for (auto field : numbers) c.*field = in.i32();
  c.status = in.u8();
  c.itemcount = in.u8();
  // Every item slot is read whatever itemcount says, so the record length never varies.
  for (auto& item : c.items) item = in.u16();
  in.skip(2);
}

void writecharacter(dosfile::Writer& out, const character& c) {
  out.bytes(c.name, sizeof c.name);
  out.bytes(c.chrfile, sizeof c.chrfile);
  out.field("", 2);
  // Walks the same table as readcharacter, so both directions keep one order; negative values
  // survive the cast and read back unchanged.
  for (auto field : numbers) out.u32(static_cast<std::uint32_t>(c.*field));
  out.u8(c.status);
  out.u8(c.itemcount);
  for (auto item : c.items) out.u16(item);
  out.field("", 2);
}

}  // namespace kolma
