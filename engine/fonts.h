// The two fonts and the text-box picture, the glyph and string drawing, the dialogue box,
// the decimal conversion of numbers and the recolouring of the small font.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/pictures.h"

namespace kolma {

// Loaded once at start-up; colour 0 of each is transparent.
extern std::uint8_t smallglyphs[fontglyphs * smallfont.glyphbytes];  // 7 x 9, "SMALL.FNT"
extern std::uint8_t mainglyphs[fontglyphs * mainfont.glyphbytes];    // 9 x 16, "MAIN.FNT"
extern std::uint8_t boxpicture[boxbytes];                            // 320 x 66, "BOX.RAW"

extern std::int16_t textcursorx, textcursory;
// The colour the small font's colour-31 pixels are drawn in now (31: as loaded).
extern std::uint8_t fontcolour;

// Start-up: "SMALL.FNT", "MAIN.FNT" and "BOX.RAW"; a missing file is fatal.
void loadfonts();

// One glyph with its top-left corner at (x, y) ("g", "j", "p", "q" and "y" two pixels
// lower); characters outside 32 to 126 draw nothing. Pixels outside the target are not
// drawn: `virtualscreen` for the first two, the script drawing layer for the others.
void smallglyph(int x, int y, char c);
void mainglyph(int x, int y, char c);
void smallglyphlayer(int x, int y, char c);
// Its colour-31 pixels in the given colour.
void colourglyphlayer(int x, int y, std::uint8_t colour, char c);

void textcursor(int x, int y);
// At the text cursor, which moves 8 (small) or 10 (main) pixels a character.
void printsmall(const char* text);
void printmain(const char* text);
// Into the script drawing layer at (x, y), 8 pixels a character.
void printsmalllayer(int x, int y, const char* text);
void printcolourlayer(int x, int y, std::uint8_t colour, const char* text);

// The darkened strip and the box picture over the bottom of the view.
void drawtextbox();
// Speech portrait p above the box's left end, the box, and three lines in the main font;
// a line is cut where it would leave the box.
void textbox(int portrait, const char* line1, const char* line2, const char* line3);

// The decimal digits of value and a NUL into text (at least 11 bytes).
void numtostring(std::uint32_t value, char* text);
// The small font's colour-31 pixels are drawn in colour from now on; the glyphs as loaded
// stay as they are.
void setfontcolour(std::uint8_t colour);

}  // namespace kolma
