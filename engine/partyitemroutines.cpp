// The party's members, items and gold as the scripts change them.
#include "engine/partyitemroutines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/gamefile.h"
#include "engine/buffers.h"
#include "engine/entity.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/itemtables.h"
#include "engine/menus.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/roster.h"
#include "engine/startup.h"
#include "engine/timer.h"

namespace kolma {

namespace {

std::int32_t arg() { return static_cast<std::int32_t>(evalexpr()); }

// The record of a 1-based roster number, or nullptr outside the roster.
character* bynumber(std::int64_t n) { return n >= 1 && n <= rostersize ? &roster[n - 1] : nullptr; }
character* byrecord(std::int64_t r) { return r >= 0 && r < rostersize ? &roster[r] : nullptr; }

// A count read from a saved game may claim more slots than there are.
int slotsinuse(const character& c) { return std::min<int>(c.itemcount, itemslots); }

std::int32_t addcapped(std::int32_t value, std::int64_t amount, std::int32_t cap) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(value + amount, cap));
}

}  // namespace

void addcharacterroutine() {
  auto n = static_cast<std::int32_t>(evalexpr());
  if (numchars >= maxparty) return;
  addcharacter(n);
  pendingticks = 0;
}

void removecharacterroutine() {
  std::uint8_t n = static_cast<std::uint8_t>(evalexpr());
  int p = -1;
  for (int k = 0; k < partysize(); ++k)
    if (partyorder[k] == n) p = k;
  if (p < 0) return;
  int count = partysize();
  for (int k = p; k + 1 < count; ++k) partyorder[k] = partyorder[k + 1];
  partyorder[count - 1] = 0;
  std::uint8_t members[maxparty] = {};
  std::memcpy(members, partyorder, sizeof members);
  numchars = 0;
  for (int k = 0; k < count - 1; ++k) addcharacter(members[k]);
  for (int slot = numchars; slot < maxparty; ++slot) {
    entityslots[slot].locx = 65535;
    entityslots[slot].locy = 65535;
  }
  pendingticks = 0;
}

void healallroutine() {
  for (int k = 0; k < partysize(); ++k) {
    character* c = bynumber(partyorder[k]);
    if (!c) continue;
    c->curhp = c->maxhp;
    c->curmp = c->maxmp;
    c->status = 0;
  }
}

void healroutine() {
  std::uint16_t r = static_cast<std::uint16_t>(evalexpr());
  std::uint16_t amount = static_cast<std::uint16_t>(evalexpr());
  if (character* c = byrecord(r)) c->curhp = addcapped(c->curhp, amount, c->maxhp);
}

void restoremproutine() {
  std::uint16_t r = static_cast<std::uint16_t>(evalexpr());
  std::uint16_t amount = static_cast<std::uint16_t>(evalexpr());
  if (character* c = byrecord(r)) c->curmp = addcapped(c->curmp, amount, c->maxmp);
}

void revivecharroutine() {
  std::int16_t r = static_cast<std::int16_t>(evalexpr());
  character* c = byrecord(r);
  if (!c) return;
  c->status = 0;
  if (c->curhp == 0) c->curhp = 1;
}

void givexp(int r, std::int32_t amount) {
  character* c = byrecord(r);
  if (!c) return;
  std::int64_t target = std::clamp<std::int64_t>(static_cast<std::int64_t>(c->xp) + amount, INT32_MIN, INT32_MAX);
  while (c->xp != target) {
    std::int64_t d = static_cast<std::int64_t>(c->nextxp) - c->xp;
    std::int64_t rest = target - c->xp;
    if (d > rest) {
      c->xp = static_cast<std::int32_t>(target);
      return;
    }
    c->xp = c->nextxp;
    // With no line left for the next level the threshold is out of reach, and the rest
    // is given at once.
    levelup(r);
  }
}

void givexproutine() {
  std::int32_t n = arg();
  std::int32_t amount = arg();
  givexp(n - 1, amount);
}

// Only a member of the party shows a sprite sheet, so only a member's is reloaded.
void changechrroutine() {
  std::int32_t n = arg();
  char file[tokenbufsize];
  grabstring(file, sizeof file);
  character* c = bynumber(n);
  if (!c) return;
  std::memset(c->chrfile, 0, sizeof c->chrfile);
  std::memcpy(c->chrfile, file, std::min(std::strlen(file), sizeof c->chrfile - 1));
  for (int k = 0; k < partysize(); ++k) {
    if (partyorder[k] != n) continue;
    if (!readspritesheet(c->chrfile, buffers.chrbank.data() + static_cast<std::size_t>(k) * chrslotbytes))
      fatal(gamefile::unopened(std::string("CHANGECHR: could not open ") + c->chrfile + ".", c->chrfile));
  }
}

bool carryitem(character& c, std::uint16_t item) {
  if (c.itemcount >= itemslots) return false;
  c.items[c.itemcount] = item;
  ++c.itemcount;
  return true;
}

void getitemroutine() {
  std::int16_t n = static_cast<std::int16_t>(evalexpr());
  std::uint16_t item = static_cast<std::uint16_t>(evalexpr());
  character* c = bynumber(n);
  if (c && !carryitem(*c, item)) c->items[itemslots - 1] = item;  // the last carried item is lost
}

// Something that is no equipment (slot 0) has no slot to go into and is not equipped.
void forceequiproutine() {
  std::int32_t n = arg();
  std::uint16_t item = static_cast<std::uint16_t>(evalexpr());
  character* c = bynumber(n);
  if (!c || item > 255) return;
  int slot = itemtable[item].equipslot;
  if (slot < 1 || slot > equipslots) return;
  c->items[slot - 1] = item;
  calcstats();
}

// An equipped item is taken off where it is: the equipment slots never move, so the
// carried items cannot slide into them. A carried one closes up the carried slots.
void removeitem(std::uint8_t item, int n) {
  character* c = bynumber(n);
  if (!c) return;
  if (item == 0) {
    std::memset(c->items, 0, sizeof c->items);
    c->itemcount = equipslots;  // the equipment slots always count
    calcstats();
    return;
  }
  int used = slotsinuse(*c);
  int s = 0;
  while (s < used && c->items[s] != item) ++s;
  if (s >= used) return;
  if (s < equipslots) {
    c->items[s] = 0;
    calcstats();
    return;
  }
  for (int i = s; i + 1 < used; ++i) c->items[i] = c->items[i + 1];
  c->itemcount = static_cast<std::uint8_t>(used - 1);
  c->items[used - 1] = 0;
}

void destroyitemroutine() {
  std::uint8_t item = static_cast<std::uint8_t>(evalexpr());
  std::uint8_t n = static_cast<std::uint8_t>(evalexpr());
  if (n) {
    removeitem(item, n);
    return;
  }
  for (int c = 1; c <= rostersize; ++c) removeitem(item, c);
}

void givegproutine() { gaingold(evalexpr()); }
void takegproutine() { paygold(evalexpr()); }

void shoproutine() {
  int count = grabbyte();
  std::uint8_t items[shoplistsize] = {};
  for (int i = 0; i < count; ++i) {
    std::uint8_t item = static_cast<std::uint8_t>(evalexpr());
    if (i < shoplistsize) items[i] = item;  // the list holds twelve
  }
  shop(items);
}

}  // namespace kolma
