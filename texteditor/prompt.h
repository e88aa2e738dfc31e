// The one-line prompt through which every typed answer is asked for.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// The length of the answer on Enter, −1 on Escape. input holds at most size − 1
// characters and a NUL; remembered, when given (at least size bytes), pre-fills the
// answer and receives it on Enter; without it the answer starts empty. digitsOnly takes
// only the digits 0 to 9 as typed characters.
int AskLine(Editor& ed, const char* question, char* input, char* remembered, int size, bool digitsOnly);

}  // namespace tavlo
