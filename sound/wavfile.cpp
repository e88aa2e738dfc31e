// The effect WAV reader: validates a file before any of it reaches the library.
#include "sound/wavfile.h"

#include <cstring>

#include "dosfile/lebytes.h"

namespace sound {

const char* wavmessage(waverror e) {
  switch (e) {
    case waverror::none: return "";
    case waverror::notwav: return "Not a WAV file";
    case waverror::stereo: return "Only mono WAV's are supported";
  }
  // Reached only by a value outside the enum, which the switch does not rule out.
  return "Not a WAV file";
}

namespace {

bool tag(const std::uint8_t* p, const char* t) { return std::memcmp(p, t, 4) == 0; }

}  // namespace

waverror parsewav(const std::vector<std::uint8_t>& bytes, wavsound& out) {
  if (bytes.size() < 12 || !tag(bytes.data(), "RIFF") || !tag(bytes.data() + 8, "WAVE"))
    return waverror::notwav;
  bool havefmt = false;
  int channels = 0;
  std::size_t pos = 12;
  while (bytes.size() - pos >= 8) {
    const std::uint8_t* chunk = bytes.data() + pos;
    std::uint32_t size = dosfile::le32(chunk + 4);
    std::size_t body = pos + 8;
    std::size_t left = bytes.size() - body;
    if (tag(chunk, "fmt ")) {
      if (size < 16 || left < 16) return waverror::notwav;
      dosfile::Reader r(bytes.data() + body, 16);
      std::uint16_t format = r.u16();
      channels = r.u16();
      out.rate = r.u32();
      r.skip(6);  // byte rate and block alignment follow from the rest
      out.bits = r.u16();
      if (format != 1 || out.rate == 0 || (out.bits != 8 && out.bits != 16)) return waverror::notwav;
      havefmt = true;
    } else if (tag(chunk, "data")) {
      if (!havefmt) return waverror::notwav;
      if (channels != 1) return waverror::stereo;
      std::size_t n = size < left ? size : left;
      if (out.bits == 16) n &= ~std::size_t{1};
      // A chunk that says it holds no samples is a silent sound; one that lost them all
      // to a cut is damaged.
      if (n == 0 && size != 0) return waverror::notwav;
      out.pcm.assign(bytes.begin() + static_cast<long>(body), bytes.begin() + static_cast<long>(body + n));
      return waverror::none;
    }
    if (size > left) return waverror::notwav;
    pos = body + size + (size & 1);  // chunks are padded to even lengths
    if (pos > bytes.size()) return waverror::notwav;
  }
  return waverror::notwav;
}

std::vector<std::uint8_t> canonicalwav(const wavsound& s) {
  dosfile::Writer w;
  std::uint32_t n = static_cast<std::uint32_t>(s.pcm.size());
  std::uint16_t align = static_cast<std::uint16_t>(s.bits / 8);
  w.bytes("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 44 - 8 + n.
  w.u32(36 + n);
  w.bytes("WAVEfmt ", 8);
  w.u32(16);
  w.u16(1);
  w.u16(1);
  w.u32(s.rate);
  w.u32(s.rate * align);
  w.u16(align);
  w.u16(static_cast<std::uint16_t>(s.bits));
  w.bytes("data", 4);
  w.u32(n);
  w.bytes(s.pcm.data(), n);
  return w.out;
}

}  // namespace sound
