// The 131 script variables as three tables of readers and writers.
#include "engine/variables.h"

#include <type_traits>

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/controls.h"
#include "engine/enemies.h"
#include "engine/entity.h"
#include "engine/keyboard.h"
#include "engine/mapstate.h"
#include "engine/music.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/random.h"
#include "engine/timer.h"
#include "engine/viewstate.h"

namespace kolma {

// The storage has two routes that must agree: readvar and writevar index it directly, and the
// first 26 rows of scalarvariables reach it through letter and setletter.
std::int32_t letters[26];
std::int32_t callargs[numcallargs];

namespace {

using i32 = std::int32_t;
using bytecode::scalarvars;
using bytecode::indexvars;
using bytecode::index2vars;

// Storing narrows to the field's own type, which is the variable's width; reading widens
// it back by its signedness.
template <typename T>
void store(T& field, i32 v) {
  // The value is cut to the field without clamping: 300 stored in an unsigned byte leaves 44, and
  // 200 stored in a signed byte reads back as -56.
  field = static_cast<T>(v);
}

// Stands in the write column of read-only variables. The write functions call that column without
// a null test, so such a row needs a function that does nothing, not a null pointer.
void ignore(i32) {}
void ignore1(i32, i32) {}

// The number is a template argument because the table holds plain function pointers, which cannot
// carry a captured value. Each instantiation is a function of its own with its letter built in.
template <int i> i32 letter() { return letters[i]; }
template <int i> void setletter(i32 v) { letters[i] = v; }

// Works for globals, whose addresses are known at compile time and can therefore be template
// arguments. Fields of view need the member-pointer forms below instead.
template <auto& var> i32 get() { return static_cast<i32>(var); }
template <auto& var> void set(i32 v) { store(var, v); }
template <auto member> i32 viewget() { return static_cast<i32>(view.*member); }
template <auto member> void viewset(i32 v) { store(view.*member, v); }

// B1..B4 and the directions: the control, and the key table entry that feeds it, so that
// the next reading of the controls sees the value too.
void setkey(int scancode, i32 v) {
  // The scan code of a button comes from config.kb when the script writes, not from a constant, so
  // it is checked before it indexes keystate.
  if (scancode >= 0 && scancode < numkeys) keystate[scancode] = static_cast<std::uint8_t>(v);
}
// button is a place in config.kb, not a scan code. It is looked up at each write, so the key that
// is changed follows the configuration as it stands at that moment.
template <auto member, int button> void setbutton(i32 v) {
  store(controls.*member, v);
  setkey(config.kb[button], v);
}
// Unlike the buttons, a direction has its scan code fixed in its table row, so config.kb plays no
// part here.
template <auto member, int scancode> void setdirection(i32 v) {
  store(controls.*member, v);
  setkey(scancode, v);
}
// The controls are stored as u8 but read as the signed byte the variables are.
template <auto member> i32 control() { return static_cast<std::int8_t>(controls.*member); }

// The leader's tile in a map layer, or nothing when it is outside the map or the buffer.
template <typename T>
i32 leadercell(const std::vector<T>& layer) {
  // As unsigned numbers the coordinates need one comparison each: a negative value would turn into
  // a huge one and fail it.
  const entity& leader = entityslots[0];
  std::size_t x = leader.locx, y = leader.locy;
  // x is tested by itself because the cell number alone would hide an overrun: on a map 40 wide, x
  // = 40 in row 2 gives cell 120, which is the first cell of row 3.
  if (x >= map.width || y >= map.height) return 0;
  // The layers are stored row by row: on a map 40 wide, tile (5, 2) is cell 85. The layer's own
  // size is tested as well, since it is kept apart from the map's width and height.
  std::size_t at = y * map.width + x;
  return at < layer.size() ? static_cast<i32>(layer[at]) : 0;
}

}  // namespace

// readvar and writevar use the variable number as the row, so row n must describe scalarvars[n].
// LOCX and LOCY are worked out from the leader's pixel position, 100 giving tile 6, while CURZONE,
// TILEB and TILEF go by its locx and locy. CURZONE drops the lowest bit of the info cell, so a
// cell of 7 is zone 3. VOLUME passes through the music functions and hands on the low 8 bits.
const scalarvariable scalarvariables[] = {
    {scalarvars[0], letter<0>, setletter<0>},       {scalarvars[1], letter<1>, setletter<1>},
    {scalarvars[2], letter<2>, setletter<2>},       {scalarvars[3], letter<3>, setletter<3>},
    {scalarvars[4], letter<4>, setletter<4>},       {scalarvars[5], letter<5>, setletter<5>},
    {scalarvars[6], letter<6>, setletter<6>},       {scalarvars[7], letter<7>, setletter<7>},
    {scalarvars[8], letter<8>, setletter<8>},       {scalarvars[9], letter<9>, setletter<9>},
    {scalarvars[10], letter<10>, setletter<10>},    {scalarvars[11], letter<11>, setletter<11>},
    {scalarvars[12], letter<12>, setletter<12>},    {scalarvars[13], letter<13>, setletter<13>},
    {scalarvars[14], letter<14>, setletter<14>},    {scalarvars[15], letter<15>, setletter<15>},
    {scalarvars[16], letter<16>, setletter<16>},    {scalarvars[17], letter<17>, setletter<17>},
    {scalarvars[18], letter<18>, setletter<18>},    {scalarvars[19], letter<19>, setletter<19>},
    {scalarvars[20], letter<20>, setletter<20>},    {scalarvars[21], letter<21>, setletter<21>},
    {scalarvars[22], letter<22>, setletter<22>},    {scalarvars[23], letter<23>, setletter<23>},
    {scalarvars[24], letter<24>, setletter<24>},    {scalarvars[25], letter<25>, setletter<25>},
    {scalarvars[26], get<numchars>, ignore},                                    // NUMCHARS
    {scalarvars[27], get<gp>, set<gp>},                                         // GP
    {scalarvars[28], [] { return i32{entityslots[0].x} >> 4; }, ignore},        // LOCX
    {scalarvars[29], [] { return i32{entityslots[0].y} >> 4; }, ignore},        // LOCY
    {scalarvars[30], get<timer>, set<timer>},                                   // TIMER
    {scalarvars[31], viewget<&viewswitches::drawparty>, viewset<&viewswitches::drawparty>},
    {scalarvars[32], viewget<&viewswitches::cameratracking>,
     viewset<&viewswitches::cameratracking>},
    {scalarvars[33], viewget<&viewswitches::xwin>, viewset<&viewswitches::xwin>},
    {scalarvars[34], viewget<&viewswitches::ywin>, viewset<&viewswitches::ywin>},
    {scalarvars[35], control<&controlstate::b1>, setbutton<&controlstate::b1, 0>},  // B1
    {scalarvars[36], control<&controlstate::b2>, setbutton<&controlstate::b2, 1>},  // B2
    {scalarvars[37], control<&controlstate::b3>, setbutton<&controlstate::b3, 2>},  // B3
    {scalarvars[38], control<&controlstate::b4>, setbutton<&controlstate::b4, 3>},  // B4
    {scalarvars[39], control<&controlstate::up>, setdirection<&controlstate::up, scan::up>},
    {scalarvars[40], control<&controlstate::down>,
     setdirection<&controlstate::down, scan::down>},
    {scalarvars[41], control<&controlstate::left>,
     setdirection<&controlstate::left, scan::left>},
    {scalarvars[42], control<&controlstate::right>,
     setdirection<&controlstate::right, scan::right>},
    {scalarvars[43], get<timeranimateflag>, set<timeranimateflag>},             // TIMERANIMATE
    {scalarvars[44], get<fade>, set<fade>},                                     // FADE
    {scalarvars[45], viewget<&viewswitches::layer0>, viewset<&viewswitches::layer0>},
    {scalarvars[46], viewget<&viewswitches::layer1>, viewset<&viewswitches::layer1>},
    {scalarvars[47], viewget<&viewswitches::layerkc>, viewset<&viewswitches::layerkc>},
    {scalarvars[48], viewget<&viewswitches::quakex>, viewset<&viewswitches::quakex>},
    {scalarvars[49], viewget<&viewswitches::quakey>, viewset<&viewswitches::quakey>},
    {scalarvars[50], viewget<&viewswitches::quake>, viewset<&viewswitches::quake>},
    {scalarvars[51], viewget<&viewswitches::screengradient>,
     viewset<&viewswitches::screengradient>},
    {scalarvars[52], viewget<&viewswitches::pmultx>, viewset<&viewswitches::pmultx>},
    {scalarvars[53], viewget<&viewswitches::pmulty>, viewset<&viewswitches::pmulty>},
    {scalarvars[54], viewget<&viewswitches::pdivx>, viewset<&viewswitches::pdivx>},
    {scalarvars[55], viewget<&viewswitches::pdivy>, viewset<&viewswitches::pdivy>},
    {scalarvars[56], [] { return i32{getvolume()}; },                          // VOLUME
     [](i32 v) { setvolume(static_cast<std::uint8_t>(v)); }},
    {scalarvars[57], viewget<&viewswitches::parallaxc>, viewset<&viewswitches::parallaxc>},
    {scalarvars[58], get<cancelfade>, set<cancelfade>},                         // CANCELFADE
    {scalarvars[59], viewget<&viewswitches::drawentities>,
     viewset<&viewswitches::drawentities>},
    {scalarvars[60], [] { return leadercell(buffers.infolayer) >> 1; }, ignore},  // CURZONE
    {scalarvars[61], [] { return leadercell(buffers.tilelayer0); }, ignore},      // TILEB
    {scalarvars[62], [] { return leadercell(buffers.tilelayer1); }, ignore},      // TILEF
    {scalarvars[63], viewget<&viewswitches::foregroundlock>,
     viewset<&viewswitches::foregroundlock>},
    {scalarvars[64], viewget<&viewswitches::xwin1>, viewset<&viewswitches::xwin1>},
    {scalarvars[65], viewget<&viewswitches::ywin1>, viewset<&viewswitches::ywin1>},
    {scalarvars[66], viewget<&viewswitches::layer1trans>, viewset<&viewswitches::layer1trans>},
    {scalarvars[67], viewget<&viewswitches::layerkctrans>,
     viewset<&viewswitches::layerkctrans>},
};
// This concerns the number of rows, not their order: two rows exchanged would still compile and be
// reached under each other's number.
static_assert(std::size(scalarvariables) == bytecode::numscalarvars);

namespace {

// Class 6 indices: flags, call arguments, scan codes, data-buffer bytes, 0-based entity
// slots, 1-based roster numbers and 1-based enemy slots.
bool inrange(i32 i, i32 count) { return i >= 0 && i < count; }
// 1-based numbers: 1 to count.
bool innumbers(i32 n, i32 count) { return n >= 1 && n <= count; }

i32 flagget(i32 i) { return inrange(i, numflags) ? flags[i] : 0; }
// The value is cut to the width of a flag, so what a script reads back can differ from what it
// wrote.
void flagset(i32 i, i32 v) {
  if (inrange(i, numflags)) store(flags[i], v);
}
i32 varget(i32 i) { return inrange(i, numcallargs) ? callargs[i] : 0; }
// The call arguments are 32 bits wide, so a value is kept whole and store is not needed.
void varset(i32 i, i32 v) {
  if (inrange(i, numcallargs)) callargs[i] = v;
}
// Key bytes read as signed numbers: a stored 255 comes back as -1, just as it does through the
// control variables.
i32 keyget(i32 i) { return inrange(i, numkeys) ? static_cast<std::int8_t>(keystate[i]) : 0; }
// Changes the key table alone. The matching field in controls keeps its value, whereas writing B1
// to B4 or a direction sets both.
void keyset(i32 i, i32 v) {
  if (inrange(i, numkeys)) store(keystate[i], v);
}
// The limit is the buffer's present size, taken at each read. The index is tested while still
// signed, so a negative one is refused before the conversion to size_t. Bytes from 128 up come
// back negative.
i32 dataget(i32 i) {
  return inrange(i, static_cast<i32>(buffers.kcdatabuf.size()))
             ? static_cast<std::int8_t>(buffers.kcdatabuf[static_cast<std::size_t>(i)])
             : 0;
}
// Keeps the low 8 bits of the value: writing 511 stores 255, which dataget then returns as -1.
void dataset(i32 i, i32 v) {
  if (inrange(i, static_cast<i32>(buffers.kcdatabuf.size())))
    store(buffers.kcdatabuf[static_cast<std::size_t>(i)], v);
}

// The limit is the number of slots, not the number of entities in use, so a script can also reach
// a slot that holds no figure.
template <auto member> i32 entget(i32 e) {
  return inrange(e, numentityslots) ? static_cast<i32>(entityslots[e].*member) : 0;
}
// Changes one field and nothing that depends on it. A position needs its tile and its pixels
// changed together, which is why the LOCX and LOCY rows use entmove.
template <auto member> void entset(i32 e, i32 v) {
  if (inrange(e, numentityslots)) store(entityslots[e].*member, v);
}
// ENTITY.LOCX and ENTITY.LOCY: the figure jumps to the tile and stops its step.
template <auto tile, auto pixel> void entmove(i32 e, i32 v) {
  if (!inrange(e, numentityslots)) return;
  entity& f = entityslots[e];
  store(f.*tile, v);
  // The pixel position must match the tile, at 16 pixels each: tile 12 gives pixel 192, and 192 >>
  // 4 gives 12 again. The product is formed unsigned because a large script value would overflow a
  // signed one, which is undefined in C++.
  store(f.*pixel, static_cast<i32>(static_cast<std::uint32_t>(v) * 16u));
  f.moving = 0;
  f.movecount = 0;
}

// Scripts count the roster from 1, so number 1 is roster[0]. The ITEMS variable differs: its first
// index is 0-based.
template <auto member> i32 charget(i32 c1) {
  return innumbers(c1, rostersize) ? roster[c1 - 1].*member : 0;
}
// No field is held against another here: a CURHP above the character's MAXHP is stored as given.
template <auto member> void charset(i32 c1, i32 v) {
  if (innumbers(c1, rostersize)) roster[c1 - 1].*member = v;
}
// Enemy numbers start at 1 like roster numbers, so number 1 is enemyslots[0] and number 0 is
// refused.
template <auto member> i32 enemyget(i32 s1) {
  return innumbers(s1, numenemyslots) ? enemyslots[s1 - 1].*member : 0;
}
template <auto member> void enemyset(i32 s1, i32 v) {
  if (innumbers(s1, numenemyslots)) enemyslots[s1 - 1].*member = v;
}

// The members of the party in order, as roster records; a party-order entry outside the
// roster is passed over.
template <typename F>
void eachmember(F f) {
  // partyorder holds 1-based roster numbers, so an entry of 3 selects roster[2]. f receives k, the
  // 0-based place in the party; an entry passed over still uses up its k, so the later members
  // keep their true places.
  for (int k = 0; k < partysize(); ++k)
    if (inrange(partyorder[k] - 1, rostersize)) f(k, roster[partyorder[k] - 1]);
}

// Answers a question instead of giving the direction: FACING(d) is 1 while the leader looks in
// direction d and 0 for any other d.
i32 facingget(i32 d) { return entityslots[0].facing == d ? 1 : 0; }
i32 charposget(i32 n) {
  // Places are counted from 1, which leaves 0 free to mean not found. With the party order 4, 2,
  // CHAR(2) is 2 and CHAR(3) is 0. Should a number stand in the order twice, the first place wins,
  // since a position once set is not replaced.
  i32 position = 0;
  eachmember([&](int k, const character&) {
    if (position == 0 && partyorder[k] == n) position = k + 1;
  });
  return position;
}
i32 itemget(i32 item) {
  bool held = false;
  eachmember([&](int, const character& c) {
    // The count is limited to 24, the number of slots ITEMS also allows, so a larger itemcount
    // cannot lead the search past them. Slots from itemcount on are not looked at, and what they
    // contain does not count as held.
    int slots = c.itemcount < 24 ? c.itemcount : 24;
    for (int s = 0; s < slots; ++s)
      if (c.items[s] == item) held = true;
  });
  return held ? 1 : 0;
}
// Turns a 1-based party place into a 0-based roster index, the form ITEMS expects: an entry of 4
// gives 3. The limit is maxparty, not the present party size, so an entry of 0 gives -1. A place
// outside the limit gives 0, which is also the index of the first roster record.
i32 partyindexget(i32 k) { return innumbers(k, maxparty) ? partyorder[k - 1] - 1 : 0; }

using E = entity;
using C = character;
using N = enemyinfo;

}  // namespace

// As in the scalar table, the row is the variable number. The readers and writers check the index
// themselves, so a new row needs functions that do the same. FACE is the facing field, while
// ENTITY.FACE is autoface. The party's fighting values from ATK to FER are read-only, but those of
// the enemies can be written.
const indexvariable indexvariables[] = {
    {indexvars[0], flagget, flagset},                                      // FLAGS
    {indexvars[1], facingget, ignore1},                                    // FACING
    {indexvars[2], charposget, ignore1},                                   // CHAR
    {indexvars[3], itemget, ignore1},                                      // ITEM
    {indexvars[4], varget, varset},                                        // VAR
    {indexvars[5], partyindexget, ignore1},                                // PARTYINDEX
    {indexvars[6], charget<&C::xp>, ignore1},                              // XP
    {indexvars[7], charget<&C::curhp>, charset<&C::curhp>},                // CURHP
    {indexvars[8], charget<&C::maxhp>, charset<&C::maxhp>},                // MAXHP
    {indexvars[9], charget<&C::curmp>, charset<&C::curmp>},                // CURMP
    {indexvars[10], charget<&C::maxmp>, charset<&C::maxmp>},               // MAXMP
    {indexvars[11], keyget, keyset},                                       // KEY
    {indexvars[12], dataget, dataset},                                     // KCDATABUF
    {indexvars[13], entget<&E::specialframe>, entset<&E::specialframe>},   // SPECIALFRAME
    {indexvars[14], entget<&E::facing>, entset<&E::facing>},               // FACE
    {indexvars[15], entget<&E::speed>, entset<&E::speed>},                 // SPEED
    {indexvars[16], entget<&E::moving>, entset<&E::moving>},               // ENTITY.MOVING
    {indexvars[17], entget<&E::chrindex>, entset<&E::chrindex>},           // ENTITY.CHRINDEX
    {indexvars[18], entget<&E::movecode>, entset<&E::movecode>},           // MOVECODE
    {indexvars[19], entget<&E::activemode>, entset<&E::activemode>},       // ACTIVEMODE
    {indexvars[20], entget<&E::obsmode>, entset<&E::obsmode>},             // OBSMODE
    {indexvars[21], entget<&E::step>, entset<&E::step>},                   // ENTITY.STEP
    {indexvars[22], entget<&E::delay>, entset<&E::delay>},                 // ENTITY.DELAY
    {indexvars[23], entget<&E::locx>, entmove<&E::locx, &E::x>},           // ENTITY.LOCX
    {indexvars[24], entget<&E::locy>, entmove<&E::locy, &E::y>},           // ENTITY.LOCY
    {indexvars[25], entget<&E::x1>, entset<&E::x1>},                       // ENTITY.X1
    {indexvars[26], entget<&E::x2>, entset<&E::x2>},                       // ENTITY.X2
    {indexvars[27], entget<&E::y1>, entset<&E::y1>},                       // ENTITY.Y1
    {indexvars[28], entget<&E::y2>, entset<&E::y2>},                       // ENTITY.Y2
    {indexvars[29], entget<&E::autoface>, entset<&E::autoface>},           // ENTITY.FACE
    {indexvars[30], entget<&E::chasing>, entset<&E::chasing>},             // ENTITY.CHASING
    {indexvars[31], entget<&E::chasedist>, entset<&E::chasedist>},         // ENTITY.CHASEDIST
    {indexvars[32], entget<&E::chasespeed>, entset<&E::chasespeed>},       // ENTITY.CHASESPEED
    {indexvars[33], entget<&E::scriptofs>, ignore1},                       // ENTITY.SCRIPTOFS
    {indexvars[34], charget<&C::atk>, ignore1},                            // ATK
    {indexvars[35], charget<&C::def>, ignore1},                            // DEF
    {indexvars[36], charget<&C::hit>, ignore1},                            // HIT
    {indexvars[37], charget<&C::dod>, ignore1},                            // DOD
    {indexvars[38], charget<&C::mag>, ignore1},                            // MAG
    {indexvars[39], charget<&C::mgr>, ignore1},                            // MGR
    {indexvars[40], charget<&C::rea>, ignore1},                            // REA
    {indexvars[41], charget<&C::mbl>, ignore1},                            // MBL
    {indexvars[42], charget<&C::fer>, ignore1},                            // FER
    {indexvars[43], enemyget<&N::animframe>, enemyset<&N::animframe>},     // ENEMY.ANIMFRAME
    {indexvars[44], enemyget<&N::curhp>, enemyset<&N::curhp>},             // ENEMY.CURHP
    {indexvars[45], enemyget<&N::maxhp>, enemyset<&N::maxhp>},             // ENEMY.MAXHP
    {indexvars[46], enemyget<&N::curmp>, enemyset<&N::curmp>},             // ENEMY.CURMP
    {indexvars[47], enemyget<&N::maxmp>, enemyset<&N::maxmp>},             // ENEMY.MAXMP
    {indexvars[48], enemyget<&N::atk>, enemyset<&N::atk>},                 // ENEMY.ATK
    {indexvars[49], enemyget<&N::def>, enemyset<&N::def>},                 // ENEMY.DEF
    {indexvars[50], enemyget<&N::hit>, enemyset<&N::hit>},                 // ENEMY.HIT
    {indexvars[51], enemyget<&N::dod>, enemyset<&N::dod>},                 // ENEMY.DOD
    {indexvars[52], enemyget<&N::mag>, enemyset<&N::mag>},                 // ENEMY.MAG
    {indexvars[53], enemyget<&N::mgr>, enemyset<&N::mgr>},                 // ENEMY.MGR
    {indexvars[54], enemyget<&N::rea>, enemyset<&N::rea>},                 // ENEMY.REA
    {indexvars[55], enemyget<&N::mbl>, enemyset<&N::mbl>},                 // ENEMY.MBL
    {indexvars[56], enemyget<&N::fer>, enemyset<&N::fer>},                 // ENEMY.FER
    {indexvars[57], enemyget<&N::gp>, enemyset<&N::gp>},                   // ENEMY.GP
    {indexvars[58], enemyget<&N::xp>, enemyset<&N::xp>},                   // ENEMY.EXP
    {indexvars[59], enemyget<&N::script>, enemyset<&N::script>},           // ENEMY.SCRIPT
};
static_assert(std::size(indexvariables) == bytecode::numindexvars);

namespace {

// RANDOM: lo + r % (hi - lo + 1) in signed arithmetic; an empty range (hi = lo - 1) has
// no divisor and gives lo.
i32 randomget(i32 lo, i32 hi) {
  // The size is computed unsigned because hi - lo can overflow a signed number. For 1 to 6 it is
  // 6; a random number of 20 then leaves 2, and the result is 3. The full 32-bit range wraps to 0
  // and is treated like an empty one.
  i32 span = static_cast<i32>(static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u);
  // Drawn before the test for an empty range, so a read of RANDOM takes one number whatever its
  // limits are.
  i32 r = randomnumber();
  if (span == 0) return lo;
  i32 offset = span == -1 ? 0 : r % span;  // INT_MIN % -1 cannot occur: r >= 0
  // Added unsigned for the same reason as the span: with limits far apart the signed sum could
  // overflow on the way.
  return static_cast<i32>(static_cast<std::uint32_t>(lo) + static_cast<std::uint32_t>(offset));
}
void ignore2(i32, i32, i32) {}

// Both coordinates are tested, since an x beyond the right edge would otherwise address a pixel of
// the next line.
bool onscreen(i32 x, i32 y) { return inrange(x, kclayerwidth) && inrange(y, kclayerheight); }
i32 screenget(i32 x, i32 y) { return onscreen(x, y) ? kclayer[y * kclayerwidth + x] : 0; }
void screenset(i32 x, i32 y, i32 v) {
  if (onscreen(x, y)) store(kclayer[y * kclayerwidth + x], v);
}
// c is a 0-based roster index here, not the 1-based number that CURHP and its kind take: c = 0 is
// the character they call 1. The slots run from 0 to 23 and are not limited by itemcount.
bool itemslot(i32 c, i32 slot) { return inrange(c, rostersize) && inrange(slot, 24); }
i32 itemsget(i32 c, i32 slot) { return itemslot(c, slot) ? roster[c].items[slot] : 0; }
// Stores the low 8 bits only, as an unsigned number: item numbers are bytes.
void itemsset(i32 c, i32 slot, i32 v) {
  // A value of 300 becomes item 44. itemcount stays as it is, so an item written to a slot at or
  // beyond it can be read with ITEMS but is not found by ITEM.
  if (itemslot(c, slot)) roster[c].items[slot] = static_cast<std::uint8_t>(v);
}

}  // namespace

// The row is again the variable number. RANDOM has no storage: its two indices are the limits, and
// reading it twice can give two different values.
const index2variable index2variables[] = {
    {index2vars[0], randomget, ignore2},     // RANDOM
    {index2vars[1], screenget, screenset},   // SCREEN
    {index2vars[2], itemsget, itemsset},     // ITEMS
};
static_assert(std::size(index2variables) == bytecode::numindex2vars);

// A to Z are most of what scripts compute with: they skip the table.
std::int32_t readvar(int n) {
  // The cast makes a negative number huge, so one comparison keeps both ends of letters. The short
  // cut holds only as long as the first 26 rows of the table mean the same letters.
  if (static_cast<unsigned>(n) < 26) return letters[n];
  // Negative numbers arrive here too, as they fail the test above, so both ends are checked again
  // before the table is used.
  return n >= 0 && n < bytecode::numscalarvars ? scalarvariables[n].read() : 0;
}
// Follows the same two routes as readvar, so a letter is written where it will be read. For a
// read-only variable the row's writer drops the value.
void writevar(int n, std::int32_t value) {
  if (static_cast<unsigned>(n) < 26)
    letters[n] = value;
  else if (n >= 0 && n < bytecode::numscalarvars)
    scalarvariables[n].write(value);
}
// Checks the variable number only; the index goes to the reader unchecked, because its limits
// differ from row to row.
std::int32_t readvar1(int n, std::int32_t index) {
  return n >= 0 && n < bytecode::numindexvars ? indexvariables[n].read(index) : 0;
}
// A write can be dropped at two points: here for an unknown variable number, and in the row's
// writer for an index out of range or a read-only variable.
void writevar1(int n, std::int32_t index, std::int32_t value) {
  if (n >= 0 && n < bytecode::numindexvars) indexvariables[n].write(index, value);
}
std::int32_t readvar2(int n, std::int32_t index1, std::int32_t index2) {
  return n >= 0 && n < bytecode::numindex2vars ? index2variables[n].read(index1, index2) : 0;
}
// The meaning and order of the two indices belong to the row: x and y for SCREEN, roster index and
// slot for ITEMS.
void writevar2(int n, std::int32_t index1, std::int32_t index2, std::int32_t value) {
  if (n >= 0 && n < bytecode::numindex2vars) index2variables[n].write(index1, index2, value);
}

}  // namespace kolma
