// Screen output over the cell buffer: the output window with its write position, the
// cell writers, the cursor, and setting up and giving back the screen.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

void DetectVideo(Editor& ed);
void SetWindow(Editor& ed, int left, int top, int right, int bottom);
void GotoXY(Editor& ed, int column, int row);
void PutStrPad(Editor& ed, const u8* text, int length, int width);
void PutChars(Editor& ed, u8 ch, int count);
void WriteChar(Editor& ed, u8 ch);
void PutStr(Editor& ed, const char* text);
void PutCharsDown(Editor& ed, u8 ch, int count);
void SetAttrs(Editor& ed, u8 attribute, int count);
void ClearToEnd(Editor& ed);
void ClearWindow(Editor& ed);
// Hardware cursor in 1-based screen coordinates.
void SetCursor(Editor& ed, int column, int row);
void SetCursorShape(Editor& ed, int mode);
u8 ScreenInit(Editor& ed);
// The screen line mode asked for at start (ScreenLineMode): a terminal cannot switch to
// 28, 43 or 50 lines, so it acts as an adapter that refuses and the size stays the
// terminal's.
void StartLineMode(Editor& ed);
void ScreenDone(Editor& ed);
void SoundBeep(Editor& ed);
u8 IsMono(const Editor& ed);
// Hands the cell buffer to the backend (before every wait for a key).
void ShowScreen(Editor& ed);
// Takes up a changed terminal size at a safe point of the command loop: 1 when it changed.
u8 TakeUpScreenSize(Editor& ed);

}  // namespace tavlo
