/*
 * Checks the map and tile-set readers and loadmap, from bytes built by the fixtures up to whole
 * games that are played. samplespec and smalltiles describe a good map and tile set; the refusal
 * tests write them out, spoil one thing at a time and compare the exact fatal message. Engine
 * state is global, so freshengine renews it between cases, and fatalthrows turns a fatal error
 * into an exception. fatalmessage returns its text, or an empty string when nothing was refused.
 * The LoadMap tests add a game directory through mapgame, or a started game through onemapgame.
 */
#include "engine/mapfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "bytecode/opcodes.h"
#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/entity.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/testing/onemapgame.h"
#include "engine/testing/peakmemory.h"
#include "engine/loadmap.h"
#include "engine/mapstate.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/render.h"
#include "engine/scriptfile.h"
#include "engine/tileanim.h"
#include "engine/tileset.h"
#include "engine/viewstate.h"
#include "fixtures/kcemit.h"
#include "fixtures/mapfile.h"
#include "fixtures/pictures.h"
#include "fixtures/tileset.h"

namespace kolma {
namespace {

using fixtures::mapspec;

// A 30 x 20 map whose cells and sections each hold values of their own.
mapspec samplespec() {
  // The values tell the sections apart: layer 0 counts from 0, layer 1 from 1000, and the info
  // bytes wrap at 256. A cell read from the wrong place or with the wrong width shows up as a
  // wrong number.
  mapspec m;
  m.kspname = "TILES.KSP";
  m.width = 30;
  m.height = 20;
  m.startx = 4;
  m.starty = 6;
  m.parallaxc = 3, m.pmult = 2, m.pdiv = 5, m.saveenabled = 0;
  for (int i = 0; i < 600; ++i) {
    m.layer0.push_back(static_cast<std::uint16_t>(i));
    m.layer1.push_back(static_cast<std::uint16_t>(1000 + i));
    m.infolayer.push_back(static_cast<std::uint8_t>(i % 256));
  }
  m.zones.resize(128);
  // The first and last of the 128 zones are filled, so a wrong record size shows at the far end.
  // 0xBEEF is above 32767 and would turn negative if read as signed.
  m.zones[0] = {7, 8, 9, 1, "Meadow"};
  m.zones[127] = {0xBEEF, 1, 2, 0, "The far end"};
  m.chrlist = {"VILLAGER.CHR"};
  fixtures::mapentity e;
  e.x = 3, e.y = 7, e.chrindex = 5, e.event = 12, e.speed = 2, e.movecode = 4;
  m.entities = {e};
  // With their NULs the two texts take 5 + 3 = 8 bytes, so the second starts at offset 5.
  m.movescripts = {"D3R2", "U1"};
  fixtures::kcblock events;
  events.script().set(27, bytecode::asgset, fixtures::k(77)).end();  // GP = 77
  m.events = fixtures::scriptfile(events);
  return m;
}

TEST(MapFile, SectionOffsetsOfAThirtyByTwentyMap) {
  // With 600 cells, 100 header bytes + 1200 = 1300, + 1200 = 2500, + 600 = 3100; 128 zones of 52
  // bytes end at 9756, and 100 names of 13 bytes at 11056.
  maplayout l = maplayoutfor(30, 20);
  EXPECT_EQ(l.layer0, 100u);
  EXPECT_EQ(l.layer1, 1300u);
  EXPECT_EQ(l.infolayer, 2500u);
  EXPECT_EQ(l.zones, 3100u);
  EXPECT_EQ(l.chrlist, 9756u);
  EXPECT_EQ(l.entitycount, 11056u);
  // The writer lays the file out the same way.
  std::vector<std::uint8_t> bytes = fixtures::mapfile(samplespec());
  EXPECT_EQ(dosfile::le16(&bytes[1300]), 1000);
  EXPECT_EQ(bytes[2500 + 599], 599 % 256);
  EXPECT_EQ(dosfile::le16(&bytes[3100 + 16]), 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[9756])), "VILLAGER.CHR");
  EXPECT_EQ(dosfile::le32(&bytes[11056]), 1u);
}

