// The one-line prompt, shown in the current window's status line.
#include "texteditor/prompt.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "texteditor/keyboard.h"
#include "texteditor/screen.h"

namespace tavlo {

int AskLine(Editor& ed, const char* question, char* input, char* remembered, int size, bool digitsOnly) {
  if (size < 1) return -1;
  int capacity = size - 1;
  std::string text = remembered ? std::string(remembered) : std::string();
  if (static_cast<int>(text.size()) > capacity) text.resize(static_cast<std::size_t>(capacity));
  int pos = static_cast<int>(text.size());
  bool handled = false;
  const WindowRecord& w = ed.windows.cur;
  int width = w.width ? w.width : ed.screen.info.columns;
  int row = w.statusRow ? w.statusRow : 1;
  int qlen = static_cast<int>(std::strlen(question));
  int room = std::max(1, width - qlen);
  capacity = std::min(capacity, std::max(0, room - 1));
  for (;;) {
    pos = std::clamp(pos, 0, static_cast<int>(text.size()));
    if (!ed.loop.ScreenUpdatesOff) {
      SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
      GotoXY(ed, 1, row);
      ed.screen.out.attr = attr(ed, 7);
      PutStrPad(ed, reinterpret_cast<const u8*>(question), qlen, qlen);
      int offset = std::max(0, pos + 1 - room);
      ed.screen.out.attr = handled ? attr(ed, 7) : attr(ed, 1);
      PutStrPad(ed, reinterpret_cast<const u8*>(text.data()) + offset, static_cast<int>(text.size()) - offset, room);
      SetCursor(ed, qlen + 1 + pos - offset, row);
    }
    u8 c = GetCommand(ed, 1);
    switch (c) {
      case 1: pos = 0; handled = true; break;
      case 8: pos = static_cast<int>(text.size()); handled = true; break;
      case 4: --pos; handled = true; break;
      case 5: ++pos; handled = true; break;
      case 32:
        if (pos > 0) text.erase(static_cast<std::size_t>(--pos), 1);
        handled = true;
        break;
      case 33:
        if (pos < static_cast<int>(text.size())) text.erase(static_cast<std::size_t>(pos), 1);
        handled = true;
        break;
      case 34: text.clear(); handled = true; break;
      case 37: text.resize(static_cast<std::size_t>(pos)); handled = true; break;
      case 113: ed.set.Insert = !ed.set.Insert; SetCursorShape(ed, 1); handled = true; break;
      case 40: {
        if (!handled) text.clear(), pos = 0;
        handled = true;
        char ch = static_cast<char>(ed.loop.CurrentKey.ch);
        if (digitsOnly && (ch < '0' || ch > '9')) break;
        if (ed.set.Insert || pos >= static_cast<int>(text.size())) text.insert(static_cast<std::size_t>(pos), 1, ch);
        else text[static_cast<std::size_t>(pos)] = ch;
        ++pos;
        if (static_cast<int>(text.size()) > capacity) text.resize(static_cast<std::size_t>(capacity));
        break;
      }
      case 44:
        std::memcpy(input, text.c_str(), text.size() + 1);
        if (remembered) std::memcpy(remembered, text.c_str(), text.size() + 1);
        ed.windows.statusRebuild = 1;
        return static_cast<int>(text.size());
      case 118:
        std::memcpy(input, text.c_str(), text.size() + 1);
        ed.windows.statusRebuild = 1;
        return -1;
      default: break;
    }
  }
}

}  // namespace tavlo
