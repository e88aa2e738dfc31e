// Windows on the screen: the window ring, the layout of a window, drawing its text and
// its status line.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// The rectangle that windows share: the whole screen (less a frame when one is drawn).
void EditingArea(Editor& ed, u16& left, u16& top, u16& right, u16& bottom);
void WindowLayout(Editor& ed, WindowRecord& w);
u8 NewWindow(Editor& ed, int left, int top, int right, int bottom);
u8 SwitchWindow(Editor& ed, int direction);
void FreeWindow(Editor& ed, FarPtr record);
s16 CloseWindowCmd(Editor& ed);
s16 OneWindow(Editor& ed);
void RedrawWindow(Editor& ed);
void RedrawAllWindows(Editor& ed);
void DrawStatusLine(Editor& ed);
int DrawTextLine(Editor& ed, int row, u8 attribute, const u8* text, u16 length);
// The text one row up with the cursor kept on its line (what LineDown does at the
// bottom row).
void ScrollTextDown(Editor& ed);
// The screen has a new size: one window over the new editing area.
void ScreenSizeChanged(Editor& ed);

}  // namespace tavlo
