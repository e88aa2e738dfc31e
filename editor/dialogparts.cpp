// Dialog pieces shared by the editors.
#include "editor/dialogparts.h"

namespace kwsp {

// Builds and draws small dialog pieces for several editors: editor_object and end_object fill in
// DIALOG records, bar_proc answers draw messages, and draw_indicator paints directly on the GUI's
// screen.
DIALOG editor_object(DIALOG_PROC proc, int x, int y, int w, int h, const char* text, int flags) {
  return DIALOG{proc, x, y, w, h, 0, 20, 0, flags, 0, 0, const_cast<char*>(text), nullptr, nullptr};
}

DIALOG end_object() { return DIALOG{nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}; }

int bar_proc(int msg, DIALOG* d, int) {
  if (msg == MSG_DRAW) rectfill(gui_get_screen(), d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, gui_mg_color);
  return D_O_K;
}

void draw_indicator(DIALOG* d, bool modified) {
  BITMAP* bmp = gui_get_screen();
  rect(bmp, d->x - 2, d->y - 1, d->x + d->w, d->y + d->h - 1, d->fg);
  rectfill(bmp, d->x - 1, d->y, d->x + d->w - 1, d->y + d->h - 2, d->bg);
  // The background was filled first, so calling this with `modified` false wipes an earlier word.
  if (modified) textout_centre_ex(bmp, font, "MODIFIED", d->x + d->w / 2, d->y + 2, d->fg, -1);
}

}  // namespace kwsp
