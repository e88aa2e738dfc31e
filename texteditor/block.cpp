// Clearing and completing the marked block.
#include "texteditor/block.h"

namespace tavlo {

void UnmarkBlockState(Editor& ed) {
  u8 tracking = ed.block.tracking;
  ed.block = BlockState{};
  ed.block.type = 4;
  ed.block.tracking = tracking;
  ed.windows.allRows = 1;
}

void UpdateBlockState(Editor& ed) {
  BlockState& b = ed.block;
  if (!b.anchorDropped || b.fileId != ed.files.cur.id) return;
  u16 line = ed.files.cur.lineNo, column = ed.files.cur.column;
  if (line < b.anchorLine) {
    b.beginLine = line;
    b.beginColumn = column;
    b.endLine = b.anchorLine;
  } else {
    b.beginLine = b.anchorLine;
    b.endLine = line;
    b.endColumn = column;
  }
}

}  // namespace tavlo
