// The sheet editor: one Allegro dialog that shows a cell of the editing bitmap enlarged,
// with nine tools, nine cell operations and the palette. Needs the GUI (a display).
#pragma once

#include <allegro.h>

namespace kwsp {

// The icon datafile's objects: tool t at t (t+16 selected, t+32 disabled), the FILL forms
// of tools 3, 4 and 6 at 13, 14 and 15, operation k at 48+k (64+k, 80+k).
inline constexpr int icon_objects = 96;
extern DATAFILE* icons;

struct sheetopening {
  // A picture of another program: one cell, however wide, scrolled when larger than the
  // canvas (the game's kinds are cut into cells by their width).
  bool whole_picture = false;
  // Set when the picture is shown in its own palette: the game palette, whose colours
  // the editor's own colours keep as nearly as the picture's palette allows.
  const RGB* game_palette = nullptr;
};

// Edits a copy of `picture`; on ACCEPT with a difference the copy is blitted over the
// picture and the result is true. No picture, or no memory for the copy (errno ENOMEM):
// false.
bool sheet_editor(BITMAP* picture, const char* title, const sheetopening& how = {});

// The window's close button, from the library's thread: true when the sheet editor is
// open and takes it (it asks about an unsaved change), false when it is Esc elsewhere.
bool sheet_editor_takes_close();
// Whether the last edit ended by the close button's question answered "Save" (the save
// need not be asked about again).
bool sheet_closed_with_save();

}  // namespace kwsp
