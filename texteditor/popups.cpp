// Status-line messages and the error box.
#include "texteditor/popups.h"

#include <cstring>
#include <string>

#include "texteditor/keyboard.h"
#include "texteditor/screen.h"

namespace tavlo {

void PlaceCursor(Editor& ed, int column, int row) {
  GotoXY(ed, column, row);
  SetCursor(ed, column + ed.screen.out.left - 1, row + ed.screen.out.top - 1);
}

static void statusText(Editor& ed, const char* text, u8 attribute) {
  const WindowRecord& w = ed.windows.cur;
  int width = w.width ? w.width : ed.screen.info.columns;
  int row = w.statusRow ? w.statusRow : 1;
  int left = w.left ? w.left : 1;
  OutputWindow saved = ed.screen.out;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  GotoXY(ed, left, row);
  ed.screen.out.attr = attribute;
  PutStrPad(ed, reinterpret_cast<const u8*>(text), static_cast<int>(std::strlen(text)), width);
  ed.screen.out = saved;
}

void ShowMessage(Editor& ed, const char* text) {
  ed.windows.statusRebuild = 1;
  if (ed.loop.ScreenUpdatesOff) return;
  statusText(ed, text, attr(ed, 7));
}

s16 ErrorBox(Editor& ed, const char* text) {
  std::string joined = std::string(text) + " - Press <Esc>";
  if (joined.size() > 79) joined.resize(79);
  statusText(ed, joined.c_str(), attr(ed, 2));
  if (ed.set.Beep) SoundBeep(ed);
  while (GetCommand(ed, 2) != 118) {
  }
  ed.windows.statusRebuild = 1;
  return 0;
}

s16 OutOfMemory(Editor& ed) { return ErrorBox(ed, "Out of memory"); }

}  // namespace tavlo
