// The text screen: a bounds-checked buffer of character and attribute cells that stands in
// for text-mode video memory, plus the hardware cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace textscreen {

// One cell as the video adapter keeps it: the character in the low byte (code page 437),
// the attribute in the high byte (background in bits 4-7, foreground in bits 0-3).
using Cell = std::uint16_t;

inline Cell makeCell(std::uint8_t ch, std::uint8_t attr) {
  return static_cast<Cell>(ch | (attr << 8));
}
inline std::uint8_t cellChar(Cell c) { return static_cast<std::uint8_t>(c & 0xFF); }
inline std::uint8_t cellAttr(Cell c) { return static_cast<std::uint8_t>(c >> 8); }

// Coordinates are 0-based here; the editor's own 1-based coordinates are converted by
// the screen primitives above this layer.
struct TextScreen {
  int columns = 80;
  int rows = 25;
  std::vector<Cell> cells = std::vector<Cell>(80 * 25, makeCell(' ', 0x07));
  int cursorColumn = 0;
  int cursorRow = 0;
  // The cursor's scan lines as the adapter takes them: from cursorStart down to cursorEnd
  // of a cell cellLines high; bit 5 of cursorStart hides it.
  int cursorStart = 6;
  int cursorEnd = 7;
  int cellLines = 8;
};

// How a terminal can show the cursor's scan lines.
enum class CursorLook { Hidden, Underline, Block };
CursorLook cursorLook(const TextScreen& s);

// Writes outside the screen are dropped; reads outside it give a blank in attribute 07h.
void putCell(TextScreen& s, int column, int row, Cell c);
Cell getCell(const TextScreen& s, int column, int row);
// Sets a new size; the cells that fit keep their contents, new cells are blanks in 07h.
void resizeScreen(TextScreen& s, int columns, int rows);
void fillScreen(TextScreen& s, Cell c);

// Read back for tests: the characters of a row (as bytes) and their attributes.
std::string rowText(const TextScreen& s, int row);
std::vector<std::uint8_t> rowAttrs(const TextScreen& s, int row);
// Every row's text, one '\n' after each, with trailing blanks dropped.
std::string screenText(const TextScreen& s);

}  // namespace textscreen
