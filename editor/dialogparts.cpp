// Dialog pieces shared by the editors.
#include "editor/dialogparts.h"

namespace kwsp {

DIALOG editor_object(DIALOG_PROC proc, int x, int y, int w, int h, const char* text, int flags) {
  return DIALOG{proc, x, y, w, h, 0, 20, 0, flags, 0, 0, const_cast<char*>(text), nullptr, nullptr};
}

DIALOG end_object() { return DIALOG{nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}; }

namespace {

// Allegro's d_yield_proc rests 1 ms, so an idle dialog still polls a thousand times a
// second; 10 ms is below what a user notices and a tenth of the wake-ups.
int yield_proc(int msg, DIALOG*, int) {
  if (msg == MSG_IDLE) rest(10);
  return D_O_K;
}

}  // namespace

DIALOG yield_object() { return DIALOG{yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}; }

int bar_proc(int msg, DIALOG* d, int) {
  if (msg == MSG_DRAW) rectfill(gui_get_screen(), d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, gui_mg_color);
  return D_O_K;
}

void draw_indicator(DIALOG* d, bool modified) {
  BITMAP* bmp = gui_get_screen();
  rect(bmp, d->x - 2, d->y - 1, d->x + d->w, d->y + d->h - 1, d->fg);
  rectfill(bmp, d->x - 1, d->y, d->x + d->w - 1, d->y + d->h - 2, d->bg);
  if (modified) textout_centre_ex(bmp, font, "MODIFIED", d->x + d->w / 2, d->y + 2, d->fg, -1);
}

int slider_proc(int msg, DIALOG* d, int c) {
  if (d->d1 > 0) return d_slider_proc(msg, d, c);
  if (msg == MSG_CLICK || msg == MSG_CHAR || msg == MSG_WHEEL || msg == MSG_KEY) return D_O_K;
  // A range of one with the value at the start draws the same handle and never divides by 0.
  DIALOG shown = *d;
  shown.d1 = 1;
  shown.d2 = d->h > d->w ? 1 : 0;
  shown.dp2 = nullptr;
  int result = d_slider_proc(msg, &shown, c);
  d->flags = shown.flags;
  return result;
}

int inert_button_proc(int msg, DIALOG* d, int c) {
  if (msg == MSG_KEY) return D_O_K;
  int result = d_button_proc(msg, d, c);
  if (msg == MSG_CLICK && (d->flags & D_SELECTED)) {
    d->flags &= ~D_SELECTED;
    scare_mouse();
    object_message(d, MSG_DRAW, 0);
    unscare_mouse();
  }
  return result;
}

std::string shown_text(const std::string& text) {
  std::string shown;
  for (char ch : text) {
    shown += ch;
    if (ch == '&') shown += '&';
  }
  return shown;
}

}  // namespace kwsp
