// readmapfile: the map file's header and sections, each checked against the engine's tables.
#include "engine/mapfile.h"

#include <algorithm>
#include <cstring>

#include "engine/gamefile.h"
#include "dosfile/lebytes.h"
#include "engine/buffers.h"
#include "engine/entity.h"
#include "engine/entityio.h"
#include "engine/fatal.h"
#include "engine/mapstate.h"
#include "engine/scriptfile.h"
#include "engine/viewstate.h"

namespace kolma {

loadedmap maptables;

namespace {

// The last tile, 4095, starts at pixel 65520 and still fits 16 bits; tile 4096 would wrap to 0.
constexpr int maxmaptiles = 4096;

// Holds the file name for messages and the one read position that the section readers share. Reads
// beyond the end set in.bad, so check is called after a group of reads and before their values are
// relied on.
struct mapreader {
  const std::string& name;
  dosfile::Reader in;

  [[noreturn]] void fail(const std::string& what) const { fatal(name + ": " + what); }
  void check(const char* section) const {
    if (in.bad) fail(std::string("the file ends inside ") + section);
  }

  // A c13 field: its text must end within the field.
  void namefieldinto(char* out, const char* what) {
    // Reading through raw leaves out an empty string when the file is cut; the caller's check then
    // names the section. The test for bad comes before the search for the NUL, or a cut would be
    // reported as a name without an end.
    std::uint8_t raw[namefield];
    in.bytes(raw, namefield);
    std::memset(out, 0, namefield);
    if (in.bad) return;
    const void* nul = std::memchr(raw, 0, namefield);
    if (!nul) fail(std::string("the ") + what + " has no end within its 13 bytes");
    std::memcpy(out, raw, namefield);
  }
};

// A name the map gives for another game file must stay inside the game directory.
void checkinside(const mapreader& r, const char* name, const char* what) {
  // An empty name means that no file is given, and passes.
  if (name[0] != '\0' && !gamefile::inside(name))
    r.fail(std::string("the ") + what + " \"" + name + "\" leads outside the game directory");
}

void readheader(mapreader& r) {
  dosfile::Reader& in = r.in;
  map.version = in.u8();
  // Checked before the comparison, so an empty file is reported as cut short and not as a wrong
  // version.
  r.check("the header");
  if (map.version != mapversion) fatal("*error* Incorrect MAP version.");
  r.namefieldinto(map.kspname, "tile-set name");
  r.namefieldinto(map.musicname, "music name");
  map.parallaxc = in.u8();
  map.pmult = in.u8();
  map.pdiv = in.u8();
  view.parallaxc = map.parallaxc;
  view.pmultx = view.pmulty = map.pmult;
  view.pdivx = view.pdivy = map.pdiv;
  in.bytes(map.reserved30, sizeof map.reserved30);
  map.reserved60 = in.u8();
  map.saveenabled = in.u8();
  map.startx = in.u16();
  map.starty = in.u16();
  map.reserved66 = in.u8();
  map.reserved67 = in.u8();
  map.width = in.u16();
  map.height = in.u16();
  map.compression = in.u8();
  r.check("the header");
  if (map.compression != 0) fatal("*error* MAP compression not yet supported.");
  // The fields above end at offset 73; these 27 bytes fill the header to mapheaderbytes, where
  // layer 0 starts.
  in.skip(27);
  r.check("the header");
  checkinside(r, map.kspname, "tile-set name");
  checkinside(r, map.musicname, "music name");
}

void readlayers(mapreader& r) {
  // A figure's pixel position is 16 bits: 4096 tiles of 16 pixels is all it reaches.
  if (map.width > maxmaptiles || map.height > maxmaptiles)
    r.fail(std::to_string(map.width) + " x " + std::to_string(map.height) + " tiles is more than " +
           std::to_string(maxmaptiles) + " tiles across or down");
  std::size_t cells = static_cast<std::size_t>(map.width) * map.height;
  if (cells == 0) r.fail("the map has no cells (width " + std::to_string(map.width) +
                         ", height " + std::to_string(map.height) + ")");
  if (cells > buffers.tilelayer0.size() || cells > buffers.infolayer.size())
    r.fail(std::to_string(map.width) + " x " + std::to_string(map.height) +
           " tiles is more than the map buffers hold (" +
           std::to_string(buffers.tilelayer0.size()) + " cells)");
  // Five bytes a cell: two 16-bit layers and one info byte. The length is tested once for all
  // three, so the loops below need no check; 30 x 20 cells take 3000 bytes.
  if (!r.in.has(5 * cells)) r.fail("the file ends inside the tile layers");
  for (std::size_t i = 0; i < cells; ++i) buffers.tilelayer0[i] = r.in.u16();
  for (std::size_t i = 0; i < cells; ++i) buffers.tilelayer1[i] = r.in.u16();
  r.in.bytes(buffers.infolayer.data(), cells);
}

void readzones(mapreader& r) {
  for (zoneinfo& z : maptables.zones) {
    // A record is 16 + 2 + 1 + 1 + 1 + 30 + 1 = 52 bytes. Only 30 bytes of the place name are
    // read, so the 31st in location stays 0.
    r.in.skip(16);
    z.event = r.in.u16();
    z.chance = r.in.u8();
    z.delay = r.in.u8();
    z.adjacent = r.in.u8();
    std::memset(z.location, 0, sizeof z.location);
    r.in.bytes(z.location, 30);
    r.in.skip(1);
  }
  r.check("the zone table");
}

void readchrlist(mapreader& r) {
  for (int k = 0; k < numchrnames; ++k) {
    char* entry = maptables.chrlist[k];
    std::memset(entry, 0, namefield + 1);
    if (k < mapchrslots) {
      r.namefieldinto(entry, ("sprite-file name " + std::to_string(k)).c_str());
      // A cut leaves the entry empty, which passes here; the check after the loop reports it.
      checkinside(r, entry, "sprite-file name");
    } else {
      r.in.bytes(entry, namefield);  // never loaded; kept terminated
    }
  }
  r.check("the sprite-file list");
}

void readentities(mapreader& r) {
  std::uint32_t n = r.in.u32();
  r.check("the entity count");
  if (n > static_cast<std::uint32_t>(maxmapentities))
    r.fail("it holds " + std::to_string(n) + " entities; there are slots for " +
           std::to_string(maxmapentities));
  if (!r.in.has(static_cast<std::size_t>(n) * entityrecordsize))
    r.fail("the file ends inside the entities");
  map.entitycount = n;
  for (std::uint32_t k = 0; k < n; ++k) {
    entity& e = entityslots[firstmapchrslot + k];
    readentity(r.in, e);
    // The file stores tiles, so locx and locy must take them before x and y become pixels. Tile 3
    // gives locx 3 and x 48.
    e.locx = e.x;
    e.locy = e.y;
    e.x = static_cast<std::uint16_t>(e.x * 16u);
    e.y = static_cast<std::uint16_t>(e.y * 16u);
  }
}

void readmovescripts(mapreader& r) {
  std::uint8_t m = r.in.u8();
  std::uint32_t size = r.in.u32();
  r.check("the movement scripts");
  if (m > maxmovescripts)
    r.fail("it holds " + std::to_string(m) + " movement scripts; the table holds " +
           std::to_string(maxmovescripts));
  if (size > buffers.movementtext.size())
    r.fail("its movement scripts take " + std::to_string(size) + " bytes; the buffer holds " +
           std::to_string(buffers.movementtext.size()));
  maptables.movescriptcount = m;
  maptables.movescriptsize = size;
  // Clears all 100 entries, so that no offset of an earlier map remains behind the m new ones.
  for (int k = 0; k < maxmovescripts; ++k) maptables.movescriptofs[k] = 0;
  for (int k = 0; k < m; ++k) maptables.movescriptofs[k] = r.in.u32();
  r.check("the movement scripts");
  for (int k = 0; k < m; ++k)
    if (maptables.movescriptofs[k] >= size)
      r.fail("movement script " + std::to_string(k) + " starts at " +
             std::to_string(maptables.movescriptofs[k]) + ", beyond its " +
             std::to_string(size) + " bytes of text");
  if (!r.in.has(size)) r.fail("the file ends inside the movement scripts");
  std::fill(buffers.movementtext.begin(), buffers.movementtext.end(), 0);
  r.in.bytes(buffers.movementtext.data(), size);
}

}  // namespace

std::uint64_t largestmapfile() {
  std::uint64_t cells = std::max(buffers.tilelayer0.size(), buffers.infolayer.size());
  // The script count is one byte, hence 255 offsets here although readmovescripts stops above 100:
  // the sum may be too high for that section, but not too low. The buffer sizes enter it, so the
  // buffers must be allocated first.
  return mapheaderbytes + 5 * cells + numzones * zoneinfobytes + numchrnames * namefield + 4 +
         std::uint64_t{maxmapentities} * entityrecordsize + 1 + 4 + 4 * 255 + buffers.movementtext.size() +
         4 + 4 * std::uint64_t{bytecode::maxscripts} + buffers.mapcode.size();
}

void readmapfile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  mapreader r{name, dosfile::Reader(bytes)};
  // The readers share r's position, so they must run in file order. They store as they go: after a
  // fatal error the globals are partly filled.
  readheader(r);
  readlayers(r);
  readzones(r);
  readchrlist(r);
  readentities(r);
  readmovescripts(r);
  // One past the last figure: a single entity, in slot 5, gives 6.
  entityend = static_cast<std::int32_t>(map.entitycount) + 5;
  readscriptblock(r.in, mapscripts, buffers.mapcode, name);
}

}  // namespace kolma
