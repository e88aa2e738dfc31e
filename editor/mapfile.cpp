// Loading and saving maps and tile sets, byte for byte.
#include "editor/mapfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "dosfile/lebytes.h"
#include "editor/files.h"

namespace kwsp {

namespace {

using file = std::unique_ptr<FILE, int (*)(FILE*)>;

// The pointer closes the file on every way out of the loaders. A null from open_regular is fine to
// hold, as unique_ptr doesn't call fclose on null.
file open_sized(const std::string& path, std::uint64_t& size) { return file(open_regular(path, size), std::fclose); }

// True only when all n bytes came. Nothing is asked of fread for n = 0, where the pointer of an
// empty vector may be null.
bool read_bytes(FILE* f, void* to, std::size_t n) { return n == 0 || std::fread(to, 1, n, f) == n; }

// Puts words together low byte first whatever the machine's own order: 0x34, 0x12 gives 0x1234. A
// last odd byte would be dropped; callers pass 2 bytes a cell.
void read_words(const std::vector<std::uint8_t>& raw, std::vector<std::uint16_t>& words) {
  words.resize(raw.size() / 2);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = dosfile::le16(raw.data() + 2 * i);
}

void put_words(dosfile::Writer& out, const std::vector<std::uint16_t>& words) {
  for (std::uint16_t w : words) out.u16(w);
}

// store_file is told through the global overwrite_ok, not by an argument, so the flag is set for
// this one call and then put back.
int store(const std::string& path, const std::vector<std::uint8_t>& bytes, bool overwrite) {
  bool saved = overwrite_ok;
  overwrite_ok = overwrite;
  int result = store_file(path, bytes.data(), bytes.size());
  overwrite_ok = saved;
  return result;
}

}  // namespace

Map::Map() {
  std::memset(header, 0, sizeof header);
  std::memset(zones, 0, sizeof zones);
  // The first byte load() asks for; with any other value the saved map would be refused with
  // ENOSYS.
  header[0] = 4;
  header[28] = 1;  // pmult
  header[29] = 1;  // pdiv
  tail.assign(1, 0);
}

std::string Map::kspname() const {
  const char* field = reinterpret_cast<const char*>(header + 1);
  // The field may fill all 13 bytes without a closing zero, so the length is bounded instead of
  // trusting a terminator.
  return std::string(field, strnlen(field, 13));
}

std::uint16_t Map::width() const { return dosfile::le16(header + dosfile::mapwidthoffset); }
std::uint16_t Map::height() const { return dosfile::le16(header + dosfile::mapheightoffset); }

int Map::load(const std::string& path) {
  layer0.clear(), layer1.clear(), infolayer.clear(), tail.clear();
  std::uint64_t size = 0;
  file f = open_sized(path, size);
  if (!f) return errno;
  std::uint8_t raw[header_size];
  // Read alone, so that a file of another kind shorter than a header is told as ENOSYS and not as
  // damaged. An empty file fails here.
  if (!read_bytes(f.get(), raw, 1)) return file_damaged;
  if (raw[0] != 4) return ENOSYS;
  if (!read_bytes(f.get(), raw + 1, header_size - 1)) return file_damaged;
  // The sizes are checked against the file before anything is allocated: a file shorter
  // than its width and height claim is told as cut short, not as a lack of memory.
  std::uint16_t width = dosfile::le16(raw + dosfile::mapwidthoffset);
  std::uint16_t height = dosfile::le16(raw + dosfile::mapheightoffset);
  // Widened before multiplying: 65535 * 65535 doesn't fit a 32-bit int.
  std::uint64_t cells = std::uint64_t{width} * height;
  std::uint64_t body = dosfile::maplayoutfor(width, height).chrlist;
  if (size < body) return file_damaged;
  std::vector<std::uint8_t> bytes;
  try {
    // One buffer serves both layers, 2 bytes a cell, while the info layer takes one: 100 x 50
    // cells make 10000 bytes twice and then 5000.
    bytes.resize(2 * cells);
    if (!read_bytes(f.get(), bytes.data(), bytes.size())) return file_damaged;
    read_words(bytes, layer0);
    if (!read_bytes(f.get(), bytes.data(), bytes.size())) return file_damaged;
    read_words(bytes, layer1);
    infolayer.resize(cells);
    if (!read_bytes(f.get(), infolayer.data(), infolayer.size())) return file_damaged;
    if (!read_bytes(f.get(), zones, zone_bytes)) return file_damaged;
    // Everything after the fixed part is kept as it is, for save() to write back. The check above
    // keeps this difference from wrapping below zero; equal sizes give an empty tail.
    tail.resize(size - body);
    if (!read_bytes(f.get(), tail.data(), tail.size())) return file_damaged;
  } catch (const std::bad_alloc&) {
    layer0.clear(), layer1.clear(), infolayer.clear(), tail.clear();
    return ENOMEM;
  }
  // Copied last, so width(), height() and kspname() change only when the whole file was read.
  std::memcpy(header, raw, header_size);
  return 0;
}

// Writes the parts in the order load() reads them, each at the length its vector has; the sizes in
// the header are not compared with them.
int Map::save(const std::string& path, bool overwrite) const {
  dosfile::Writer out;
  out.bytes(header, header_size);
  put_words(out, layer0);
  put_words(out, layer1);
  out.bytes(infolayer.data(), infolayer.size());
  out.bytes(zones, zone_bytes);
  out.bytes(tail.data(), tail.size());
  return store(path, out.out, overwrite);
}

int TileSet::load(const std::string& path) {
  tiles.clear();
  std::uint64_t size = 0;
  file f = open_sized(path, size);
  if (!f) return errno;
  std::uint8_t word[2];
  if (!read_bytes(f.get(), word, 2)) return file_damaged;
  version = dosfile::le16(word);
  if (version != 2) return ENOSYS;
  if (!read_bytes(f.get(), palette, sizeof palette) || !read_bytes(f.get(), word, 2)) return file_damaged;
  numtiles = dosfile::le16(word);
  // 772 covers the version, palette and count already read; each tile adds 256 bytes. Checked
  // before the tiles are allocated, and numtiles goes back to 0 to agree with the empty vector.
  if (size < 772 + 256ull * numtiles + sizeof anims) {
    numtiles = 0;
    return file_damaged;
  }
  tiles.resize(256u * numtiles);
  if (!read_bytes(f.get(), tiles.data(), tiles.size()) || !read_bytes(f.get(), anims, sizeof anims)) {
    tiles.clear(), numtiles = 0;
    return file_damaged;
  }
  return 0;
}

int TileSet::save(const std::string& path, bool overwrite) const {
  dosfile::Writer out;
  out.u16(version);
  out.bytes(palette, sizeof palette);
  out.u16(numtiles);
  out.bytes(tiles.data(), tiles.size());
  out.bytes(anims, sizeof anims);
  return store(path, out.out, overwrite);
}

}  // namespace kwsp
