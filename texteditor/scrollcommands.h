// The commands that move the view of the current window: by pages and lines, to the
// window's top and bottom, and sideways.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// n lines further down (back up) with the cursor kept on its window row; 1 when the
// cursor line changed.
s16 ScrollBy(Editor& ed, int n);
s16 ScrollBackBy(Editor& ed, int n);

s16 BegScreen(Editor& ed);
s16 EndScreen(Editor& ed);
s16 HalfPgDn(Editor& ed);
s16 HalfPgUp(Editor& ed);
s16 RollDown(Editor& ed);
s16 RollUp(Editor& ed);
s16 MakeBotOfScreen(Editor& ed);
s16 MakeCtrOfScreen(Editor& ed);
s16 MakeTopOfScreen(Editor& ed);
s16 PageDown(Editor& ed);
s16 PageUp(Editor& ed);
s16 ScreenLeft(Editor& ed);
s16 ScreenRight(Editor& ed);
s16 ScrollDown(Editor& ed);
s16 ScrollUp(Editor& ed);

// Enters these commands in the command table.
void AddScrollCommands(Editor& ed);

}  // namespace tavlo
