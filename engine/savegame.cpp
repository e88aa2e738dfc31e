// The save game's bytes, its validation, and writing and loading a game through it.
#include "engine/savegame.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/gamefile.h"
#include "dosfile/lebytes.h"
#include "dosfile/replace.h"
#include "engine/characterrecord.h"
#include "engine/entityio.h"
#include "engine/loadmap.h"
#include "engine/mapcells.h"
#include "engine/mapfile.h"
#include "engine/maploop.h"
#include "engine/menus.h"
#include "engine/pictures.h"
#include "engine/roster.h"
#include "engine/timer.h"

namespace kolma {

namespace {

// A NUL in the field's last byte is enough. Without one, reading the field as a C string would run
// on into whatever follows it.
bool terminated(const char* field, std::size_t n) { return std::memchr(field, 0, n) != nullptr; }

// A party figure whose walk names a text this engine knows. Facing, step, speed and sheet
// are taken as any byte: scripts may store any, the game plays on with them (a speed above
// 7 stands, a facing above 3 shows the first frame) and the load gives each member its
// own sheet again.
bool partyfigureok(const entity& e) { return e.scriptofs == 0 || decodescriptofs(e.scriptofs).has_value(); }

}  // namespace

// The mask keeps the two low bits, so the number is 0 to 3 and the extension stays three
// characters: slot 5 gives "SAVEDAT.001".
std::string slotfilename(int slot) { return "SAVEDAT.00" + std::to_string(slot & 3); }

// The order of these writes is the file layout, and decodesavegame reads in the same order, so a
// field changed here must change there and in savegamebytes. Signed values go out as their bit
// pattern, so -1 comes back as -1.
std::vector<std::uint8_t> encodesavegame(const savegame& s) {
  dosfile::Writer out;
  out.out.reserve(savegamebytes);
  out.bytes(s.location, sizeof s.location);
  out.bytes(s.leadername, sizeof s.leadername);
  out.u32(static_cast<std::uint32_t>(s.leaderlevel));
  out.u32(static_cast<std::uint32_t>(s.leaderhp));
  out.u32(static_cast<std::uint32_t>(s.leadermaxhp));
  out.u32(static_cast<std::uint32_t>(s.gp));
  out.u8(s.hours);
  out.u8(s.minutes);
  out.u8(s.seconds);
  out.u8(s.numchars);
  out.u8(s.menuenabled);
  out.bytes(s.thumbnails, sizeof s.thumbnails);
  out.bytes(s.mapname, sizeof s.mapname);
  for (const entity& e : s.entities) writeentity(out, e);
  out.bytes(s.partyorder, sizeof s.partyorder);
  for (std::int16_t f : s.flags) out.u16(static_cast<std::uint16_t>(f));
  out.u8(s.rostercount);
  for (const character& c : s.roster) writecharacter(out, c);
  return out.out;
}

std::optional<savegame> decodesavegame(const std::vector<std::uint8_t>& bytes) {
  std::optional<savegame> s(std::in_place);
  if (!decodesavegame(bytes, *s)) return std::nullopt;
  return s;
}

bool decodesavegame(const std::vector<std::uint8_t>& bytes, savegame& s) {
  if (bytes.size() != savegamebytes) return false;
  s = savegame{};
  dosfile::Reader in(bytes);
  in.bytes(s.location, sizeof s.location);
  in.bytes(s.leadername, sizeof s.leadername);
  s.leaderlevel = in.i32();
  s.leaderhp = in.i32();
  s.leadermaxhp = in.i32();
  s.gp = in.i32();
  s.hours = in.u8();
  s.minutes = in.u8();
  s.seconds = in.u8();
  s.numchars = in.u8();
  s.menuenabled = in.u8();
  in.bytes(s.thumbnails, sizeof s.thumbnails);
  in.bytes(s.mapname, sizeof s.mapname);
  for (entity& e : s.entities) readentity(in, e);
  in.bytes(s.partyorder, sizeof s.partyorder);
  for (std::int16_t& f : s.flags) f = in.i16();
  s.rostercount = in.u8();
  // The records' own reader ends their names inside the field; a save that did not is
  // refused, since no engine writes one.
  for (character& c : s.roster) {
    std::size_t at = in.pos;
    if (in.has(charactersize) &&
        (!terminated(reinterpret_cast<const char*>(bytes.data() + at), sizeof c.name) ||
         !terminated(reinterpret_cast<const char*>(bytes.data() + at + sizeof c.name), sizeof c.chrfile)))
      return false;
    readcharacter(in, c);
  }
  if (in.bad || in.pos != bytes.size()) return false;
  if (!terminated(s.location, sizeof s.location) || !terminated(s.leadername, sizeof s.leadername) ||
      !terminated(s.mapname, sizeof s.mapname))
    return false;
  if (s.mapname[0] == 0 || !gamefile::inside(s.mapname)) return false;
  if (s.numchars > maxparty || s.rostercount > rostersize) return false;
  for (int i = 0; i < s.numchars; ++i) {
    if (s.partyorder[i] == 0 || s.partyorder[i] > rostersize || s.partyorder[i] > s.rostercount)
      return false;
    if (!partyfigureok(s.entities[i])) return false;
  }
  for (const character& c : s.roster)
    if (c.itemcount > 24 || c.status > 1) return false;
  return true;
}

bool loadsavegame(const std::string& file, savegame& s) {
  // A save is one size: a longer file is no save, and is not read past that.
  std::optional<std::vector<std::uint8_t>> bytes = gamefile::readall(file, savegamebytes);
  return bytes && decodesavegame(*bytes, s);
}

void makethumbnails(std::uint8_t (&out)[numthumbnails * thumbnailbytes]) {
  for (int k = 0; k < numthumbnails; ++k) {
    std::uint8_t* to = out + k * thumbnailbytes;
    // Position 0 is copied even with an empty party; later ones need a member. With two members,
    // thumbnails 0 and 1 are copied and the rest are zeroed.
    if (k == 0 || numchars > k)
      std::memcpy(to, buffers.chrbank.data() + static_cast<std::size_t>(k) * chrslotbytes, thumbnailbytes);
    else
      std::memset(to, 0, thumbnailbytes);
  }
}

// The record is cleared first and each text copy stops one byte short of its field, so the last
// byte stays 0 and decodesavegame finds its terminator.
void capturesavegame(savegame& s) {
  s = savegame{};
  const entity& leader = entityslots[0];
  // Positions are in pixels and tiles are 16 wide: x 32, y 48 is tile 2, 3.
  int zone = zoneat(leader.x / 16, leader.y / 16);
  std::memcpy(s.location, maptables.zones[zone & (numzones - 1)].location, sizeof s.location - 1);
  // With no party there is no leader to describe: the fields stay empty rather than
  // reading the record before the roster.
  if (numchars > 0 && partyorder[0] >= 1 && partyorder[0] <= rostersize) {
    const character& c = roster[partyorder[0] - 1];
    std::memcpy(s.leadername, c.name, sizeof s.leadername - 1);
    s.leaderlevel = c.level;
    s.leaderhp = c.curhp;
    s.leadermaxhp = c.maxhp;
  }
  s.gp = gp;
  s.hours = playtime.hours;
  s.minutes = playtime.minutes;
  s.seconds = playtime.seconds;
  s.numchars = static_cast<std::uint8_t>(numchars);
  s.menuenabled = menuenabled;
  makethumbnails(s.thumbnails);
  std::memcpy(s.mapname, maptables.mapname, sizeof s.mapname - 1);
  std::memcpy(s.entities, entityslots, sizeof s.entities);
  std::memcpy(s.partyorder, partyorder, sizeof s.partyorder);
  std::memcpy(s.flags, flags, sizeof s.flags);
  s.rostercount = rostercount;
  std::memcpy(s.roster, roster, sizeof s.roster);
}

bool writesavegame(const std::string& file) {
  auto s = std::make_unique<savegame>();
  capturesavegame(*s);
  std::optional<std::string> path = gamefile::target(file);
  // A slot that is no plain file is never written; the menu shows it as not used.
  std::optional<std::string> why = path ? dosfile::notplain(*path) : "it leads outside the game directory";
  if (!why) {
    dosfile::replaceresult written = dosfile::replacefile(*path, encodesavegame(*s));
    if (written) return true;
    why = written.error ? std::strerror(written.error) : "the file could not be replaced";
  }
  // The slot says only that the save failed; the terminal says why.
  std::fprintf(stderr, "Save: could not write %s (%s)\n", file.c_str(), why->c_str());
  return false;
}

namespace {

// The game in the file taken on, up to its map: the saved map's name, or nothing (with
// nothing changed) when the file is refused. The record lives and dies in here.
[[gnu::noinline]] std::optional<std::string> takesavegame(const std::string& file) {
  auto s = std::make_unique<savegame>();
  if (!loadsavegame(file, *s)) return std::nullopt;
  resetdisplaystate();
  numchars = 0;
  gp = s->gp;
  playtime.hours = s->hours;
  playtime.minutes = s->minutes;
  playtime.seconds = s->seconds;
  menuenabled = s->menuenabled;
  std::memcpy(entityslots, s->entities, sizeof entityslots);
  std::memcpy(partyorder, s->partyorder, sizeof partyorder);
  std::memcpy(flags, s->flags, sizeof flags);
  rostercount = s->rostercount;
  std::memcpy(roster, s->roster, sizeof roster);
  std::uint8_t order[maxparty];
  std::memcpy(order, s->partyorder, sizeof order);
  for (int i = 0; i < s->numchars; ++i) addcharacter(order[i]);
  targettile.set = true;
  targettile.x = static_cast<std::uint16_t>(s->entities[0].x / 16);
  targettile.y = static_cast<std::uint16_t>(s->entities[0].y / 16);
  return std::string(s->mapname);
}

}  // namespace

// The loaded game's map loop runs inside this call, and a load from its system menu nests
// another: the save game is gone before the game runs, so that each load keeps only the
// loops' own small frames.
bool readsavegame(const std::string& file) {
  std::optional<std::string> map = takesavegame(file);
  if (!map) return false;
  maploop(*map);
  return true;
}

}  // namespace kolma
