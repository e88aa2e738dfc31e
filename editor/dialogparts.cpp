// Dialog pieces shared by the editors.
#include "editor/dialogparts.h"

#include <algorithm>

namespace kwsp {

// Builds and draws small dialog pieces for several editors: editor_object and end_object fill in
// DIALOG records, bar_proc answers draw messages, and draw_indicator paints directly on the GUI's
// screen.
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
  // The background was filled first, so calling this with `modified` false wipes an earlier word.
  if (modified) textout_centre_ex(bmp, font, "MODIFIED", d->x + d->w / 2, d->y + 2, d->fg, -1);
}

namespace {

// What the scaled slider's callback needs to give the editor its own value.
struct scaledslider {
  DIALOG* d;
  int (*callback)(void*, int);
};

long long rounded_div(long long a, long long b) { return (a + b / 2) / b; }

int to_steps(const DIALOG* d) { return static_cast<int>(rounded_div(static_cast<long long>(d->d2) * slider_steps, d->d1)); }

int from_steps(const DIALOG* d, int steps) {
  return static_cast<int>(rounded_div(static_cast<long long>(steps) * d->d1, slider_steps));
}

int scaled_callback(void* dp3, int steps) {
  scaledslider* s = static_cast<scaledslider*>(dp3);
  // Allegro's arithmetic can overshoot its range by a few steps at the far end.
  s->d->d2 = from_steps(s->d, std::clamp(steps, 0, slider_steps));
  return s->callback ? s->callback(s->d->dp3, s->d->d2) : D_O_K;
}

// One value up or down, as Allegro's slider moves on an arrow key or a turn of the wheel,
// so that every value of a range larger than the slider's steps is reached.
int step_scaled(DIALOG* d, int delta) {
  int now = std::clamp(d->d2 + delta, 0, d->d1);
  if (now == d->d2) return D_O_K;
  d->d2 = now;
  scare_mouse();
  object_message(d, MSG_DRAW, 0);
  unscare_mouse();
  auto callback = reinterpret_cast<int (*)(void*, int)>(d->dp2);
  return callback ? callback(d->dp3, d->d2) : D_O_K;
}

// A range larger than Allegro's slider can reckon with (its 16.16 fixed-point arithmetic
// stops near 32768) is shown as slider_steps steps; a drag reaches both ends and every
// step between, the arrow keys and the wheel every single value.
int scaled_slider_proc(int msg, DIALOG* d, int c) {
  bool vertical = d->h > d->w;
  if (msg == MSG_WHEEL) return step_scaled(d, c);
  if (msg == MSG_CHAR) {
    int key = c >> 8;
    if (key == (vertical ? KEY_UP : KEY_RIGHT)) return step_scaled(d, 1), D_USED_CHAR;
    if (key == (vertical ? KEY_DOWN : KEY_LEFT)) return step_scaled(d, -1), D_USED_CHAR;
  }
  scaledslider context{d, reinterpret_cast<int (*)(void*, int)>(d->dp2)};
  DIALOG shown = *d;
  shown.d1 = slider_steps;
  shown.d2 = to_steps(d);
  shown.dp2 = reinterpret_cast<void*>(scaled_callback);
  shown.dp3 = &context;
  int before = shown.d2;
  int result = d_slider_proc(msg, &shown, c);
  d->flags = shown.flags;
  // A key that moved the steps (Home, End, a page) without the callback.
  if (shown.d2 != before && to_steps(d) != shown.d2) d->d2 = from_steps(d, shown.d2);
  return result;
}

}  // namespace

int slider_proc(int msg, DIALOG* d, int c) {
  if (d->d1 > slider_steps) return scaled_slider_proc(msg, d, c);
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

std::string shortened(const std::string& text, int pixels) {
  auto width = [](const std::string& t) { return text_length(font, t.c_str()); };
  if (width(text) <= pixels) return text;
  // Characters are taken from both ends alternately, the end first, while they fit.
  std::size_t head = 0, tail = 0;
  for (bool from_end = true;; from_end = !from_end) {
    std::size_t h = head + (from_end ? 0 : 1), t = tail + (from_end ? 1 : 0);
    if (h + t > text.size()) break;
    if (width(text.substr(0, h) + "..." + text.substr(text.size() - t)) > pixels) break;
    head = h, tail = t;
  }
  return text.substr(0, head) + "..." + text.substr(text.size() - tail);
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
