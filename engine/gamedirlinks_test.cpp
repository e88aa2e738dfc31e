// Symbolic links in a game directory, as a game unpacked from an archive can bring them:
// for every kind of name the engine opens (its own fixed names and the names its data
// gives), a link that leads out of the game directory is refused with the message of a
// name that leaves it, and a link that stays inside works like the file it leads to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/itemtables.h"
#include "engine/keyboard.h"
#include "engine/mapfile.h"
#include "engine/palettefiles.h"
#include "engine/party.h"
#include "engine/pcx.h"
#include "engine/pictures.h"
#include "engine/roster.h"
#include "engine/savegame.h"
#include "engine/startup.h"
#include "engine/tileset.h"
#include "fixtures/itemtables.h"
#include "fixtures/mapfile.h"
#include "fixtures/palette.h"
#include "fixtures/party.h"
#include "fixtures/pcxfile.h"
#include "fixtures/pictures.h"
#include "fixtures/setupcfg.h"
#include "fixtures/tileset.h"
#include "machine/machine.h"

namespace kolma {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A file of the game directory, the current one.
void writehere(const std::string& name, const std::vector<std::uint8_t>& content) {
  // The name is relative, so this must run while the game directory is the current one. The
  // temporary stream closes at the end of the statement, so the whole file is on disk before the
  // next call reads it. A file already there is overwritten, which is how the rows below replace
  // `PARTY.DAT`.
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                              static_cast<std::streamsize>(content.size()));
}

// The three names belong to a single party member. Each row that tests one of them varies that one
// and keeps the other two at the plain files from `writeparty`.
std::vector<std::uint8_t> partyfile(const std::string& chr, const std::string& cr2, const std::string& stats) {
  return bytes(fixtures::partyfile({{chr, cr2, stats}}));
}

// A save game of nobody, on the named map.
std::vector<std::uint8_t> saveon(const std::string& map) {
  savegame s{};
  // Copying at most one byte less than the array holds leaves the zero from `s{}` at the end, so a
  // long name is cut but still terminated.
  std::strncpy(s.mapname, map.c_str(), sizeof s.mapname - 1);
  return encodesavegame(s);
}

// The save-game functions report a refusal through their result and not through `fatal()`. Turning
// a false result into a fatal message lets these rows be compared through `fatalmessage` like the
// others; the wording is the test's own.
void needsave(bool read) {
  if (!read) fatal("refused like an unused slot");
}

// `BAD.MAP` is the file name the map rows hand to `readmapfile`. The tested name is quoted exactly
// as the map gives it, with any directory in front.
std::string outside(const std::string& what, const std::string& name) {
  return "BAD.MAP: the " + what + " \"" + name + "\" leads outside the game directory";
}

// One row of the table: a file, a way to make the engine open it, and the message expected when it
// is refused. `load` and `refusal` receive the name the variant arrived at, which differs from
// `file` once a directory stands in front. Rows with a fixed name ignore that argument.
struct source {
  const char* what;
  std::string file;                   // the file the engine opens, as it lies in the directory
  std::vector<std::uint8_t> content;  // what it holds
  bool named;                         // its name comes from data, so a directory may stand in front
  std::function<void(const std::string& name)> load;        // the data naming it `name`, then the load
  std::function<std::string(const std::string& name)> refusal;  // the message for a name that leaves
  // The message is the one a missing file gets: a name that leads out adds why.
  bool saysitleads = false;
};

