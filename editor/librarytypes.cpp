// The library's own picture types: headers checked, BMPs made plain, TGAs unpacked, and
// every picture written through store_file in its own palette.
#include "editor/librarytypes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "dosfile/gamepath.h"
#include "dosfile/lebytes.h"
#include "editor/files.h"

namespace kwsp {

namespace {

using bytes = std::vector<std::uint8_t>;
using dosfile::le16;
using dosfile::le32;
using dosfile::be16;
using dosfile::be32;

// The largest picture file read, and the most pixels a picture may have.
constexpr std::uint64_t largest_file = 64u << 20;
// The bound itself is allowed: 64u << 20 is 67,108,864, so a picture of 8192 by 8192 just passes.
constexpr std::uint64_t most_pixels = 64u << 20;

// More pixels than a picture may have: refused before anything of that size is made, by us
// or by the library's reader.
bool too_many_pixels(long w, long h) {
  // Both sides are widened to 64 bits before the multiplication, so two 31-bit sizes cannot wrap
  // to a small product. The checkers test for sizes of zero or less first, since a negative size
  // would turn into a huge unsigned number here.
  return static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > most_pixels;
}

// Carries the reason and leaves the byte vectors empty. The reason is either an errno value or one
// of the picture_ codes; load_library puts either kind into errno unchanged.
checkedpicture refused(int error) {
  checkedpicture c;
  c.error = error;
  return c;
}

// BMP sizes are signed: the bytes FF FF FF FF come out as -1, and a negative height marks rows
// stored from the top down.
std::int32_t s32(const std::uint8_t* p) { return static_cast<std::int32_t>(le32(p)); }

// --- BMP -------------------------------------------------------------------------------

// The form the library's reader takes without fail: the 40-byte header, 8 bits a pixel,
// no compression, 256 palette entries, rows from the bottom up. `pixels` is top-down.
bytes plain_bmp(int w, int h, const bytes& palette, int colours, const bytes& pixels) {
  // Rows are padded to 4 bytes: w = 5 gives 8 / 4 * 4 = 8.
  std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
  std::size_t offset = 14 + 40 + 256 * 4;
  // Zero filling does part of the work: row padding, the compression field, the fourth byte of
  // each palette entry and the entries past `colours` are not written again.
  bytes out(offset + stride * static_cast<std::size_t>(h), 0);
  out[0] = 'B', out[1] = 'M';
  dosfile::put32(&out[2], static_cast<std::uint32_t>(out.size()));
  dosfile::put32(&out[10], static_cast<std::uint32_t>(offset));
  std::uint8_t* info = &out[14];
  dosfile::put32(info, 40);
  dosfile::put32(info + 4, static_cast<std::uint32_t>(w));
  dosfile::put32(info + 8, static_cast<std::uint32_t>(h));
  dosfile::put16(info + 12, 1);
  dosfile::put16(info + 14, 8);
  dosfile::put32(info + 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(h)));
  // The full 256 entries are declared even when fewer are known, so a pixel whose index lies past
  // `colours` still finds an entry, a black one.
  dosfile::put32(info + 32, 256);
  for (int i = 0; i < colours; ++i) {
    // Our palette runs red, green, blue, while a BMP entry runs blue, green, red and a spare byte.
    out[54 + 4 * i] = palette[3 * i + 2], out[55 + 4 * i] = palette[3 * i + 1], out[56 + 4 * i] = palette[3 * i];
  }
  // The top row, y = 0, goes to the last stored row, because a positive height in the header means
  // bottom-up.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[offset + stride * static_cast<std::size_t>(h - 1 - y)], &pixels[static_cast<std::size_t>(y) * w],
                static_cast<std::size_t>(w));
  return out;
}

