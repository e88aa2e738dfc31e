// The sheet editor's dialog and its procedures: canvas, palette grid, tool and operation
// icons, toggles, sliders and the "MODIFIED" indicator.
#include "editor/sheeteditor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogparts.h"
#include "editor/sheettools.h"

namespace kwsp {

// Lets the user edit an 8-bit picture cell by cell in a modal dialog and writes the result back on
// ACCEPT. Work is done on a copy kept in a file-wide state, which also holds the geometry of the
// current cell and a lifted selection. Allegro sends messages to the procedures; the canvas
// applies the current tool to the copy and redraws, while palette, toggles, icons and sliders
// change what the canvas reads. The dialog array is built once, and the state must be set before
// it runs because the procedures use it unchecked.
DATAFILE* icons = nullptr;

namespace {

// Kept from one opening to the next.
int current_tool = tool_freehand;
// Indexes 0 to 255 into the palette, chosen by the button pressed.
int left_colour = 0, right_colour = 0;

enum object {
  obj_frame, obj_title, obj_modified, obj_accept, obj_cancel, obj_canvas, obj_palette,
  obj_cut, obj_copy, obj_paste, obj_revert, obj_grid, obj_trans, obj_fill, obj_hslider,
  obj_vslider, obj_tools, obj_operations = obj_tools + 9, obj_bar = obj_operations + 9, obj_menu,
  obj_closer, obj_yield, obj_end
};

// Reset at every opening.
struct sheetstate {
  BITMAP* copy = nullptr;
  BITMAP* original = nullptr;
  sheetgeometry g;
  bool selection = false;
  BITMAP* selected = nullptr;
  selectionrect sel;
  // The editor's own colours: the game palette's entries, or, for a picture shown in its
  // own palette, the entries of that palette nearest to them.
  int ui[256] = {};
  std::vector<BITMAP*> own_icons;  // the icons in those colours, when they differ
  // A key acts on a control only after the focus came to it (by the keyboard or by the
  // pointer moving there) since the last click on it: a click never leaves a key armed.
  bool key_armed[obj_end + 1] = {};
  bool said_save = false;  // the close button's question was answered "Save"
};
sheetstate sheet;

// The window's close button while the editor runs: asked about at the dialog's next idle
// moment (the request comes from the library's own thread).
std::atomic<bool> taking_close{false}, close_requested{false};

int canvas_proc(int msg, DIALOG* d, int c);
int palette_proc(int msg, DIALOG* d, int c);
int modified_proc(int msg, DIALOG* d, int c);
int toggle_proc(int msg, DIALOG* d, int c);
int tool_proc(int msg, DIALOG* d, int c);
int operation_proc(int msg, DIALOG* d, int c);
int hscroll(void* dp3, int value);
int vscroll(void* dp3, int value);
int close_watch_proc(int msg, DIALOG* d, int c);

// In these arrays a null text ends the menu and an empty one draws a separator.
MENU file_items[] = {{(char*)"Accept", nullptr, nullptr, 0, nullptr},
                     {(char*)"Cancel", nullptr, nullptr, 0, nullptr},
                     {nullptr, nullptr, nullptr, 0, nullptr}};
MENU edit_items[] = {{(char*)" Cut", nullptr, nullptr, 0, nullptr},
                     {(char*)" Copy", nullptr, nullptr, 0, nullptr},
                     {(char*)" Paste", nullptr, nullptr, 0, nullptr},
                     {(char*)"", nullptr, nullptr, 0, nullptr},
                     {(char*)" Paste Transparently", nullptr, nullptr, 0, nullptr},
                     {nullptr, nullptr, nullptr, 0, nullptr}};
MENU special_items[] = {{(char*)" Show Animation", nullptr, nullptr, 0, nullptr},
                        {nullptr, nullptr, nullptr, 0, nullptr}};
MENU sheet_menu[] = {{(char*)"File", nullptr, file_items, 0, nullptr},
                     {(char*)"Edit", nullptr, edit_items, 0, nullptr},
                     {(char*)"Special", nullptr, special_items, 0, nullptr},
                     {nullptr, nullptr, nullptr, 0, nullptr}};

std::string title_name, title_text;
bool sheet_said_save = false;  // the last edit was ended by the close button's "Save"

// The toggles' selected states live in these objects, which outlast one opening.
DIALOG sheet_dialog[obj_end + 1];

void build_dialog() {
  static bool built = false;
  if (built) return;
  built = true;
  auto set = [](int i, DIALOG_PROC proc, int x, int y, int w, int h, const char* text = nullptr, int flags = 0) {
    sheet_dialog[i] = editor_object(proc, x, y, w, h, text, flags);
  };
  set(obj_frame, d_shadow_box_proc, 32, 28, 577, 420);
  set(obj_title, d_text_proc, 36, 32, 502, 12);
  set(obj_modified, modified_proc, 530, 32, 74, 12);
  set(obj_accept, d_button_proc, 472, 432, 64, 12, "ACCEPT", D_EXIT);
  set(obj_cancel, d_button_proc, 540, 432, 64, 12, "CANCEL", D_EXIT);
  set(obj_canvas, canvas_proc, 36, 48, canvas_size, canvas_size);
  set(obj_palette, palette_proc, 459, 96, 145, 145);
  const char* inert[] = {"Cut", "Copy", "Paste", "Revert"};
  for (int i = 0; i < 4; ++i) {
    set(obj_cut + i, inert_button_proc, 36 + 60 * i, 432, 56, 12, inert[i]);
  }
  const char* toggles[] = {"GRID", "TRANS", "FILL"};
  for (int i = 0; i < 3; ++i) {
    set(obj_grid + i, toggle_proc, 556, 48 + 12 * i, 48, 12, toggles[i]);
  }
  sheet_dialog[obj_grid].flags = D_SELECTED;
  set(obj_hslider, slider_proc, 36, 402, 353, 12);
  sheet_dialog[obj_hslider].dp2 = (void*)hscroll;
  set(obj_vslider, slider_proc, 390, 48, 12, 353);
  sheet_dialog[obj_vslider].dp2 = (void*)vscroll;
  for (int t = 0; t < 9; ++t) {
    int x = t < 7 ? 403 : 419, y = t < 7 ? 64 + 16 * t : 64 + 16 * (t - 7);
    set(obj_tools + t, tool_proc, x, y, 16, 16);
    sheet_dialog[obj_tools + t].d1 = 1;
    sheet_dialog[obj_tools + t].d2 = t;
  }
  sheet_dialog[obj_tools + current_tool].flags = D_SELECTED;
  for (int k = 0; k < 9; ++k) {
    set(obj_operations + k, operation_proc, 403, 192 + 16 * k, 16, 16);
    sheet_dialog[obj_operations + k].d1 = 1;
    sheet_dialog[obj_operations + k].d2 = k;
  }
  set(obj_bar, bar_proc, 168, 0, 472, 16);
  set(obj_menu, d_menu_proc, 0, 0, 0, 0);
  sheet_dialog[obj_menu].dp = sheet_menu;
  sheet_dialog[obj_closer] = editor_object(close_watch_proc, 0, 0, 0, 0);
  sheet_dialog[obj_yield] = yield_object();
  sheet_dialog[obj_end] = end_object();
}

bool toggled(int obj) { return (sheet_dialog[obj].flags & D_SELECTED) != 0; }

BITMAP* icon(int number) {
  if (!sheet.own_icons.empty()) return number < icon_objects ? sheet.own_icons[number] : nullptr;
  return icons && number < icon_objects ? static_cast<BITMAP*>(icons[number].dat) : nullptr;
}

// Editor colour `i` of the game palette as it is shown now.
int ui(int i) { return sheet.ui[i]; }

// Tools 3, 4 and 6 show their FILL forms while FILL is on.
void set_tool_icons() {
  for (int t = 0; t < 9; ++t) {
    // With FILL on, tool 3 shows icon 13, tool 4 icon 14 and tool 6 icon 15.
    int shown = toggled(obj_fill) && (t == 3 || t == 4) ? 10 + t : toggled(obj_fill) && t == 6 ? 15 : t;
    DIALOG& d = sheet_dialog[obj_tools + t];
    // d_icon_proc takes the normal, selected and disabled pictures from these fields; the sets lie
    // 16 apart, so tool 2 uses 2, 18 and 34.
    d.dp = icon(shown), d.dp2 = icon(shown + 16), d.dp3 = icon(shown + 32);
  }
  for (int k = 0; k < 9; ++k) {
    DIALOG& d = sheet_dialog[obj_operations + k];
    d.dp = icon(48 + k), d.dp2 = icon(64 + k), d.dp3 = icon(80 + k);
  }
}

// The mouse pointer is hidden while drawing, so it neither gets painted over nor leaves a stale
// patch behind.
void redraw(int obj) {
  scare_mouse();
  object_message(&sheet_dialog[obj], MSG_DRAW, 0);
  unscare_mouse();
}

void redraw_canvas_and_indicator() {
  redraw(obj_canvas);
  redraw(obj_modified);
}

// The pointer's pixel in the current cell, truncating toward zero.
cellpoint pointer_pixel(DIALOG* d) {
  int z = sheet.g.zoom;
  return {(gui_mouse_x() - d->x - 1) / z + sheet.g.view_x, (gui_mouse_y() - d->y - 1) / z + sheet.g.view_y};
}

void wait_for_release() {
  while (gui_mouse_b()) rest(1);
}

// The rubber band of a shape tool: from the pixel clicked to where the button is
// released, drawn and undone in XOR 255 in the copy; the copy is as it was at the end.
std::pair<cellpoint, cellpoint> rubber_band(DIALOG* d, int shape) {
  // Both ends start on the same pixel, so a plain click yields a shape of one point.
  cellpoint a = clamp_to_cell(sheet.g, pointer_pixel(d)), b = a;
  xor_shape(sheet.copy, sheet.g, shape, a, b);
  redraw(obj_canvas);
  while (gui_mouse_b()) {
    cellpoint now = clamp_to_cell(sheet.g, pointer_pixel(d));
    if (now.x != b.x || now.y != b.y) {
      // XOR with the same ends a second time removes the old shape; this must come before b moves,
      // or its traces would stay in the copy.
      xor_shape(sheet.copy, sheet.g, shape, a, b);
      b = now;
      xor_shape(sheet.copy, sheet.g, shape, a, b);
      redraw(obj_canvas);
    }
    rest(1);
  }
  // Takes the last shape off, so the caller draws the real one on an unmarked copy.
  xor_shape(sheet.copy, sheet.g, shape, a, b);
  return {a, b};
}

// The grid is drawn between the zoomed pixels only when they are large enough to leave room.
bool grid_shown() { return toggled(obj_grid) && sheet.g.zoom >= 3; }

// The cell of the copy, zoomed, with the selection over it; with TRANS on colour 0 lets the
// canvas's background show through.
void draw_cell(BITMAP* bmp, DIALOG* d) {
  const sheetgeometry& g = sheet.g;
  int z = g.zoom, x = d->x, y = d->y;
  BITMAP* copy = sheet.copy;
  clip_to_cell(copy, g);
  int sx = x - (g.cell_x + g.view_x) * z - 1, sy = y - (g.cell_y + g.view_y) * z - 1, sw = copy->w * z + 1,
      sh = copy->h * z + 1;
  int selx = x + (sheet.sel.x - g.view_x) * z, sely = y + (sheet.sel.y - g.view_y) * z;
  if (!toggled(obj_trans)) {
    hline(bmp, x, y + g.shown_h * z, x + d->w - 1, d->bg);
    vline(bmp, x + g.shown_w * z, y, y + d->h - 1, d->bg);
  } else {
    rectfill(bmp, x, y, x + d->w - 1, y + d->h - 1, d->bg);
  }
  set_clip_rect(bmp, x, y, x + g.shown_w * z - 1, y + g.shown_h * z - 1);
  set_clip_state(copy, FALSE);
  if (!toggled(obj_trans)) {
    stretch_blit(copy, bmp, 0, 0, copy->w, copy->h, sx, sy, sw, sh);
    if (sheet.selection)
      stretch_blit(sheet.selected, bmp, 0, 0, sheet.sel.w, sheet.sel.h, selx, sely, sheet.sel.w * z, sheet.sel.h * z);
  } else {
    stretch_sprite(bmp, copy, sx, sy, sw, sh);
    if (sheet.selection) stretch_sprite(bmp, sheet.selected, selx, sely, sheet.sel.w * z, sheet.sel.h * z);
  }
  set_clip_state(copy, TRUE);
  set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
}

void draw_grid(BITMAP* bmp, DIALOG* d) {
  const sheetgeometry& g = sheet.g;
  int z = g.zoom, x = d->x, y = d->y;
  for (int i = 0; i <= g.shown_w * z + 1; i += z) vline(bmp, x + i, y, y + g.shown_h * z, d->fg);
  for (int i = 0; i <= g.shown_h * z + 1; i += z) hline(bmp, x, y + i, x + g.shown_w * z, d->fg);
}

// The selection's frame, in XOR 255 within the cell.
void draw_selection_frame(BITMAP* bmp, DIALOG* d) {
  const sheetgeometry& g = sheet.g;
  int z = g.zoom, x = d->x, y = d->y;
  set_clip_rect(bmp, x, y, x + g.shown_w * z, y + g.shown_h * z);
  drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
  int sx = sheet.sel.x - g.view_x, sy = sheet.sel.y - g.view_y;
  rect(bmp, x + sx * z, y + sy * z, x + (sx + sheet.sel.w) * z, y + (sy + sheet.sel.h) * z, 255);
  drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
  set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
}

void draw_canvas(DIALOG* d) {
  BITMAP* bmp = gui_get_screen();
  draw_cell(bmp, d);
  if (grid_shown()) draw_grid(bmp, d);
  if (sheet.selection) draw_selection_frame(bmp, d);
}

// Each pixel the pointer passes while the button is held is painted on the screen at once,
// inside the grid's lines; only the indicator is redrawn with it.
void draw_freehand(DIALOG* d, int colour) {
  const sheetgeometry& g = sheet.g;
  int z = g.zoom, x = d->x, y = d->y;
  BITMAP* bmp = gui_get_screen();
  while (gui_mouse_b()) {
    cellpoint p = clamp_to_cell(g, pointer_pixel(d));
    int cx = g.cell_x + p.x, cy = g.cell_y + p.y;
    if (getpixel(sheet.copy, cx, cy) != colour) {
      putpixel(sheet.copy, cx, cy, colour);
      int gap = grid_shown() ? 1 : 0;
      int shown = colour == 0 && toggled(obj_trans) ? d->bg : colour;
      int vx = p.x - g.view_x, vy = p.y - g.view_y;
      scare_mouse();
      rectfill(bmp, x + vx * z + gap, y + vy * z + gap, x + (vx + 1) * z - 1, y + (vy + 1) * z - 1, shown);
      unscare_mouse();
      redraw(obj_modified);
    }
    rest(1);
  }
}

// Rectangles and circles are filled while FILL is on; lines are lines either way.
void draw_shape_by_band(DIALOG* d, int colour) {
  auto [a, b] = rubber_band(d, current_tool);
  bool filled = toggled(obj_fill) && (current_tool == tool_rect || current_tool == tool_circle);
  draw_shape(sheet.copy, sheet.g, current_tool, a, b, colour, filled);
}

void put_down_selection() {
  drop_selection(sheet.copy, sheet.g, sheet.selected, sheet.sel);
  destroy_bitmap(sheet.selected);
  sheet.selected = nullptr;
  sheet.selection = false;
}

// The selection follows the pointer, keeping the offset of the click `p` to its corner.
void drag_selection(DIALOG* d, cellpoint p) {
  int dx = p.x - sheet.sel.x, dy = p.y - sheet.sel.y;
  while (gui_mouse_b()) {
    cellpoint now = pointer_pixel(d);
    if (now.x - dx != sheet.sel.x || now.y - dy != sheet.sel.y) {
      sheet.sel.x = now.x - dx, sheet.sel.y = now.y - dy;
      redraw(obj_canvas);
    }
    rest(1);
  }
}

// Without a selection a click lifts one by its rubber band; with one, a click outside it
// puts it down and a click inside drags it.
void click_selection_tool(DIALOG* d) {
  cellpoint p = pointer_pixel(d);
  if (!sheet.selection) {
    auto [a, b] = rubber_band(d, tool_rect);
    sheet.selected = lift_selection(sheet.copy, sheet.g, a, b, sheet.sel);
    sheet.selection = sheet.selected != nullptr;
  } else if (!inside_selection(sheet.sel, p)) {
    wait_for_release();
    put_down_selection();
  } else {
    drag_selection(d, p);
  }
}

// The colour under the pointer goes to the button pressed, for as long as it is held.
void pick_colours(DIALOG* d, bool left) {
  while (gui_mouse_b()) {
    int picked = picked_colour(sheet.copy, sheet.g, clamp_to_cell(sheet.g, pointer_pixel(d)), toggled(obj_trans));
    if (picked >= 0) (left ? left_colour : right_colour) = picked;
    redraw(obj_palette);
    rest(1);
  }
}

int canvas_proc(int msg, DIALOG* d, int) {
  if (msg == MSG_DRAW) draw_canvas(d);
  if (msg != MSG_CLICK) return D_O_K;

  bool left = (gui_mouse_b() & 1) != 0;
  int colour = left ? left_colour : right_colour;
  switch (current_tool) {
    case tool_freehand:
      draw_freehand(d, colour);
      break;
    case tool_axisline:
    case tool_line:
    case tool_rect:
    case tool_circle:
      draw_shape_by_band(d, colour);
      redraw_canvas_and_indicator();
      break;
    case tool_flood:
      wait_for_release();
      flood_fill_cell(sheet.copy, sheet.g, pointer_pixel(d), colour);
      redraw_canvas_and_indicator();
      break;
    case tool_replace:
      wait_for_release();
      replace_colour(sheet.copy, sheet.g, pointer_pixel(d), colour, toggled(obj_fill));
      redraw_canvas_and_indicator();
      break;
    case tool_select:
      click_selection_tool(d);
      redraw_canvas_and_indicator();
      break;
    case tool_picker:
      pick_colours(d, left);
      break;
  }
  return D_O_K;
}

// The left colour is marked on the top and left edges, the right one on the bottom and right, so
// both show on one square. Colour 37 is column 5, row 2, which puts its corner 45 across and 18
// down.
void palette_marks(DIALOG* d, int colour, bool left, int ink) {
  BITMAP* bmp = gui_get_screen();
  int j = colour % 16, i = colour / 16, x = d->x + 9 * j, y = d->y + 9 * i;
  if (left) {
    hline(bmp, x, y, x + 9, ink);
    vline(bmp, x, y, y + 9, ink);
  } else {
    hline(bmp, x, y + 9, x + 9, ink);
    vline(bmp, x + 9, y, y + 9, ink);
  }
}

int palette_proc(int msg, DIALOG* d, int) {
  BITMAP* bmp = gui_get_screen();
  if (msg == MSG_DRAW) {
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j) {
        int x = d->x + 9 * j, y = d->y + 9 * i;
        rectfill(bmp, x + 1, y + 1, x + 9, y + 9, j + 16 * i);
        rect(bmp, x, y, x + 9, y + 9, d->bg);
      }
    palette_marks(d, left_colour, true, ui(31));
    palette_marks(d, right_colour, false, ui(0));
    return D_O_K;
  }
  if (msg != MSG_CLICK) return D_O_K;
  bool left = (gui_mouse_b() & 1) != 0;
  while (gui_mouse_b()) {
    int j = std::clamp((gui_mouse_x() - d->x - 2) / 9, 0, 15), i = std::clamp((gui_mouse_y() - d->y - 2) / 9, 0, 15);
    int& chosen = left ? left_colour : right_colour;
    if (j + 16 * i != chosen) {
      scare_mouse();
      palette_marks(d, chosen, left, d->bg);
      chosen = j + 16 * i;
      palette_marks(d, left_colour, true, ui(31));
      palette_marks(d, right_colour, false, ui(0));
      unscare_mouse();
    }
    rest(1);
  }
  return D_O_K;
}

int modified_proc(int msg, DIALOG* d, int) {
  // Compares the pictures at each drawing, so undoing a change by hand clears the indicator.
  if (msg == MSG_DRAW) draw_indicator(d, pictures_differ(sheet.copy, sheet.original));
  return D_O_K;
}

// Whether a key may act on the control now (see key_armed).
bool key_allowed(int msg, DIALOG* d) {
  bool& armed = sheet.key_armed[d - sheet_dialog];
  if (msg == MSG_GOTFOCUS) armed = true;
  if (msg == MSG_CLICK) armed = false;
  return msg != MSG_KEY || armed;
}

// A key over a toggle flips it as a click does (d_button_proc's own key handling), and the
// toggle's consequence follows either way.
int toggle_proc(int msg, DIALOG* d, int c) {
  if (!key_allowed(msg, d)) return D_O_K;
  int result = d_button_proc(msg, d, c);
  if (msg != MSG_CLICK && msg != MSG_KEY) return result;
  if (d == &sheet_dialog[obj_fill]) {
    set_tool_icons();
    for (int t : {3, 4, 6}) redraw(obj_tools + t);
  } else {
    redraw(obj_canvas);
  }
  return D_O_K;
}

// A key over a tool's icon chooses the tool, as a click released over it does.
int tool_proc(int msg, DIALOG* d, int c) {
  if (!key_allowed(msg, d)) return D_O_K;
  if (msg != MSG_CLICK && msg != MSG_KEY) return d_icon_proc(msg, d, c);
  if (d->d2 == current_tool) return D_O_K;
  if (msg == MSG_CLICK) {
    d_icon_proc(msg, d, c);
    if (!(d->flags & D_SELECTED)) return D_O_K;
  } else {
    d->flags |= D_SELECTED;
    redraw(static_cast<int>(d - sheet_dialog));
  }
  sheet_dialog[obj_tools + current_tool].flags &= ~D_SELECTED;
  redraw(obj_tools + current_tool);
  current_tool = d->d2;
  return D_O_K;
}

// A key over an operation's icon runs it, as a click released over it does.
int operation_proc(int msg, DIALOG* d, int c) {
  if (!key_allowed(msg, d)) return D_O_K;
  if (msg == MSG_KEY) d->flags |= D_SELECTED;
  int result = msg == MSG_KEY ? D_O_K : d_icon_proc(msg, d, c);
  if ((msg != MSG_CLICK && msg != MSG_KEY) || !(d->flags & D_SELECTED)) return result;
  d->flags &= ~D_SELECTED;
  redraw(static_cast<int>(d - sheet_dialog));
  cell_operation(sheet.copy, sheet.g, d->d2, right_colour);
  redraw_canvas_and_indicator();
  return D_O_K;
}

// A picture of another program scrolls pixel by pixel; a sheet steps from cell to cell.
int hscroll(void*, int value) {
  if (sheet.g.scrolls)
    sheet.g.view_x = value;
  else
    sheet.g.cell_x = value * sheet.g.pitch_x + sheet.g.cell_x % sheet.g.pitch_x;
  redraw(obj_canvas);
  return D_O_K;
}

int vscroll(void*, int value) {
  if (sheet.g.scrolls)
    sheet.g.view_y = sheet.g.vmax - value;
  else
    sheet.g.cell_y = (sheet.g.vmax - value) * sheet.g.pitch_y + sheet.g.cell_y % sheet.g.pitch_y;
  redraw(obj_canvas);
  return D_O_K;
}

// The close button: an edit without a change closes as Esc does; with one, the user says
// whether to save it, throw it away or go on editing.
int close_watch_proc(int msg, DIALOG*, int) {
  if (msg != MSG_IDLE || !close_requested.exchange(false)) return D_O_K;
  if (!pictures_differ(sheet.copy, sheet.original)) return D_CLOSE;
  // While the question is open the close button is Esc again: it goes on editing.
  taking_close = false;
  int choice = alert3(shown_text(shortened(title_name, alert_line_width)).c_str(), "has been modified", "Save it before closing?",
                      "&Save", "&Discard", "&Go on editing", 's', 'd', 'g');
  taking_close = true;
  if (choice == 1) sheet.said_save = true;
  return choice == 1 || choice == 2 ? D_CLOSE : D_REDRAW;
}

// The editor's colours for a picture in its own palette, and its icons drawn in them.
void take_own_colours(const RGB* game) {
  PALETTE shown;
  get_palette(shown);
  for (int i = 0; i < 256; ++i) sheet.ui[i] = bestfit_color(shown, game[i].r & 63, game[i].g & 63, game[i].b & 63);
  for (int n = 0; n < icon_objects && icons; ++n) {
    BITMAP* from = static_cast<BITMAP*>(icons[n].dat);
    BITMAP* to = from ? create_bitmap_ex(8, from->w, from->h) : nullptr;
    if (!to) break;
    for (int y = 0; y < from->h; ++y)
      for (int x = 0; x < from->w; ++x) to->line[y][x] = static_cast<unsigned char>(sheet.ui[from->line[y][x]]);
    sheet.own_icons.push_back(to);
  }
  if (sheet.own_icons.size() != static_cast<std::size_t>(icon_objects)) {
    for (BITMAP* b : sheet.own_icons) destroy_bitmap(b);
    sheet.own_icons.clear();
  }
}

// The pointer in the colours now shown (the library draws it in the nearest entries).
void fresh_pointer() {
  scare_mouse();
  set_mouse_sprite(nullptr);
  unscare_mouse();
}

}  // namespace

