// Glyphs, strings, the dialogue box, numtostring and setfontcolour.
#include "engine/fonts.h"

#include "engine/buffers.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/palette.h"
#include "engine/viewstate.h"

namespace kolma {

std::uint8_t smallglyphs[fontglyphs * smallfont.glyphbytes];
std::uint8_t mainglyphs[fontglyphs * mainfont.glyphbytes];
std::uint8_t boxpicture[boxbytes];
std::int16_t textcursorx = 0, textcursory = 0;
std::uint8_t fontcolour = 31;

namespace {

constexpr int smallstep = 8, mainstep = 10;

// The glyph of c and where its top row goes; nothing for characters outside the font.
const std::uint8_t* glyphof(const std::uint8_t* glyphs, const fontkind& font, char c, int& y) {
  int code = static_cast<signed char>(c);
  if (code < 32 || code > 126) return nullptr;
  if (c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y') y += 2;
  return glyphs + glyphoffset(font, code);
}

// A glyph into the script drawing layer, clipped to it: colour-31 pixels in colour.
void layerglyph(int x, int y, char c, std::uint8_t colour) {
  const std::uint8_t* g = glyphof(smallglyphs, smallfont, c, y);
  if (!g) return;
  for (int row = 0; row < smallfont.height; ++row) {
    int ly = y + row;
    if (ly < 0 || ly >= kclayerheight) continue;
    for (int col = 0; col < smallfont.width; ++col) {
      int lx = x + col;
      std::uint8_t p = g[row * smallfont.width + col];
      if (p == 0 || lx < 0 || lx >= kclayerwidth) continue;
      kclayer[ly * kclayerwidth + lx] = p == 31 ? colour : p;
    }
  }
}

// The text in the main font at the cursor; characters whose glyph would reach past column
// `rightedge` are left out (the cursor still steps over them).
void printmainupto(const char* text, int rightedge) {
  for (const char* p = text; *p; ++p) {
    if (textcursorx + mainfont.width - 1 <= rightedge) mainglyph(textcursorx, textcursory, *p);
    textcursorx = static_cast<std::int16_t>(textcursorx + mainstep);
  }
}

}  // namespace

void loadfonts() {
  readfont(smallfont, smallglyphs);
  readfont(mainfont, mainglyphs);
  readboxpicture(boxpicture);
  fontcolour = 31;
}

void smallglyph(int x, int y, char c) {
  const std::uint8_t* g = glyphof(smallglyphs, smallfont, c, y);
  if (!g) return;
  if (fontcolour != 31) {
    // The menus' colour goes into a copy: the font as loaded keeps every colour it has.
    std::uint8_t recoloured[smallfont.glyphbytes];
    for (std::size_t i = 0; i < smallfont.glyphbytes; ++i) recoloured[i] = g[i] == 31 ? fontcolour : g[i];
    drawsprite(x, y, smallfont.width, smallfont.height, recoloured);
    return;
  }
  drawsprite(x, y, smallfont.width, smallfont.height, g);
}

void mainglyph(int x, int y, char c) {
  if (const std::uint8_t* g = glyphof(mainglyphs, mainfont, c, y))
    drawsprite(x, y, mainfont.width, mainfont.height, g);
}

void smallglyphlayer(int x, int y, char c) { layerglyph(x, y, c, 31); }

void colourglyphlayer(int x, int y, std::uint8_t colour, char c) { layerglyph(x, y, c, colour); }

void textcursor(int x, int y) {
  textcursorx = static_cast<std::int16_t>(x);
  textcursory = static_cast<std::int16_t>(y);
}

void printsmall(const char* text) {
  for (const char* p = text; *p; ++p) {
    smallglyph(textcursorx, textcursory, *p);
    textcursorx = static_cast<std::int16_t>(textcursorx + smallstep);
  }
}

void printmain(const char* text) { printmainupto(text, screenwidth); }

void printsmalllayer(int x, int y, const char* text) { printcolourlayer(x, y, 31, text); }

void printcolourlayer(int x, int y, std::uint8_t colour, const char* text) {
  for (const char* p = text; *p; ++p, x += smallstep) colourglyphlayer(x, y, colour, *p);
}

void drawtextbox() {
  remaprect(18, 151, 334, 213, boxtable);
  drawsprite(16, 149, boxwidth, boxheight, boxpicture);
}

void textbox(int portrait, const char* line1, const char* line2, const char* line3) {
  // A portrait number outside the portrait buffer draws no portrait.
  int p = static_cast<signed char>(portrait);
  std::size_t need = (static_cast<std::size_t>(p) + 1) * speechbytes;
  if (p >= 0 && need <= buffers.speechportraits.size())
    drawsprite(20, 114, speechsize, speechsize, buffers.speechportraits.data() + p * speechbytes);
  drawtextbox();
  // The box's last column: text wider than the box is cut there.
  constexpr int boxright = viewx + boxwidth - 1;
  const char* lines[3] = {line1, line2, line3};
  for (int i = 0; i < 3; ++i) {
    textcursor(25, 155 + 19 * i);
    printmainupto(lines[i], boxright);
  }
}

void numtostring(std::uint32_t value, char* text) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  text[n] = '\0';
}

void setfontcolour(std::uint8_t colour) { fontcolour = colour; }

}  // namespace kolma
