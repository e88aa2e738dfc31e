// The icon datafile's structure checked field by field, big-endian as the format stores it.
#include "editor/datafilecheck.h"

#include <allegro.h>

#include "dosfile/lebytes.h"

namespace kwsp {

namespace {

// The first character lands in the top byte, as be32 reads it from the stream: 'B', 'M', 'P', ' '
// gives 0x424D5020.
constexpr std::uint32_t tag(char a, char b, char c, char d) {
  return std::uint32_t(std::uint8_t(a)) << 24 | std::uint32_t(std::uint8_t(b)) << 16 |
         std::uint32_t(std::uint8_t(c)) << 8 | std::uint8_t(d);
}

constexpr std::uint32_t all_magic = tag('A', 'L', 'L', '.'), property = tag('p', 'r', 'o', 'p'),
                        bitmap = tag('B', 'M', 'P', ' '), nested = tag('F', 'I', 'L', 'E'),
                        rawdata = tag('D', 'A', 'T', 'A'), info = tag('i', 'n', 'f', 'o');
// The outermost objects are at depth 0; a nested datafile met at depth 8 is refused, which bounds
// the recursion on a crafted or damaged file.
constexpr int deepest = 8;
// The largest stream looked at; the icons take some 40 KB.
constexpr std::size_t stream_limit = 16u << 20;

// Invariant: at never passes length, so left() cannot wrap round. Every move therefore tests
// left() first.
struct cursor {
  const std::uint8_t* bytes;
  std::size_t length, at = 0;

  std::size_t left() const { return length - at; }
  bool u32(std::uint32_t& v) {
    if (left() < 4) return false;
    v = dosfile::be32(bytes + at);
    at += 4;
    return true;
  }
  bool peek32(std::uint32_t& v) {
    std::size_t was = at;
    bool ok = u32(v);
    at = was;
    return ok;
  }
  bool skip(std::size_t n) {
    if (left() < n) return false;
    at += n;
    return true;
  }
};

int bytes_per_pixel(int depth) {
  switch (depth) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

// Six bytes of depth, width and height come before the pixels: 10 x 10 at depth 24 needs 6 + 300 =
// 306 bytes. A depth without a known pixel size gives 0 and fails.
bool bitmap_whole(const std::uint8_t* p, std::size_t size) {
  if (size < 6) return false;
  int depth = std::int16_t(dosfile::be16(p)), w = dosfile::be16(p + 2), h = dosfile::be16(p + 4);
  int bpp = bytes_per_pixel(depth);
  return bpp > 0 && w > 0 && h > 0 && 6 + std::size_t(w) * std::size_t(h) * std::size_t(bpp) <= size;
}

bool objects_whole(cursor& c, int depth);

// Reads any properties, then type, stored size, unpacked size and data. The type is only peeked at
// in the loop, so the first one that is no property is still there to be read.
bool object_whole(cursor& c, int depth) {
  std::uint32_t type = 0;
  while (c.peek32(type) && type == property) {
    std::uint32_t kind = 0, size = 0;
    if (!c.u32(type) || !c.u32(kind) || !c.u32(size) || !c.skip(size)) return false;
  }
  std::uint32_t stored = 0, unpacked = 0;
  if (!c.u32(type) || !c.u32(stored) || !c.u32(unpacked)) return false;
  // A negative stored size marks an object packed on its own.
  if (stored != unpacked || stored > 0x7FFFFFFF || c.left() < stored) return false;
  // The outer cursor steps over the data before it is judged; a nested datafile gets a cursor of
  // its own that ends with this object, so its counts cannot reach into the next one.
  const std::uint8_t* data = c.bytes + c.at;
  c.at += stored;
  if (type == bitmap) return bitmap_whole(data, stored);
  if (type == nested) {
    cursor inner{data, stored};
    return depth < deepest && objects_whole(inner, depth + 1);
  }
  return type == rawdata || type == info;
}

bool objects_whole(cursor& c, int depth) {
  std::uint32_t count = 0;
  // An object takes at least 12 bytes, its type and two sizes, so with 120 bytes left a count of
  // 11 fails before the loop.
  if (!c.u32(count) || count > c.left() / 12) return false;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!object_whole(c, depth)) return false;
  return true;
}

}  // namespace

bool datafile_stream_whole(const std::uint8_t* bytes, std::size_t length) {
  cursor c{bytes, length};
  std::uint32_t magic = 0;
  return c.u32(magic) && magic == all_magic && objects_whole(c, 0);
}

bool datafile_whole(const std::string& path) {
  PACKFILE* f = pack_fopen(path.c_str(), F_READ_PACKED);
  if (!f) return false;
  std::vector<std::uint8_t> stream;
  std::uint8_t block[16384];
  long got = 0;
  // Stops at the first block that passes the limit, so a small packed file that unpacks to a huge
  // stream cannot fill the memory.
  while (stream.size() <= stream_limit && (got = pack_fread(block, sizeof block, f)) > 0)
    stream.insert(stream.end(), block, block + got);
  bool failed = pack_ferror(f) != 0;
  pack_fclose(f);
  return !failed && stream.size() <= stream_limit && datafile_stream_whole(stream.data(), stream.size());
}

}  // namespace kwsp
