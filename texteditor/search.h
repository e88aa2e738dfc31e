// Find, Replace and RepeatFind over the current file, line by line.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// The next match from the cursor (offset 0 or 1 characters on), the cursor moved to it:
// 1, or 0 with the cursor where it was. continuing: a repeated search, which Global does
// not send back to the first line.
s16 SearchOnce(Editor& ed, int offset, bool continuing);
// Shows the `length` characters at the cursor as found text.
void ShowFound(Editor& ed, int length);
// The options answer: a count from its first digits, and the letters "biuwngl".
void ParseSearchOptions(SearchState& s, const char* answer);
s16 ReplaceLoop(Editor& ed, bool firstRun);

// Enters Find, Replace, RepeatFind and ToggleCenterFinds in the command table.
void AddSearchCommands(Editor& ed);

}  // namespace tavlo
