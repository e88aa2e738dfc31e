// The text editor's platform: a small record of functions that the terminal backend and
// the headless backend both fill in, chosen once at start-up.
#pragma once

#include <cstdint>

#include "textscreen/keywords.h"
#include "textscreen/textcells.h"

namespace textscreen {

struct TextBackend {
  const char* name = "";
  void* self = nullptr;
  // Shows the screen; called before every wait for a key.
  void (*show)(void* self, const TextScreen& screen) = nullptr;
  // True when a key is waiting (never blocks for long).
  bool (*keyReady)(void* self) = nullptr;
  // Waits for the next key.
  KeyWord (*readKey)(void* self) = nullptr;
  // The size of the terminal now.
  void (*size)(void* self, int& columns, int& rows) = nullptr;
  void (*beep)(void* self) = nullptr;
  // Time of day in hundredths of a second since midnight.
  std::uint32_t (*clock)(void* self) = nullptr;
  // Today's date: year (four digits), month 1-12, day 1-31, weekday 0 (Sunday) to 6.
  void (*date)(void* self, int& year, int& month, int& day, int& weekday) = nullptr;
  // True once for every Ctrl-Break (the terminal's interrupt character) since the last call.
  bool (*takeBreak)(void* self) = nullptr;
  // Gives the terminal back to the user's screen and takes it again (shell, DOS screen).
  void (*suspend)(void* self) = nullptr;
  // Shows the user's own screen, as it was before the editor started, while keys are
  // read as usual; resume takes the terminal back.
  void (*showUserScreen)(void* self) = nullptr;
  void (*resume)(void* self) = nullptr;
  // While the terminal is handed over to a child program: clears the user's screen; writes
  // text on it (lastRow: from the start of its last row); puts the user's own terminal
  // modes back and takes the terminal's foreground again after a child.
  void (*userClear)(void* self) = nullptr;
  void (*userWrite)(void* self, const char* text, bool lastRow) = nullptr;
  void (*userModes)(void* self) = nullptr;
};

}  // namespace textscreen
