// PCX pictures: the reader (header, palette, run-length lines), the full-screen loader and
// the encoder the screenshot writer uses.
//
// Every line is decoded into scratch first and only what fits in its target is stored:
// a picture larger than its target, or a run that spills past the target's edge, loses
// the part outside instead of writing past the buffer. A file that ends early stops with
// the lines decoded so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kolma {

constexpr std::size_t pcxheadersize = 128;
constexpr std::size_t pcxpalettesize = 768;

// One reading of a PCX file: its bytes, the header's sizes (unsigned 16-bit, as the
// header gives them) and the position of the next encoded byte.
struct pcxreader {
  std::string name;
  std::vector<std::uint8_t> data;
  std::size_t pos = pcxheadersize;
  std::uint16_t width = 0;         // xmax - xmin + 1
  std::uint16_t height = 0;        // ymax - ymin + 1
  std::uint16_t bytesperline = 0;  // the length of every decoded line
};

// Opens the file (a game-directory name) and reads its header; "Could not open specified
// PCX file." when it cannot be opened, and a message naming it when it is shorter than
// its header.
pcxreader readpcxheader(const std::string& file);
// The same, and the 768 palette bytes at the end of the file into `activepalette`, each
// shifted right by 2 (a file shorter than a palette leaves it as it was).
pcxreader readpcxheaderpal(const std::string& file);

// The next encoded line into line (bytes-per-line positions, more when its last run goes
// past the line end); false when the file ended before the line was whole (line then
// holds what was decoded).
bool pcxdecodeline(pcxreader& pcx, std::vector<std::uint8_t>& line);

// Every line of the picture into a buffer of `rows` rows of `stride` bytes, row r at row
// y + r from column x, clipped to the buffer.
void pcxdecoderect(pcxreader& pcx, std::uint8_t* buffer, int stride, int rows, std::int64_t x,
                   std::int64_t y);
// Every line into a flat buffer of size bytes, row r at offset + r x width, clipped to it.
void pcxdecodeflat(pcxreader& pcx, std::uint8_t* buffer, std::size_t size, std::int64_t offset);

// The picture at the view's top-left pixel of `virtualscreen`, its palette into
// `activepalette`.
void loadpcx(const std::string& file);

// One line of pixels, run-length encoded by itself: runs of at most 63 equal pixels; a run
// of 2 or more, and a lone pixel of 64 or more, as count byte and value.
void pcxencodeline(const std::uint8_t* pixels, int count, std::vector<std::uint8_t>& out);
// A whole 8-bit picture file: header, encoded lines, the marker 12 and the palette
// (6-bit values widened by a shift left of 2).
std::vector<std::uint8_t> pcxfile(const std::uint8_t* pixels, int width, int height,
                                  const std::uint8_t* palette);

}  // namespace kolma
