// Key indices and the key tables: which command byte each key gives, and the groups of
// two-key commands behind the prefix keys.
#pragma once

#include <array>

#include "textscreen/keywords.h"
#include "texteditor/editor.h"

namespace tavlo {

constexpr u16 OrdinaryKey = 0x7FFF;
constexpr u16 StartupKey = 0x130;

// Backspace, Tab, Ctrl-Enter, Enter, Esc, grey * + −, keypad '.', '/', keypad 0, '`', '~',
// Ctrl-Backspace, keypad Enter, keypad Ctrl-Enter: indices 120h to 12Fh.
extern const std::array<textscreen::KeyWord, 16> SpecialKeys;

struct PromptKey {
  textscreen::KeyWord key;
  u8 command;
};
extern const std::array<PromptKey, 7> PromptKeys;

u16 KeyToIndex(textscreen::KeyWord key, u8 rawE0Scan);
std::array<u8, 305> DefaultKeyTable();
std::array<u8, 256> DefaultTwoKeyTable();
// The command of second key `second` behind prefix `prefix`, NoCommand when none.
u8 TwoKeyCommand(const std::array<u8, 256>& table, u16 prefix, u16 second);

}  // namespace tavlo
