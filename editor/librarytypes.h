// Pictures of the graphics library's own types (BMP, PCX, TGA, LBM), which other programs
// make, read and written in place of the library's own entries. Their headers are checked against the file before the library's reader sees a
// byte: a picture the editor cannot edit (more than 256 colours), one stored in a way the
// library reads wrongly, or one cut short is refused with its reason. A BMP is handed to
// the library in the one plain form its reader surely takes (RLE8 and the newer headers
// are read here), a run-length TGA unpacked. Pictures are written through the editor's
// store_file, never over the old file in place, in their own palette: the low bits of
// each 8-bit colour, which the library's 6-bit palette drops, ride in the palette
// entry's unused `filler` byte from the reader to the writer.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kwsp {

// What a reader makes of a file's bytes: 0 with the bytes the library's reader is to
// see (`library`) and the file's own palette (8-bit red, green, blue; `colours` entries),
// or the reason the file is refused.
struct checkedpicture {
  int error = 0;
  std::vector<std::uint8_t> library;
  std::vector<std::uint8_t> palette;
  int colours = 0;
};
checkedpicture check_bmp(const std::vector<std::uint8_t>& file);
checkedpicture check_pcx(const std::vector<std::uint8_t>& file);
checkedpicture check_tga(const std::vector<std::uint8_t>& file);
checkedpicture check_lbm(const std::vector<std::uint8_t>& file);

// The palette entry of an 8-bit colour, its low bits kept in `filler`, and the 8-bit
// colour a writer puts out for an entry.
RGB exact_colour(int r, int g, int b);
void file_colour(const RGB& entry, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// Reader and writer of a picture file by its extension, ignoring case: these types' own
// for BMP, PCX, TGA and LBM, load_bitmap and save_bitmap for the others. (The library
// looks its own types up before any registered later, so they cannot be replaced there.)
BITMAP* load_picture_file(const std::string& path, RGB* pal);
// Whether the path's extension is one of these four types (pictures of other programs,
// shown in their own palette).
bool is_library_type(const std::string& path);
int save_picture_file(const std::string& path, BITMAP* bmp, const RGB* pal);

// The readers and writers of the four types.
BITMAP* load_library_bmp(const char* path, RGB* pal);
BITMAP* load_library_pcx(const char* path, RGB* pal);
BITMAP* load_library_tga(const char* path, RGB* pal);
BITMAP* load_library_lbm(const char* path, RGB* pal);
int save_library_bmp(const char* path, BITMAP* bmp, const RGB* pal);
int save_library_pcx(const char* path, BITMAP* bmp, const RGB* pal);
int save_library_tga(const char* path, BITMAP* bmp, const RGB* pal);
int save_library_lbm(const char* path, BITMAP* bmp, const RGB* pal);

}  // namespace kwsp
