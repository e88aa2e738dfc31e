// Dialog pieces that the sheet editor, the map viewer and the property editor share.
#pragma once

#include <allegro.h>

namespace kwsp {

// One object of an editor's dialog, in foreground colour 0 on background colour 20; `text`
// goes into dp (a button's label, say).
DIALOG editor_object(DIALOG_PROC proc, int x, int y, int w, int h, const char* text = nullptr, int flags = 0);
// The object that ends a dialog's array.
DIALOG end_object();

// Fills its rectangle with gui_mg_color (the rest of a menu bar's line).
int bar_proc(int msg, DIALOG* d, int c);

// The "MODIFIED" indicator: its frame and background, and the word when `modified`.
void draw_indicator(DIALOG* d, bool modified);

}  // namespace kwsp
