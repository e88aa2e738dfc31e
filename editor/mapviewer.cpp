// The map viewer's view, sliders and dialog.
#include "editor/mapviewer.h"

#include "dosfile/gamepath.h"
#include "editor/dialogparts.h"
#include "editor/files.h"
#include "editor/menus.h"
#include "editor/opencommand.h"

namespace kwsp {

void draw_map_view(BITMAP* dst, int x, int y, const Map& map, const std::vector<BITMAP*>& tiles, int left, int top) {
  // The frame lies one pixel outside the view, so it has to be drawn before the clip rectangle is
  // narrowed to the view.
  rect(dst, x - 1, y - 1, x + 320, y + 200, 0);
  set_clip_rect(dst, x, y, x + 319, y + 199);
  int w = map.width(), h = map.height();
  // A null result stands for a number the set does not have; with no tiles loaded that is every
  // number.
  auto tile = [&](std::uint16_t n) { return n < tiles.size() ? tiles[n] : nullptr; };
  // 13 rows of 16 lines make 208, and the clip rectangle cuts the last row to its upper 8 lines.
  // Only the right and bottom edges of the map are tested, so left and top must not be negative.
  for (int i = 0; i < 13; ++i) {
    int sy = y + 16 * i;
    if (top + i >= h) {
      rectfill(dst, x, sy, x + 319, sy + 15, outside_colour);
      continue;
    }
    for (int j = 0; j < 20; ++j) {
      int sx = x + 16 * j;
      if (left + j >= w) {
        rectfill(dst, sx, sy, sx + 15, sy + 15, outside_colour);
        continue;
      }
      // Cells are stored row by row: with a width of 25, left 4 and top 3, the first cell drawn is
      // 3 * 25 + 4 = 79. The product is taken in size_t because two 16-bit sizes can overflow an
      // int.
      std::size_t n = static_cast<std::size_t>(w) * (top + i) + left + j;
      // A layer shorter than the sizes say reads as 0xFFFF, which no set can hold (65535 tiles end
      // at number 65534), or as an empty front cell.
      std::uint16_t back = n < map.layer0.size() ? map.layer0[n] : 0xFFFF;
      std::uint16_t front = n < map.layer1.size() ? map.layer1[n] : 0;
      if (BITMAP* b = tile(back))
        blit(b, dst, 0, 0, sx, sy, 16, 16);
      else
        rectfill(dst, sx, sy, sx + 15, sy + 15, outside_colour);
      // 0 means no tile here, so tile 0 can appear on layer 0 only. masked_blit skips pixels of
      // colour 0, which lets the back tile show through.
      if (front != 0) {
        if (BITMAP* f = tile(front))
          masked_blit(f, dst, 0, 0, sx, sy, 16, 16);
        else
          rectfill(dst, sx, sy, sx + 15, sy + 15, outside_colour);
      }
    }
  }
  // Opens clipping to the whole bitmap again, or later drawing on dst would be cut to the view.
  set_clip_rect(dst, 0, 0, dst->w - 1, dst->h - 1);
}

mapsliders map_sliders(const Map& map) {
  mapsliders s;
  if (map.width() > 20) s.horizontal = true, s.hmax = map.width() - 20;
  // The view shows 12 full rows and half of a 13th, so the range counts full rows only: 30 rows
  // give 18, and at 18 the last row is wholly visible.
  if (map.height() > 12) s.vertical = true, s.vmax = map.height() - 12;
  return s;
}

std::optional<std::string> tileset_path(const std::string& mappath, const Map& map) {
  std::string name = map.kspname();
  if (name.empty()) return std::nullopt;
  std::size_t slash = mappath.find_last_of('/');
  // The slash stays on the directory, so "/TOWN.MAP" gives "/" and "maps/TOWN.MAP" gives "maps/";
  // a bare file name means the current directory.
  std::string dir = slash == std::string::npos ? "." : mappath.substr(0, slash + 1);
  return dosfile::find(name, dir.empty() ? "/" : dir);
}

std::vector<BITMAP*> tile_bitmaps(const TileSet& set) {
  std::vector<BITMAP*> tiles;
  // Stops at the count or at the last complete tile, whichever comes first, so the copy below
  // never reads past the data.
  for (std::size_t t = 0; t < set.numtiles && 256 * (t + 1) <= set.tiles.size(); ++t) {
    BITMAP* b = create_bitmap_ex(8, 16, 16);
    if (!b) {
      // All or nothing: the bitmaps made so far are destroyed and the list emptied, which
      // map_viewer reads as out of memory.
      free_tile_bitmaps(tiles);
      return tiles;
    }
    // Bytes are palette indices, copied as they are into an 8-bit bitmap. Tile 2, row 1, column 3
    // is byte 512 + 16 + 3 = 531.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) b->line[y][x] = set.tiles[256 * t + 16 * y + x];
    tiles.push_back(b);
  }
  return tiles;
}

// Also empties the caller's list, so that no destroyed bitmap can be drawn or freed again.
void free_tile_bitmaps(std::vector<BITMAP*>& tiles) {
  for (BITMAP* b : tiles) destroy_bitmap(b);
  tiles.clear();
}

namespace {

// What the dialog's callbacks need, kept in one global because Allegro calls them without it. The
// map belongs to the caller of map_viewer; the tile bitmaps are owned here and must be freed by
// hand.
struct viewerstate {
  Map* map = nullptr;
  std::vector<BITMAP*> tiles;
  int left_column = 0, top_row = 0;
  std::string title;
};
viewerstate viewer;

// Indices into map_dialog. Allegro draws the objects in this order, so the frame comes first and
// the rest on top of it; obj_end is the terminator and also sizes the array.
enum object { obj_frame, obj_title, obj_modified, obj_save, obj_revert, obj_view, obj_hslider, obj_vslider,
              obj_menu, obj_bar, obj_yield, obj_end };

DIALOG map_dialog[obj_end + 1];

int map_view_proc(int msg, DIALOG* d, int) {
  if (msg == MSG_DRAW)
    draw_map_view(gui_get_screen(), d->x, d->y, *viewer.map, viewer.tiles, viewer.left_column, viewer.top_row);
  return D_O_K;
}

// The viewer changes nothing, so the indicator shows its frame only.
int map_modified_proc(int msg, DIALOG* d, int) {
  if (msg == MSG_DRAW) draw_indicator(d, false);
  return D_O_K;
}

// The mouse pointer is taken off the screen while the view is drawn, or the two would spoil each
// other's pixels.
void redraw_view() {
  scare_mouse();
  object_message(&map_dialog[obj_view], MSG_DRAW, 0);
  unscare_mouse();
}

int map_hscroll(void*, int value) {
  viewer.left_column = value;
  redraw_view();
  return D_O_K;
}

int map_vscroll(void*, int value) {
  // An Allegro vertical slider has its 0 at the bottom, so the value is turned round: with 30
  // rows, 18 gives top row 0 and 0 gives top row 18.
  viewer.top_row = (viewer.map->height() - 12) - value;
  redraw_view();
  return D_O_K;
}

MENU file_items[] = {{(char*)"New", nullptr, new_menu, D_DISABLED, nullptr},
                     {(char*)"Open\t^O", nullptr, nullptr, 0, nullptr},
                     {(char*)"Save\t^S", nullptr, nullptr, 0, nullptr},
                     {(char*)"Save As...\t^A", nullptr, nullptr, 0, nullptr},
                     {(char*)"", nullptr, nullptr, 0, nullptr},
                     {(char*)"Save KSP...", nullptr, nullptr, 0, nullptr},
                     {(char*)"", nullptr, nullptr, 0, nullptr},
                     {(char*)"Exit Map Editor\tESC", nullptr, nullptr, 0, nullptr},
                     {nullptr, nullptr, nullptr, 0, nullptr}};
MENU map_menu[] = {{(char*)"File", nullptr, file_items, 0, nullptr},
                   {(char*)"Edit", nullptr, edit_menu, 0, nullptr},
                   {(char*)"Operations", nullptr, operations_menu, 0, nullptr},
                   {(char*)"Misc", nullptr, misc_menu, 0, nullptr},
                   {nullptr, nullptr, nullptr, 0, nullptr}};

// Rebuilds each entry at every opening, so the flags and slider positions of an earlier run do not
// carry over. set replaces an entry whole, so dp and dp2 must be filled in after it.
void build_dialog() {
  auto set = [](int i, DIALOG_PROC proc, int x, int y, int w, int h, const char* text = nullptr) {
    map_dialog[i] = editor_object(proc, x, y, w, h, text);
  };
  set(obj_frame, d_shadow_box_proc, 0, 13, 640, 467);
  set(obj_title, d_text_proc, 4, 17, 565, 12);
  set(obj_modified, map_modified_proc, 561, 17, 74, 12);
  set(obj_save, inert_button_proc, 503, 464, 64, 12, "SAVE");
  set(obj_revert, inert_button_proc, 571, 464, 64, 12, "REVERT");
  set(obj_view, map_view_proc, 5, 29, 320, 200);
  set(obj_hslider, slider_proc, 4, 231, 322, 12);
  map_dialog[obj_hslider].dp2 = (void*)map_hscroll;
  set(obj_vslider, slider_proc, 327, 28, 12, 202);
  map_dialog[obj_vslider].dp2 = (void*)map_vscroll;
  set(obj_menu, d_menu_proc, 0, 0, 0, 0);
  map_dialog[obj_menu].dp = map_menu;
  set(obj_bar, bar_proc, 242, 0, 398, 13);
  map_dialog[obj_yield] = yield_object();
  map_dialog[obj_end] = end_object();
}

}  // namespace

bool map_viewer(Map& map, const std::string& path) {
  build_dialog();
  // Starts at the map's top-left corner; the slider positions set below must match that.
  viewer = viewerstate{};
  viewer.map = &map;
  // A missing tile set, or one of another version, leaves the view empty (colour 20)
  // rather than drawing tiles that are not there.
  TileSet set;
  auto ksp = tileset_path(path, map);
  // A named pipe or a device would be waited on for ever: refused as Open refuses one.
  auto not_plain = ksp ? dosfile::notplain(*ksp) : std::nullopt;
  // The order matters: load is reached only for a path that exists and was not refused as special,
  // and no path at all counts as ENOENT.
  int error = not_plain ? EINVAL : ksp ? set.load(*ksp) : ENOENT;
  if (error != 0)
    alert("Couldn't load the tile set", shown_text(map.kspname()).c_str(),
          not_plain ? shown_text(*not_plain).c_str() : load_failure_text(error, false).c_str(), "OK", nullptr, 13, 0);
  else
    viewer.tiles = tile_bitmaps(set);
  // A set that has tiles but gave no bitmaps means memory ran out; a set of 0 tiles is let through
  // and shows an empty view.
  if (error == 0 && set.numtiles > 0 && viewer.tiles.empty()) return false;
  mapsliders s = map_sliders(map);
  DIALOG& h = map_dialog[obj_hslider];
  h.flags = s.horizontal ? 0 : D_HIDDEN, h.d1 = s.hmax, h.d2 = 0;
  DIALOG& v = map_dialog[obj_vslider];
  // The vertical slider starts at its maximum, its upper end, which map_vscroll turns into row 0.
  v.flags = s.vertical ? 0 : D_HIDDEN, v.d1 = s.vmax, v.d2 = s.vmax;
  // A long name is shortened in its middle rather than run over the indicator.
  viewer.title = path.empty() ? "MAP Editor"
                              : shown_text(shortened(file_name(path), map_dialog[obj_modified].x - 2 -
                                                                          map_dialog[obj_title].x - 8));
  // The dialog points into the title's own buffer, so viewer.title must not change or go away
  // before do_dialog returns.
  map_dialog[obj_title].dp = viewer.title.data();
  set_dialog_color(map_dialog, 0, 20);
  do_dialog(map_dialog, -1);
  // The bitmaps go before the state is reset, since the reset drops the only pointers to them.
  free_tile_bitmaps(viewer.tiles);
  viewer = viewerstate{};
  return false;
}

}  // namespace kwsp
