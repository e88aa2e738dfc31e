// The built-ins that change the party's members, their items and the party's gold.
#pragma once

#include <cstdint>

#include "engine/party.h"

namespace kolma {

void addcharacterroutine();     // ADDCHARACTER(character)
void removecharacterroutine();  // REMOVECHARACTER(character)
void healallroutine();          // HEALALL
void healroutine();             // HEAL(record, amount)
void restoremproutine();        // RESTOREMP(record, amount)
void revivecharroutine();       // REVIVECHAR(record)
void givexproutine();           // GIVEXP(character, amount)
void changechrroutine();        // CHANGECHR(character, file)
void getitemroutine();          // GETITEM(character, item)
void forceequiproutine();       // FORCEEQUIP(character, item)
void destroyitemroutine();      // DESTROYITEM(item, character)
void givegproutine();           // GIVEGP(amount)
void takegproutine();           // TAKEGP(amount)
void shoproutine();             // SHOP(item, ...)

// Experience for roster record r (0-based), in steps: each threshold crossed or reached
// is one level-up.
void givexp(int r, std::int32_t amount);
// The item into c's next free slot; false when all 24 are in use.
bool carryitem(character& c, std::uint16_t item);
// The first of roster character c's slots holding item taken out (see the .cpp for
// equipment); item 0 empties every slot.
void removeitem(std::uint8_t item, int c);

}  // namespace kolma
