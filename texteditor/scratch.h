// The scratch buffers: the block copied or moved into one, one pasted at the cursor.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// Flags of CopyToBuffer: bit 0 move, bit 1 append, bit 2 keep the marks after a copy,
// bit 4 a named buffer (listed in "Scratch Buffers"). A missing block is the cursor line
// when LineIfNoBlock is on.
s16 CopyToBuffer(Editor& ed, const char* name, u8 flags);
s16 CopyToRecord(Editor& ed, FarPtr target, u8 flags);
// Flags of PasteFromBuffer: bit 0 the buffer is emptied, bit 2 the pasted text becomes the
// block, bit 3 a column block is inserted (else it overwrites).
s16 PasteFromBuffer(Editor& ed, const char* name, u8 flags);

// Enters the twelve buffer commands in the command table.
void AddScratchCommands(Editor& ed);

}  // namespace tavlo
