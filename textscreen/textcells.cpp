// The bounds-checked cell buffer of the text screen.
#include "textscreen/textcells.h"

#include <algorithm>

namespace textscreen {

// Stores the screen row by row in one vector, with a cell at row * columns + column, so column 2
// of row 1 is entry 82 at 80 columns. The checks use columns and rows, not the vector's size, so
// the three must change together, as resizeScreen does. The text and attribute readers go through
// getCell and share its blank for places outside.
void putCell(TextScreen& s, int column, int row, Cell c) {
  // Column needs its own check: column 80 of row 0 would otherwise land on the first cell of row
  // 1.
  if (column < 0 || row < 0 || column >= s.columns || row >= s.rows) return;
  s.cells[static_cast<std::size_t>(row) * s.columns + column] = c;
}

Cell getCell(const TextScreen& s, int column, int row) {
  if (column < 0 || row < 0 || column >= s.columns || row >= s.rows) return makeCell(' ', 0x07);
  return s.cells[static_cast<std::size_t>(row) * s.columns + column];
}

void resizeScreen(TextScreen& s, int columns, int rows) {
  // At least one cell remains, which also keeps the cursor limits below from going negative.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  std::vector<Cell> cells(static_cast<std::size_t>(columns) * rows, makeCell(' ', 0x07));
  for (int r = 0; r < std::min(rows, s.rows); ++r)
    for (int c = 0; c < std::min(columns, s.columns); ++c)
      cells[static_cast<std::size_t>(r) * columns + c] = getCell(s, c, r);
  // Replaced only after the copy, because getCell finds the old cells by the old width.
  s.cells = std::move(cells);
  s.columns = columns;
  s.rows = rows;
  s.cursorColumn = std::min(s.cursorColumn, columns - 1);
  s.cursorRow = std::min(s.cursorRow, rows - 1);
}

CursorLook cursorLook(const TextScreen& s) {
  if ((s.cursorStart & 0x20) || s.cursorStart > s.cursorEnd) return CursorLook::Hidden;
  // Two scan lines or fewer read as an underline; anything taller as a block.
  return s.cursorEnd - s.cursorStart + 1 <= 2 ? CursorLook::Underline : CursorLook::Block;
}

void fillScreen(TextScreen& s, Cell c) { std::fill(s.cells.begin(), s.cells.end(), c); }

std::string rowText(const TextScreen& s, int row) {
  std::string out;
  for (int c = 0; c < s.columns; ++c) out.push_back(static_cast<char>(cellChar(getCell(s, c, row))));
  return out;
}

std::vector<std::uint8_t> rowAttrs(const TextScreen& s, int row) {
  std::vector<std::uint8_t> out;
  for (int c = 0; c < s.columns; ++c) out.push_back(cellAttr(getCell(s, c, row)));
  return out;
}

std::string screenText(const TextScreen& s) {
  std::string out;
  for (int r = 0; r < s.rows; ++r) {
    // A blank row still yields its line end, so line numbers match screen rows.
    std::string line = rowText(s, r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace textscreen
