// For the editor's tests without a display: Allegro started once with its null system
// driver, where bitmaps, drawing and the file types work (the GUI does not).
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace kwsptest {

inline bool headless_allegro() {
  static bool started = install_allegro(SYSTEM_NONE, &errno, std::atexit) == 0;
  return started;
}

// A memory bitmap that frees itself.
struct bitmap {
  BITMAP* b;
  explicit bitmap(BITMAP* bmp) : b(bmp) {}
  bitmap(int w, int h, int colour = 0) : b(create_bitmap_ex(8, w, h)) { clear_to_color(b, colour); }
  ~bitmap() {
    if (b) destroy_bitmap(b);
  }
  bitmap(const bitmap&) = delete;
  bitmap& operator=(const bitmap&) = delete;
  BITMAP* operator->() const { return b; }
  operator BITMAP*() const { return b; }
};

// The colour indexes of a line of text drawn in Allegro's font without reading '&' (as
// textout draws it), fg on bg, 8 rows of its width, row by row.
inline std::vector<int> text_pixels(const std::string& text, int fg, int bg) {
  int w = text_length(font, text.c_str());
  bitmap b(w, text_height(font), bg);
  textout_ex(b, font, text.c_str(), 0, 0, fg, bg);
  std::vector<int> out;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < w; ++x) out.push_back(getpixel(b, x, y));
  return out;
}

}  // namespace kwsptest
