// The picture file kinds as the editor reads and writes them: each file becomes one 8-bit
// editing bitmap whose pictures lie as cells of a grid, with a line of colour 255 between
// and around the cells, and is written back from it padded to whole rows of cells.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kwsp {

inline constexpr int grid_colour = 255;

struct picturekind {
  const char* ext;   // the forced extension
  const char* name;  // the base name the kind needs, or nullptr for any
  int w, h;          // one picture
  int columns;       // cells to a row; 0: one picture, no grid
  bool countbyte;    // a count byte in front of the pictures
  int minsize;       // the smallest file the reader takes (count-byte kinds: see accepts)
};

extern const picturekind chr_kind, cr2_kind, spc_kind, mainfont_kind, smallfont_kind, box_kind,
    itemicon_kind;

// The kind of a FNT, RAW or DAT path by its base name, of the other extensions by the
// extension alone; nullptr when the name does not fit (EINVAL) or the extension is none
// of the editor's.
const picturekind* kind_for_path(const std::string& path);

// Whether the reader takes a file of `size` bytes.
bool accepts(const picturekind& kind, std::uint64_t size);

// The rows of cells the reader makes of a file of `size` bytes whose count byte is `count`.
int reader_rows(const picturekind& kind, std::uint64_t size, int count);

// The bytes of the file the reader looks at, at most, for a file of `size` bytes.
std::size_t reader_needs(const picturekind& kind, std::uint64_t size, int count);

// The editing bitmap of a file of `filesize` bytes of which `data` holds the first `n`
// (a short read leaves cells at colour 255). nullptr with errno EINVAL (size not taken),
// picture_too_large or ENOMEM.
BITMAP* decode_picture(const picturekind& kind, std::uint64_t filesize, const std::uint8_t* data,
                       std::size_t n);

// The file a writer makes of a bitmap, or nothing with errno EINVAL when the bitmap does
// not fit the kind (too small, not 8-bit, a picture drawn in a cell past the 255 that the
// count byte can name).
std::optional<std::vector<std::uint8_t>> encode_picture(const picturekind& kind, BITMAP* bmp);

// Reader and writer of a path of the kind (the kind's extension forced on it).
BITMAP* load_picture(const picturekind& kind, const std::string& path);
int save_picture(const picturekind& kind, const std::string& path, BITMAP* bmp);

// The bitmap-type entries registered with Allegro.
BITMAP* load_chr(const char* path, RGB* pal);
BITMAP* load_cr2(const char* path, RGB* pal);
BITMAP* load_spc(const char* path, RGB* pal);
BITMAP* load_raw(const char* path, RGB* pal);
BITMAP* load_dat(const char* path, RGB* pal);
BITMAP* load_fnt(const char* path, RGB* pal);
int save_chr(const char* path, BITMAP* bmp, const RGB* pal);
int save_cr2(const char* path, BITMAP* bmp, const RGB* pal);
int save_spc(const char* path, BITMAP* bmp, const RGB* pal);
int save_raw(const char* path, BITMAP* bmp, const RGB* pal);
int save_dat(const char* path, BITMAP* bmp, const RGB* pal);
int save_fnt(const char* path, BITMAP* bmp, const RGB* pal);

// Registers the six kinds with Allegro (CHR, CR2, SPC, RAW, DAT, FNT); returns 1.
int register_picture_types();

// Whether a bitmap file type is registered for the path's extension (Allegro's own
// kinds included).
bool has_file_type(const std::string& path);

}  // namespace kwsp
