// The PCX reader, the full-screen loader and the encoder.
#include "engine/pcx.h"

#include <algorithm>
#include <cstring>

#include "engine/gamefile.h"
#include "dosfile/lebytes.h"
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/palette.h"

namespace kolma {

namespace {

// The low six bits of a count byte hold the run, so 192 + 63 = 255 is the largest count byte there
// can be.
constexpr int runmax = 63;
// Since 192 and up always reads as a count, a pixel of such a value can be stored only behind a
// count byte of its own.
constexpr std::uint8_t countflag = 192;
constexpr std::uint8_t palettemarker = 12;

// Stores line at buffer[base + i] wherever that lies in [lo, hi).
void storeline(const std::vector<std::uint8_t>& line, std::uint8_t* buffer, std::int64_t lo,
               std::int64_t hi, std::int64_t base) {
  // base may be negative: with lo 0, hi 16, base -3 and ten bytes, first is 0 and last is 7, so
  // line[3] to line[9] are copied.
  std::int64_t first = std::max(lo, base);
  std::int64_t last = std::min(hi, base + static_cast<std::int64_t>(line.size()));
  if (first >= last) return;
  std::memcpy(buffer + first, line.data() + (first - base), static_cast<std::size_t>(last - first));
}

}  // namespace

pcxreader readpcxheader(const std::string& file) {
  // The header is read by itself first, because the size limit for the whole file comes from its
  // height and bytes per line.
  std::optional<std::vector<std::uint8_t>> head = gamefile::readall(file, pcxheadersize);
  if (!head) fatal(gamefile::unopened("Could not open specified PCX file.", file));
  if (head->size() < pcxheadersize)
    fatal(file + ": not a PCX picture: " + std::to_string(head->size()) + " bytes, shorter than its header.");
  pcxreader pcx;
  pcx.name = file;
  const std::uint8_t* h = head->data();
  // The cast wraps at 65536: xmin 0 with xmax 65535 gives a width of 0.
  pcx.width = static_cast<std::uint16_t>(dosfile::le16(h + 8) - dosfile::le16(h + 4) + 1);
  pcx.height = static_cast<std::uint16_t>(dosfile::le16(h + 10) - dosfile::le16(h + 6) + 1);
  pcx.bytesperline = dosfile::le16(h + 66);
  // Each line takes at least one byte and at most two a pixel (a count byte and its value),
  // and the palette ends the file: a longer file is not the picture its header says.
  std::uint64_t largest = pcxheadersize + std::uint64_t{pcx.height} * 2 * std::max<std::uint16_t>(pcx.bytesperline, 1) +
                          1 + pcxpalettesize;
  // For 200 lines of 320 bytes the limit is 128 + 200 * 2 * 320 + 1 + 768 = 128897.
  std::optional<std::vector<std::uint8_t>> bytes = gamefile::readall(file, largest);
  if (!bytes) fatal(gamefile::unopened("Could not open specified PCX file.", file));
  if (bytes->size() > largest)
    fatal(file + ": not a PCX picture: longer than the " + std::to_string(largest) + " bytes its header allows.");
  pcx.data = std::move(*bytes);
  // These bytes come from a second reading of the file, so their length is checked afresh before
  // pos is set past the header.
  if (pcx.data.size() < pcxheadersize)
    fatal(file + ": not a PCX picture: " + std::to_string(pcx.data.size()) + " bytes, shorter than its header.");
  pcx.pos = pcxheadersize;
  return pcx;
}

pcxreader readpcxheaderpal(const std::string& file) {
  pcxreader pcx = readpcxheader(file);
  if (pcx.data.size() >= pcxpalettesize) {
    // The palette is found by its distance from the end alone; the shift turns 252 into 63.
    const std::uint8_t* pal = pcx.data.data() + pcx.data.size() - pcxpalettesize;
    for (std::size_t i = 0; i < pcxpalettesize; ++i) activepalette[i] = static_cast<std::uint8_t>(pal[i] >> 2);
  }
  return pcx;
}

// pos carries on from call to call, so lines come out strictly in file order, and a second pass
// over a picture needs a new reader.
bool pcxdecodeline(pcxreader& pcx, std::vector<std::uint8_t>& line) {
  line.clear();
  const std::size_t end = pcx.data.size();
  // At least one byte a line, also when bytes per line is 0.
  do {
    if (pcx.pos >= end) return false;
    std::uint8_t b = pcx.data[pcx.pos++];
    if (b >= countflag) {
      if (pcx.pos >= end) return false;
      std::uint8_t v = pcx.data[pcx.pos++];
      // A run goes in whole, so a line can end up to 62 bytes past a nonzero bytesperline; a count
      // byte of 192 adds nothing and the loop goes on.
      line.insert(line.end(), b - countflag, v);
    } else {
      line.push_back(b);
    }
  } while (line.size() < pcx.bytesperline);
  return true;
}

void pcxdecoderect(pcxreader& pcx, std::uint8_t* buffer, int stride, int rows, std::int64_t x,
                   std::int64_t y) {
  std::vector<std::uint8_t> line;
  for (std::int64_t r = 0; r < pcx.height; ++r) {
    bool whole = pcxdecodeline(pcx, line);
    // Rows above the target are decoded as well, since only decoding a line tells where the next
    // one starts.
    std::int64_t row = y + r;
    if (row >= 0 && row < rows) {
      std::int64_t lo = row * stride;
      // The window is this one row, so a line reaching past the right edge does not run on into
      // the row below.
      storeline(line, buffer, lo, lo + stride, lo + x);
    }
    if (!whole) return;
  }
}

void pcxdecodeflat(pcxreader& pcx, std::uint8_t* buffer, std::size_t size, std::int64_t offset) {
  std::vector<std::uint8_t> line;
  for (std::int64_t r = 0; r < pcx.height; ++r) {
    bool whole = pcxdecodeline(pcx, line);
    // Rows are width apart while lines may be longer: the excess lands at the start of the next
    // row, which then overwrites it, and only the last row's excess stays.
    storeline(line, buffer, 0, static_cast<std::int64_t>(size), offset + r * pcx.width);
    if (!whole) return;
  }
}

void loadpcx(const std::string& file) {
  pcxreader pcx = readpcxheaderpal(file);
  pcxdecoderect(pcx, virtualscreen, screenwidth, screenheight, viewx, viewy);
}

void pcxencodeline(const std::uint8_t* pixels, int count, std::vector<std::uint8_t>& out) {
  for (int i = 0; i < count;) {
    std::uint8_t v = pixels[i];
    int run = 1;
    while (i + run < count && run < runmax && pixels[i + run] == v) ++run;
    // A lone 5 is written bare, a lone 200 as 193, 200, and four pixels of 5 as 196, 5.
    if (run > 1 || v >= 64) out.push_back(static_cast<std::uint8_t>(countflag + run));
    out.push_back(v);
    i += run;
  }
}

std::vector<std::uint8_t> pcxfile(const std::uint8_t* pixels, int width, int height,
                                  const std::uint8_t* palette) {
  std::vector<std::uint8_t> out(pcxheadersize, 0);
  std::uint8_t* h = out.data();
  h[0] = 10;  // manufacturer
  h[1] = 5;   // version
  h[2] = 1;   // run-length encoded
  h[3] = 8;   // bits per pixel
  // xmin and ymin stay 0, so the reader's xmax - xmin + 1 gives the width back.
  dosfile::put16(h + 8, static_cast<std::uint16_t>(width - 1));
  dosfile::put16(h + 10, static_cast<std::uint16_t>(height - 1));
  dosfile::put16(h + 12, static_cast<std::uint16_t>(width));
  dosfile::put16(h + 14, static_cast<std::uint16_t>(height));
  h[65] = 1;  // planes
  dosfile::put16(h + 66, static_cast<std::uint16_t>(width));
  for (int y = 0; y < height; ++y) pcxencodeline(pixels + static_cast<std::size_t>(y) * width, width, out);
  out.push_back(palettemarker);
  // Palette values must be at most 63 to survive: 63 becomes 252 here and 63 again in
  // readpcxheaderpal.
  for (std::size_t i = 0; i < pcxpalettesize; ++i) out.push_back(static_cast<std::uint8_t>(palette[i] << 2));
  return out;
}

}  // namespace kolma
