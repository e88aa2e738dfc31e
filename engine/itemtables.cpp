/*
 * Reads two text files, token by token, into global tables that the rest of the engine indexes by
 * record number. Both loaders open their file, clear the whole table, read a count and hand each
 * record from 1 up to a reader that returns false once the tokens run out, which ends the load
 * without an error. Item records have a fixed order of ten tokens, while equipment records are
 * keywords in free order up to an ending token. Each token passes through the shared tokenbuf, so
 * a value has to be used before the next one is read.
 */
#include "engine/itemtables.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <string>

#include "engine/gamefile.h"
#include "engine/dostext.h"
#include "engine/fatal.h"
#include "engine/startup.h"

namespace kolma {

iteminfo itemtable[256];
equipinfo equiptable[256];
int itemcount = 0;

namespace {

bool next(dostext& file) { return readtoken(file, tokenbuf, tokenbufsize); }

// Copies the current token with its terminating zero. A 20-byte field thus takes 19 characters at
// most, and a longer token is fatal rather than cut. The item number and what serve the message
// only.
void copyfield(char* field, std::size_t size, const dostext& file, int item, const char* what) {
  std::size_t length = std::strlen(tokenbuf);
  if (length >= size) {
    fatal(file.name + ": the " + what + " of item " + std::to_string(item) + " is longer than " +
          std::to_string(size - 1) + " characters.");
  }
  std::memcpy(field, tokenbuf, length + 1);
}

// Fills one item from its ten tokens; false when the file ends first.
bool readitem(dostext& file, int i) {
  // Fields go straight into the table, so an item cut off by the file's end keeps those already
  // read.
  iteminfo& item = itemtable[i];
  if (!next(file)) return false;
  copyfield(item.name, sizeof item.name, file, i, "name");
  if (!next(file)) return false;
  // The slot is checked as read, before it is cut to the field's 16 bits.
  std::int64_t icon = std::int64_t{decimal(tokenbuf)} + 1;
  // Token -1 gives slot 0, the empty icon, and 196 gives 197, the last slot. The sum is made in 64
  // bits so that 2147483647 + 1 cannot overflow, and 65535 is refused here instead of wrapping to
  // slot 0.
  if (icon < 0 || icon >= iconslots) {
    fatal(file.name + ": the icon of item " + std::to_string(i) + " is " + tokenbuf + ", outside 0 to " +
          std::to_string(iconslots - 2) + ".");
  }
  item.icon = static_cast<std::uint16_t>(icon);
  if (!next(file)) return false;
  copyfield(item.desc, sizeof item.desc, file, i, "description");
  if (!next(file)) return false;
  item.usetype = static_cast<std::uint8_t>(decimal(tokenbuf));
  if (!next(file)) return false;
  item.effect = static_cast<std::uint16_t>(decimal(tokenbuf));
  if (!next(file)) return false;
  item.target = static_cast<std::uint8_t>(decimal(tokenbuf));
  if (!next(file)) return false;
  std::int32_t slot = decimal(tokenbuf);
  // Checked before the cut to a byte, which would turn 256 into a valid 0.
  if (slot < 0 || slot > maxequipslot) {
    fatal(file.name + ": the equipment slot of item " + std::to_string(i) + " is " + tokenbuf +
          ", outside 0 to " + std::to_string(maxequipslot) + ".");
  }
  item.equipslot = static_cast<std::uint8_t>(slot);
  if (!next(file)) return false;
  item.equipindex = static_cast<std::uint8_t>(decimal(tokenbuf));
  if (!next(file)) return false;
  item.reserved69 = static_cast<std::uint8_t>(decimal(tokenbuf));
  if (!next(file)) return false;
  item.price = decimal(tokenbuf);
  return true;
}

struct bonuskeyword {
  const char* keyword;
  std::int32_t equipinfo::*field;
};
// The keywords are in capitals because readequip raises the token's case before it compares them.
constexpr bonuskeyword bonuses[] = {
    {"ATK", &equipinfo::atk}, {"DEF", &equipinfo::def}, {"MAG", &equipinfo::mag},
    {"MGR", &equipinfo::mgr}, {"HIT", &equipinfo::hit}, {"DOD", &equipinfo::dod},
    {"MBL", &equipinfo::mbl}, {"FER", &equipinfo::fer}, {"REA", &equipinfo::rea},
};

void uppercase(char* s) {
  // The cast to unsigned char matters for bytes above 127: toupper is undefined for negative
  // values other than EOF.
  for (; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

// Reads one record's keywords up to the token that ends it; false when the file ends
// first (an end inside a keyword's value or an EQABLE list ends the table too).
bool readequip(dostext& file, int r) {
  equipinfo& e = equiptable[r];
  for (;;) {
    if (!next(file)) return false;
    uppercase(tokenbuf);
    if (std::strcmp(tokenbuf, "//") == 0) {
      // A comment ends at its line's end however long it is; a cut would read its tail
      // as values and put every later record out of step.
      skipline(file, std::numeric_limits<std::size_t>::max());
      continue;
    }
    // A pointer to member lets one branch store all the bonuses; it stays null when the token is
    // no bonus keyword.
    std::int32_t equipinfo::*bonus = nullptr;
    for (const auto& b : bonuses) {
      if (std::strcmp(tokenbuf, b.keyword) == 0) bonus = b.field;
    }
    if (bonus) {
      if (!next(file)) return false;
      // Assigns rather than adds, so the last of repeated keywords counts: ATK 1 ATK 2 leaves 2.
      e.*bonus = decimal(tokenbuf);
      continue;
    }
    bool on = std::strcmp(tokenbuf, "ONEQUIP") == 0;
    bool off = std::strcmp(tokenbuf, "ONDEEQUIP") == 0;
    if (on || off) {
      if (!next(file)) return false;
      (on ? e.onequip : e.ondeequip) = static_cast<std::uint8_t>(decimal(tokenbuf) + 1);
      continue;
    }
    if (std::strcmp(tokenbuf, "EQABLE") == 0) {
      // Tokens in the list keep their case, so the message below shows them as the file has them.
      for (;;) {
        if (!next(file)) return false;
        if (std::strcmp(tokenbuf, "-") == 0) break;
        std::int32_t n = decimal(tokenbuf);
        if (n < 1 || n > eqableentries) {
          fatal(file.name + ": EQABLE " + tokenbuf + " in record " + std::to_string(r) + " is outside 1 to " +
                std::to_string(eqableentries) + ".");
        }
        // Character 1 sets entry 0 and character 30 the last entry, 29; naming one twice changes
        // nothing.
        e.eqable[n - 1] = 1;
      }
    }
    return true;  // EQABLE's "-" or any other token ends the record
  }
}

}  // namespace

void loaditems() {
  auto file = opendostext("ITEMS.DAT");
  if (!file) fatal(gamefile::unopened("Could not open ITEMS.DAT.", "ITEMS.DAT"));
  std::memset(itemtable, 0, sizeof itemtable);
  itemcount = 0;
  if (!next(*file)) return;
  std::int32_t count = decimal(tokenbuf);
  if (count < 0 || count > maxitems) {
    fatal(file->name + ": the item count " + tokenbuf + " is outside 0 to " + std::to_string(maxitems) + ".");
  }
  // Set before the items are read: a file that announces 2 items but ends in the first still
  // leaves itemcount at 2.
  itemcount = count;
  for (int i = 1; i <= count; ++i) {
    if (!readitem(*file, i)) return;
  }
}

void loadequip() {
  auto file = opendostext("EQUIP.DAT");
  if (!file) fatal(gamefile::unopened("Could not open EQUIP.DAT.", "EQUIP.DAT"));
  std::memset(equiptable, 0, sizeof equiptable);
  if (!next(*file)) return;
  std::int32_t count = decimal(tokenbuf);
  if (count > maxequip) {
    fatal(file->name + ": the record count " + tokenbuf + " is more than " + std::to_string(maxequip) + ".");
  }
  for (int r = 1; r <= count; ++r) {
    if (!readequip(*file, r)) return;
  }
}

}  // namespace kolma
