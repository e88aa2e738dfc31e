// The translucency table of the sample palette, and the writer of both palette files.
#include "sample/samplegame.h"

namespace sample {

std::vector<std::uint8_t> translucency(const palette& pal) {
  std::vector<std::uint8_t> table(65536);
  for (int a = 0; a < 256; ++a) {
    for (int b = a; b < 256; ++b) {
      // Twice the average, compared with twice each entry: exact in integers.
      int r = pal[3 * a] + pal[3 * b], g = pal[3 * a + 1] + pal[3 * b + 1], bl = pal[3 * a + 2] + pal[3 * b + 2];
      int best = 0;
      long bestdistance = -1;
      for (int c = 0; c < 256; ++c) {
        long dr = 2 * pal[3 * c] - r, dg = 2 * pal[3 * c + 1] - g, db = 2 * pal[3 * c + 2] - bl;
        long d = dr * dr + dg * dg + db * db;
        if (bestdistance < 0 || d < bestdistance) {
          bestdistance = d;
          best = c;
        }
      }
      table[a * 256 + b] = table[b * 256 + a] = static_cast<std::uint8_t>(best);
    }
  }
  return table;
}

void writepalette(const std::string& dir) {
  palette pal = samplepalette();
  writefile(dir, "KOLMA.PAL", std::vector<std::uint8_t>(pal.begin(), pal.end()));
  writefile(dir, "TRANS.TBL", translucency(pal));
}

}  // namespace sample
