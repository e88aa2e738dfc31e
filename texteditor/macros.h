// Keyboard macros: the user and built-in tables, recording, playback as the key reader
// meets it, the scrap macro, the pause and the jumps of macro code.
#pragma once

#include <cstddef>

#include "texteditor/editor.h"

namespace tavlo {

constexpr u16 MacroTableSize = 4096;
constexpr u16 RecordLimit = 500;
constexpr u16 MacroEntryHeader = 6;  // length, key, prefix
constexpr u16 ScrapKey = 0x7FFF;
// The editor's state holds the tables at these sizes.
static_assert(std::tuple_size_v<decltype(MacroState::UserMacros)> == MacroTableSize);
static_assert(std::tuple_size_v<decltype(MacroState::playCode)> == MacroTableSize);
static_assert(std::tuple_size_v<decltype(MacroState::recordCode)> == RecordLimit);

// The built-in macros, searched behind the user's (^], Alt-F, Alt-P, Alt-Q, Alt-=).
extern const u8 BuiltinMacros[];
extern const std::size_t BuiltinMacrosSize;

// The next command byte of the playing macro (and its character operand); sets justEnded
// when that byte was the macro's last. False when nothing was left to fetch (playback has
// stopped then). Outside the command loop (mode 0) jumps are stepped over, never taken.
bool MacroFetch(Editor& ed, u8 mode, u8& command, u8& ch);
// The MacroRecord key: starts recording (asking for the key) or ends it.
void MacroRecordKey(Editor& ed);
// Starts playback of the macro bound to (key index, prefix), appending its code to a
// running recording first; false when there is none, it is empty or it did not fit.
bool MacroStart(Editor& ed, u16 keyIndex, u16 prefix);
// Appends a command (and the character of SelfInsert and IsCursorChar) to the recording;
// false when the recording grew too long and was abandoned.
bool MacroAppend(Editor& ed, u8 command, u8 ch);
void MacroStop(Editor& ed);
// The menu bar's fix-ups of a recording: the menu key just recorded is dropped when the
// bar suspends recording; a menu opened by a macro played during a recording has its
// command 120 entry replaced by the chosen command (dropped for 0x80 and MacroRecord) and
// the entries the menu read removed. MacroMenuStart, called as the menu opens, gives where
// its command lies in the recording (−1 when no recorded macro opened it); when the macro
// ran out inside the menu, the recording ends before the menu command again, and the
// chosen command is recorded as it runs, as after a menu opened by a key.
void MacroDropLast(Editor& ed);
long MacroMenuStart(const Editor& ed);
void MacroMenuFixup(Editor& ed, u8 chosen, long start);

// The user table empty (FFh) and playback stopped.
void ClearMacros(Editor& ed);
// 0 found in the user table, 1 among the built-in macros, 2 not found; with MacroPrefix.
int LookupMacro(const Editor& ed, u16 key);
// Stores the ended recording under its key: 1 when stored (never for the scrap).
s16 StoreRecording(Editor& ed);
bool CheckRecordLength(Editor& ed);
bool RecordByte(Editor& ed, u8 b);

// Whether macro code is whole: every command byte in the command table, every operand
// there, every jump landing on a command of the code or just behind its end.
bool MacroCodeSound(const u8* code, std::size_t length);

s16 MacroRecord(Editor& ed);
s16 ExecuteScrap(Editor& ed);
s16 MacroPause(Editor& ed);
s16 JFalse(Editor& ed);
s16 JTrue(Editor& ed);
s16 Jump(Editor& ed);


}  // namespace tavlo
