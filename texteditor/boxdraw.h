// Box drawing: while it is on, the cursor keys draw lines of the code page's line
// characters, each joined to the lines already around the cursor.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

enum BoxDirection : int { BoxLeft = 1, BoxUp = 2, BoxDown = 3, BoxRight = 4 };

// The arm code of a line character 179 to 218 (two bits a side: right, up, left, down;
// 1 single, 3 double), 0 for any other byte.
u8 BoxArms(u8 ch);
// The first line character with these arms, 0 when none has them.
u8 BoxCharacter(u8 arms);
// Draws at the cursor and moves one step; the result of the move.
s16 BoxStep(Editor& ed, int direction);

}  // namespace tavlo
