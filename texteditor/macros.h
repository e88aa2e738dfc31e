// Keyboard macros as the key reader meets them: playback, recording and the macro keys.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// The next command byte of the playing macro (and its character operand); false when
// playback just passed the macro's end (playback has stopped then).
bool MacroFetch(Editor& ed, u8 mode, u8& command, u8& ch);
// Starts or ends recording (the MacroRecord key).
void MacroRecordKey(Editor& ed);
// Starts playback of the macro bound to (key index, prefix); false when there is none.
bool MacroStart(Editor& ed, u16 keyIndex, u16 prefix);
// Appends a command (and the character of SelfInsert) to the recording; false on failure.
bool MacroAppend(Editor& ed, u8 command, u8 ch);
void MacroStop(Editor& ed);
// The menu bar's fix-ups of a recording: the menu key just recorded is dropped when the
// bar suspends recording; a menu opened by a macro played during a recording has its
// command 120 entry replaced by the chosen command (dropped for 0x80 and MacroRecord) and
// the `consumed` entries the menu read removed.
void MacroDropLast(Editor& ed);
void MacroMenuFixup(Editor& ed, u8 chosen, u16 consumed);

}  // namespace tavlo