// Rows of 1, 4 or 8 bits a pixel, padded to 4 bytes, into 8-bit pixels top-down.
void unpack_rows(const std::uint8_t* data, int w, int h, bool bottomup, int bpp, bytes& pixels) {
  // Bits are rounded up to whole 32-bit words: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 * 4
  // = 8 bytes.
  std::size_t stride = (static_cast<std::size_t>(w) * bpp + 31) / 32 * 4;
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* line = data + stride * static_cast<std::size_t>(row);
    int y = bottomup ? h - 1 - row : row;
    for (int x = 0; x < w; ++x) {
      int bit = x * bpp;
      // The leftmost pixel sits in the highest bits of its byte. With 4 bits a pixel, x = 0 shifts
      // by 4 and x = 1 by 0, and the mask is 15.
      int v = (line[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
      pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(v);
    }
  }
}

// RLE8 codes from `at` to the end of the file, bottom row first. False when the codes end
// before the picture does (the file is cut short).
bool unpack_rle8(const bytes& file, std::size_t at, int w, int h, bytes& pixels) {
  // The cursor's y counts rows from the bottom, and `put` turns it over to the top-down order of
  // `pixels`.
  long x = 0, y = 0;
  auto put = [&](std::uint8_t v) {
    // A pixel past the right edge is dropped but x still moves on, so an overlong run is clipped
    // and does not spill into the next row.
    if (x < w && y < h) pixels[static_cast<std::size_t>(h - 1 - y) * w + x] = v;
    ++x;
  };
  while (at + 2 <= file.size()) {
    int count = file[at], code = file[at + 1];
    at += 2;
    // A count above 0 is a run: the bytes 03 07 give three pixels of 7. A count of 0 makes the
    // second byte an escape: 0 ends the row, 1 ends the picture, 2 moves the cursor, and 3 or more
    // announces that many literal pixels.
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(static_cast<std::uint8_t>(code));
    } else if (code == 0) {
      x = 0, ++y;
    } else if (code == 1) {
      // An early end of the picture is accepted; pixels not reached keep the 0 that the caller
      // filled in.
      return true;
    } else if (code == 2) {
      if (at + 2 > file.size()) return false;
      // The move goes right and up by two unsigned bytes, and the pixels skipped stay 0.
      x += file[at], y += file[at + 1];
      at += 2;
    } else {
      if (at + code > file.size()) return false;
      for (int i = 0; i < code; ++i) put(file[at + i]);
      // Literal pixels are padded to an even count: 3 of them take up 4 bytes. The bound check
      // above asks for the pixels alone, so a lacking pad byte at the end of the file is no error
      // there.
      at += (code + 1) / 2 * 2;
    }
    // Once the cursor has passed the top row the picture is whole, so a missing end code does no
    // harm.
    if (y >= h) return true;
  }
  return y >= h;
}

}  // namespace

checkedpicture check_bmp(const bytes& file) {
  if (file.empty()) return refused(picture_empty);
  // EINVAL says the bytes are not a BMP at all, while picture_damaged is kept for files that start
  // like one.
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return refused(EINVAL);
  // 26 bytes are the file header and the smallest picture header, enough for the two fields read
  // next and for the whole 12-byte form.
  if (file.size() < 14 + 12) return refused(picture_damaged);
  std::uint32_t offset = le32(&file[10]), header = le32(&file[14]);
  long w, h;
  int bpp, compression = 0;
  std::uint32_t colours = 0, entry = 4;
  const std::uint8_t* info = &file[14];
  if (header == 12) {
    // This old form has 16-bit sizes and 3-byte palette entries, and no fields for compression or
    // colour count, so those keep their starting 0.
    w = le16(info + 4), h = le16(info + 6), bpp = le16(info + 10), entry = 3;
  } else if (header == 40 || header == 52 || header == 56 || header == 64 || header == 108 || header == 124) {
    if (file.size() < 14 + header) return refused(picture_damaged);
    w = s32(info + 4), h = s32(info + 8), bpp = le16(info + 14);
    compression = static_cast<int>(le32(info + 16)), colours = le32(info + 32);
  } else {
    return refused(picture_unsupported);
  }
  // Tested before the odd depths, so a 16- or 24-bit picture is reported as having too many
  // colours and not as damaged.
  if (bpp > 8) return refused(picture_more_colours);
  if (bpp != 1 && bpp != 4 && bpp != 8) return refused(picture_damaged);
  if (compression != 0 && !(compression == 1 && bpp == 8)) return refused(picture_unsupported);
  // The direction has to be taken from the sign before the height is made positive below.
  bool bottomup = h > 0;
  // Compressed rows run from the bottom up, which is the one order unpack_rle8 writes.
  if (compression == 1 && !bottomup) return refused(picture_damaged);
  h = h < 0 ? -h : h;
  if (w <= 0 || h <= 0) return refused(picture_damaged);
  if (too_many_pixels(w, h)) return refused(picture_too_large);
  // The palette lies between the header and the pixels; a count of 0 means all of them.
  std::size_t palette_at = 14 + header;
  // With 4 bits a pixel, a count of 0 or one above 16 becomes 16.
  if (colours == 0 || colours > (1u << bpp)) colours = 1u << bpp;
  // Both bounds matter below: offset >= palette_at keeps the subtraction from wrapping, and offset
  // <= file.size() keeps every palette read inside the file.
  if (offset > file.size() || offset < palette_at) return refused(picture_damaged);
  // The count is cut to the entries that fit before the pixels. With a 40-byte header and offset
  // 118, the room is 118 - 54 = 64 bytes, or 16 entries of 4.
  colours = std::min<std::uint32_t>(colours, static_cast<std::uint32_t>((offset - palette_at) / entry));
  if (colours == 0) return refused(picture_damaged);

  checkedpicture c;
  c.colours = static_cast<int>(colours);
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::uint8_t* e = &file[palette_at + i * entry];
    c.palette.insert(c.palette.end(), {e[2], e[1], e[0]});
  }
  bytes pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  if (compression == 0) {
    std::uint64_t stride = (static_cast<std::uint64_t>(w) * bpp + 31) / 32 * 4;
    // The sum is made in 64 bits and must pass before unpack_rows runs, which trusts `data` to
    // hold every row.
    if (offset + stride * static_cast<std::uint64_t>(h) > file.size()) return refused(picture_damaged);
    unpack_rows(&file[offset], static_cast<int>(w), static_cast<int>(h), bottomup, bpp, pixels);
  } else if (!unpack_rle8(file, offset, static_cast<int>(w), static_cast<int>(h), pixels)) {
    return refused(picture_damaged);
  }
  c.library = plain_bmp(static_cast<int>(w), static_cast<int>(h), c.palette, c.colours, pixels);
  return c;
}

