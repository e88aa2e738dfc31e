// The sheet editor's geometry, tools and cell operations on the working copy.
#include "editor/sheettools.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kwsp {

// Works out which pixels of a picture form the current cell and edits an 8-bit copy within them.
// The two geometry functions fill a sheetgeometry; the tools take points relative to its cell and
// add cell_x and cell_y to reach the bitmap. Drawing goes through clip_to_cell, which leaves its
// clip set on the copy afterwards, while replace_colour writes the pixel rows directly and bounds
// its own loops. The rubber band lives in the copy itself, so it has to be erased with a second
// xor_shape before the final shape is drawn.
sheetgeometry sheet_geometry(int W, int H) {
  sheetgeometry g;
  int w = W - 1, h = H - 1;
  bool matched = false;
  auto rule = [&](bool when, int cw, int ch, int px, int py) {
    if (!when) return;
    g.cell_w = cw, g.cell_h = ch, g.pitch_x = px, g.pitch_y = py;
    matched = true;
  };
  // In this order: a later match replaces an earlier one.
  rule(w % 8 == 0, 7, 9, 8, 10);
  rule(w % 10 == 0, 9, 16, 10, 17);
  rule(w % 17 == 0, 16, 16, 17, 17);
  // Both sizes must fit: a 273 x 222 sheet keeps 16 x 16 cells, since 272 divides by 17 but 221
  // does not divide by 33.
  rule(w % 17 == 0 && h % 33 == 0, 16, 32, 17, 33);
  rule(w % 33 == 0, 32, 32, 33, 33);
  // A picture one pixel wide gives w = 0, which passes every width rule; the second test sends it
  // to the single-cell branch.
  if (matched && w > 0) {
    g.cell_x = g.cell_y = 1;
    g.sliders = true;
    // A sheet without a whole row (a count of 0) gets a range of 0, not a negative one.
    g.hmax = std::max(0, w / g.pitch_x - 1);
    g.vmax = std::max(0, h / g.pitch_y - 1);
  } else {
    // Drops the cell size and pitch a matching rule may have left behind.
    g = sheetgeometry{};
    g.cell_w = W, g.cell_h = H;
  }
  // A picture wider or higher than the canvas is shown at zoom 1 (clipped), never 0.
  g.zoom = std::max(1, std::min(352 / std::max(1, g.cell_w), 352 / std::max(1, g.cell_h)));
  g.hslider = g.vslider = g.sliders;
  g.shown_w = std::min(g.cell_w, 352 / g.zoom), g.shown_h = std::min(g.cell_h, 352 / g.zoom);
  return g;
}

sheetgeometry whole_picture_geometry(int W, int H) {
  sheetgeometry g;
  g.cell_w = W, g.cell_h = H;
  // A zoom above 1 means both sides fit, so a scroll range is left only at zoom 1: 400 x 300 shows
  // 352 columns and hmax becomes 48.
  g.zoom = std::max(1, std::min(352 / std::max(1, W), 352 / std::max(1, H)));
  g.shown_w = std::min(W, 352 / g.zoom), g.shown_h = std::min(H, 352 / g.zoom);
  g.scrolls = true;
  g.hmax = W - g.shown_w, g.vmax = H - g.shown_h;
  g.hslider = g.hmax > 0, g.vslider = g.vmax > 0;
  return g;
}

cellpoint clamp_to_cell(const sheetgeometry& g, cellpoint p) {
  // A geometry without shown sizes falls back to the whole cell. Width and height must come out at
  // 1 or more, since std::clamp needs its lower bound not above its upper one.
  int w = g.shown_w > 0 ? g.shown_w : g.cell_w, h = g.shown_h > 0 ? g.shown_h : g.cell_h;
  return {std::clamp(p.x, g.view_x, g.view_x + w - 1), std::clamp(p.y, g.view_y, g.view_y + h - 1)};
}

bool inside_cell(const sheetgeometry& g, cellpoint p) {
  return p.x >= 0 && p.y >= 0 && p.x < g.cell_w && p.y < g.cell_h;
}

