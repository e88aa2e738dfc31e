// For the PCX tests only: a PCX file as Allegro's own reader sees it, written out as
// width and height (16-bit little-endian), the pixels row by row, and the 768 palette
// bytes in Allegro's 6-bit values. The engine itself never links Allegro.
//
//   allegropcx PICTURE.PCX OUTPUT
#include <allegro.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: allegropcx PICTURE.PCX OUTPUT\n");
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "allegropcx: Allegro did not start\n");
    return 3;
  }
  set_color_depth(8);
  set_color_conversion(COLORCONV_NONE);
  PALETTE pal;
  BITMAP* picture = load_pcx(argv[1], pal);
  if (!picture) {
    std::fprintf(stderr, "allegropcx: Allegro could not read %s\n", argv[1]);
    return 4;
  }
  if (bitmap_color_depth(picture) != 8) {
    std::fprintf(stderr, "allegropcx: %s is not an 8-bit picture\n", argv[1]);
    return 5;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 6;
  int w = picture->w, h = picture->h;
  unsigned char size[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                           static_cast<unsigned char>(h), static_cast<unsigned char>(h >> 8)};
  std::fwrite(size, 1, 4, out);
  for (int y = 0; y < h; ++y) std::fwrite(picture->line[y], 1, static_cast<std::size_t>(w), out);
  for (int i = 0; i < 256; ++i) {
    unsigned char rgb[3] = {pal[i].r, pal[i].g, pal[i].b};
    std::fwrite(rgb, 1, 3, out);
  }
  bool ok = std::fclose(out) == 0;
  destroy_bitmap(picture);
  return ok ? 0 : 6;
}
END_OF_MAIN()
