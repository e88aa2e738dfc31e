// Fuzz target: the checks of the library's picture types and, behind them, the library's
// own readers, on small whole pictures of each type changed where the input says (pairs
// of an offset and a byte; an odd last byte cuts the file there).
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "editor/librarytypes.h"
#include "fixtures/gamedir.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// Stores the low byte first, as BMP fields are laid out: 1078 becomes 0x36 then 0x04. Both at and
// at + 1 must lie inside f, since nothing here grows it.
void put16(bytes& f, std::size_t at, int v) { f[at] = static_cast<std::uint8_t>(v), f[at + 1] = static_cast<std::uint8_t>(v >> 8); }

// A 4 x 3 picture of 8 bits a pixel, its pixels at 14 + 40 + 1024 = 1078, after two headers and
// 256 palette entries of 4 bytes.
bytes bmp(bool rle) {
  bytes f(14 + 40 + 1024, 0);
  f[0] = 'B', f[1] = 'M', put16(f, 10, 14 + 40 + 1024), f[14] = 40, f[18] = 4, f[22] = 3, f[26] = 1, f[28] = 8;
  f[30] = rle ? 1 : 0;
  // A run of four 9s and an end of line; two 7s, two 8s and an end of line; then 0, 3 announces
  // three literal bytes, padded to an even count, before an end of line and the end-of-bitmap mark
  // 0, 1. So runs, literals and escapes are all in the seed.
  if (rle) f.insert(f.end(), {4, 9, 0, 0, 2, 7, 2, 8, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1});
  else f.insert(f.end(), 12, 5);
  return f;
}

bytes pcx() {
  bytes f(128, 0);
  f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8, f[8] = 3, f[10] = 2, f[65] = 1, f[66] = 4;
  // Three rows of 4: 0xC4 is a run of 4, and bytes below 0xC0 stand for themselves. The 12 pushed
  // next marks the 768 palette bytes that close the file.
  f.insert(f.end(), {0xC4, 7, 1, 2, 3, 4, 0xC4, 9});
  f.push_back(12);
  f.insert(f.end(), 768, 40);
  return f;
}

bytes tga(int type) {
  bytes f(18, 0);
  f[1] = 1, f[2] = static_cast<std::uint8_t>(type), f[5] = 4, f[7] = 24, f[12] = 4, f[14] = 3, f[16] = 8;
  f.insert(f.end(), 12, 60);
  // 0x85 repeats one pixel 6 times, 0x01 brings 2 literal pixels and 0x83 repeats 4 times: 12
  // pixels for 4 x 3, with the first run crossing a row's end.
  if (type == 9) f.insert(f.end(), {0x85, 1, 0x01, 2, 3, 0x83, 0});
  else f.insert(f.end(), 12, 2);
  return f;
}

void chunk(bytes& f, const char* id, const bytes& data) {
  f.insert(f.end(), id, id + 4);
  std::uint32_t n = static_cast<std::uint32_t>(data.size());
  // The length is big-endian and counts the data alone; the pad byte that keeps the next chunk on
  // an even offset is left out of it.
  f.insert(f.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                     static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  f.insert(f.end(), data.begin(), data.end());
  if (n & 1) f.push_back(0);
}

// An LBM of w x h pixels, chunky or planar; odd widths are where row padding goes wrong.
bytes lbm(const char* form, int w, int h, int planes, bool compressed, const bytes& body) {
  bytes inner(form, form + 4), bmhd(20, 0);
  bmhd[1] = static_cast<std::uint8_t>(w), bmhd[3] = static_cast<std::uint8_t>(h);
  bmhd[8] = static_cast<std::uint8_t>(planes), bmhd[10] = compressed ? 1 : 0;
  chunk(inner, "BMHD", bmhd);
  chunk(inner, "CMAP", {1, 2, 3, 4, 5, 6});
  chunk(inner, "BODY", body);
  bytes f;
  chunk(f, "FORM", inner);
  return f;
}

struct target {
  const char* name;
  bytes seed;
  BITMAP* (*load)(const char*, RGB*);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the library is set up on the first input and kept for the later ones.
  static bool started = install_allegro(SYSTEM_NONE, &errno, std::atexit) == 0;
  if (!started) return 0;
  static const std::string dir = fixtures::fuzzscratch("kwsplibfuzz").path;
  static const target targets[] = {{"A.BMP", bmp(false), kwsp::load_library_bmp},
                                   {"B.BMP", bmp(true), kwsp::load_library_bmp},
                                   {"C.PCX", pcx(), kwsp::load_library_pcx},
                                   {"D.TGA", tga(1), kwsp::load_library_tga},
                                   {"E.TGA", tga(9), kwsp::load_library_tga},
                                   {"F.LBM", lbm("PBM ", 4, 2, 8, true, {0xFD, 7, 3, 1, 2, 3, 4}), kwsp::load_library_lbm},
                                   {"G.LBM", lbm("PBM ", 1, 2, 8, false, {5, 0, 7, 0}), kwsp::load_library_lbm},
                                   {"H.LBM", lbm("PBM ", 3, 3, 8, true, {0xF5, 1}), kwsp::load_library_lbm},
                                   {"I.LBM", lbm("ILBM", 3, 1, 4, false, {0xA0, 0, 0x60, 0, 0x20, 0, 0x20, 0}),
                                    kwsp::load_library_lbm},
                                   {"J.LBM", lbm("ILBM", 17, 2, 2, true, {0xF9, 0xAA}), kwsp::load_library_lbm}};
  for (const target& t : targets) {
    // Each input starts from a fresh copy of the seed, so changes don't pile up from one run to
    // the next.
    bytes file = t.seed;
    // The same pairs go to every seed. An offset is one byte, so it reaches at most the first 256
    // bytes, and the remainder folds it into shorter files.
    for (std::size_t i = 0; i + 1 < size; i += 2) file[data[i] % file.size()] = data[i + 1];
    // The + 1 allows a cut at the full length as well as at 0, which leaves an empty file. It
    // comes after the changes, whose remainder needs a size above zero.
    if (size % 2 == 1) file.resize(data[size - 1] % (file.size() + 1));
    std::string path = dir + "/" + t.name;
    // The stream is a temporary, closed at the end of this statement, so the reader below finds
    // the whole file on disk.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    PALETTE pal;
    // A null picture is a fair answer to a changed file; a picture of another depth than 8 bits is
    // not, and stops the fuzzer.
    if (BITMAP* b = t.load(path.c_str(), pal)) {
      if (bitmap_color_depth(b) != 8) std::abort();
      destroy_bitmap(b);
    }
  }
  return 0;
}