void clip_to_cell(BITMAP* copy, const sheetgeometry& g) {
  // Allegro's clip corners are inclusive, hence the - 1.
  set_clip_rect(copy, g.cell_x, g.cell_y, g.cell_x + g.cell_w - 1, g.cell_y + g.cell_h - 1);
  set_clip_state(copy, TRUE);
}

// Finds the whole root by counting, then compares with (r + 0.5) squared, which is r*r + r + 0.25.
// For (2, 2) d2 is 8 and r stops at 2; 8 > 6 makes it 3.
int circle_radius(int dx, int dy) {
  long d2 = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
  long r = 0;
  while ((r + 1) * (r + 1) <= d2) ++r;
  // d2 is whole, so it never lies at a half: above r*r + r it rounds up.
  if (d2 > r * r + r) ++r;
  return static_cast<int>(r);
}

void draw_shape(BITMAP* copy, const sheetgeometry& g, int tool, cellpoint a, cellpoint b, int colour,
                bool filled) {
  clip_to_cell(copy, g);
  int x0 = g.cell_x + a.x, y0 = g.cell_y + a.y, x1 = g.cell_x + b.x, y1 = g.cell_y + b.y;
  switch (tool) {
    // A drag straight down counts as horizontal, so (5, 5) to (5, 12) draws a single pixel.
    case tool_axisline:
      // The quadrant of the drag decides, not the longer distance.
      if ((b.x < a.x && b.y < a.y) || (b.x >= a.x && b.y >= a.y))
        hline(copy, x0, y0, x1, colour);
      else
        vline(copy, x0, y0, y1, colour);
      break;
    case tool_line:
      line(copy, x0, y0, x1, y1, colour);
      break;
    case tool_rect:
      if (filled)
        rectfill(copy, x0, y0, x1, y1, colour);
      else
        rect(copy, x0, y0, x1, y1, colour);
      break;
    case tool_circle: {
      // a is the centre, b a point on the rim.
      int r = circle_radius(b.x - a.x, b.y - a.y);
      if (filled)
        circlefill(copy, x0, y0, r, colour);
      else
        circle(copy, x0, y0, r, colour);
      break;
    }
    default:
      break;
  }
}

void xor_shape(BITMAP* copy, const sheetgeometry& g, int tool, cellpoint a, cellpoint b) {
  // The drawing mode is global in Allegro: left in XOR, later lines and fills would mix with the
  // pixels under them. Afterwards it is solid, whatever it was before.
  drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
  draw_shape(copy, g, tool, a, b, 255, false);
  drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
}

bool flood_fill_cell(BITMAP* copy, const sheetgeometry& g, cellpoint p, int colour) {
  if (!inside_cell(g, p)) return false;
  int x = g.cell_x + p.x, y = g.cell_y + p.y;
  // Nothing would change, and false tells the caller so.
  if (getpixel(copy, x, y) == colour) return false;
  clip_to_cell(copy, g);
  floodfill(copy, x, y, colour);
  return true;
}

bool replace_colour(BITMAP* copy, const sheetgeometry& g, cellpoint p, int colour, bool fill) {
  if (!inside_cell(g, p)) return false;
  int old = getpixel(copy, g.cell_x + p.x, g.cell_y + p.y);
  // Direct writes ignore the clip, and a cell can reach past the bitmap: a 265 x 1 sheet still
  // gets a 32 x 32 cell starting at row 1.
  for (int y = g.cell_y; y < g.cell_y + g.cell_h && y < copy->h; ++y)
    for (int x = g.cell_x; x < g.cell_x + g.cell_w && x < copy->w; ++x) {
      // Each pixel is read once and takes one branch, so a swapped pixel is not swapped back.
      int v = copy->line[y][x];
      if (v == old)
        copy->line[y][x] = static_cast<unsigned char>(colour);
      else if (!fill && v == colour)
        copy->line[y][x] = static_cast<unsigned char>(old);
    }
  return true;
}

