// The one-line prompt through which every typed answer is asked for.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// The length of the answer on Enter, −1 on Escape. input holds at most size − 1
// characters and a NUL; remembered, when given, pre-fills the answer and receives it.
int AskLine(Editor& ed, const char* question, char* input, char* remembered, int size, bool digitsOnly);

}  // namespace tavlo
