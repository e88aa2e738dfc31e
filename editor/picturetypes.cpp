// The picture file kinds: readers, writers and their registration as bitmap file types.
#include "editor/picturetypes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "dosfile/gamepath.h"
#include "editor/files.h"

namespace kwsp {

// The smallest sizes are whole pictures: 10240 is 20 cells of 16 by 32, 13680 is 95 of 9 by 16,
// 5985 is 95 of 7 by 9. The functions below tell several kinds apart by address, so pass these
// very objects by reference: a copy of cr2_kind would miss its exact-size test in accepts.
const picturekind chr_kind{"chr", nullptr, 16, 32, 5, false, 10240};
const picturekind cr2_kind{"cr2", nullptr, 96, 96, 0, false, 9216};
const picturekind spc_kind{"spc", nullptr, 32, 32, 8, true, 1};
const picturekind mainfont_kind{"fnt", "main", 9, 16, 12, false, 13680};
const picturekind smallfont_kind{"fnt", "small", 7, 9, 8, false, 5985};
const picturekind box_kind{"raw", "box", 320, 66, 0, false, 21120};
const picturekind itemicon_kind{"dat", "itemicon", 16, 16, 16, true, 1};

namespace {

std::size_t picture_bytes(const picturekind& kind) { return static_cast<std::size_t>(kind.w) * kind.h; }

// The writers of sprite sheets and fonts write the kind's own number of columns; the
// count-byte kinds write every cell the bitmap holds.
bool fixed_columns(const picturekind& kind) { return &kind == &chr_kind || kind.ext[0] == 'f'; }

// Fewest columns and rows a writer takes.
int least_rows(const picturekind& kind) {
  // With the fixed columns these rows make a file that accepts takes again: 4 rows of 5 cells are
  // 10240 bytes, 8 rows of 12 are 13824 (at least 13680), 12 rows of 8 are 6048 (at least 5985).
  if (&kind == &chr_kind) return 4;
  if (&kind == &mainfont_kind) return 8;
  if (&kind == &smallfont_kind) return 12;
  return 1;
}

// The most pixels an editing bitmap may have, as for the library's types.
constexpr std::uint64_t most_picture_pixels = 64u << 20;

BITMAP* new_bitmap(int w, int h) {
  // The depth is given outright because decode_picture stores one byte per pixel through `line`.
  // The pixels start undefined, so the caller must clear them.
  BITMAP* bmp = create_bitmap_ex(8, w, h);
  if (!bmp) errno = ENOMEM;
  return bmp;
}

}  // namespace

const picturekind* kind_for_path(const std::string& path) {
  std::string ext = extension(path), name = base_name(path);
  for (const picturekind* kind : {&chr_kind, &cr2_kind, &spc_kind})
    if (dosfile::sameName(ext, kind->ext)) return kind;
  // These kinds share their extension with other files, so the base name must fit as well. With
  // "fnt", "main" and "small" pick different cell sizes, and another name gives nullptr.
  for (const picturekind* kind : {&mainfont_kind, &smallfont_kind, &box_kind, &itemicon_kind})
    if (dosfile::sameName(ext, kind->ext) && dosfile::sameName(name, kind->name)) return kind;
  return nullptr;
}

bool accepts(const picturekind& kind, std::uint64_t size) {
  if (&kind == &cr2_kind) return size == picture_bytes(kind);
  // A count byte and whole pictures of 1024 bytes leave a remainder of 1. The test is looser than
  // that: 33 bytes pass too, and decode_picture leaves the rest of the cell at the grid colour.
  if (&kind == &spc_kind) return size % 32 == 1;
  if (&kind == &itemicon_kind) return size >= 1 && (size - 1) % 16 == 0;
  return size >= static_cast<std::uint64_t>(kind.minsize);
}

int reader_rows(const picturekind& kind, std::uint64_t size, int count) {
  if (kind.columns == 0) return 1;
  std::uint64_t row = static_cast<std::uint64_t>(kind.columns) * picture_bytes(kind);
  // A count of 0 still gets one row of empty cells: a sheet without a cell has nothing
  // the editor can show.
  if (kind.countbyte) return std::max(1, (count + kind.columns - 1) / kind.columns);
  // A part of a row is shown as one more row, its missing pictures empty, so that the
  // writer, which writes whole rows, never writes a file shorter than was read (a sprite
  // sheet's frames past the twentieth are the special poses).
  std::uint64_t rows = (size + row - 1) / row;
  // The cap keeps the row count, and the bitmap height worked out from it, within an int; a sheet
  // that tall is then refused by the pixel limit in decode_picture.
  return static_cast<int>(std::min<std::uint64_t>(rows, 1u << 20));
}

std::size_t reader_needs(const picturekind& kind, std::uint64_t size, int count) {
  std::uint64_t pictures = kind.columns == 0  ? 1
                           : kind.countbyte ? static_cast<std::uint64_t>(count)
                                            : static_cast<std::uint64_t>(kind.columns) * reader_rows(kind, size, count);
  // For a sprite sheet of 10241 bytes the 5 rows would need 12800, so the file's size is the lower
  // bound taken. For a count byte of 3 in a long SPC file only 1 + 3 * 1024 bytes are needed.
  std::uint64_t need = (kind.countbyte ? 1 : 0) + pictures * picture_bytes(kind);
  return static_cast<std::size_t>(std::min(need, size));
}

BITMAP* decode_picture(const picturekind& kind, std::uint64_t filesize, const std::uint8_t* data,
                       std::size_t n) {
  if (!accepts(kind, filesize)) {
    errno = EINVAL;
    return nullptr;
  }
  std::size_t at = 0;
  int count = 0;
  // The count byte is consumed here, so the pictures start at data[1] for these kinds and at
  // data[0] for the others.
  if (kind.countbyte) count = n > 0 ? data[at++] : 0;
  if (kind.columns == 0) {
    BITMAP* bmp = new_bitmap(kind.w, kind.h);
    if (!bmp) return nullptr;
    // A kind without a grid has no empty cells to mark: bytes missing after a short read show as
    // colour 0, not 255.
    clear_to_color(bmp, 0);
    for (int y = 0; y < kind.h; ++y)
      for (int x = 0; x < kind.w && at < n; ++x) bmp->line[y][x] = data[at++];
    return bmp;
  }
  int rows = reader_rows(kind, filesize, count);
  int pictures = kind.countbyte ? count : kind.columns * rows;
  // Checked in 64 bits before the bitmap is made. A sprite sheet of 4 rows is 5 * 17 + 1 = 86 wide
  // and 4 * 33 + 1 = 133 high.
  std::uint64_t pixels = static_cast<std::uint64_t>(kind.columns * (kind.w + 1) + 1) * (rows * (kind.h + 1) + 1);
  if (pixels > most_picture_pixels) {
    errno = picture_too_large;
    return nullptr;
  }
  BITMAP* bmp = new_bitmap(kind.columns * (kind.w + 1) + 1, rows * (kind.h + 1) + 1);
  if (!bmp) return nullptr;
  // Filling everything first draws the grid lines and also marks the cells that get no data.
  clear_to_color(bmp, grid_colour);
  for (int i = 0; i < pictures && at < n; ++i) {
    // The 1 skips the outer grid line. Sprite 6 lies in column 1 of row 1, so its corner is at 18,
    // 34.
    int left = (i % kind.columns) * (kind.w + 1) + 1, top = (i / kind.columns) * (kind.h + 1) + 1;
    for (int y = 0; y < kind.h; ++y)
      for (int x = 0; x < kind.w && at < n; ++x) bmp->line[top + y][left + x] = data[at++];
  }
  return bmp;
}

std::optional<std::vector<std::uint8_t>> encode_picture(const picturekind& kind, BITMAP* bmp) {
  if (!bmp || bitmap_color_depth(bmp) != 8) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  auto put = [&](int left, int top) {
    for (int y = 0; y < kind.h; ++y)
      for (int x = 0; x < kind.w; ++x) out.push_back(static_cast<std::uint8_t>(getpixel(bmp, left + x, top + y)));
  };
  if (kind.columns == 0) {
    if (bmp->w < kind.w || bmp->h < kind.h) {
      errno = EINVAL;
      return std::nullopt;
    }
    put(0, 0);
    return out;
  }
  // The inverse of the size made in decode_picture: (86 - 1) / 17 gives 5 columns again. A strip
  // too narrow for a whole cell is dropped.
  int columns = (bmp->w - 1) / (kind.w + 1), rows = (bmp->h - 1) / (kind.h + 1);
  int least = fixed_columns(kind) ? kind.columns : 1;
  if (bmp->w < 1 || bmp->h < 1 || columns < least || rows < least_rows(kind)) {
    errno = EINVAL;
    return std::nullopt;
  }
  // Columns beyond the kind's own are not written. The cell positions below are worked out from
  // this number, so it must be set before them.
  if (fixed_columns(kind)) columns = kind.columns;
  int cells = columns * rows;
  // The count byte names every cell written, and it holds at most 255. A sheet read from a
  // file of 249 to 255 pictures has 256 cells; it is written with 255 when the cells past
  // those are as the reader left them (the grid colour), refused when one was drawn in.
  if (kind.countbyte && cells > 255) {
    for (int i = 255; i < cells; ++i) {
      int left = (i % columns) * (kind.w + 1) + 1, top = (i / columns) * (kind.h + 1) + 1;
      for (int y = 0; y < kind.h; ++y)
        for (int x = 0; x < kind.w; ++x)
          if (getpixel(bmp, left + x, top + y) != grid_colour) {
            errno = EINVAL;
            return std::nullopt;
          }
    }
    cells = 255;
  }
  // The count is of cells, not of pictures once read: an SPC file of 3 pictures fills one row and
  // comes back with a count of 8, the five others in colour 255.
  if (kind.countbyte) out.push_back(static_cast<std::uint8_t>(cells));
  for (int i = 0; i < cells; ++i) put((i % columns) * (kind.w + 1) + 1, (i / columns) * (kind.h + 1) + 1);
  return out;
}

BITMAP* load_picture(const picturekind& kind, const std::string& path) {
  std::string forced = force_extension(path, kind.ext);
  if (kind.name && !dosfile::sameName(base_name(forced), kind.name)) {
    errno = EINVAL;
    return nullptr;
  }
  FILE* f = open_binary(forced);
  if (!f) return nullptr;
  std::unique_ptr<FILE, int (*)(FILE*)> closer(f, std::fclose);
  struct stat st {};
  // The layout is worked out from the file's size, which means something only for a regular file;
  // a directory or a pipe is refused.
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return nullptr;
  }
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (!accepts(kind, size)) {
    errno = EINVAL;
    return nullptr;
  }
  // reader_needs wants the count before the data is read. The rewind below puts the byte back in
  // front, where decode_picture expects it.
  int count = kind.countbyte ? std::fgetc(f) : 0;
  if (count == EOF) count = 0;
  std::rewind(f);
  std::vector<std::uint8_t> data;
  try {
    data.resize(reader_needs(kind, size, count));
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return nullptr;
  }
  std::size_t got = std::fread(data.data(), 1, data.size(), f);
  // The size sets the layout and `got` limits the bytes used, so a short read gives empty cells,
  // not a failure.
  return decode_picture(kind, size, data.data(), got);
}

