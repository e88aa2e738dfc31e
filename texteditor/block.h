// The marked block as the line store and the records see it; its commands build on it.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// Clears every field of the block (type 4: none) and asks for a repaint.
void UnmarkBlockState(Editor& ed);
// Brings the block up to date before the current file is stored (extends a block whose
// anchor is dropped to the cursor).
void UpdateBlockState(Editor& ed);

}  // namespace tavlo