TEST(MapFile, ReadsEverySection) {
  freshengine();
  fatalthrows = true;
  readmapfile("TEST.MAP", fixtures::mapfile(samplespec()));
  EXPECT_EQ(map.width, 30);
  EXPECT_EQ(map.height, 20);
  EXPECT_STREQ(map.kspname, "TILES.KSP");
  EXPECT_EQ(map.saveenabled, 0);
  EXPECT_EQ(view.parallaxc, 3);
  EXPECT_EQ(view.pmultx, 2);
  EXPECT_EQ(view.pmulty, 2);
  EXPECT_EQ(view.pdivy, 5);
  EXPECT_EQ(buffers.tilelayer0[599], 599);
  EXPECT_EQ(buffers.tilelayer1[0], 1000);
  EXPECT_EQ(buffers.infolayer[300], 300 % 256);
  EXPECT_EQ(maptables.zones[0].event, 7);
  EXPECT_EQ(maptables.zones[0].chance, 8);
  EXPECT_EQ(maptables.zones[0].delay, 9);
  EXPECT_EQ(maptables.zones[0].adjacent, 1);
  EXPECT_STREQ(maptables.zones[0].location, "Meadow");
  EXPECT_EQ(maptables.zones[127].event, 0xBEEF);
  EXPECT_STREQ(maptables.zones[127].location, "The far end");
  EXPECT_STREQ(maptables.chrlist[0], "VILLAGER.CHR");
  EXPECT_EQ(map.entitycount, 1u);
  EXPECT_EQ(entityend, 6);
  const entity& e = entityslots[5];
  EXPECT_EQ(e.x, 48);
  EXPECT_EQ(e.y, 112);
  EXPECT_EQ(e.locx, 3);
  EXPECT_EQ(e.locy, 7);
  EXPECT_EQ(e.event, 12u);
  EXPECT_EQ(e.speed, 2);
  EXPECT_EQ(e.movecode, 4);
  EXPECT_EQ(maptables.movescriptcount, 2);
  EXPECT_EQ(maptables.movescriptsize, 8u);
  EXPECT_EQ(maptables.movescriptofs[1], 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&buffers.movementtext[5])), "U1");
  EXPECT_EQ(mapscripts.count, 1u);
  EXPECT_GT(mapscripts.codesize, 0u);
}

// A width of 40000 is read as 40000, not as a negative number, and is then more than a
// figure's 16-bit pixel position reaches.
TEST(MapFile, WidthIsUnsigned) {
  freshengine();
  fatalthrows = true;
  mapspec m;
  m.width = 40000;
  m.height = 1;
  config.map = 40000;
  allocbuffers();
  EXPECT_EQ(fatalmessage([&] { readmapfile("WIDE.MAP", fixtures::mapfile(m)); }),
            "WIDE.MAP: 40000 x 1 tiles is more than 4096 tiles across or down");
  // readheader has stored the width before readlayers refuses it, so it can be looked at here; as
  // a signed 16-bit number it would be -25536.
  EXPECT_EQ(map.width, 40000);
}

TEST(MapFile, MapWithoutEventBlockHasNoEvents) {
  freshengine();
  fatalthrows = true;
  mapspec m = samplespec();
  // The file then ends right behind the movement text, which readmapfile accepts as a map with no
  // events.
  m.events.clear();
  readmapfile("RAW.MAP", fixtures::mapfile(m));
  EXPECT_EQ(mapscripts.count, 0u);
  EXPECT_EQ(mapscripts.codesize, 0u);
}