// --- PCX -------------------------------------------------------------------------------

checkedpicture check_pcx(const bytes& file) {
  if (file.empty()) return refused(picture_empty);
  if (file[0] != 10) return refused(EINVAL);
  if (file.size() < 128) return refused(picture_damaged);
  int bpp = file[3], planes = file[65];
  if (file[2] != 1) return refused(picture_unsupported);
  // Eight bits in three or more planes is a full-colour picture, which gets its own reason ahead
  // of the general refusal.
  if (bpp == 8 && planes >= 3) return refused(picture_more_colours);
  if (bpp != 8 || planes != 1) return refused(picture_unsupported);
  // The header holds the corners, both inclusive: 0 to 319 makes a width of 320.
  long w = static_cast<long>(le16(&file[8])) - le16(&file[4]) + 1;
  long h = static_cast<long>(le16(&file[10])) - le16(&file[6]) + 1;
  long perline = le16(&file[66]);
  if (w <= 0 || h <= 0 || perline < w) return refused(picture_damaged);
  // Counted by stored bytes a line, which may exceed the visible width, since the runs below are
  // measured against that larger amount.
  if (too_many_pixels(perline, h)) return refused(picture_too_large);
  // A 256-colour PCX ends in a marker byte and its palette; the runs come before them.
  if (file.size() < 128 + 769 || file[file.size() - 769] != 12) return refused(picture_damaged);
  std::size_t at = 128, end = file.size() - 769;
  std::uint64_t want = static_cast<std::uint64_t>(perline) * static_cast<std::uint64_t>(h), got = 0;
  // A dry run that counts decoded bytes and stores none, to prove the data reaches the last row
  // before the library's reader gets it. The byte C5 and its value byte count 5; a byte below C0
  // counts 1. A run of length 0 adds nothing but still moves `at`, so the loop ends.
  while (got < want && at < end) {
    int b = file[at++];
    if ((b & 0xC0) == 0xC0) {
      if (at >= end) break;
      ++at;
      got += static_cast<std::uint64_t>(b & 0x3F);
    } else {
      ++got;
    }
  }
  if (got < want) return refused(picture_damaged);
  checkedpicture c;
  c.library = file;
  c.colours = 256;
  c.palette.assign(file.end() - 768, file.end());
  return c;
}

// --- TGA -------------------------------------------------------------------------------