std::vector<source> sources() {
  // Wraps a constant message in the signature of `refusal`, for rows whose base message does not
  // depend on the name.
  auto fixed = [](std::string message) { return [message](const std::string&) { return message; }; };
  std::vector<std::uint8_t> sheet = fixtures::spritesheetfile(std::vector<fixtures::picture>(30, fixtures::picture(16, 32, 7)));
  std::vector<std::uint8_t> portrait = fixtures::portraitfile(fixtures::picture(96, 96, 8));
  std::vector<std::uint8_t> tiles = fixtures::tilesetfile({fixtures::gamepalette(), {fixtures::solidtile(40)}, {}});
  // Builds a small map in which the callback sets the one name under test. Rows that use it
  // capture it by copy, because their functions run after `sources()` has returned.
  auto mapnaming = [](std::function<void(fixtures::mapspec&)> name) {
    fixtures::mapspec m;
    m.kspname = "OWN.KSP";
    m.width = 20, m.height = 13;
    name(m);
    return fixtures::mapfile(m);
  };
  return {
      {"SETUP.CFG", "SETUP.CFG", bytes(fixtures::setupcfgfile(fixtures::quietsetup())), false,
       [](const std::string&) { readsetup(); }, fixed("No SETUP.CFG - Please read SETUP.DOC"), true},
      {"KOLMA.PAL", "KOLMA.PAL", fixtures::gamepalette(), false,
       [](const std::string&) {
         std::vector<std::uint8_t> p(palettebytes);
         readpalette(p.data());
       },
       fixed("Fatal error: KOLMA.PAL not found"), true},
      {"SMALL.FNT", "SMALL.FNT", fixtures::fontfile(std::vector<fixtures::picture>(95, fixtures::picture(7, 9, 31))), false,
       [](const std::string&) {
         std::vector<std::uint8_t> glyphs(fontglyphs * smallfont.glyphbytes);
         readfont(smallfont, glyphs.data());
       },
       fixed("FATAL ERROR: Could not open SMALL.FNT."), true},
      {"ITEMS.DAT", "ITEMS.DAT", bytes("0\r\n"), false, [](const std::string&) { loaditems(); },
       fixed("Could not open ITEMS.DAT."), true},
      {"PARTY.DAT", "PARTY.DAT", partyfile("A.CHR", "A.CR2", "A.DAT"), false,
       [](const std::string&) { loadroster(); }, fixed("Fatal error: PARTY.DAT not found"), true},
      {"a save slot", "SAVEDAT.000", saveon("TOWN.MAP"), false,
       [](const std::string&) { needsave(loadsavegame("SAVEDAT.000", *std::make_unique<savegame>())); },
       fixed("refused like an unused slot")},
      {"STARTUP.SCR", "STARTUP.SCR", bytes("old"), false,
       [](const std::string&) {
         // `fileexists` only answers yes or no, so a link that leads out has to look the same as
         // no file at all.
         if (!fileexists("STARTUP.SCR")) fatal("absent");
       },
       fixed("absent")},
      {"a statistics file named by PARTY.DAT", "A.DAT", bytes(fixtures::statsfile({"Anna", {0, 40, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1}})), true,
       [](const std::string& name) {
         // `loadroster` itself opens the statistics file, so no character has to be added here.
         writehere("PARTY.DAT", partyfile("A.CHR", "A.CR2", name));
         loadroster();
       },
       fixed("Could not open character DAT file."), true},
      {"a sprite sheet named by PARTY.DAT", "A.CHR", sheet, true,
       [](const std::string& name) {
         // Sprite sheets are opened by `addcharacter`, not by `loadroster`, so the row needs both
         // calls. The count is set to 0 first so that the character joins an empty party.
         writehere("PARTY.DAT", partyfile(name, "A.CR2", "A.DAT"));
         loadroster();
         numchars = 0;
         addcharacter(1);
       },
       fixed("addcharacter(): CHR file not found"), true},
      {"a portrait named by PARTY.DAT", "A.CR2", portrait, true,
       [](const std::string& name) {
         // `A.CHR` stays the ordinary file here, so the sheet loads and the portrait is the only
         // name that can be refused.
         writehere("PARTY.DAT", partyfile("A.CHR", name, "A.DAT"));
         loadroster();
         numchars = 0;
         addcharacter(1);
       },
       fixed("addcharacter(): CR2 file not found"), true},
      {"a picture named by a script", "FACE.PCX", fixtures::pcxpicture(fixtures::picture(8, 8, 3), fixtures::gamepalette()), true,
       [](const std::string& name) { readpcxheader(name); }, fixed("Could not open specified PCX file."), true},
      {"a tile set as it is loaded", "TILES.KSP", tiles, true,
       [](const std::string& name) { loadtileset(name, false); }, fixed("Could not open specified KSP file."), true},
      {"the tile set a map names", "TILES.KSP", tiles, true,
       [=](const std::string& name) { readmapfile("BAD.MAP", mapnaming([&](fixtures::mapspec& m) { m.kspname = name; })); },
       [](const std::string& name) { return outside("tile-set name", name); }},
      {"the music a map names", "THEME.MOD", bytes("music"), true,
       [=](const std::string& name) { readmapfile("BAD.MAP", mapnaming([&](fixtures::mapspec& m) { m.musicname = name; })); },
       [](const std::string& name) { return outside("music name", name); }},
      {"a sprite sheet a map names", "B.CHR", sheet, true,
       [=](const std::string& name) { readmapfile("BAD.MAP", mapnaming([&](fixtures::mapspec& m) { m.chrlist = {name}; })); },
       [](const std::string& name) { return outside("sprite-file name", name); }},
      {"the map a save game names", "TOWN.MAP", bytes("map"), true,
       [](const std::string& name) { needsave(decodesavegame(saveon(name)).has_value()); },
       fixed("refused like an unused slot")},
  };
}

