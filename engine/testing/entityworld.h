// For tests of the map's figures: a 20 x 20 map of free cells, the leader at (10, 10),
// the other party slots off the map, and map event 1 adding one to GP.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "bytecode/opcodes.h"
#include "bytecode/variables.h"
#include "dosfile/lebytes.h"
#include "engine/buffers.h"
#include "engine/entity.h"
#include "engine/entityio.h"
#include "engine/fatal.h"
#include "engine/testing/freshengine.h"
#include "engine/interpreter.h"
#include "engine/mapentities.h"
#include "engine/mapfile.h"
#include "engine/mapstate.h"
#include "engine/party.h"
#include "engine/random.h"
#include "engine/scriptfile.h"
#include "fixtures/kcemit.h"

namespace kolma {

struct entityworld {
  std::vector<std::uint8_t> events = std::vector<std::uint8_t>(256);

  entityworld() {
    freshengine();
    fatalthrows = true;
    seedrandom(5);
    map = mapheader{};
    map.width = map.height = 20;
    buffers.infolayer.assign(400, 0);
    maptables = loadedmap{};
    autoparty = 0;
    numchars = 1;
    partyorder[0] = 1;
    gp = 0;
    lastzone = zonesteps = 0;
    entityend = 5;
    place(0, 10, 10);
    for (int slot = 1; slot < 5; ++slot) {
      entityslots[slot].locx = entityslots[slot].locy = 65535;
    }
    fixtures::kcblock b;
    b.script().end();
    b.script().set(bytecode::findvariable("GP").var->number, bytecode::asginc).end();
    std::vector<std::uint8_t> file = fixtures::scriptfile(b);
    dosfile::Reader in(file);
    readscriptblock(in, mapscripts, events, "TEST.MAP");
  }
  ~entityworld() {
    mapscripts = scriptblock{};
    setcodebase(nullptr, 0);
  }

  static void place(int slot, int column, int row) {
    entity& e = entityslots[slot];
    e.x = static_cast<std::uint16_t>(column * 16);
    e.y = static_cast<std::uint16_t>(row * 16);
    e.locx = static_cast<std::uint16_t>(column);
    e.locy = static_cast<std::uint16_t>(row);
  }
  // A map figure in the next slot, standing at (column, row), updated every tick.
  static entity& figure(int column, int row) {
    int slot = entityend++;
    entityslots[slot] = entity{};
    place(slot, column, row);
    entityslots[slot].speed = 4;
    return entityslots[slot];
  }
  static void obstruct(int column, int row) { buffers.infolayer[row * 20 + column] |= 1; }
  static void zone(int column, int row, int z) {
    buffers.infolayer[row * 20 + column] = static_cast<std::uint8_t>((buffers.infolayer[row * 20 + column] & 1) | (z << 1));
  }
  // The map's movement scripts, each ended by its NUL.
  static void movescripts(const std::vector<std::string>& texts) {
    std::uint32_t at = 0;
    maptables.movescriptcount = static_cast<std::uint8_t>(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      maptables.movescriptofs[i] = at;
      std::memcpy(buffers.movementtext.data() + at, texts[i].c_str(), texts[i].size() + 1);
      at += static_cast<std::uint32_t>(texts[i].size() + 1);
    }
    maptables.movescriptsize = at;
  }
  // Figure walking map movement script n.
  static entity& walker(int column, int row, std::uint32_t n) {
    entity& e = figure(column, row);
    e.movecode = 4;
    e.movescript = n;
    return e;
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) entitiestick();
  }
};

}  // namespace kolma
