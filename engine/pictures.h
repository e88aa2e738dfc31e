// The game's picture files as the engine reads them (sprite sheets, portraits, the two
// fonts, the text-box picture) and the frame a figure shows from its sprite sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kolma {

// Every picture is one byte per pixel, rows of `width` bytes, top row first.
constexpr int framewidth = 16, frameheight = 32;
constexpr std::size_t framebytes = 512;            // one sprite frame
constexpr int framesperslot = 30;                  // frames a sprite-bank slot holds
constexpr std::size_t chrslotbytes = 15360;        // one sprite-bank slot
constexpr int portraitsize = 96;
constexpr std::size_t portraitbytes = 9216;        // a 96 x 96 portrait
constexpr int speechsize = 32;
constexpr std::size_t speechbytes = 1024;          // a 32 x 32 speech portrait
constexpr int iconsize = 16;
constexpr std::size_t iconbytes = 256;             // a 16 x 16 item icon
constexpr int boxwidth = 320, boxheight = 66;
constexpr std::size_t boxbytes = 21120;            // the text-box picture
constexpr int fontglyphs = 95;                     // characters 32 to 126

struct fontkind {
  const char* file;          // "SMALL.FNT" or "MAIN.FNT"
  int width, height;         // of one glyph
  std::size_t glyphbytes;    // width * height
};
constexpr fontkind smallfont{"SMALL.FNT", 7, 9, 63};
constexpr fontkind mainfont{"MAIN.FNT", 9, 16, 144};

// Byte offset of the glyph of character c (32 to 126) in a font file.
constexpr std::size_t glyphoffset(const fontkind& font, int c) {
  return static_cast<std::size_t>(c - 32) * font.glyphbytes;
}

// Reads at most max bytes from the start of a game file into dest; the bytes beyond what
// the file holds are left as they were. Nothing when the file cannot be opened, else the
// number of bytes read.
std::optional<std::size_t> readpicturefile(const std::string& name, std::uint8_t* dest, std::size_t max);

// Reads a game file of exactly `size` bytes' worth into dest: fatal(openfailure) when it
// cannot be opened, a fatal naming the file when it is shorter. Longer files are read only
// as far as `size`.
void readfixedfile(const std::string& name, std::uint8_t* dest, std::size_t size,
                   const std::string& openfailure);

// The first 30 frames of a sprite sheet into one sprite-bank slot of chrslotbytes. A
// shorter sheet (20 frames is the usual) leaves the slot's later frames as they were.
// False when the file cannot be opened (the callers have their own messages).
bool readspritesheet(const std::string& name, std::uint8_t* slot);

// A 96 x 96 portrait into portraitbytes; a short file leaves the rest as it was. False when
// it cannot be opened.
bool readportrait(const std::string& name, std::uint8_t* dest);

// The 95 glyphs of a font into fontglyphs * glyphbytes bytes: fatal
// "FATAL ERROR: Could not open SMALL.FNT." (or MAIN.FNT) when missing. A shorter file gives
// the glyphs it holds and leaves the rest blank; bytes beyond the 95 glyphs are not read.
void readfont(const fontkind& font, std::uint8_t* glyphs);

// "BOX.RAW" into boxbytes, with the same rules as the fonts: a short picture's missing rows
// are transparent.
void readboxpicture(std::uint8_t* box);

// The sheet frame (0 to 29) a figure shows: by facing (0 down, 1 up, 2 right, 3 left) the
// first of that facing's five frames, while moving the walk counter's offset within them
// (walked 0 1 2 1 0 3 4 3), and a non-zero special frame in place of all that. A facing
// above 3 shows as facing down and a special frame above 29 as frame 29, so that the frame
// stays inside its slot.
int spriteframe(int facing, bool moving, int walkframe, int specialframe);

}  // namespace kolma
