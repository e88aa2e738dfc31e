// Dialog pieces that the sheet editor, the map viewer and the property editor share.
#pragma once

#include <allegro.h>

namespace kwsp {

// Fills its rectangle with gui_mg_color (the rest of a menu bar's line).
int bar_proc(int msg, DIALOG* d, int c);

// The "MODIFIED" indicator: its frame and background, and the word when `modified`.
void draw_indicator(DIALOG* d, bool modified);

}  // namespace kwsp