BITMAP* lift_selection(BITMAP* copy, const sheetgeometry& g, cellpoint a, cellpoint b, selectionrect& where) {
  where.x = std::min(a.x, b.x), where.y = std::min(a.y, b.y);
  where.w = std::abs(a.x - b.x) + 1, where.h = std::abs(a.y - b.y) + 1;
  BITMAP* lifted = create_bitmap_ex(8, where.w, where.h);
  // The caller owns the new bitmap; `where` is filled in even when there is none.
  if (lifted) blit(copy, lifted, g.cell_x + where.x, g.cell_y + where.y, 0, 0, where.w, where.h);
  return lifted;
}

void drop_selection(BITMAP* copy, const sheetgeometry& g, BITMAP* selection, const selectionrect& where) {
  clip_to_cell(copy, g);
  // A plain blit, so colour 0 in the selection overwrites too. The selection stays the caller's to
  // destroy.
  blit(selection, copy, 0, 0, g.cell_x + where.x, g.cell_y + where.y, where.w, where.h);
}

bool inside_selection(const selectionrect& where, cellpoint p) {
  return p.x >= where.x && p.y >= where.y && p.x < where.x + where.w && p.y < where.y + where.h;
}

int picked_colour(BITMAP* copy, const sheetgeometry& g, cellpoint p, bool trans) {
  int colour = getpixel(copy, g.cell_x + p.x, g.cell_y + p.y);
  return colour == canvas_background && trans ? 0 : colour;
}

bool cell_operation(BITMAP* copy, const sheetgeometry& g, int op, int right_colour) {
  // The operations read from this snapshot, because source and target are the same pixels.
  BITMAP* cell = create_bitmap_ex(8, g.cell_w, g.cell_h);
  if (!cell) {
    errno = ENOMEM;
    return false;
  }
  blit(copy, cell, g.cell_x, g.cell_y, 0, 0, g.cell_w, g.cell_h);
  clip_to_cell(copy, g);
  int x = g.cell_x, y = g.cell_y, w = g.cell_w, h = g.cell_h;
  // The flipped sprites skip colour 0, so without clearing first the old pixels would show through
  // there.
  auto cleared = [&] { rectfill(copy, x, y, x + w - 1, y + h - 1, 0); };
  switch (op) {
    case 0:
      rectfill(copy, x, y, x + w - 1, y + h - 1, right_colour);
      break;
    case 1:
      cleared();
      draw_sprite_h_flip(copy, cell, x, y);
      break;
    case 2:
      cleared();
      draw_sprite_v_flip(copy, cell, x, y);
      break;
    case 3:
      cleared();
      draw_sprite_vh_flip(copy, cell, x, y);
      break;
    case 4:  // up: the top row comes back at the bottom
      // With h = 32, rows 1 to 31 move to 0 to 30, then row 0 fills row 31.
      blit(cell, copy, 0, 1, x, y, w, h - 1);
      blit(cell, copy, 0, 0, x, y + h - 1, w, 1);
      break;
    case 5:  // down
      blit(cell, copy, 0, 0, x, y + 1, w, h - 1);
      blit(cell, copy, 0, h - 1, x, y, w, 1);
      break;
    case 6:  // left
      blit(cell, copy, 1, 0, x, y, w - 1, h);
      blit(cell, copy, 0, 0, x + w - 1, y, 1, h);
      break;
    case 7:  // right
      blit(cell, copy, 0, 0, x + 1, y, w - 1, h);
      blit(cell, copy, w - 1, 0, x, y, 1, h);
      break;
    default:
      blit(cell, copy, 0, 0, x, y, w, h);
      break;
  }
  destroy_bitmap(cell);
  return true;
}

bool pictures_differ(BITMAP* a, BITMAP* b) {
  if (!a && !b) return false;
  if (!a || !b) return true;
  // Equal sizes let the loop below use one set of bounds for both.
  if (a->w != b->w || a->h != b->h) return true;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      if (getpixel(a, x, y) != getpixel(b, x, y)) return true;
  return false;
}

}  // namespace kwsp