bool sheet_editor_takes_close() {
  if (!taking_close) return false;
  close_requested = true;
  return true;
}

bool sheet_closed_with_save() { return sheet_said_save; }

bool sheet_editor(BITMAP* picture, const char* title, const sheetopening& how) {
  sheet_said_save = false;
  if (!picture) return false;
  build_dialog();
  sheet = sheetstate{};
  for (int i = 0; i < 256; ++i) sheet.ui[i] = i;
  sheet.original = picture;
  sheet.copy = create_bitmap_ex(8, picture->w, picture->h);
  if (!sheet.copy) {
    errno = ENOMEM;
    return false;
  }
  blit(picture, sheet.copy, 0, 0, 0, 0, picture->w, picture->h);
  title_name = title ? title : "Graphics Editor";
  // A long name is shortened in its middle rather than run over the indicator.
  title_text = shown_text(shortened(title_name, sheet_dialog[obj_modified].x - 2 - sheet_dialog[obj_title].x - 8));
  sheet_dialog[obj_title].dp = title_text.data();
  sheet.g = how.whole_picture ? whole_picture_geometry(picture->w, picture->h) : sheet_geometry(picture->w, picture->h);
  sheet_dialog[obj_hslider].flags = sheet.g.hslider ? 0 : D_HIDDEN;
  sheet_dialog[obj_vslider].flags = sheet.g.vslider ? 0 : D_HIDDEN;
  sheet_dialog[obj_hslider].d1 = sheet.g.hmax;
  sheet_dialog[obj_hslider].d2 = 0;
  sheet_dialog[obj_vslider].d1 = sheet.g.vmax;
  sheet_dialog[obj_vslider].d2 = sheet.g.vmax;
  int gui_colours[3] = {gui_fg_color, gui_mg_color, gui_bg_color};
  if (how.game_palette) {
    take_own_colours(how.game_palette);
    gui_fg_color = ui(1), gui_mg_color = ui(15), gui_bg_color = ui(31);
    fresh_pointer();
  }
  set_tool_icons();
  set_dialog_color(sheet_dialog, ui(0), ui(20));
  close_requested = false;
  taking_close = true;
  int ended = do_dialog(sheet_dialog, -1);
  taking_close = false;
  bool accepted = ended == obj_accept || (ended == obj_closer && sheet.said_save);
  bool changed = accepted && pictures_differ(sheet.copy, picture);
  sheet_said_save = changed && ended == obj_closer;
  if (changed) blit(sheet.copy, picture, 0, 0, 0, 0, picture->w, picture->h);
  if (sheet.selected) destroy_bitmap(sheet.selected);
  destroy_bitmap(sheet.copy);
  if (!sheet.own_icons.empty()) {
    for (BITMAP* b : sheet.own_icons) destroy_bitmap(b);
    sheet.own_icons.clear();
    set_tool_icons();
  }
  gui_fg_color = gui_colours[0], gui_mg_color = gui_colours[1], gui_bg_color = gui_colours[2];
  sheet = sheetstate{};
  return changed;
}

}  // namespace kwsp
