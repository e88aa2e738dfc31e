// kwspicons DIR: draws the sheet editor's icons and writes them as DIR/I00.pcx to
// DIR/I95.pcx, the datafile objects in their order (the build packs them into "kwsp.dat").
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Greys of the game palette's ramp (colours 1 to 31, dark to light).
constexpr int dark = 2, mid = 14, light = 26, frame = 8;

enum state { normal, selected, disabled };

void glyph(BITMAP* b, int number, int ink) {
  switch (number) {
    case 0:  // freehand: a scribble
      for (int x = 3; x < 13; ++x) putpixel(b, x, 8 + (x % 4 < 2 ? -2 : 2) * ((x % 2) ? 1 : 0), ink);
      line(b, 3, 11, 6, 5, ink), line(b, 6, 5, 9, 11, ink), line(b, 9, 11, 12, 5, ink);
      break;
    case 1:  // axis line: a horizontal and a vertical stroke
      hline(b, 3, 8, 12, ink), vline(b, 8, 3, 12, ink);
      break;
    case 2: line(b, 3, 12, 12, 3, ink); break;
    case 3: rect(b, 3, 4, 12, 11, ink); break;
    case 4: circle(b, 8, 8, 5, ink); break;
    case 5:  // flood fill: a bucket pouring
      rect(b, 4, 6, 10, 12, ink), line(b, 10, 6, 13, 9, ink), rectfill(b, 5, 9, 9, 11, ink);
      break;
    case 6:  // colour replace: two squares and an arrow
      rect(b, 2, 2, 6, 6, ink), rectfill(b, 9, 9, 13, 13, ink), line(b, 6, 9, 9, 6, ink);
      break;
    case 7:  // selection: a dotted frame
      for (int i = 3; i <= 12; i += 2) putpixel(b, i, 3, ink), putpixel(b, i, 12, ink), putpixel(b, 3, i, ink),
          putpixel(b, 12, i, ink);
      break;
    case 8:  // colour picker: a dropper
      line(b, 4, 12, 10, 6, ink), rectfill(b, 10, 3, 13, 6, ink);
      break;
    case 13: rectfill(b, 3, 4, 12, 11, ink); break;
    case 14: circlefill(b, 8, 8, 5, ink); break;
    case 15: rectfill(b, 2, 2, 6, 6, ink), rectfill(b, 9, 9, 13, 13, ink); break;
    // The cell operations.
    case 48: rectfill(b, 3, 3, 12, 12, ink); break;
    case 49:  // mirror left to right
      vline(b, 8, 2, 13, ink), triangle(b, 2, 8, 6, 5, 6, 11, ink), triangle(b, 13, 8, 10, 5, 10, 11, ink);
      break;
    case 50:  // mirror top to bottom
      hline(b, 2, 8, 13, ink), triangle(b, 8, 2, 5, 6, 11, 6, ink), triangle(b, 8, 13, 5, 10, 11, 10, ink);
      break;
    case 51:  // turn half round
      arc(b, 8, 8, itofix(16), itofix(240), 5, ink), triangle(b, 2, 9, 6, 9, 4, 12, ink);
      break;
    case 52: triangle(b, 8, 3, 3, 9, 13, 9, ink), rectfill(b, 6, 9, 10, 12, ink); break;
    case 53: triangle(b, 8, 12, 3, 6, 13, 6, ink), rectfill(b, 6, 3, 10, 6, ink); break;
    case 54: triangle(b, 3, 8, 9, 3, 9, 13, ink), rectfill(b, 9, 6, 12, 10, ink); break;
    case 55: triangle(b, 12, 8, 6, 3, 6, 13, ink), rectfill(b, 3, 6, 6, 10, ink); break;
    case 56: hline(b, 4, 6, 11, ink), hline(b, 4, 10, 11, ink); break;
    default: break;
  }
}

BITMAP* draw_icon(int number) {
  BITMAP* b = create_bitmap_ex(8, 16, 16);
  state s = number < 48 ? state(number / 16) : state((number - 48) / 16);
  int base = number < 48 ? number % 16 : 48 + (number - 48) % 16;
  clear_to_color(b, s == selected ? mid : light);
  rect(b, 0, 0, 15, 15, frame);
  if (s == selected) hline(b, 1, 1, 14, dark), vline(b, 1, 1, 14, dark);
  glyph(b, base, s == disabled ? mid : s == selected ? 31 : dark);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwspicons DIR\n");
    return 2;
  }
  install_allegro(SYSTEM_NONE, &errno, std::atexit);
  PALETTE pal;
  for (int i = 0; i < 256; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i < 32 ? i * 2 : 63);
  for (int n = 0; n < 96; ++n) {
    BITMAP* b = draw_icon(n);
    char name[16];
    std::snprintf(name, sizeof name, "/I%02d.pcx", n);
    std::string path = std::string(argv[1]) + name;
    if (save_bitmap(path.c_str(), b, pal) != 0) {
      std::fprintf(stderr, "kwspicons: cannot write %s\n", path.c_str());
      return 1;
    }
    destroy_bitmap(b);
  }
  return 0;
}
END_OF_MAIN()
