// The line and text commands beside paragraphs: tab expansion and compression, undoing
// the cursor line's edits, the word sets, typing the date, the time or the file name,
// and the prompts of the right margin, the variable tab stops and the tab type.
#pragma once

#include <string>
#include <vector>

#include "texteditor/editor.h"
#include "texteditor/menus.h"

namespace tavlo {

// Lines first to last loaded with their tabs expanded and, with compress, blanks
// compressed to tabs of the file's physical width; each line with text is stored again.
// The cursor comes back to its line: 1 when it had to move back.
s16 ConvertLines(Editor& ed, u16 first, u16 last, bool compress);
// The marked block's lines, or the whole file.
s16 ConvertTabs(Editor& ed, bool compress);

// A number typed at a prompt of at most `digits` digits that shows `current`: true with
// the value when the answer is lo to hi. An empty answer, Esc, anything but digits or a
// number out of range (however many digits) is false.
bool AskNumberInRange(Editor& ed, const char* question, long current, int digits, long lo, long hi, long& value);
// A pick list opened on the current choice: the item chosen (1 to count), 0 on Esc.
int ChoiceMenu(Editor& ed, PickListKind list, int current);

// The text InsertDate and InsertTime type, from the date and the hundredths of the day.
std::string DateText(const Editor& ed, int year, int month, int day, int weekday);
std::string TimeText(const Editor& ed, std::uint32_t hundredths);
// Reads a list of tab stop columns (1 to 255) separated by blanks into 32 bytes of bits;
// false, with stops untouched, for anything else.
bool ParseTabStops(const char* text, std::array<u8, 32>& stops);

}  // namespace tavlo
