// Screen output over the cell buffer: the output window with its write position, the
// cell writers, the cursor and its shapes, the line modes, and setting up and giving back
// the screen.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

void DetectVideo(Editor& ed);
void SetWindow(Editor& ed, int left, int top, int right, int bottom);
void GotoXY(Editor& ed, int column, int row);
// Every writer below clips to the screen: cells outside it are left alone.
void PutStrPad(Editor& ed, const u8* text, int length, int width);
void PutChars(Editor& ed, u8 ch, int count);
void WriteChar(Editor& ed, u8 ch);
void PutStr(Editor& ed, const char* text);
void PutCharsDown(Editor& ed, u8 ch, int count);
void SetAttrs(Editor& ed, u8 attribute, int count);
void ClearToEnd(Editor& ed);
void ClearWindow(Editor& ed);
// Copies the output window's cells into (direction 0) or out of (1) a far block of
// width × height × 2 bytes, row after row.
void CopyRect(Editor& ed, int direction, FarPtr buffer);
// Hardware cursor in 1-based screen coordinates.
void SetCursor(Editor& ed, int column, int row);
void GetCursor(const Editor& ed, int& column, int& row);
u8 ReadCellAttribute(const Editor& ed);
// 0 hidden, 1 the editing cursor (taller in insert mode), 2 the default cursor.
void SetCursorShape(Editor& ed, int mode);
// A terminal cannot change its number of lines: 25 lines is the text mode it is in (its
// size stays the terminal's), 28 and 43/50 lines are refused as an adapter refuses them.
u8 SetLines25(Editor& ed);
u8 SetLines28(Editor& ed);
u8 SetLines43or50(Editor& ed);
void RestoreUserLines(Editor& ed);
// Runs an action that may change the screen, then takes up the screen's size, lays the
// windows out again when it changed and redraws them all; the action's result.
s16 VideoCommand(Editor& ed, Handler action);
u8 ScreenInit(Editor& ed);
// The screen line mode asked for at start (ScreenLineMode), through VideoCommand.
void StartLineMode(Editor& ed);
void ScreenDone(Editor& ed);
// The user's own screen until a key is pressed: 1 when it was shown.
s16 ShowDosScreen(Editor& ed);
void SoundBeep(Editor& ed);
u8 IsMono(const Editor& ed);
// Hands the cell buffer to the backend (before every wait for a key).
void ShowScreen(Editor& ed);
// Takes up a changed terminal size at a safe point of the command loop: 1 when it changed.
u8 TakeUpScreenSize(Editor& ed);
// Enters ShowDosScreen, ToggleScreenLines, ScreenLinesMax and ScreenLines25.
void AddScreenCommands(Editor& ed);

}  // namespace tavlo
