// The engine's own menus: the title menu, the party and system menus of the map, the shop
// and the save-slot menu. Each is drawn over the live map and returns when it is closed.
#pragma once

#include <cstdint>
#include <string>

namespace kolma {

// 0 keeps the party menu shut (DISABLEMENU); 1 lets button 4 open it.
extern std::uint8_t menuenabled;

// The system menu, opened from the map by button 3.
void systemmenu();
// The party menu, opened from the map by button 4.
void partymenu();
// The built-in title menu (OLDSTARTUPMENU).
void titlemenu();

// The shop offering the items of its list (0: an empty entry), until it is closed.
constexpr int shoplistsize = 12;
void shop(const std::uint8_t (&items)[shoplistsize]);
// The shop's offer as SHOP gave it, and the buyer chosen while its buy grid is open.
extern std::uint8_t shoplist[shoplistsize];
extern std::int8_t buyerpos;

// The save-slot menu in one of its modes.
enum class slotmode { load = 0, save = 1, erase = 2 };
// Load: b1 on a used slot plays the game saved there until its map loop ends. Save: b1
// writes the slot (a save that cannot be written leaves the old file and says "- SAVE
// FAILED -" under the slot). Erase: b1 deletes a used slot's file. b2 leaves, faded out.
void saveslotmenu(slotmode mode);

// The four slots' places from the ":selectors" of the last menu file, and whether each
// holds a game that loads.
constexpr int numslots = 4;
struct slotplace {
  std::uint16_t x = 0, y = 0;
  std::uint8_t used = 0;
};
extern slotplace slotinfo[numslots];

// The play time as a slot shows it: hours and minutes, each of two digits at least.
std::string slotplaytime(unsigned hours, unsigned minutes);

}  // namespace kolma
