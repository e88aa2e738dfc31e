// The item table "ITEMS.DAT" and the equipment table "EQUIP.DAT".
#pragma once

#include <cstdint>

namespace kolma {

struct iteminfo {
  char name[20];             // one token
  std::uint16_t icon;        // item-icon slot: the file's icon token + 1 (slot 0 is empty)
  char desc[40];             // one token
  std::uint8_t usetype;      // 0 not usable; 1 and 3 used up, 2 and 4 kept
  std::uint16_t effect;      // EFFECTS script run on use
  std::uint8_t target;       // 0 or 2: the user; otherwise a party member is chosen
  std::uint8_t equipslot;    // 1 to 6: the slot it is equipped in; 0: not equipment
  std::uint8_t equipindex;   // the equiptable record in force while it is equipped
  std::uint8_t reserved69;   // stored, not used
  std::int32_t price;        // shop price; 0: cannot be sold or dropped
};

struct equipinfo {
  std::int32_t atk, def, mag, mgr, hit, dod, mbl, fer, rea;  // bonuses while equipped
  std::uint8_t eqable[30];   // entry n - 1 is 1 when roster character n may equip it
  std::uint8_t onequip;      // EFFECTS script + 1 run on equipping; 0 none
  std::uint8_t ondeequip;    // EFFECTS script + 1 run on unequipping or dropping; 0 none
};

constexpr int maxitems = 254;
constexpr int maxequip = 255;
constexpr int iconslots = 198;     // slot 0 is the empty icon
constexpr int maxequipslot = 6;
constexpr int eqableentries = 30;

// Items from 1, record 0 "no item"; equipment from 1, record 0 "no bonus". Both have 256
// entries so that any byte indexes them.
extern iteminfo itemtable[256];
extern equipinfo equiptable[256];
extern int itemcount;  // the count read from "ITEMS.DAT"

// Each table is cleared before it is read, so a file that ends early leaves the remaining
// fields 0. Fatal "Could not open ITEMS.DAT." / "Could not open EQUIP.DAT." when missing.
void loaditems();
void loadequip();

}  // namespace kolma
