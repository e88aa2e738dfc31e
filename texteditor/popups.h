// Boxes over the editing screen: the stack of saved rectangles, frames in six styles,
// messages in the status line, the error box that waits for Esc, and "Out of memory".
#pragma once

#include <initializer_list>
#include <string>

#include "texteditor/editor.h"

namespace tavlo {

// Passed as a title: the frame of the whole screen (its own attribute, no title).
extern const char MainFrameMarker[];
// Frame characters of styles 0 to 5 (code page 437): top-left, top line, bottom line,
// top-right, bottom-left, bottom-right, left side, right side. Style 6 draws no frame.
extern const u8 BoxStyles[6][8];
constexpr int NoFrame = 6;

// Saves the rectangle's cells (screen coordinates, clipped to the screen) and draws its
// frame; 1 when opened, 0 when four boxes are open or far memory is short.
u8 OpenPopup(Editor& ed, int left, int top, int right, int bottom, int style, const char* title);
// Puts back the cells of the newest box, its output window and write position.
void ClosePopup(Editor& ed);
// The frame of the output window, which is left on the box's inside.
void DrawFrame(Editor& ed, int style, const char* title);
void DrawBox(Editor& ed, int style, u8 attribute, const char* title);
void PlaceCursor(Editor& ed, int column, int row);
void ShowMessage(Editor& ed, const char* text);
// Shows text until Esc is pressed; always 0, so that a failing handler can return it.
s16 ErrorBox(Editor& ed, const char* text);
// ErrorBox of "text: name", the name cut at its front ("...") so that the box fits on
// the screen with the whole text and the name's end.
s16 ErrorBoxNaming(Editor& ed, const std::string& text, const std::string& name);
s16 OutOfMemory(Editor& ed);
// The texts one after the other in the one join buffer (cut to its 79 characters).
const char* JoinStrings(Editor& ed, std::initializer_list<const char*> texts);
// The top row for a box of n inner rows that leaves the cursor line visible.
int PopupRow(Editor& ed, int n);

}  // namespace tavlo