// What the game directory holds besides the file under test: a party of one.
void writeparty() {
  // These names are also the `file` of some rows. The test therefore calls this first and then
  // removes the row's own file, before putting a link or nothing in its place.
  writehere("PARTY.DAT", partyfile("A.CHR", "A.CR2", "A.DAT"));
  writehere("A.DAT", bytes(fixtures::statsfile({"Anna", {0, 40, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1}})));
  writehere("A.CHR", fixtures::spritesheetfile(std::vector<fixtures::picture>(30, fixtures::picture(16, 32, 7))));
  writehere("A.CR2", fixtures::portraitfile(fixtures::picture(96, 96, 8)));
}

enum class place { filelinkout, dirlinkout, leavingname, missing, filelinkin, dirlinkin };

struct variant {
  const char* what;
  place where;
  bool refused;
};
const variant variants[] = {
    {"through a file link out", place::filelinkout, true},
    {"through a directory link out", place::dirlinkout, true},
    {"by a name that leaves", place::leavingname, true},
    {"missing", place::missing, true},
    {"through a file link in", place::filelinkin, false},
    {"through a directory link in", place::dirlinkin, false},
};

TEST(GameDirectoryLinks, LinksOutAreRefusedLikeNamesThatLeaveAndLinksInWork) {
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  machine::configure();
  for (const source& s : sources()) {
    for (const variant& v : variants) {
      bool directory = v.where == place::dirlinkout || v.where == place::leavingname || v.where == place::dirlinkin;
      // Fixed names cannot carry a directory, and an absent file is tried only for them. A fixed
      // row such as `KOLMA.PAL` thus runs three variants, and a named row such as `FACE.PCX` runs
      // five.
      if ((directory && !s.named) || (v.where == place::missing && s.named)) continue;
      SCOPED_TRACE(std::string(s.what) + " " + v.what);
      fixtures::gamedir away("linksaway");
      ingamedir game("links");
      freshengine();
      std::memset(keystate, 0, sizeof keystate);
      writeparty();
      // `create_symlink` fails if the name is taken, so a file from `writeparty` has to go first.
      // Removing a name that does not exist is no error.
      fs::remove(s.file);
      std::string name = s.file;
      switch (v.where) {
        case place::filelinkout:
          away.write(s.file, s.content);
          fs::create_symlink(away.file(s.file), s.file);
          break;
        case place::dirlinkout:
          away.write(s.file, s.content);
          fs::create_symlink(away.path, "D");
          // The backslash has to count as a directory separator for this name to reach the link
          // `D`; the link that stays inside is tried with a forward slash.
          name = "D\\" + s.file;
          break;
        case place::leavingname:
          away.write(s.file, s.content);
          name = "..\\" + s.file;
          break;
        case place::missing: break;
        case place::filelinkin:
          game.dir.write("REAL/" + s.file, s.content);
          // A relative link target is resolved from the directory the link lies in, so this one
          // stays inside the game directory.
          fs::create_symlink("REAL/" + s.file, s.file);
          break;
        case place::dirlinkin:
          game.dir.write("REAL/" + s.file, s.content);
          fs::create_symlink("REAL", "H");
          name = "H/" + s.file;
          break;
      }
      // Worked out after the switch because the message may quote the final name. An empty string
      // means that the load must end without a fatal message.
      std::string expected = v.refused ? s.refusal(name) : "";
      // For `FACE.PCX` through the directory link this gives "Could not open specified PCX file.
      // (D\FACE.PCX: it leads outside the game directory)". A file that is merely missing gets the
      // first sentence alone.
      if (s.saysitleads && v.refused && v.where != place::missing)
        expected += " (" + name + ": it leads outside the game directory)";
      EXPECT_EQ(fatalmessage([&] { s.load(name); }), expected);
      // `config` is global, so settings read by the `SETUP.CFG` row would otherwise still be in
      // force for the next pair.
      config = setupconfig{};
    }
  }
}

}  // namespace
}  // namespace kolma
