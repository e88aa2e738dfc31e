// Script variables: widths, index ranges, read-only rules and side effects.
#include <gtest/gtest.h>

#include <string>

#include "bytecode/variables.h"
#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/controls.h"
#include "engine/enemies.h"
#include "engine/entity.h"
#include "engine/keyboard.h"
#include "engine/mapstate.h"
#include "engine/party.h"
#include "engine/variables.h"
#include "engine/viewstate.h"

namespace {

using namespace kolma;
using bytecode::varclass;
using bytecode::varwidth;

struct Variables : ::testing::Test {
  void SetUp() override {
    buffers.kcdatabuf.assign(64, 0);
    for (auto& e : entityslots) e = entity{};
    for (auto& c : roster) c = character{};
    for (auto& s : enemyslots) s = enemyinfo{};
    numchars = 0;
    for (auto& p : partyorder) p = 0;
    for (auto& k : keystate) k = 0;
    controls = controlstate{};
  }
};

int number(const char* name) {
  bytecode::varref r = bytecode::findvariable(name);
  EXPECT_NE(r.var, nullptr) << name;
  return r.var ? r.var->number : -1;
}
std::int32_t get(const char* name, std::int32_t i1 = 0, std::int32_t i2 = 0) {
  bytecode::varref r = bytecode::findvariable(name);
  switch (r.cls) {
    case varclass::scalar: return readvar(r.var->number);
    case varclass::index1: return readvar1(r.var->number, i1);
    default: return readvar2(r.var->number, i1, i2);
  }
}
void put(const char* name, std::int32_t value, std::int32_t i1 = 0, std::int32_t i2 = 0) {
  bytecode::varref r = bytecode::findvariable(name);
  switch (r.cls) {
    case varclass::scalar: writevar(r.var->number, value); break;
    case varclass::index1: writevar1(r.var->number, i1, value); break;
    default: writevar2(r.var->number, i1, i2, value); break;
  }
}

// What a store of v keeps, by width.
std::int32_t kept(varwidth w, std::int32_t v) {
  switch (w) {
    case varwidth::s8: return static_cast<std::int8_t>(v);
    case varwidth::u8: return static_cast<std::uint8_t>(v);
    case varwidth::s16: return static_cast<std::int16_t>(v);
    case varwidth::u16: return static_cast<std::uint16_t>(v);
    default: return v;
  }
}

// An index inside the range of every class-6 variable: flag, VAR, scan code, data byte,
// entity slot, roster number and enemy slot all accept 2.
constexpr std::int32_t anyindex = 2;

// Every variable that stores keeps exactly its width; the ones the engine gives no
// write keep their value. ITEMS is the one exception (it keeps a byte), below.
TEST_F(Variables, StoresKeepTheirWidth) {
  const std::int32_t value = 0x1234F687;
  for (varclass c : {varclass::scalar, varclass::index1, varclass::index2}) {
    for (const bytecode::variable& v : bytecode::vartable(c)) {
      std::string name = v.name;
      if (v.width == varwidth::computed || name == "ITEMS") continue;
      bool stores = !v.readonly || name.rfind("ENEMY.", 0) == 0;
      std::int32_t before = get(v.name, anyindex, anyindex);
      put(v.name, value, anyindex, anyindex);
      EXPECT_EQ(get(v.name, anyindex, anyindex), stores ? kept(v.width, value) : before) << name;
    }
  }
}

// Two variables that shared a field would overwrite each other: write every storing
// class-6 variable of one index a value of its own, then read them all back.
TEST_F(Variables, IndexedVariablesHaveFieldsOfTheirOwn) {
  const auto& table = bytecode::indexvars;
  auto stores = [](const bytecode::variable& v) {
    return !v.readonly || std::string(v.name).rfind("ENEMY.", 0) == 0;
  };
  for (auto it = table.rbegin(); it != table.rend(); ++it) {  // ENTITY.LOCX clears MOVING
    if (stores(*it)) writevar1(it->number, anyindex, 10 + it->number);
  }
  for (const auto& v : table) {
    if (stores(v)) {
      EXPECT_EQ(readvar1(v.number, anyindex), 10 + v.number) << v.name;
    }
  }
  EXPECT_EQ(roster[1].curhp, 10 + number("CURHP"));
  EXPECT_EQ(entityslots[2].chasedist, 10 + number("ENTITY.CHASEDIST"));
  EXPECT_EQ(enemyslots[1].script, 10 + number("ENEMY.SCRIPT"));
}

TEST_F(Variables, ValuesAndRanges) {
  const struct {
    const char* name;
    std::int32_t i1, i2, value, reads;
  } rows[] = {
      {"FLAGS", 3, 0, 40000, -25536},
      {"FLAGS", 3, 0, -1, -1},
      {"FLAGS", 15999, 0, 5, 5},
      {"FLAGS", 16000, 0, 5, 0},
      {"FLAGS", -1, 0, 5, 0},
      {"VAR", 9, 0, 7, 7},
      {"VAR", 10, 0, 7, 0},
      {"KEY", 127, 0, 1, 1},
      {"KEY", 128, 0, 1, 0},
      {"KCDATABUF", 5, 0, 200, -56},
      {"KCDATABUF", 63, 0, 1, 1},
      {"KCDATABUF", 64, 0, 1, 0},  // the buffer as allocated, not the largest it could be
      {"SPEED", 5, 0, 260, 4},
      {"SPEED", 100, 0, 3, 3},
      {"SPEED", 101, 0, 3, 0},
      {"CURHP", 1, 0, 50, 50},
      {"CURHP", 30, 0, 50, 50},
      {"CURHP", 0, 0, 50, 0},
      {"CURHP", 31, 0, 50, 0},
      {"ENEMY.CURHP", 5, 0, 9, 9},
      {"ENEMY.CURHP", 0, 0, 9, 0},
      {"ENEMY.CURHP", 6, 0, 9, 0},
      {"ENEMY.CURHP", INT32_MIN, 0, 9, 0},
      {"CURHP", INT32_MIN, 0, 9, 0},
      {"PARTYINDEX", INT32_MIN, 0, 0, 0},
      {"XP", 1, 0, 9, 0},
      {"ITEMS", 0, 6, 200, 200},
      {"ITEMS", 0, 6, 300, 44},
      {"ITEMS", 29, 23, 1, 1},
      {"ITEMS", 30, 0, 1, 0},
      {"ITEMS", 0, 24, 1, 0},
      {"SCREEN", 319, 199, 257, 1},
      {"SCREEN", 320, 0, 1, 0},
      {"SCREEN", 0, 200, 1, 0},
      {"SCREEN", -1, 0, 1, 0},
      {"RANDOM", 3, 3, 0, 3},
      {"RANDOM", 5, 4, 0, 5},  // an empty range has no divisor: lo
      {"NUMCHARS", 0, 0, 3, 0},
      {"TIMER", 0, 0, -1, -1},
  };
  for (const auto& r : rows) {
    put(r.name, r.value, r.i1, r.i2);
    EXPECT_EQ(get(r.name, r.i1, r.i2), r.reads) << r.name << "(" << r.i1 << ", " << r.i2 << ")";
  }
  EXPECT_EQ(readvar(68), 0);
  EXPECT_EQ(readvar1(60, 0), 0);
  EXPECT_EQ(readvar2(3, 0, 0), 0);
  writevar(200, 1);  // nothing to write
}

TEST_F(Variables, RandomStaysInItsRange) {
  for (int i = 0; i < 200; ++i) {
    std::int32_t r = get("RANDOM", 1, 6);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
  }
}

TEST_F(Variables, ButtonsAndDirectionsWriteTheKeyTable) {
  const struct {
    const char* name;
    int scancode;
    std::uint8_t controlstate::*control;
  } rows[] = {
      {"B1", config.kb[0], &controlstate::b1}, {"B2", config.kb[1], &controlstate::b2},
      {"B3", config.kb[2], &controlstate::b3}, {"B4", config.kb[3], &controlstate::b4},
      {"UP", 72, &controlstate::up},           {"DOWN", 80, &controlstate::down},
      {"LEFT", 75, &controlstate::left},       {"RIGHT", 77, &controlstate::right},
  };
  for (const auto& r : rows) {
    put(r.name, 1);
    EXPECT_EQ(keystate[r.scancode], 1) << r.name;
    EXPECT_EQ(controls.*r.control, 1) << r.name;
    EXPECT_EQ(get(r.name), 1) << r.name;
    put(r.name, 0);
    EXPECT_EQ(keystate[r.scancode], 0) << r.name;
  }
  // The next reading of the controls sees what a script wrote.
  put("B1", 1);
  put("LEFT", 1);
  controls = controlstate{};
  readcontrols();
  EXPECT_EQ(controls.b1, 1);
  EXPECT_EQ(controls.left, 1);
  EXPECT_EQ(controls.b2, 0);
  put("B1", 0);
  put("LEFT", 0);
  // A configured scan code outside the key table writes only the control.
  std::uint8_t saved = config.kb[0];
  config.kb[0] = 200;
  put("B1", 1);
  EXPECT_EQ(controls.b1, 1);
  config.kb[0] = saved;
}

TEST_F(Variables, EntityLocationJumpsAndStops) {
  entity& e = entityslots[7];
  e.moving = 3;
  e.movecount = 9;
  e.x = 5;
  put("ENTITY.LOCX", 12, 7);
  EXPECT_EQ(e.locx, 12);
  EXPECT_EQ(e.x, 192);
  EXPECT_EQ(e.moving, 0);
  EXPECT_EQ(e.movecount, 0);
  e.moving = 1;
  put("ENTITY.LOCY", 4097, 7);  // 16 x 4097 does not fit the pixel field: it wraps
  EXPECT_EQ(e.locy, 4097);
  EXPECT_EQ(e.y, static_cast<std::uint16_t>(4097 * 16));
  EXPECT_EQ(e.moving, 0);
}

// During a step LOCX follows the pixels, CURZONE and the tiles the destination tile.
TEST_F(Variables, LeaderPositionAndTheTilesUnderIt) {
  map.width = 4;
  map.height = 3;
  buffers.infolayer.assign(12, 0);
  buffers.tilelayer0.assign(12, 0);
  buffers.tilelayer1.assign(12, 0);
  buffers.infolayer[1 * 4 + 3] = (5 << 1) | 1;
  buffers.tilelayer0[1 * 4 + 3] = 700;
  buffers.tilelayer1[1 * 4 + 3] = 65535;
  entity& leader = entityslots[0];
  leader.x = 2 * 16 + 9;  // half-way from column 2 to column 3
  leader.y = 16;
  leader.locx = 3;
  leader.locy = 1;
  EXPECT_EQ(get("LOCX"), 2);
  EXPECT_EQ(get("LOCY"), 1);
  EXPECT_EQ(get("CURZONE"), 5);
  EXPECT_EQ(get("TILEB"), 700);
  EXPECT_EQ(get("TILEF"), 65535);
  leader.locx = 4;  // off the map
  EXPECT_EQ(get("CURZONE"), 0);
  EXPECT_EQ(get("TILEB"), 0);
  map.width = 100;  // a map larger than its loaded layers
  leader.locx = 50;
  EXPECT_EQ(get("TILEF"), 0);
  map = mapheader{};
}

TEST_F(Variables, PartyLookups) {
  numchars = 2;
  partyorder[0] = 4;  // roster record 3 leads
  partyorder[1] = 1;
  partyorder[2] = 9;  // beyond the party
  roster[3].itemcount = 7;
  roster[3].items[6] = 55;
  roster[3].items[7] = 66;  // beyond its item count
  roster[0].itemcount = 6;
  roster[0].items[2] = 77;  // equipped
  roster[8].itemcount = 7;
  roster[8].items[6] = 88;  // not in the party
  entityslots[0].facing = 2;
  const struct {
    const char* name;
    std::int32_t index, reads;
  } rows[] = {
      {"PARTYINDEX", 1, 3},  {"PARTYINDEX", 2, 0}, {"PARTYINDEX", 0, 0}, {"PARTYINDEX", 6, 0},
      {"CHAR", 4, 1},        {"CHAR", 1, 2},       {"CHAR", 9, 0},       {"CHAR", 0, 0},
      {"ITEM", 55, 1},       {"ITEM", 77, 1},      {"ITEM", 66, 0},      {"ITEM", 88, 0},
      {"FACING", 2, 1},      {"FACING", 0, 0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(get(r.name, r.index), r.reads) << r.name << "(" << r.index << ")";
  EXPECT_EQ(get("CHAR", get("PARTYINDEX", 1) + 1), 1);
}

TEST_F(Variables, ViewSwitchesStartAsTheViewDoes) {
  viewswitches fresh;
  view = fresh;
  const struct {
    const char* name;
    std::int32_t reads;
  } rows[] = {
      {"DRAWPARTY", 1}, {"CAMERATRACKING", 1}, {"LAYER0", 1},         {"LAYER1", 1},
      {"DRAWENTITIES", 1}, {"FOREGROUNDLOCK", 1}, {"LAYERKC", 0},     {"QUAKE", 0},
  };
  for (const auto& r : rows) EXPECT_EQ(get(r.name), r.reads) << r.name;
}

}  // namespace
