// Little-endian fields of DOS data files, read and written byte by byte (never by casting
// a buffer to a struct: the host's padding and alignment are not the file's); be16/be32
// for the formats that store theirs big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dosfile {

inline std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint16_t be16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
inline void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bounds-checked reader over a byte range: every read past the end sets `bad` and gives 0.
struct Reader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  bool bad = false;

  Reader(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
  explicit Reader(const std::vector<std::uint8_t>& v) : data(v.data()), size(v.size()) {}

  bool has(std::size_t n) const { return !bad && pos <= size && size - pos >= n; }
  std::uint8_t u8() {
    if (!has(1)) return fail<std::uint8_t>(1);
    return data[pos++];
  }
  std::uint16_t u16() {
    if (!has(2)) return fail<std::uint16_t>(2);
    std::uint16_t v = le16(data + pos);
    pos += 2;
    return v;
  }
  std::uint32_t u32() {
    if (!has(4)) return fail<std::uint32_t>(4);
    std::uint32_t v = le32(data + pos);
    pos += 4;
    return v;
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // Copies n bytes into out (zeroes when they are not there).
  void bytes(void* out, std::size_t n) {
    if (!has(n)) {
      std::memset(out, 0, n);
      fail<int>(n);
      return;
    }
    std::memcpy(out, data + pos, n);
    pos += n;
  }
  void skip(std::size_t n) {
    if (!has(n)) {
      fail<int>(n);
      return;
    }
    pos += n;
  }

 private:
  template <typename T>
  T fail(std::size_t) {
    bad = true;
    pos = size;
    return T{};
  }
};

// A growing little-endian writer, the mirror of Reader.
struct Writer {
  std::vector<std::uint8_t> out;
  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  // A NUL-padded fixed field (a DOS name in its 13 bytes, say); longer text is cut.
  void field(const std::string& s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
  }
};

}  // namespace dosfile
