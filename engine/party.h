// The roster of player characters, the party drawn from it and the party's gold.
#pragma once

#include <cstdint>

namespace kolma {

constexpr int itemslots = 24;   // a character's item slots, equipment included
constexpr int equipslots = 6;   // of which the first six are worn

// One roster character: 176 bytes in save games, in this field order.
struct character {
  char name[9] = {};        // at most 8 characters
  char chrfile[13] = {};    // sprite-sheet file
  std::int32_t xp = 0;
  std::int32_t baserea = 0;
  std::int32_t curhp = 0;
  std::int32_t maxhp = 0;
  std::int32_t curmp = 0;
  std::int32_t maxmp = 0;
  std::int32_t atk = 0;     // derived
  std::int32_t def = 0;     // derived
  std::int32_t str = 0;
  std::int32_t end = 0;
  std::int32_t basemag = 0;
  std::int32_t basemgr = 0;
  std::int32_t basehit = 0;
  std::int32_t basedod = 0;
  std::int32_t basembl = 0;
  std::int32_t basefer = 0;
  std::int32_t mag = 0;     // derived from here to rea
  std::int32_t mgr = 0;
  std::int32_t hit = 0;
  std::int32_t dod = 0;
  std::int32_t mbl = 0;
  std::int32_t fer = 0;
  std::int32_t rea = 0;
  std::int32_t nextxp = 0;  // experience of the next level-up
  std::int32_t level = 0;
  std::uint8_t status = 0;     // 0 good, 1 dead
  std::uint8_t itemcount = 0;  // slots in use, the six equipment slots included
  std::uint16_t items[itemslots] = {};  // 0-5 equipment, 6-23 carried, packed from 6
};

constexpr int charactersize = 176;
constexpr int rostersize = 30;
constexpr int maxparty = 5;

extern character roster[rostersize];
extern std::uint8_t rostercount;         // characters given in "PARTY.DAT"
extern std::int8_t numchars;             // party size 0..5
extern std::uint8_t partyorder[maxparty];  // 1-based roster number by party position
extern std::int32_t gp;                  // the party's gold

// numchars kept to 0..5, for loops over the party's slots.
int partysize();

// The roster record (0-based) of party position p: partyorder's 1-based number, with 0
// taken round to the last record.
int rosterof(int p);

// The party's gold after gaining or paying amount: the 32-bit field wraps rather than
// overflows, as it always has (scripts may give and take any amount, a shop may leave the
// party in debt).
void gaingold(std::uint32_t amount);
void paygold(std::uint32_t amount);

}  // namespace kolma