checkedpicture check_tga(const bytes& file) {
  if (file.empty()) return refused(picture_empty);
  // A TGA has no signature at its start, so a short file is called damaged rather than of another
  // type.
  if (file.size() < 18) return refused(picture_damaged);
  int idlength = file[0], maptype = file[1], type = file[2];
  int first = le16(&file[3]), length = le16(&file[5]), entrybits = file[7];
  long w = le16(&file[12]), h = le16(&file[14]);
  int depth = file[16], descriptor = file[17];
  // Types 2 and 10 are full colour, plain and run-length; 1 and 9 are the same pair with a
  // palette.
  if (type == 2 || type == 10) return refused(picture_more_colours);
  if (type != 1 && type != 9) return refused(picture_unsupported);
  // The mask 0xD0 refuses interleaved rows and rows stored right to left. Bit 0x20, rows from the
  // top down, is let through, as the descriptor is copied along for the library's reader.
  if (maptype != 1 || depth != 8 || (entrybits != 24 && entrybits != 32) || (descriptor & 0xD0) != 0)
    return refused(picture_unsupported);
  if (first + length > 256 || length == 0 || w <= 0 || h <= 0) return refused(picture_damaged);
  if (too_many_pixels(w, h)) return refused(picture_too_large);
  std::size_t entry = static_cast<std::size_t>(entrybits / 8);
  std::size_t map_at = 18 + static_cast<std::size_t>(idlength), pixels_at = map_at + entry * length;
  std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // This covers the header, the id bytes and the whole colour map, so the loop below reads inside
  // the file.
  if (pixels_at > file.size()) return refused(picture_damaged);

  checkedpicture c;
  // The map may start above index 0. With first = 16 and length = 16 the palette gets 32 entries:
  // 0 to 15 stay black and the map's first entry lands at byte 48.
  c.colours = first + length;
  c.palette.assign(static_cast<std::size_t>(c.colours) * 3, 0);
  for (int i = 0; i < length; ++i) {
    const std::uint8_t* e = &file[map_at + entry * i];
    std::uint8_t* p = &c.palette[3 * static_cast<std::size_t>(first + i)];
    p[0] = e[2], p[1] = e[1], p[2] = e[0];
  }
  // Header, id and colour map are kept byte for byte; just the pixels after them may be rewritten.
  c.library.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(pixels_at));
  if (type == 1) {
    // Exactly `count` pixel bytes are needed and copied, so anything stored behind them is left
    // out.
    if (file.size() - pixels_at < count) return refused(picture_damaged);
    c.library.insert(c.library.end(), file.begin() + static_cast<std::ptrdiff_t>(pixels_at),
                     file.begin() + static_cast<std::ptrdiff_t>(pixels_at + count));
    return c;
  }
  // Packets may run on from one row into the next: unpacked here, the library's reader
  // sees a plain picture.
  c.library[2] = 1;
  std::size_t at = pixels_at;
  while (c.library.size() - pixels_at < count) {
    if (at >= file.size()) return refused(picture_damaged);
    int header = file[at++];
    std::size_t n = static_cast<std::size_t>(header & 0x7F) + 1;
    // The last packet is clipped to the pixels still wanted. The header 83 means 4 repeats, but
    // with 2 pixels left it gives 2.
    n = std::min(n, count - (c.library.size() - pixels_at));
    if (header & 0x80) {
      if (at >= file.size()) return refused(picture_damaged);
      c.library.insert(c.library.end(), n, file[at++]);
    } else {
      if (file.size() - at < n) return refused(picture_damaged);
      c.library.insert(c.library.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + n));
      // Moves by the packet's full length, not the clipped one; the two differ just on the packet
      // that completes the picture.
      at += static_cast<std::size_t>(header & 0x7F) + 1;
    }
  }
  return c;
}

// --- LBM -------------------------------------------------------------------------------

namespace {

// ByteRun1: a count byte n, then n + 1 bytes as they are (n < 128) or one byte to repeat
// 257 - n times (n > 128); 128 is no code at all. Runs may cross from one row into the
// next. False when the body ends before `want` bytes came out.
bool unpack_byterun1(const std::uint8_t* body, std::size_t size, bytes& out, std::size_t want) {
  for (std::size_t at = 0; out.size() < want;) {
    if (at >= size) return false;
    int n = body[at++];
    if (n < 128) {
      std::size_t k = static_cast<std::size_t>(n) + 1;
      if (size - at < k) return false;
      // The source was checked for the whole literal run; the copy is clipped so that `out` ends
      // at `want` exactly.
      k = std::min(k, want - out.size());
      out.insert(out.end(), body + at, body + at + k);
      at += static_cast<std::size_t>(n) + 1;
    } else if (n > 128) {
      if (at >= size) return false;
      // The byte FE (254) repeats the next one 257 - 254 = 3 times, fewer if less is wanted.
      out.insert(out.end(), std::min<std::size_t>(static_cast<std::size_t>(257 - n), want - out.size()), body[at++]);
    }
  }
  return true;
}

}  // namespace

