// A pick list: a framed box of items, moved through with the cursor keys.
#include "texteditor/picklist.h"

#include <algorithm>

#include "texteditor/keyboard.h"
#include "texteditor/popups.h"
#include "texteditor/screen.h"
#include "texteditor/textutil.h"

namespace tavlo {

// Shows items in a framed box and runs its own key loop until one is chosen or the list is left.
// Each turn scrolls the visible part to the selection, redraws the rows and then acts on one
// command from GetCommand; the list scrolls when it is taller than the screen allows. An empty
// list or a box that cannot be opened gives 0, the same as leaving without a choice.
int PickList(Editor& ed, const std::string& title, const std::vector<std::string>& items, int selection,
             const char* hotLetters) {
  int count = static_cast<int>(items.size());
  if (count == 0) return 0;
  int columns = ed.screen.info.columns, rows = ed.screen.info.rows;
  std::size_t longest = title.size();
  for (const std::string& s : items) longest = std::max(longest, s.size());
  int inner = std::min<int>(static_cast<int>(longest) + 3, columns - 2);
  int shown = std::min(count, std::max(1, rows - 2));
  int top = PopupRow(ed, shown);
  // PopupRow knows nothing of the screen's lower edge when it falls back to row 1 or is near it,
  // so the box is moved up until its bottom frame fits.
  if (top + shown + 1 > rows) top = std::max(1, rows - shown - 1);
  int left = std::max(1, std::min(10, columns - inner - 1));
  if (!OpenPopup(ed, left, top, left + inner + 1, top + shown + 1, 2, title.c_str())) {
    OutOfMemory(ed);
    return 0;
  }
  int sel = std::clamp(selection, 1, count);
  int first = 1;
  int result = 0;
  for (bool open = true; open;) {
    if (sel < first) first = sel;
    // Scrolls just far enough: with 5 rows shown and item 8 selected, first becomes 4.
    if (sel >= first + shown) first = sel - shown + 1;
    for (int r = 0; r < shown; ++r) {
      int i = first + r;
      std::string text = i <= count ? " " + items[static_cast<std::size_t>(i - 1)] : std::string();
      GotoXY(ed, 1, r + 1);
      ed.screen.out.attr = attr(ed, i == sel ? 11 : 10);
      PutStrPad(ed, reinterpret_cast<const u8*>(text.data()), static_cast<int>(text.size()), inner);
    }
    PlaceCursor(ed, 2, sel - first + 1);
    switch (GetCommand(ed, 2)) {
      case 118: open = false; break;
      case 44: result = sel, open = false; break;
      case 6: sel = std::max(1, sel - 1); break;
      case 3: sel = std::min(count, sel + 1); break;
      case 22: sel = std::max(1, sel - std::max(1, shown - 1)); break;
      case 21: sel = std::min(count, sel + std::max(1, shown - 1)); break;
      case 0: case 1: case 2: sel = 1; break;
      case 7: case 8: case 9: sel = count; break;
      case 40: {
        u8 c = ToUpperChar(ed.loop.CurrentKey.ch);
        if (c == ' ') {
          sel = sel < count ? sel + 1 : 1;
        } else if (hotLetters) {
          // The typed character is already in upper case, so the hot letters have to be given that
          // way.
          for (int i = 0; hotLetters[i] && i < count; ++i)
            if (static_cast<u8>(hotLetters[i]) == c) result = i + 1, open = false;
        } else {
          // Starts behind the selection and wraps round, so repeating a letter cycles through its
          // items. With 3 items and item 3 selected, step 1 gives item 1.
          for (int step = 1; step <= count; ++step) {
            int i = (sel - 1 + step) % count + 1;
            const std::string& s = items[static_cast<std::size_t>(i - 1)];
            if (!s.empty() && ToUpperChar(static_cast<u8>(s[0])) == c) {
              sel = i;
              break;
            }
          }
        }
        break;
      }
      default: break;
    }
  }
  ClosePopup(ed);
  ed.windows.statusRebuild = 1;
  return result;
}

int AskYesNo(Editor& ed, const char* question) {
  int r = PickList(ed, question, {"Yes", "No", "Cancel"}, 1, "YNC");
  // Cancel is the third item and is turned into the same 0 as leaving the list.
  return r == 3 ? 0 : r;
}

}  // namespace tavlo
