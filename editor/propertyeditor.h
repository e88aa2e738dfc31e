// The property editor: one dialog for each kind of text table (0 "main.sfx", 1 "item.dat",
// 2 "party.dat", 3 "equip.dat", 4 any other ".dat"), whose lists are empty; it shows the
// table's dialog and reports no change.
#pragma once

#include <allegro.h>

#include <cstddef>

namespace kwsp {

// The number of entries each kind's list shows (none, in every kind).
int property_entries(int kind);

// Shows the kind's dialog for the text; false always (nothing marks the text changed),
// with errno ENOMEM when there was no memory for its copy.
bool propertyeditor(int kind, const char* text, const char* title);

}  // namespace kwsp