// Read here, every width alike (the library's own reader writes past the end of its
// bitmap on an odd width), and handed to the library as a plain BMP.
checkedpicture check_lbm(const bytes& file) {
  if (file.empty()) return refused(picture_empty);
  if (file.size() < 12 || std::memcmp(&file[0], "FORM", 4) != 0) return refused(EINVAL);
  bool planar = std::memcmp(&file[8], "ILBM", 4) == 0;
  if (!planar && std::memcmp(&file[8], "PBM ", 4) != 0) return refused(picture_unsupported);
  // The FORM length counts from byte 8. Taking the smaller bound ignores bytes after the FORM and
  // also bears a length larger than the file.
  std::uint64_t end = std::min<std::uint64_t>(file.size(), 8 + static_cast<std::uint64_t>(be32(&file[4])));
  const std::uint8_t *bmhd = nullptr, *body = nullptr;
  std::size_t body_size = 0;
  checkedpicture c;
  for (std::uint64_t at = 12; at + 8 <= end;) {
    std::uint64_t size = be32(&file[at + 4]);
    // The sizes are 64-bit here, so a chunk length near 4 GB fails this test instead of wrapping
    // past it.
    if (at + 8 + size > end) return refused(picture_damaged);
    const std::uint8_t* data = &file[at + 8];
    // The pointers look into `file` and copy nothing. Asking for 20 bytes covers every header
    // field read after the loop; if a chunk comes twice, the later one counts.
    if (std::memcmp(&file[at], "BMHD", 4) == 0 && size >= 20) bmhd = data;
    if (std::memcmp(&file[at], "CMAP", 4) == 0) {
      if (size > 768) return refused(picture_damaged);
      // A trailing part of a colour is dropped: 50 bytes give 16 colours and 48 bytes.
      c.palette.assign(data, data + size / 3 * 3);
      c.colours = static_cast<int>(size / 3);
    }
    if (std::memcmp(&file[at], "BODY", 4) == 0) body = data, body_size = static_cast<std::size_t>(size);
    // Chunks start on even offsets, so a chunk of 5 bytes moves `at` by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  // Judged after the walk, so the three chunks may come in any order.
  if (!bmhd || !body || c.colours == 0) return refused(picture_damaged);
  long w = be16(bmhd), h = be16(bmhd + 2);
  int planes = bmhd[8], masking = bmhd[9], compression = bmhd[10];
  if (planes > 8) return refused(picture_more_colours);
  // Masking 1 adds a mask plane to each row, which the row size below does not count. The chunky
  // form holds whole bytes and so must state 8 planes.
  if (compression > 1 || masking == 1 || planes == 0 || (!planar && planes != 8)) return refused(picture_unsupported);
  if (w <= 0 || h <= 0) return refused(picture_damaged);
  if (too_many_pixels(w, h)) return refused(picture_too_large);
  // A planar row is one line of bits for each plane, each padded to 16 bits; a chunky row
  // is a byte a pixel, padded to an even count.
  std::size_t plane_row = static_cast<std::size_t>((w + 15) / 16 * 2);
  std::size_t row = planar ? plane_row * static_cast<std::size_t>(planes) : static_cast<std::size_t>(w + (w & 1));
  std::size_t want = row * static_cast<std::size_t>(h);
  bytes rows;
  if (compression == 0) {
    if (body_size < want) return refused(picture_damaged);
    rows.assign(body, body + want);
  } else {
    rows.reserve(want);
    if (!unpack_byterun1(body, body_size, rows, want)) return refused(picture_damaged);
  }
  bytes pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (long y = 0; y < h; ++y) {
    const std::uint8_t* line = &rows[row * static_cast<std::size_t>(y)];
    std::uint8_t* to = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    if (!planar) {
      std::memcpy(to, line, static_cast<std::size_t>(w));
      continue;
    }
    for (long x = 0; x < w; ++x) {
      // Each plane gives one bit of the index, plane 0 the lowest: bits 1, 0, 1 from planes 0, 1,
      // 2 make 5. Within a byte the leftmost pixel is the highest bit.
      int v = 0;
      for (int p = 0; p < planes; ++p)
        v |= ((line[plane_row * static_cast<std::size_t>(p) + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1) << p;
      to[x] = static_cast<std::uint8_t>(v);
    }
  }
  c.library = plain_bmp(static_cast<int>(w), static_cast<int>(h), c.palette, c.colours, pixels);
  return c;
}

// --- The palette through the library's 6-bit entries ----------------------------------------

RGB exact_colour(int r, int g, int b) {
  RGB e;
  e.r = static_cast<unsigned char>(r >> 2), e.g = static_cast<unsigned char>(g >> 2),
  e.b = static_cast<unsigned char>(b >> 2);
  // The 0x40 marks the entry as carrying low bits, so a filler of 0 is not mistaken for them. For
  // 255, 130, 1 the 6-bit parts are 63, 32, 0 and the filler is 0x40 + 0x30 + 0x08 + 0x01 = 0x79.
  // The arguments are expected within 0 to 255.
  e.filler = static_cast<unsigned char>(0x40 | (r & 3) << 4 | (g & 3) << 2 | (b & 3));
  return e;
}

void file_colour(const RGB& entry, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  // The top two bits must be exactly 01. With parts 63, 32, 0 and filler 0x79 this gives back 255,
  // 130, 1.
  if ((entry.filler & 0xC0) == 0x40) {
    r = static_cast<std::uint8_t>((entry.r & 63) << 2 | (entry.filler >> 4 & 3));
    g = static_cast<std::uint8_t>((entry.g & 63) << 2 | (entry.filler >> 2 & 3));
    b = static_cast<std::uint8_t>((entry.b & 63) << 2 | (entry.filler & 3));
    return;
  }
  // An unmarked entry has just 6 bits, widened by the library's table; the mask keeps the index
  // within its 64 entries.
  r = static_cast<std::uint8_t>(_rgb_scale_6[entry.r & 63]);
  g = static_cast<std::uint8_t>(_rgb_scale_6[entry.g & 63]);
  b = static_cast<std::uint8_t>(_rgb_scale_6[entry.b & 63]);
}

namespace {

// --- Packfiles over memory -------------------------------------------------------------------

struct memoryfile {
  const bytes* in = nullptr;
  bytes* out = nullptr;
  std::size_t pos = 0;
};

memoryfile* mf(void* p) { return static_cast<memoryfile*>(p); }

int mem_close(void*) { return 0; }
int mem_getc(void* p) {
  memoryfile* m = mf(p);
  return m->in && m->pos < m->in->size() ? (*m->in)[m->pos++] : EOF;
}
int mem_ungetc(int c, void* p) {
  memoryfile* m = mf(p);
  // Steps back without storing `c`, which is right when the byte put back is the one just read.
  if (m->pos > 0) --m->pos;
  return c;
}
long mem_read(void* to, long n, void* p) {
  memoryfile* m = mf(p);
  if (!m->in || n <= 0) return 0;
  // The inner min keeps the subtraction from going below zero, and a request past the end gives a
  // short count.
  std::size_t k = std::min(static_cast<std::size_t>(n), m->in->size() - std::min(m->pos, m->in->size()));
  if (k > 0) std::memcpy(to, m->in->data() + m->pos, k);
  m->pos += k;
  return static_cast<long>(k);
}
int mem_putc(int c, void* p) {
  memoryfile* m = mf(p);
  if (!m->out) return EOF;
  m->out->push_back(static_cast<std::uint8_t>(c));
  return c;
}
long mem_write(const void* from, long n, void* p) {
  memoryfile* m = mf(p);
  if (!m->out || n <= 0) return 0;
  const std::uint8_t* b = static_cast<const std::uint8_t*>(from);
  m->out->insert(m->out->end(), b, b + n);
  return n;
}
int mem_seek(void* p, int offset) {
  memoryfile* m = mf(p);
  if (offset < 0 || !m->in) return -1;
  // Seeks are forward from the current place and stop at the end of the data.
  m->pos = std::min(m->in->size(), m->pos + static_cast<std::size_t>(offset));
  return 0;
}
int mem_eof(void* p) {
  memoryfile* m = mf(p);
  return !m->in || m->pos >= m->in->size();
}
int mem_error(void*) { return 0; }

// The functions are matched to the table's fields by position alone, so this order must follow
// PACKFILE_VTABLE.
PACKFILE_VTABLE memory_vtable = {mem_close, mem_getc, mem_ungetc, mem_read, mem_putc,
                                 mem_write, mem_seek, mem_eof,    mem_error};

// --- Readers -------------------------------------------------------------------------------

bool read_file(const std::string& path, bytes& out, int& error) {
  std::uint64_t size = 0;
  std::FILE* f = open_regular(path, size);
  if (!f) return error = errno, false;
  // Closes the file on every return from here on, failures included.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, std::fclose);
  // Compared before the resize, so an oversized file costs no memory. An empty file passes and is
  // refused by the checkers as picture_empty.
  if (size > largest_file) return error = picture_too_large, false;
  out.resize(static_cast<std::size_t>(size));
  if (std::fread(out.data(), 1, out.size(), f) != out.size()) return error = EIO, false;
  return true;
}

using checker = checkedpicture (*)(const bytes&);
using memoryreader = BITMAP* (*)(PACKFILE*, RGB*);

// Checked, then read by the library from memory; the palette is the file's own, 8 bits a
// colour kept.
BITMAP* load_library(const char* path, RGB* pal, checker check, memoryreader reader) {
  if (!path) return errno = EINVAL, nullptr;
  bytes file;
  int error = 0;
  if (!read_file(path, file, error)) return errno = error, nullptr;
  checkedpicture c = check(file);
  if (c.error) return errno = c.error, nullptr;
  // The reader's 6-bit palette lands here and is dropped; the caller's entries are built from the
  // checked 8-bit palette instead.
  PALETTE own;
  BITMAP* bmp = nullptr;
  {
    memoryfile m;
    // `c` and `m` must stay alive until pack_fclose, since the packfile reads straight from them.
    m.in = &c.library;
    PACKFILE* pf = pack_fopen_vtable(&memory_vtable, &m);
    if (!pf) return errno = ENOMEM, nullptr;
    bmp = reader(pf, own);
    pack_fclose(pf);
  }
  if (!bmp) return errno = picture_damaged, nullptr;
  // The checkers pass on 8-bit pictures, but the library can convert colour depth while loading.
  // The bitmap is still ours here and has to be destroyed.
  if (bitmap_color_depth(bmp) != 8) {
    destroy_bitmap(bmp);
    return errno = picture_more_colours, nullptr;
  }
  if (pal) {
    // Entries the file does not define become black and unmarked.
    for (int i = 0; i < 256; ++i) pal[i] = RGB{0, 0, 0, 0};
    for (int i = 0; i < std::min(c.colours, 256); ++i)
      pal[i] = exact_colour(c.palette[3 * i], c.palette[3 * i + 1], c.palette[3 * i + 2]);
  }
  return bmp;
}

// --- Writers -------------------------------------------------------------------------------

using memorywriter = int (*)(PACKFILE*, BITMAP*, const RGB*);

// Where the writer put palette entry i (blue, green, red order or red, green, blue), or
// nothing when its output is not of the form expected.
struct palettespot {
  std::size_t at = 0;
  std::size_t step = 0;
  bool bgr = false;
};

palettespot bmp_palette(const bytes& out) {
  if (out.size() >= 54 + 1024 && le32(&out[10]) == 54 + 1024 && le32(&out[14]) == 40 && le16(&out[28]) == 8)
    return {54, 4, true};
  return {};
}
palettespot pcx_palette(const bytes& out) {
  if (out.size() >= 128 + 769 && out[out.size() - 769] == 12) return {out.size() - 768, 3, false};
  return {};
}
palettespot tga_palette(const bytes& out) {
  // The first byte is the length of the id text, which stands between the 18-byte header and the
  // colour map.
  if (out.size() >= 18 + 768 && out[1] == 1 && le16(&out[3]) == 0 && le16(&out[5]) == 256 && out[7] == 24)
    return {18 + static_cast<std::size_t>(out[0]), 3, true};
  return {};
}

// Returns 0 or an error code, with errno set on the failures found here. The picture is built
// whole in memory first, so a failing writer leaves the file at `path` untouched.
int save_library(const char* path, BITMAP* bmp, const RGB* pal, memorywriter writer,
                 palettespot (*spot)(const bytes&)) {
  if (!path || !bmp) return errno = EINVAL;
  if (bitmap_color_depth(bmp) != 8) return errno = EINVAL;
  PALETTE shown;
  // Without a palette the one currently shown is saved; `shown` lives to the end of the function
  // because `pal` then points at it.
  if (!pal) get_palette(shown), pal = shown;
  bytes out;
  memoryfile m;
  m.out = &out;
  PACKFILE* pf = pack_fopen_vtable(&memory_vtable, &m);
  if (!pf) return errno = ENOMEM;
  int result = writer(pf, bmp, pal);
  pack_fclose(pf);
  if (result != 0) return errno = ENOMEM;
  // The library writes its 6-bit entries widened; the file gets its colours back exactly.
  palettespot where = spot(out);
  if (where.step)
    for (int i = 0; i < 256; ++i) {
      std::uint8_t r, g, b;
      file_colour(pal[i], r, g, b);
      // Overwrites three bytes of entry i; in a BMP the step is 4 and the spare byte is left
      // alone.
      std::uint8_t* e = &out[where.at + where.step * i];
      e[0] = where.bgr ? b : r, e[1] = g, e[2] = where.bgr ? r : b;
    }
  return store_file(path, out.data(), out.size());
}

BITMAP* read_bmp(PACKFILE* f, RGB* pal) { return load_bmp_pf(f, pal); }
BITMAP* read_pcx(PACKFILE* f, RGB* pal) { return load_pcx_pf(f, pal); }
BITMAP* read_tga(PACKFILE* f, RGB* pal) { return load_tga_pf(f, pal); }
int write_bmp(PACKFILE* f, BITMAP* b, const RGB* pal) { return save_bmp_pf(f, b, pal); }
int write_pcx(PACKFILE* f, BITMAP* b, const RGB* pal) { return save_pcx_pf(f, b, pal); }
int write_tga(PACKFILE* f, BITMAP* b, const RGB* pal) { return save_tga_pf(f, b, pal); }

}  // namespace

BITMAP* load_library_bmp(const char* path, RGB* pal) { return load_library(path, pal, check_bmp, read_bmp); }
BITMAP* load_library_pcx(const char* path, RGB* pal) { return load_library(path, pal, check_pcx, read_pcx); }
BITMAP* load_library_tga(const char* path, RGB* pal) { return load_library(path, pal, check_tga, read_tga); }
// check_lbm hands on a plain BMP, so the BMP reader is the match here.
BITMAP* load_library_lbm(const char* path, RGB* pal) { return load_library(path, pal, check_lbm, read_bmp); }
int save_library_bmp(const char* path, BITMAP* bmp, const RGB* pal) {
  return save_library(path, bmp, pal, write_bmp, bmp_palette);
}
int save_library_pcx(const char* path, BITMAP* bmp, const RGB* pal) {
  return save_library(path, bmp, pal, write_pcx, pcx_palette);
}
int save_library_tga(const char* path, BITMAP* bmp, const RGB* pal) {
  return save_library(path, bmp, pal, write_tga, tga_palette);
}
// The library has no LBM writer: said before any question about the file.
int save_library_lbm(const char*, BITMAP*, const RGB*) { return errno = no_writer; }

namespace {

struct librarytype {
  const char* ext;
  BITMAP* (*load)(const char*, RGB*);
  int (*save)(const char*, BITMAP*, const RGB*);
};

// The one list that loading, saving and is_library_type all consult, so a type added here is taken
// up by all three.
constexpr librarytype library_types[] = {{"BMP", load_library_bmp, save_library_bmp},
                                         {"PCX", load_library_pcx, save_library_pcx},
                                         {"TGA", load_library_tga, save_library_tga},
                                         {"LBM", load_library_lbm, save_library_lbm}};

// The pointer looks into the constant table and stays valid; null sends the callers to the
// library's general functions.
const librarytype* library_type(const std::string& path) {
  for (const librarytype& t : library_types)
    if (dosfile::sameName(extension(path), t.ext)) return &t;
  return nullptr;
}

}  // namespace

BITMAP* load_picture_file(const std::string& path, RGB* pal) {
  if (const librarytype* t = library_type(path)) return t->load(path.c_str(), pal);
  return load_bitmap(path.c_str(), pal);
}

bool is_library_type(const std::string& path) { return library_type(path) != nullptr; }

int save_picture_file(const std::string& path, BITMAP* bmp, const RGB* pal) {
  // An LBM path is found in the table too, so saving one ends in no_writer and does not fall
  // through to save_bitmap.
  if (const librarytype* t = library_type(path)) return t->save(path.c_str(), bmp, pal);
  return save_bitmap(path.c_str(), bmp, pal);
}

}  // namespace kwsp
