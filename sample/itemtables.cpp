// The sample game's items and the equipment records the wearable ones use.
#include "fixtures/itemtables.h"
#include "sample/samplegame.h"

namespace sample {

// Equipment slots: 1 weapon, 2 shield, 3 head, 4 body, 5 accessory. Effects: EFFECTS
// script 0 heals a little, 1 heals more.
void writeitemtables(const std::string& dir) {
  // Names and descriptions are one token each, shown as they stand: single words, or
  // words joined by a hyphen where one word will not do.
  std::vector<fixtures::itemrow> items = {
      // name        icon description    use eff tgt slot eq  res price
      {"Herb", 0, "Soothing", 1, 0, 1, 0, 0, 0, 10},
      {"Tonic", 1, "Restorative", 1, 1, 1, 0, 0, 0, 40},
      {"Shortsword", 2, "Iron-bladed", 0, 0, 0, 1, 1, 0, 80},
      {"Buckler", 3, "Lightweight", 0, 0, 0, 2, 2, 0, 60},
      {"Cap", 4, "Leather", 0, 0, 0, 3, 3, 0, 30},
      {"Vest", 5, "Well-padded", 0, 0, 0, 4, 4, 0, 70},
      {"Ring", 6, "Lucky", 0, 0, 0, 5, 5, 0, 120},
      {"Key", 7, "Mysterious", 0, 0, 0, 0, 0, 0, 0},
  };
  std::vector<fixtures::equiprow> equipment = {
      {"Shortsword", {{"ATK", 6}, {"HIT", 2}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
      {"Buckler", {{"DEF", 3}, {"DOD", 1}}, std::nullopt, std::nullopt, {1, 2, 4}},
      {"Cap", {{"DEF", 1}, {"MGR", 1}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
      {"Vest", {{"DEF", 4}, {"MBL", -1}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
      {"Ring", {{"FER", 2}, {"REA", 2}, {"MAG", 1}}, std::nullopt, std::nullopt, {1, 2, 3, 4}},
  };
  writefile(dir, "ITEMS.DAT", fixtures::itemsfile(items));
  writefile(dir, "EQUIP.DAT", fixtures::equipfile(equipment));
}

}  // namespace sample
