// The marked block: marking and extending it, the columns it covers on a line, the
// cursor tests and the moves to its ends; the line store keeps it in step with edits.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// Clears every field of the block (type 4: none) and asks for a repaint.
void UnmarkBlockState(Editor& ed);
// Completes a block being marked from its anchor to the cursor (run before every command
// while marking, and before the current file is stored).
void UpdateBlockState(Editor& ed);

// A block with a file, a begin line and its begin before its end.
bool IsBlockValid(const Editor& ed);
// A valid block of the current file.
bool IsBlockHere(const Editor& ed);
bool CursorInBlock(const Editor& ed);
// The block's columns on the cursor line: first to last (last < first: none). The fill
// variant reaches column 1000 on the lines a character block covers whole.
void BlockColumnsOnLine(const Editor& ed, u16 line, u16 lineLength, int& first, int& last);
void BlockFillColumnsOnLine(const Editor& ed, u16 line, int& first, int& last);

// The body of DropAnchor (0), MarkCharacter (1), MarkLine (2) and MarkColumn (3).
s16 MarkBlock(Editor& ed, u8 type);
s16 UnmarkBlock(Editor& ed);
// ShiftLeft and ShiftRight: the block's lines when the cursor line is one of them, else
// the cursor line, one column.
s16 ShiftBlock(Editor& ed, bool left);

// The block commands of the command table.
void AddBlockCommands(Editor& ed);

}  // namespace tavlo
