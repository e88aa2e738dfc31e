// The sheet editor's dialog and its procedures: canvas, palette grid, tool and operation
// icons, toggles, sliders and the "MODIFIED" indicator.
#include "editor/sheeteditor.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "editor/dialogparts.h"
#include "editor/sheettools.h"

namespace kwsp {

DATAFILE* icons = nullptr;

namespace {

// Kept from one opening to the next.
int current_tool = tool_freehand;
int left_colour = 0, right_colour = 0;

// Reset at every opening.
struct sheetstate {
  BITMAP* copy = nullptr;
  BITMAP* original = nullptr;
  sheetgeometry g;
  bool selection = false;
  BITMAP* selected = nullptr;
  selectionrect sel;
};
sheetstate sheet;

enum object {
  obj_frame, obj_title, obj_modified, obj_accept, obj_cancel, obj_canvas, obj_palette,
  obj_cut, obj_copy, obj_paste, obj_revert, obj_grid, obj_trans, obj_fill, obj_hslider,
  obj_vslider, obj_tools, obj_operations = obj_tools + 9, obj_bar = obj_operations + 9, obj_menu,
  obj_yield, obj_end
};

int canvas_proc(int msg, DIALOG* d, int c);
int palette_proc(int msg, DIALOG* d, int c);
int modified_proc(int msg, DIALOG* d, int c);
int toggle_proc(int msg, DIALOG* d, int c);
int tool_proc(int msg, DIALOG* d, int c);
int operation_proc(int msg, DIALOG* d, int c);
int hscroll(void* dp3, int value);
int vscroll(void* dp3, int value);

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

std::string title_text;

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
  sheet_dialog[obj_yield] = yield_object();
  sheet_dialog[obj_end] = end_object();
}

bool toggled(int obj) { return (sheet_dialog[obj].flags & D_SELECTED) != 0; }

BITMAP* icon(int number) {
  return icons && number < icon_objects ? static_cast<BITMAP*>(icons[number].dat) : nullptr;
}

// Tools 3, 4 and 6 show their FILL forms while FILL is on.
void set_tool_icons() {
  for (int t = 0; t < 9; ++t) {
    int shown = toggled(obj_fill) && (t == 3 || t == 4) ? 10 + t : toggled(obj_fill) && t == 6 ? 15 : t;
    DIALOG& d = sheet_dialog[obj_tools + t];
    d.dp = icon(shown), d.dp2 = icon(shown + 16), d.dp3 = icon(shown + 32);
  }
  for (int k = 0; k < 9; ++k) {
    DIALOG& d = sheet_dialog[obj_operations + k];
    d.dp = icon(48 + k), d.dp2 = icon(64 + k), d.dp3 = icon(80 + k);
  }
}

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
  return {(gui_mouse_x() - d->x - 1) / z, (gui_mouse_y() - d->y - 1) / z};
}

void wait_for_release() {
  while (gui_mouse_b()) rest(1);
}

// The rubber band of a shape tool: from the pixel clicked to where the button is
// released, drawn and undone in XOR 255 in the copy; the copy is as it was at the end.
std::pair<cellpoint, cellpoint> rubber_band(DIALOG* d, int shape) {
  cellpoint a = clamp_to_cell(sheet.g, pointer_pixel(d)), b = a;
  xor_shape(sheet.copy, sheet.g, shape, a, b);
  redraw(obj_canvas);
  while (gui_mouse_b()) {
    cellpoint now = clamp_to_cell(sheet.g, pointer_pixel(d));
    if (now.x != b.x || now.y != b.y) {
      xor_shape(sheet.copy, sheet.g, shape, a, b);
      b = now;
      xor_shape(sheet.copy, sheet.g, shape, a, b);
      redraw(obj_canvas);
    }
    rest(1);
  }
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
  int sx = x - g.cell_x * z - 1, sy = y - g.cell_y * z - 1, sw = copy->w * z + 1, sh = copy->h * z + 1;
  if (!toggled(obj_trans)) {
    hline(bmp, x, y + g.cell_h * z, x + d->w - 1, d->bg);
    vline(bmp, x + g.cell_w * z, y, y + d->h - 1, d->bg);
  } else {
    rectfill(bmp, x, y, x + d->w - 1, y + d->h - 1, d->bg);
  }
  set_clip_rect(bmp, x, y, x + g.cell_w * z - 1, y + g.cell_h * z - 1);
  set_clip_state(copy, FALSE);
  if (!toggled(obj_trans)) {
    stretch_blit(copy, bmp, 0, 0, copy->w, copy->h, sx, sy, sw, sh);
    if (sheet.selection)
      stretch_blit(sheet.selected, bmp, 0, 0, sheet.sel.w, sheet.sel.h, x + sheet.sel.x * z, y + sheet.sel.y * z,
                   sheet.sel.w * z, sheet.sel.h * z);
  } else {
    stretch_sprite(bmp, copy, sx, sy, sw, sh);
    if (sheet.selection)
      stretch_sprite(bmp, sheet.selected, x + sheet.sel.x * z, y + sheet.sel.y * z, sheet.sel.w * z, sheet.sel.h * z);
  }
  set_clip_state(copy, TRUE);
  set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
}

