// Keyboard macros: none are recorded or played yet, so every request finds nothing.
#include "texteditor/macros.h"

namespace tavlo {

bool MacroFetch(Editor& ed, u8, u8&, u8&) {
  ed.macros.playing = 0;
  return false;
}

void MacroRecordKey(Editor& ed) { ed.macros.recording = 0; }

bool MacroStart(Editor&, u16, u16) { return false; }

bool MacroAppend(Editor&, u8, u8) { return true; }

void MacroStop(Editor& ed) {
  ed.macros.playing = 0;
  ed.macros.recording = 0;
  ed.macros.paused = 0;
}

// Nothing is recorded yet, so there is nothing to drop or fix up.
void MacroDropLast(Editor&) {}

void MacroMenuFixup(Editor&, u8, u16) {}

}  // namespace tavlo
