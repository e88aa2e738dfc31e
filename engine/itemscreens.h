// The party menu's screens and the pieces the shop shares with them: the item screen with
// its Use / Give / Drop box, the equip screen with its statistics preview, and the party
// panels.
#pragma once

#include <cstdint>

namespace kolma {

// The member chooser's cursor, kept between calls; 0 each time the party menu opens.
extern std::int8_t chooserpos;
// 1 while the Use / Give / Drop box is open (it hides the "Equip:" list).
extern std::uint8_t itemmenuopen;
// ATK, DEF, MAG, MGR, HIT, DOD, MBL, FER, REA as the equip preview computed them.
extern std::int32_t previewstats[9];

void partypanel();
void partymenupanel(int k);
// 1-based party position chosen, 0 when cancelled (or the party is empty).
int choosemember(int k);
void orderswap(int k);
void statusscreen(int p);  // 1-based

// p is the 0-based party position.
void itemscreen(int p);
void drawitemscreen(int p, int s);
void itemaction(int p, int s);
void equipscreen(int p);
void drawequipscreen(int p, int s);

// Slots i + 1 to the last used move down one place in roster character c's list.
void removeslot(int c, int i);
// The low byte of an item, as every table lookup takes it.
inline std::uint8_t itemof(std::uint16_t slotvalue) { return static_cast<std::uint8_t>(slotvalue); }
// Item v is equipment (its slot 1 to 6) and roster character c may wear it.
bool canwear(int c, std::uint8_t v);
// The equipment slot 0..5 of item v, -1 when it is no equipment.
int equipslotof(std::uint8_t v);
// Fills previewstats for roster character c as if item v (in slot s, or offered when
// s is 6 or more) were worn, or taken off when s is an equipment slot; nothing changes.
void equippreview(int c, std::uint8_t v, int s);
// The nine rows comparing roster character c's statistics with previewstats.
void drawcomparison(int c);
// Icon slot of item v, 16 x 16.
const std::uint8_t* iconof(std::uint8_t v);

}  // namespace kolma