int save_picture(const picturekind& kind, const std::string& path, BITMAP* bmp) {
  std::string forced = force_extension(path, kind.ext);
  if (kind.name && !dosfile::sameName(base_name(forced), kind.name)) return errno = EINVAL;
  // The bytes are complete before store_file is called, so a bitmap that doesn't fit never reaches
  // the file. encode_picture sets errno whenever it returns nothing.
  auto bytes = encode_picture(kind, bmp);
  if (!bytes) return errno;
  return store_file(forced, bytes->data(), bytes->size());
}

namespace {

// FNT, RAW and DAT take their kind from the base name; any other name is refused.
BITMAP* load_named(const char* ext, const char* path) {
  if (!path) return errno = EINVAL, nullptr;
  // The extension is forced before the lookup, so "main" given to the FNT loader finds the main
  // font.
  const picturekind* kind = kind_for_path(force_extension(path, ext));
  if (!kind) return errno = EINVAL, nullptr;
  return load_picture(*kind, path);
}

int save_named(const char* ext, const char* path, BITMAP* bmp) {
  if (!path) return errno = EINVAL;
  const picturekind* kind = kind_for_path(force_extension(path, ext));
  if (!kind) return errno = EINVAL;
  return save_picture(*kind, path, bmp);
}

}  // namespace

