// The two fonts, drawn from Debian's PSF console fonts at generation time (see FONTS.txt):
// Lat15-VGA16 with a blank ninth column for the 9 x 16 main font, Lat15-VGA8 without its
// eighth column and with a blank row below for the 7 x 9 small font.
#include <zlib.h>

#include <map>
#include <stdexcept>

#include "fixtures/pictures.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

const char* const fontdir = "/usr/share/consolefonts/";
constexpr std::uint8_t ink = 31;  // the colour that coloured text replaces

struct psffont {
  int height = 0;                      // rows of 8 pixels, one byte each
  std::vector<std::uint8_t> glyphs;    // glyph g at g * height
  std::map<int, int> glyphof;          // Unicode code point -> glyph
};

std::vector<std::uint8_t> gunzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path + " (install console-setup-linux)");
  std::vector<std::uint8_t> out;
  std::uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  bool bad = n < 0;
  gzclose(f);
  if (bad) throw std::runtime_error("cannot read " + path);
  return out;
}

// A version 1 PSF: magic 36 04, mode, height; 256 or 512 glyphs; with mode bit 1 a
// Unicode table of 16-bit code points, each glyph's list ended by FFFF (FFFE starts
// sequences, which are not needed here).
psffont readpsf(const std::string& name) {
  std::string path = std::string(fontdir) + name + ".psf.gz";
  auto d = gunzip(path);
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) throw std::runtime_error(path + " is not a PSF font");
  psffont font;
  font.height = d[3];
  std::size_t count = (d[2] & 1) ? 512 : 256;
  std::size_t bytes = count * static_cast<std::size_t>(font.height);
  if (d.size() < 4 + bytes) throw std::runtime_error(path + " is cut short");
  font.glyphs.assign(d.begin() + 4, d.begin() + 4 + static_cast<std::ptrdiff_t>(bytes));
  if (d[2] & 2) {
    std::size_t pos = 4 + bytes;
    for (std::size_t g = 0; g < count && pos + 1 < d.size(); ++g) {
      bool sequence = false;
      while (pos + 1 < d.size()) {
        int u = d[pos] | (d[pos + 1] << 8);
        pos += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) sequence = true;
        if (!sequence) font.glyphof.emplace(u, static_cast<int>(g));
      }
    }
  } else {
    for (int c = 0; c < 256; ++c) font.glyphof.emplace(c, c);
  }
  return font;
}

// Glyphs for characters 32 to 127 (the 96th cell, DEL, is kept blank), each the PSF glyph's
// first `width` columns and `height` rows, on a cell of cellw x cellh.
std::vector<fixtures::picture> glyphset(const psffont& font, int width, int cellw, int cellh) {
  std::vector<fixtures::picture> out;
  for (int c = 32; c < 128; ++c) {
    fixtures::picture cell(cellw, cellh, 0);
    if (c < 127) {
      auto it = font.glyphof.find(c);
      if (it == font.glyphof.end()) throw std::runtime_error("the console font has no glyph for " + std::to_string(c));
      for (int y = 0; y < font.height && y < cellh; ++y) {
        std::uint8_t row = font.glyphs[static_cast<std::size_t>(it->second) * font.height + y];
        for (int x = 0; x < width; ++x) {
          if (row & (0x80 >> x)) cell.at(x, y) = ink;
        }
      }
    }
    out.push_back(cell);
  }
  return out;
}

}  // namespace

void writefonts(const std::string& dir) {
  psffont vga8 = readpsf("Lat15-VGA8");
  psffont vga16 = readpsf("Lat15-VGA16");
  if (vga8.height != 8 || vga16.height != 16) throw std::runtime_error("unexpected console font heights");
  writefile(dir, "SMALL.FNT", fixtures::fontfile(glyphset(vga8, 7, 7, 9)));
  writefile(dir, "MAIN.FNT", fixtures::fontfile(glyphset(vga16, 8, 9, 16)));
}

}  // namespace sample
