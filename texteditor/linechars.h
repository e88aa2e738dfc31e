// The character primitives on the cursor line on which every text-changing command
// rests: putting, inserting and deleting characters, the saved cursor position, the kill
// accumulator and the tab distances.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

u8 PadToCursor(Editor& ed);
u8 PutChar(Editor& ed, u8 ch);
u8 PutText(Editor& ed, const u8* text, u16 count);
u8 PutRepeated(Editor& ed, u8 ch, u16 count);
// A full line refuses the character (with the beep) rather than losing its last one.
u8 InsertChar(Editor& ed, u8 ch);
u8 InsertText(Editor& ed, const u8* text, u16 count);
u8 InsertRepeated(Editor& ed, u8 ch, int count);
u8 DeleteChars(Editor& ed, int n);
u8 DeleteChar(Editor& ed);
u8 DeleteBlank(Editor& ed);
u8 DeleteBlanks(Editor& ed);

struct SavedPosition {
  s16 column = 1, cursorX = 1, scrollOffset = 0;
};
SavedPosition SavePosition(const Editor& ed);
void RestorePosition(Editor& ed, const SavedPosition& p);

// Hands what DelToEol and DelRtWord gathered to the file's kill buffer as a piece of a line.
void KillAccumulated(Editor& ed);

enum TabDirection { TabToRight, TabToLeft };
int TabDistance(Editor& ed, TabDirection direction);

}  // namespace tavlo