void draw_grid(BITMAP* bmp, DIALOG* d) {
  const sheetgeometry& g = sheet.g;
  int z = g.zoom, x = d->x, y = d->y;
  for (int i = 0; i <= g.cell_w * z + 1; i += z) vline(bmp, x + i, y, y + g.cell_h * z, d->fg);
  for (int i = 0; i <= g.cell_h * z + 1; i += z) hline(bmp, x, y + i, x + g.cell_w * z, d->fg);
}

// The selection's frame, in XOR 255 within the cell.
void draw_selection_frame(BITMAP* bmp, DIALOG* d) {
  const sheetgeometry& g = sheet.g;
  int z = g.zoom, x = d->x, y = d->y;
  set_clip_rect(bmp, x, y, x + g.cell_w * z, y + g.cell_h * z);
  drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
  rect(bmp, x + sheet.sel.x * z, y + sheet.sel.y * z, x + (sheet.sel.x + sheet.sel.w) * z,
       y + (sheet.sel.y + sheet.sel.h) * z, 255);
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
      scare_mouse();
      rectfill(bmp, x + p.x * z + gap, y + p.y * z + gap, x + (p.x + 1) * z - 1, y + (p.y + 1) * z - 1, shown);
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
    palette_marks(d, left_colour, true, 31);
    palette_marks(d, right_colour, false, 0);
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
      palette_marks(d, left_colour, true, 31);
      palette_marks(d, right_colour, false, 0);
      unscare_mouse();
    }
    rest(1);
  }
  return D_O_K;
}

int modified_proc(int msg, DIALOG* d, int) {
  if (msg == MSG_DRAW) draw_indicator(d, pictures_differ(sheet.copy, sheet.original));
  return D_O_K;
}

// A key over a toggle flips it as a click does (d_button_proc's own key handling), and the
// toggle's consequence follows either way.
int toggle_proc(int msg, DIALOG* d, int c) {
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
  if (msg == MSG_KEY) d->flags |= D_SELECTED;
  int result = msg == MSG_KEY ? D_O_K : d_icon_proc(msg, d, c);
  if ((msg != MSG_CLICK && msg != MSG_KEY) || !(d->flags & D_SELECTED)) return result;
  d->flags &= ~D_SELECTED;
  redraw(static_cast<int>(d - sheet_dialog));
  cell_operation(sheet.copy, sheet.g, d->d2, right_colour);
  redraw_canvas_and_indicator();
  return D_O_K;
}

int hscroll(void*, int value) {
  sheet.g.cell_x = value * sheet.g.pitch_x + sheet.g.cell_x % sheet.g.pitch_x;
  redraw(obj_canvas);
  return D_O_K;
}

int vscroll(void*, int value) {
  sheet.g.cell_y = (sheet.g.vmax - value) * sheet.g.pitch_y + sheet.g.cell_y % sheet.g.pitch_y;
  redraw(obj_canvas);
  return D_O_K;
}

}  // namespace

bool sheet_editor(BITMAP* picture, const char* title) {
  if (!picture) return false;
  build_dialog();
  sheet = sheetstate{};
  sheet.original = picture;
  sheet.copy = create_bitmap_ex(8, picture->w, picture->h);
  if (!sheet.copy) {
    errno = ENOMEM;
    return false;
  }
  blit(picture, sheet.copy, 0, 0, 0, 0, picture->w, picture->h);
  title_text = title ? shown_text(title) : "Graphics Editor";
  sheet_dialog[obj_title].dp = title_text.data();
  sheet.g = sheet_geometry(picture->w, picture->h);
  for (int s : {obj_hslider, obj_vslider}) {
    DIALOG& d = sheet_dialog[s];
    d.flags = sheet.g.sliders ? 0 : D_HIDDEN;
  }
  sheet_dialog[obj_hslider].d1 = sheet.g.hmax;
  sheet_dialog[obj_hslider].d2 = 0;
  sheet_dialog[obj_vslider].d1 = sheet.g.vmax;
  sheet_dialog[obj_vslider].d2 = sheet.g.vmax;
  set_tool_icons();
  set_dialog_color(sheet_dialog, 0, 20);
  int ended = do_dialog(sheet_dialog, -1);
  bool changed = ended == obj_accept && pictures_differ(sheet.copy, picture);
  if (changed) blit(sheet.copy, picture, 0, 0, 0, 0, picture->w, picture->h);
  if (sheet.selected) destroy_bitmap(sheet.selected);
  destroy_bitmap(sheet.copy);
  sheet = sheetstate{};
  return changed;
}

}  // namespace kwsp
