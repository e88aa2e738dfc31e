// Boxes over the editing screen: messages in the status line, the error box that waits
// for Esc, and "Out of memory".
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

void PlaceCursor(Editor& ed, int column, int row);
void ShowMessage(Editor& ed, const char* text);
// Shows text until Esc is pressed; always 0, so that a failing handler can return it.
s16 ErrorBox(Editor& ed, const char* text);
s16 OutOfMemory(Editor& ed);

}  // namespace tavlo
