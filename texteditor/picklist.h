// Pick lists in a box near the cursor line: the Yes/No/Cancel questions, the "Choose"
// list and the directory picker choose through them.
#pragma once

#include <string>
#include <vector>

#include "texteditor/editor.h"

namespace tavlo {

// The chosen item (1 to count) or 0 on Esc. hotLetters, when given, holds one letter per
// item that chooses it at once; otherwise a typed letter goes to the next item starting
// with it.
int PickList(Editor& ed, const std::string& title, const std::vector<std::string>& items, int selection,
             const char* hotLetters);
// 1 Yes, 2 No, 0 Cancel or Esc.
int AskYesNo(Editor& ed, const char* question);

}  // namespace tavlo
