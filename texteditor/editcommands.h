// The editing commands that other commands build on.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

s16 SplitLine(Editor& ed);
s16 JoinLine(Editor& ed);
s16 TabRight(Editor& ed);
s16 TabLeft(Editor& ed);

}  // namespace tavlo
