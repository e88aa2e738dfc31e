// The headless backend: scripted key words, the screen kept as cells, a fixed clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "textscreen/textbackend.h"

namespace textscreen {

// Thrown by readKey when the script has no key left, so that a test never hangs.
struct ScriptEnded {};

struct HeadlessTerminal {
  int columns = 80;
  int rows = 25;
  std::deque<KeyWord> script;
  // Called at every wait for a key with the screen as it would be shown; a test may look
  // at it and push the next keys.
  std::function<void(HeadlessTerminal&, const TextScreen&)> beforeKey;
  TextScreen shown;             // the last screen shown
  std::uint32_t clock = 3275030;  // 9:05:50.30, fixed
  int year = 2026, month = 3, day = 7, weekday = 6;  // Saturday 7 March 2026, fixed
  int beeps = 0;
  int waits = 0;
  bool breakPending = false;
  bool suspended = false;
  bool userScreen = false;  // the user's own screen is shown
  std::string userText;     // what the editor wrote on the user's screen, "\f" for a clear
};

TextBackend headlessBackend(HeadlessTerminal& terminal);

}  // namespace textscreen
