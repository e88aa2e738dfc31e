// The PCX reader under garbage and damaged pictures: the input is the file, decoded into
// a layer-sized target at a position from its first bytes, into a flat buffer and onto
// the screen; nothing may be written outside them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/pcx.h"
#include "fixtures/gamedir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fixtures::gamedir& dir = fixtures::fuzzscratch("pcxfuzz");
  fixtures::scratchvisit here(dir);
  kolma::fatalthrows = true;
  dir.write("F.PCX", std::vector<std::uint8_t>(data, data + size));
  std::int64_t x = size > 0 ? static_cast<std::int8_t>(data[0]) * 3 : 0;
  std::int64_t y = size > 1 ? static_cast<std::int8_t>(data[1]) : 0;
  try {
    static std::vector<std::uint8_t> layer(320 * 200);
    kolma::pcxreader pcx = kolma::readpcxheader("F.PCX");
    kolma::pcxdecoderect(pcx, layer.data(), 320, 200, x, y);
    static std::vector<std::uint8_t> flat(5000);
    pcx = kolma::readpcxheader("F.PCX");
    kolma::pcxdecodeflat(pcx, flat.data(), flat.size(), x * 17);
    kolma::loadpcx("F.PCX");
  } catch (const kolma::FatalExit&) {
  }
  return 0;
}
