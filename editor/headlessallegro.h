// For the editor's tests without a display: Allegro started once with its null system
// driver, where bitmaps, drawing and the file types work (the GUI does not).
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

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

}  // namespace kwsptest
