// Dialog pieces that the sheet editor, the map viewer and the property editor share.
#pragma once

#include <allegro.h>

#include <string>

namespace kwsp {

// One object of an editor's dialog, in foreground colour 0 on background colour 20; `text`
// goes into dp (a button's label, say).
DIALOG editor_object(DIALOG_PROC proc, int x, int y, int w, int h, const char* text = nullptr, int flags = 0);
// The object that ends a dialog's array.
DIALOG end_object();
// The dialog manager sleeps while this object is in a dialog and nothing happens.
DIALOG yield_object();

// Fills its rectangle with gui_mg_color (the rest of a menu bar's line).
int bar_proc(int msg, DIALOG* d, int c);

// The "MODIFIED" indicator: its frame and background, and the word when `modified`.
void draw_indicator(DIALOG* d, bool modified);

// d_slider_proc for any range, 0 to d1: Allegro's divides by d1 at every message, hidden
// or not, so a range of 0 (a slider that cannot move) is drawn here with its handle at the
// start (the top of a vertical slider, the left of a horizontal one) and takes no input.
// A range above slider_steps, which Allegro's arithmetic cannot hold, is shown in that
// many steps; the callback (dp2, given dp3) always gets a value of the whole range.
inline constexpr int slider_steps = 32000;
int slider_proc(int msg, DIALOG* d, int c);

// A button without an action: it shows pressed while the mouse holds it and released
// after; a key over it does nothing.
int inert_button_proc(int msg, DIALOG* d, int c);

// A text of at most `pixels` in the GUI's font: a longer one keeps its beginning and its
// end with "..." between, so that a path shows both its directory and its file name.
std::string shortened(const std::string& text, int pixels);
// The widest line an alert box shows on the 640-pixel screen.
inline constexpr int alert_line_width = 600;

// A text as Allegro's widgets show it unchanged: they read '&' as the mark of a hot key
// ("&&" shows one '&'), so a file name shown in a title or an alert has it doubled.
std::string shown_text(const std::string& text);

}  // namespace kwsp
