// The sheet editor's model: the cell geometry a picture's width selects, the zoom, and
// the tools and cell operations as they change the working copy (no screen involved).
#pragma once

#include <allegro.h>

namespace kwsp {

inline constexpr int canvas_size = 353;
inline constexpr int canvas_background = 20;

struct sheetgeometry {
  int cell_w = 0, cell_h = 0;    // one cell
  int pitch_x = 1, pitch_y = 1;  // from one cell to the next
  int cell_x = 0, cell_y = 0;    // the current cell's top-left pixel
  bool sliders = false;          // both, stepping from cell to cell
  int hmax = 0, vmax = 0;        // the sliders' highest values
  int zoom = 1;
  // A picture of another program is one cell; when it is larger than the canvas the
  // sliders move the view over it pixel by pixel.
  bool scrolls = false;
  bool hslider = false, vslider = false;  // which sliders are shown
  int view_x = 0, view_y = 0;    // the cell pixel at the canvas's top-left corner
  int shown_w = 0, shown_h = 0;  // cell pixels the canvas shows
};

// The geometry of a W x H picture of the game's kinds, its first cell current.
sheetgeometry sheet_geometry(int W, int H);
// A picture of another program: the whole picture one cell, scrolled when larger than
// the canvas.
sheetgeometry whole_picture_geometry(int W, int H);

// The cell in which the pointer's pixel (px, py) lies, relative to the current cell.
struct cellpoint {
  int x, y;
};
// Into the part of the cell the canvas shows (all of it but for a scrolled picture).
cellpoint clamp_to_cell(const sheetgeometry& g, cellpoint p);
bool inside_cell(const sheetgeometry& g, cellpoint p);

// Shapes of the rubber-band tools (1 axis line, 2 line, 3 rectangle, 4 circle) between two
// cell pixels, drawn into the copy clipped to the current cell in Allegro's current drawing
// mode.
enum tool { tool_freehand, tool_axisline, tool_line, tool_rect, tool_circle, tool_flood,
            tool_replace, tool_select, tool_picker };
void draw_shape(BITMAP* copy, const sheetgeometry& g, int tool, cellpoint a, cellpoint b, int colour,
                bool filled);
// The rubber band of a shape: drawn once in XOR 255 it shows, drawn again it is gone.
void xor_shape(BITMAP* copy, const sheetgeometry& g, int tool, cellpoint a, cellpoint b);

// The circle tool's radius: the distance rounded to the nearest whole number, halves up.
int circle_radius(int dx, int dy);

// Clips the copy to the current cell (every tool draws through this).
void clip_to_cell(BITMAP* copy, const sheetgeometry& g);

// Tool 5: fills from the pixel when it lies in the cell and differs from `colour`.
bool flood_fill_cell(BITMAP* copy, const sheetgeometry& g, cellpoint p, int colour);
// Tool 6: with `fill` every pixel of the clicked colour becomes `colour`; without, the two
// colours change places. Only within the cell.
bool replace_colour(BITMAP* copy, const sheetgeometry& g, cellpoint p, int colour, bool fill);

// Tool 7: the rectangle between two cell pixels (both included) lifted into a new bitmap
// (the copy keeps its pixels); nullptr when memory runs out.
struct selectionrect {
  int x = 0, y = 0, w = 0, h = 0;  // in cell pixels; may lie partly outside while dragged
};
BITMAP* lift_selection(BITMAP* copy, const sheetgeometry& g, cellpoint a, cellpoint b, selectionrect& where);
// The floating selection put down into the copy at its place, clipped to the cell.
void drop_selection(BITMAP* copy, const sheetgeometry& g, BITMAP* selection, const selectionrect& where);
bool inside_selection(const selectionrect& where, cellpoint p);

// Tool 8: the colour of the pixel, 0 for the canvas background colour while TRANS is on.
int picked_colour(BITMAP* copy, const sheetgeometry& g, cellpoint p, bool trans);

// The nine cell operations (0 fill with `right_colour`, 1 mirror left-right, 2 top-bottom,
// 3 turn 180, 4-7 shift up, down, left, right with wrap, 8 unchanged). False when there is
// no memory for the cell's copy.
bool cell_operation(BITMAP* copy, const sheetgeometry& g, int op, int right_colour);

// Different sizes, or one pixel differs; both absent: false.
bool pictures_differ(BITMAP* a, BITMAP* b);

}  // namespace kwsp
