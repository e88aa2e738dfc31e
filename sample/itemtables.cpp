// The sample game's items and the equipment records the wearable ones use.
#include "fixtures/itemtables.h"
#include "sample/samplegame.h"

namespace sample {

// Equipment slots: 1 weapon, 2 shield, 3 head, 4 body, 5 accessory. Effects: EFFECTS
// script 0 heals a little, 1 heals more.
void writeitemtables(const std::string& dir) {
  std::vector<fixtures::itemrow> items = {
      // name            icon description               use eff tgt slot eq  res price
      {"Herb", 0, "Restores_a_little_health", 1, 0, 1, 0, 0, 0, 10},
      {"Tonic", 1, "Restores_much_health", 1, 1, 1, 0, 0, 0, 40},
      {"Short_Sword", 2, "A_plain_iron_blade", 0, 0, 0, 1, 1, 0, 80},
      {"Buckler", 3, "A_small_round_shield", 0, 0, 0, 2, 2, 0, 60},
      {"Leather_Cap", 4, "Better_than_nothing", 0, 0, 0, 3, 3, 0, 30},
      {"Quilted_Vest", 5, "Padded_cloth_armour", 0, 0, 0, 4, 4, 0, 70},
      {"Copper_Ring", 6, "Said_to_bring_luck", 0, 0, 0, 5, 5, 0, 120},
      {"Old_Key", 7, "Opens_something_somewhere", 0, 0, 0, 0, 0, 0, 0},
  };
  std::vector<fixtures::equiprow> equipment = {
      {"Short Sword", {{"ATK", 6}, {"HIT", 2}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
      {"Buckler", {{"DEF", 3}, {"DOD", 1}}, std::nullopt, std::nullopt, {1, 2, 4}},
      {"Leather Cap", {{"DEF", 1}, {"MGR", 1}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
      {"Quilted Vest", {{"DEF", 4}, {"MBL", -1}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
      {"Copper Ring", {{"FER", 2}, {"REA", 2}, {"MAG", 1}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
  };
  writefile(dir, "ITEMS.DAT", fixtures::itemsfile(items));
  writefile(dir, "EQUIP.DAT", fixtures::equipfile(equipment));
}

}  // namespace sample