// Bad maps: each is refused with a message that names the file and what is wrong.
TEST(MapFile, RefusesWhatTheTablesCannotHold) {
  // Three ways to spoil the sample: with changes the description before it is written, cut
  // shortens the file, and patched overwrites bytes in place, for example to set a count that does
  // not match the data behind it.
  auto with = [](std::function<void(mapspec&)> f) {
    mapspec m = samplespec();
    f(m);
    return fixtures::mapfile(m);
  };
  auto cut = [](std::size_t size) {
    std::vector<std::uint8_t> b = fixtures::mapfile(samplespec());
    b.resize(size);
    return b;
  };
  auto patched = [](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> b = fixtures::mapfile(samplespec());
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  std::vector<std::uint8_t> full = fixtures::mapfile(samplespec());
  // The entity count ends at 11060 and the one entity record takes 88 bytes, so the script count
  // is at 11148, the text size at + 1, the offsets at + 5 and + 9 and the text at + 13.
  std::size_t movescripts = 11060 + 88;
  // Several limits are tried at the first value refused: 97 entities, 101 scripts, 0x4E21 = 20001
  // bytes of text, 4097 tiles across, and offset 8 in 8 bytes. 1000 x 200 keeps to the 4096 limit
  // but needs 200000 cells. Sprite name 19 is the last of the 20 that are loaded. A patched count
  // needs no matching data, since the reader tests it before it asks for the bytes behind.
  struct { const char* what; std::vector<std::uint8_t> bytes; const char* message; } cases[] = {
      {"empty", {}, "BAD.MAP: the file ends inside the header"},
      {"version 3", with([](mapspec& m) { m.version = 3; }), "*error* Incorrect MAP version."},
      {"compressed", with([](mapspec& m) { m.compression = 1; }),
       "*error* MAP compression not yet supported."},
      {"header cut", cut(60), "BAD.MAP: the file ends inside the header"},
      {"layers cut", cut(2000), "BAD.MAP: the file ends inside the tile layers"},
      {"zones cut", cut(5000), "BAD.MAP: the file ends inside the zone table"},
      {"names cut", cut(10000), "BAD.MAP: the file ends inside the sprite-file list"},
      {"count cut", cut(11058), "BAD.MAP: the file ends inside the entity count"},
      {"entities cut", cut(11100), "BAD.MAP: the file ends inside the entities"},
      {"scripts cut", cut(movescripts + 3), "BAD.MAP: the file ends inside the movement scripts"},
      {"text cut", cut(movescripts + 5 + 8 + 4),
       "BAD.MAP: the file ends inside the movement scripts"},
      {"no cells", with([](mapspec& m) { m.width = 0; }),
       "BAD.MAP: the map has no cells (width 0, height 20)"},
      {"wider than a position reaches", with([](mapspec& m) { m.width = 4097; m.height = 2; }),
       "BAD.MAP: 4097 x 2 tiles is more than 4096 tiles across or down"},
      {"taller than a position reaches", with([](mapspec& m) { m.width = 2; m.height = 5000; }),
       "BAD.MAP: 2 x 5000 tiles is more than 4096 tiles across or down"},
      {"too large", with([](mapspec& m) { m.width = 1000; m.height = 200; }),
       "BAD.MAP: 1000 x 200 tiles is more than the map buffers hold (150000 cells)"},
      {"97 entities", patched(11056, {97, 0, 0, 0}),
       "BAD.MAP: it holds 97 entities; there are slots for 96"},
      {"count above 2^31", patched(11056, {0, 0, 0, 0x80}),
       "BAD.MAP: it holds 2147483648 entities; there are slots for 96"},
      {"101 movement scripts", patched(movescripts, {101}),
       "BAD.MAP: it holds 101 movement scripts; the table holds 100"},
      {"long movement text", patched(movescripts + 1, {0x21, 0x4E, 0, 0}),
       "BAD.MAP: its movement scripts take 20001 bytes; the buffer holds 20000"},
      {"offset past the text", patched(movescripts + 9, {8, 0, 0, 0}),
       "BAD.MAP: movement script 1 starts at 8, beyond its 8 bytes of text"},
      {"tile set without NUL", patched(1, std::vector<std::uint8_t>(13, 'A')),
       "BAD.MAP: the tile-set name has no end within its 13 bytes"},
      {"sprite name without NUL", patched(9756 + 13 * 19, std::vector<std::uint8_t>(13, 'B')),
       "BAD.MAP: the sprite-file name 19 has no end within its 13 bytes"},
      {"tile set outside", with([](mapspec& m) { m.kspname = "..\\X.KSP"; }),
       "BAD.MAP: the tile-set name \"..\\X.KSP\" leads outside the game directory"},
      {"music outside", with([](mapspec& m) { m.musicname = "/etc/passwd"; }),
       "BAD.MAP: the music name \"/etc/passwd\" leads outside the game directory"},
      {"sprite outside", with([](mapspec& m) { m.chrlist = {"A.CHR", "C:\\B.CHR"}; }),
       "BAD.MAP: the sprite-file name \"C:\\B.CHR\" leads outside the game directory"},
  };
  for (auto& c : cases) {
    freshengine();
    fatalthrows = true;
    std::string got = fatalmessage([&] { readmapfile("BAD.MAP", c.bytes); });
    EXPECT_EQ(got, c.message) << c.what;
  }
  // Names 20 to 99 are never opened, so their bytes are not looked at.
  freshengine();
  std::vector<std::uint8_t> b = full;
  // Name 20, the first that is not loaded, gets 13 bytes without a NUL, the kind of patch that is
  // refused for name 19.
  std::fill_n(b.begin() + 9756 + 13 * 20, 13, 'C');
  EXPECT_EQ(fatalmessage([&] { readmapfile("BAD.MAP", b); }), "");
}

// Every prefix of a good map: each gives a clear message, never a crash; only a cut
// inside the event's code still reads as a map.
TEST(MapFile, EveryTruncationIsAnError) {
  std::vector<std::uint8_t> full = fixtures::mapfile(samplespec());
  // The event block opens with a 4-byte count and one 4-byte offset. From there on a cut falls
  // into the code.
  std::size_t code = full.size() - samplespec().events.size() + 8;  // count, one offset
  for (std::size_t size = 0; size < full.size(); size += 37) {
    freshengine();
    fatalthrows = true;
    std::vector<std::uint8_t> b(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
    std::string got = fatalmessage([&] { readmapfile("CUT.MAP", b); });
    bool nomessage = got.empty();
    // A cut exactly at the start of the block leaves a whole map without events; one that keeps
    // one to seven bytes of the block is an error.
    bool eventless = size == full.size() - samplespec().events.size();
    EXPECT_EQ(nomessage, size >= code || eventless) << size << ": " << got;
  }
}

fixtures::tilesetspec smalltiles() {
  // Tile i is filled with i + 1, so no tile is all zero and each can be told from its neighbours.
  // An animation gives start, end, delay and mode, in that order.
  fixtures::tilesetspec t;
  for (int i = 0; i < 768; ++i) t.palette.push_back(static_cast<std::uint8_t>(i % 64));
  for (int i = 0; i < 12; ++i) t.tiles.push_back(fixtures::solidtile(static_cast<std::uint8_t>(i + 1)));
  t.anims = {{3, 6, 12, 0}, {}, {8, 11, 2, 3}};
  return t;
}

TEST(TileSet, ReadsPaletteTilesAndAnimations) {
  freshengine();
  fatalthrows = true;
  std::vector<std::uint8_t> bytes = fixtures::tilesetfile(smalltiles());
  // 772 bytes come before the tiles, palette and tile count included; 12 tiles of 256 bytes and
  // 800 bytes of animations follow, 4644 in all.
  ASSERT_EQ(bytes.size(), 772u + 12 * 256 + 800);
  readtileset("TILES.KSP", bytes, true);
  EXPECT_EQ(tileset.numtiles, 12);
  EXPECT_EQ(activepalette[767], 767 % 64);
  EXPECT_EQ(buffers.tilegraphics[11 * 256 + 255], 12);
  EXPECT_EQ(tileset.anims[0].start, 3);
  EXPECT_EQ(tileset.anims[0].end, 6);
  EXPECT_EQ(tileset.anims[0].delay, 12);
  EXPECT_EQ(tileset.anims[2].mode, 3);
  ASSERT_NE(tilepixels(11), nullptr);
  EXPECT_EQ(tilepixels(12), nullptr);
  // The reload of the tiles leaves the palette alone.
  activepalette[0] = 63;
  readtileset("TILES.KSP", bytes, false);
  EXPECT_EQ(activepalette[0], 63);
}

TEST(TileSet, RefusesBadTileSets) {
  std::vector<std::uint8_t> good = fixtures::tilesetfile(smalltiles());
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
  fixtures::tilesetspec many = smalltiles();
  many.tiles.resize(1001);
  fixtures::tilesetspec far = smalltiles();
  far.anims[1] = {2040, 2048, 1, 0};
  fixtures::tilesetspec offfar = smalltiles();
  offfar.anims[1] = {2040, 9000, 0, 0};  // off: never steps, so never refused
  fixtures::tilesetspec nomode = smalltiles();
  // The range is as far out as in offfar and the delay is not 0, yet with mode 7 it is accepted:
  // the expected message is empty.
  nomode.anims[1] = {2040, 9000, 5, 7};
  struct { const char* what; std::vector<std::uint8_t> bytes; const char* message; } cases[] = {
      {"empty", {}, "T.KSP: the file ends inside the palette"},
      {"no count", cut(771), "T.KSP: the file ends before the tile count"},
      {"tiles cut", cut(772 + 256 * 3), "T.KSP: the file ends inside the tiles"},
      {"animations cut", cut(good.size() - 1), "T.KSP: the file ends inside the animations"},
      {"more tiles than the buffer", fixtures::tilesetfile(many),
       "T.KSP: 1001 tiles are more than the tile buffer holds (1000)"},
      {"animation past the table", fixtures::tilesetfile(far),
       "T.KSP: animation 1 runs over tile values 2040 to 2048; the translation table ends at 2047"},
      {"animation off", fixtures::tilesetfile(offfar), ""},
      {"animation without a mode", fixtures::tilesetfile(nomode), ""},
  };
  for (auto& c : cases) {
    freshengine();
    fatalthrows = true;
    EXPECT_EQ(fatalmessage([&] { readtileset("T.KSP", c.bytes, true); }), c.message) << c.what;
  }
}

// A game directory with a map, its tile set and one sprite sheet.
struct mapgame {
  ingamedir game{"loadmap"};
  explicit mapgame(const mapspec& m = samplespec()) {
    freshengine();
    game.dir.write("TEST.MAP", fixtures::mapfile(m));
    // This file and the sprite sheet are written in another case than the map names them
    // (TILES.KSP, VILLAGER.CHR), so a load has to find them regardless of case.
    game.dir.write("tiles.ksp", fixtures::tilesetfile(smalltiles()));
    std::vector<fixtures::picture> frames(30, fixtures::picture(16, 32, 99));
    game.dir.write("Villager.chr", fixtures::spritesheetfile(frames));
    // A target left set would replace the map's start, and an old gp of 77 would look as if event
    // 0 had run.
    targettile = targettilestate{};
    gp = 0;
  }
};

TEST(LoadMap, LoadsTileSetSpritesPlacesThePartyAndRunsEventZero) {
  mapgame g;
  // Leftovers of an earlier map: the load must stop the step of a party figure and put tileidx[5]
  // back to 5.
  entityslots[2].moving = 3;
  tileidx[5] = 9;
  loadmap("test.map");
  EXPECT_STREQ(maptables.mapname, "test.map");
  EXPECT_EQ(tileset.numtiles, 12);
  EXPECT_EQ(tileidx[5], 5u);
  // The first name in the list goes to sprite slot 5, seen by the sheet's pixel value 99. Slot 6
  // has no name and stays 0.
  EXPECT_EQ(buffers.chrbank[5 * chrslotbytes], 99);
  EXPECT_EQ(buffers.chrbank[6 * chrslotbytes], 0);
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(entityslots[slot].x, 64);
    EXPECT_EQ(entityslots[slot].y, 96);
    EXPECT_EQ(entityslots[slot].locx, 4);
    EXPECT_EQ(entityslots[slot].locy, 6);
    EXPECT_EQ(entityslots[slot].moving, 0);
  }
  EXPECT_EQ(gp, 77);  // map event 0 ran
}

// Bytes behind the event block (an older, longer block, or anything else) are never read:
// gigabytes of them take no memory, and the map plays as it would without them.
TEST(LoadMap, BytesBehindTheEventBlockAreNeverRead) {
  mapgame g;
  std::error_code ec;
  // Grows the file to 2 GiB. A load that held all of it would need that much memory, eight times
  // the 256 MiB allowed below.
  std::filesystem::resize_file(g.game.dir.file("TEST.MAP"), 2ull << 30, ec);
  ASSERT_FALSE(ec) << ec.message();
  EXPECT_LT(peakgrowth([] { loadmap("TEST.MAP"); }), 256ll << 20);
  EXPECT_EQ(gp, 77);  // map event 0 ran
}

TEST(LoadMap, TargetTileReplacesTheStart) {
  mapgame g;
  // Column 9 and row 2 take the place of the map's 4, 6, for the whole party: slot 3 is checked at
  // pixel row 2 * 16 = 32.
  targettile = {true, 9, 2};
  loadmap("TEST.MAP");
  EXPECT_EQ(entityslots[0].locx, 9);
  EXPECT_EQ(entityslots[3].y, 32);
}

TEST(LoadMap, EmptyFirstSpriteNameLeavesItsSlot) {
  mapspec m = samplespec();
  m.chrlist = {"", "VILLAGER.CHR"};
  mapgame g(m);
  // Set after mapgame, whose constructor renews the engine, and before the load. An empty name
  // leaves the slot as it was and does not move the names behind it up: the second one still goes
  // to slot 6.
  buffers.chrbank[5 * chrslotbytes] = 42;
  loadmap("TEST.MAP");
  EXPECT_EQ(buffers.chrbank[5 * chrslotbytes], 42);
  EXPECT_EQ(buffers.chrbank[6 * chrslotbytes], 99);
}

TEST(LoadMap, MissingFilesAreFatal) {
  // Each case breaks one link of the load: the map itself, the tile set it names, or a sprite file
  // from its list. The other files are in place, so the message must come from that link.
  struct { const char* what; std::function<void(mapspec&)> change; const char* map; const char* message; } cases[] = {
      {"no map", [](mapspec&) {}, "NONE.MAP", "Could not open specified MAP file."},
      {"no tile set", [](mapspec& m) { m.kspname = "NONE.KSP"; }, "TEST.MAP",
       "Could not open specified KSP file."},
      {"no sprite sheet", [](mapspec& m) { m.chrlist = {"GHOST.CHR"}; }, "TEST.MAP",
       "Could not open sprite file GHOST.CHR named by TEST.MAP."},
  };
  for (auto& c : cases) {
    mapspec m = samplespec();
    c.change(m);
    mapgame g(m);
    EXPECT_EQ(fatalmessage([&] { loadmap(c.map); }), c.message) << c.what;
  }
}

// In the game: a map's name must fit the 13 bytes a save keeps of it, so a game on it can
// be loaded again; a longer one is refused at the load, by NEWGAME and MAPSWITCH alike.
TEST(LoadMap, ANameLongerThanASaveKeepsIsRefused) {
  // The extension counts: FOREST01.MAP has 12 characters and fits 13 bytes with its NUL,
  // FORESTCAVE01.MAP has 16.
  struct {
    const char* what;
    const char* mapname;  // the map file's name, without ".MAP"
    std::string startup;
    std::string event;  // TEST.MAP's event 0, when the game starts there
    std::string end;
  } cases[] = {
      {"twelve characters", "FOREST01", "NEWGAME(\"FOREST01.MAP\");", "", "arrived \n"},
      {"thirteen by NEWGAME", "FORESTCAVE01", "NEWGAME(\"FORESTCAVE01.MAP\");", "",
       "The map name FORESTCAVE01.MAP is longer than 12 characters. \n"},
      {"thirteen by MAPSWITCH", "TEST", "NEWGAME(\"TEST.MAP\");",
       "MAPSWITCH(\"FORESTCAVE01.MAP\", 0, 0, 1);\n",
       "The map name FORESTCAVE01.MAP is longer than 12 characters. \n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    onemapgame game("longmapname" + std::to_string(n++));
    game.mapname = c.mapname;
    game.startup = c.startup;
    game.events = "EVENT {\n" + c.event + "QUIT(\"arrived\");\n}\n";
    game.prepare();
    // The long-named map exists in every case, so the refusal comes from the length of the name
    // and not from a missing file.
    game.dir.write("FORESTCAVE01.MAP", fixtures::mapfile(game.map));
    std::string out = game.play("3000 end\n");
    EXPECT_TRUE(outputends(out, c.end)) << c.what << ": " << out;
  }
}

// In the game: a map as wide or tall as a figure's 16-bit pixel position reaches plays to
// its last column; a wider or taller one is refused as damaged.
TEST(LoadMap, MapsBeyondWhatAPositionReachesAreRefused) {
  // Tile 4095 lies at pixel 65520, which still fits 16 bits, so 4096 is accepted both across and
  // down, and 4097 is the first size refused.
  struct {
    const char* what;
    std::uint16_t width, height, startx, starty;
    std::string end;
  } cases[] = {
      {"4096 wide, at its last column", 4096, 20, 4095, 5, "at 4095, 5 \n"},
      {"4096 tall, at its last row", 20, 4096, 5, 4095, "at 5, 4095 \n"},
      {"5000 wide", 5000, 20, 4500, 5, "TEST.MAP: 5000 x 20 tiles is more than 4096 tiles across or down \n"},
      {"4097 tall", 20, 4097, 5, 4096, "TEST.MAP: 20 x 4097 tiles is more than 4096 tiles across or down \n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    onemapgame game("widemap" + std::to_string(n++));
    game.map.width = c.width, game.map.height = c.height;
    game.map.startx = c.startx, game.map.starty = c.starty;
    // The event compares both coordinates with the start, so a party put on another tile ends the
    // game with a different text and the case fails.
    game.events =
        "EVENT {\n  IF (LOCX == " + std::to_string(c.startx) + " && LOCY == " + std::to_string(c.starty) +
        ") { QUIT(\"at " + std::to_string(c.startx) + ", " + std::to_string(c.starty) +
        "\"); }\n  QUIT(\"somewhere else\");\n}\n";
    std::string out = game.run("3000 end\n");
    EXPECT_TRUE(outputends(out, c.end)) << c.what << ": " << out;
  }
}

}  // namespace
}  // namespace kolma
