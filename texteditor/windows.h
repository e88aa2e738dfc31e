// Windows on the screen: the window ring, the layout of a window, drawing its text and
// its status line.
//
// Redraw requests (Editor::windows), set by whatever changes what a window shows:
//   statusRebuild  the status line is drawn whole (mode toggles, messages, file changes);
//   allRows        every text row of the current window (scrolling, lines inserted or
//                  deleted, the block changed);
//   lineChanged    only the cursor line (its text changed in the line buffer);
//   keepMessage    a message in the status line survives the next status update.
// A move of the cursor to another row needs none: the rows are recoloured.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// The rectangle that windows share: the whole screen, or the inside of the screen frame
// with the frame's row on the status-line side.
void EditingArea(Editor& ed, u16& left, u16& top, u16& right, u16& bottom);
void WindowLayout(Editor& ed, WindowRecord& w);
// The screen row of a window's first text row.
int TextTop(const Editor& ed, const WindowRecord& w);
u8 NewWindow(Editor& ed, int left, int top, int right, int bottom);
// 0 next, 1 previous: 1 when another window became current.
u8 SwitchWindow(Editor& ed, int direction);
void FreeWindow(Editor& ed, FarPtr record);
// Gives the zoomed window its rectangle back and redraws every window.
void LeaveZoom(Editor& ed);
s16 CloseWindowCmd(Editor& ed);
s16 OneWindow(Editor& ed);
// The window that ed.windows.current names becomes the working copy, its file the
// current file with this window's own view of it.
void EnterWindow(Editor& ed);
void RedrawWindow(Editor& ed);
void RedrawAllWindows(Editor& ed);
void DrawStatusLine(Editor& ed);
// Draws a line of the current file at a screen row of the current window; the next row.
int DrawTextLine(Editor& ed, int row, u8 attribute, const u8* text, u16 length);
// The text one row up with the cursor kept on its line (what LineDown does at the
// bottom row).
void ScrollTextDown(Editor& ed);
// The screen has a new size: one window over the new editing area.
void ScreenSizeChanged(Editor& ed);

}  // namespace tavlo
