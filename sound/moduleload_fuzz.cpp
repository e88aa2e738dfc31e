// Module loading from outside data: the library's S3M, UNI, XM and MOD loaders on
// damaged modules. Most inputs are written over a valid module or a valid header, so the
// loaders get past their first checks; the rest go in as they are. The modules written
// over are the project's own and, where their packages are installed, real XM, S3M and
// MOD files from elsewhere.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fixtures/modwriter.h"
#include "sound/sound.h"

namespace {

std::vector<std::uint8_t> smallmod() {
  fixtures::modsong song;
  song.title = "fuzz";
  fixtures::modsample s;
  s.name = "square";
  for (int i = 0; i < 64; ++i) s.data.push_back(static_cast<std::int8_t>(i < 32 ? 100 : -100));
  s.looplength = 64;
  song.samples.push_back(s);
  song.patterns.resize(2);
  song.patterns[0].cells[0][0] = {12, 1, 0xF, 3};
  song.patterns[1].cells[5][2] = {20, 1, 0xB, 0};
  song.order = {0, 1, 0};
  return fixtures::writemod(song);
}

std::vector<std::vector<std::uint8_t>> templates() {
  std::vector<std::vector<std::uint8_t>> t{smallmod()};
  for (const char* path : {"/usr/share/games/njam/data/dali.xm", "/usr/share/games/njam/data/ritam.s3m",
                           "/usr/share/games/tecnoballz/musics/high-score.mod"}) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!bytes.empty()) t.push_back(bytes);
  }
  return t;
}

void put16(std::vector<std::uint8_t>& v, std::size_t at, unsigned x) {
  v[at] = static_cast<std::uint8_t>(x);
  v[at + 1] = static_cast<std::uint8_t>(x >> 8);
}

std::vector<std::uint8_t> xmheader() {
  std::vector<std::uint8_t> h(336, 0);
  std::memcpy(h.data(), "Extended Module: ", 17);
  h[37] = 0x1A;
  put16(h, 58, 0x0104);
  put16(h, 60, 276);
  put16(h, 64, 1);   // song length
  put16(h, 68, 4);   // channels
  put16(h, 70, 1);   // patterns
  put16(h, 72, 1);   // instruments
  put16(h, 74, 1);   // linear frequencies
  put16(h, 76, 6);
  put16(h, 78, 125);
  return h;
}

std::vector<std::uint8_t> s3mheader() {
  std::vector<std::uint8_t> h(96, 0);
  h[28] = 0x1A;
  h[29] = 16;
  put16(h, 32, 2);  // orders
  put16(h, 34, 1);  // instruments
  put16(h, 36, 1);  // patterns
  put16(h, 40, 0x1320);
  put16(h, 42, 2);
  std::memcpy(h.data() + 44, "SCRM", 4);
  h[48] = 64;
  h[49] = 6;
  h[50] = 125;
  h[51] = 0xB0;
  for (int c = 0; c < 32; ++c) h[64 + c] = static_cast<std::uint8_t>(c < 4 ? c : 255);
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    sound::setup s;
    s.headless = true;
    s.mixrate = 11025;
    return !sound::startup(s).has_value();
  }();
  static const std::vector<std::vector<std::uint8_t>> mods = templates();
  static const std::vector<std::uint8_t> xm = xmheader();
  static const std::vector<std::uint8_t> s3m = s3mheader();
  if (!ready || size == 0) return 0;
  std::vector<std::uint8_t> bytes;
  std::uint8_t kind = data[0];
  const std::uint8_t* rest = data + 1;
  std::size_t left = size - 1;
  if (kind < 0x40) {
    // (offset high, offset low, value) triples written over a module, then perhaps a cut.
    // Offsets reach the headers and the first patterns, where the loaders read counts.
    bytes = mods[kind % mods.size()];
    for (std::size_t i = 0; i + 3 <= left; i += 3) {
      std::size_t at = (static_cast<std::size_t>(rest[i]) << 8 | rest[i + 1]) % bytes.size();
      bytes[at] = rest[i + 2];
    }
    if (kind & 0x20) bytes.resize(bytes.size() * (kind & 0x1F) / 32);
  } else if (kind < 0x80) {
    bytes = kind < 0x60 ? xm : s3m;
    std::size_t keep = kind & 0x10 ? bytes.size() : bytes.size() / 2;
    bytes.resize(keep);
    bytes.insert(bytes.end(), rest, rest + left);
  } else {
    bytes.assign(rest, rest + left);
  }
  sound::probemodule(bytes.data(), bytes.size());
  return 0;
}