// A null path is stopped here because making a std::string of it is undefined. The palette is left
// unnamed and unwritten: these files yield colour numbers only.
BITMAP* load_chr(const char* path, RGB*) { return path ? load_picture(chr_kind, path) : (errno = EINVAL, nullptr); }
BITMAP* load_cr2(const char* path, RGB*) { return path ? load_picture(cr2_kind, path) : (errno = EINVAL, nullptr); }
BITMAP* load_spc(const char* path, RGB*) { return path ? load_picture(spc_kind, path) : (errno = EINVAL, nullptr); }
BITMAP* load_raw(const char* path, RGB*) { return load_named("raw", path); }
BITMAP* load_dat(const char* path, RGB*) { return load_named("dat", path); }
BITMAP* load_fnt(const char* path, RGB*) { return load_named("fnt", path); }
// The writers return 0 or the error number itself, which is also left in errno when the path is
// null.
int save_chr(const char* path, BITMAP* bmp, const RGB*) { return path ? save_picture(chr_kind, path, bmp) : (errno = EINVAL); }
int save_cr2(const char* path, BITMAP* bmp, const RGB*) { return path ? save_picture(cr2_kind, path, bmp) : (errno = EINVAL); }
int save_spc(const char* path, BITMAP* bmp, const RGB*) { return path ? save_picture(spc_kind, path, bmp) : (errno = EINVAL); }
int save_raw(const char* path, BITMAP* bmp, const RGB*) { return save_named("raw", path, bmp); }
int save_dat(const char* path, BITMAP* bmp, const RGB*) { return save_named("dat", path, bmp); }
int save_fnt(const char* path, BITMAP* bmp, const RGB*) { return save_named("fnt", path, bmp); }

int register_picture_types() {
  register_bitmap_file_type("CHR", load_chr, save_chr);
  register_bitmap_file_type("CR2", load_cr2, save_cr2);
  register_bitmap_file_type("SPC", load_spc, save_spc);
  register_bitmap_file_type("RAW", load_raw, save_raw);
  register_bitmap_file_type("DAT", load_dat, save_dat);
  register_bitmap_file_type("FNT", load_fnt, save_fnt);
  return 1;
}

bool has_file_type(const std::string& path) {
  std::string ext = extension(path);
  // A fixed list, not a question to Allegro: a type added to register_picture_types must be added
  // here too, and the answer is the same before registration.
  for (const char* known : {"CHR", "CR2", "SPC", "RAW", "DAT", "FNT", "BMP", "LBM", "PCX", "TGA"})
    if (dosfile::sameName(ext, known)) return true;
  return false;
}

}  // namespace kwsp
