// The menus that the desktop and the map viewer share (their items have no action).
#pragma once

#include <allegro.h>

namespace kwsp {

extern MENU new_menu[];
extern MENU edit_menu[];
extern MENU operations_menu[];
extern MENU misc_menu[];

}  // namespace kwsp
