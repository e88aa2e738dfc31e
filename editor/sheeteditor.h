// The sheet editor: one Allegro dialog that shows a cell of the editing bitmap enlarged,
// with nine tools, nine cell operations and the palette. Needs the GUI (a display).
#pragma once

#include <allegro.h>

namespace kwsp {

// The icon datafile's objects: tool t at t (t+16 selected, t+32 disabled), the FILL forms
// of tools 3, 4 and 6 at 13, 14 and 15, operation k at 48+k (64+k, 80+k).
inline constexpr int icon_objects = 96;
extern DATAFILE* icons;

// Edits a copy of `picture`; on ACCEPT with a difference the copy is blitted over the
// picture and the result is true. No picture, or no memory for the copy (errno ENOMEM):
// false.
bool sheet_editor(BITMAP* picture, const char* title);

}  // namespace kwsp
