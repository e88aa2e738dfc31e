// The commands that change or give up the screen for a while: the line modes and the
// user's own screen, each run through VideoCommand so that the windows are laid out and
// drawn again afterwards.
#include "texteditor/commands.h"
#include "texteditor/screen.h"

namespace tavlo {

namespace {

s16 ShowDosScreenCmd(Editor& ed) { return VideoCommand(ed, ShowDosScreen); }
s16 ScreenLinesMax(Editor& ed) {
  return VideoCommand(ed, [](Editor& e) -> s16 { return SetLines43or50(e); });
}
s16 ScreenLines25(Editor& ed) {
  return VideoCommand(ed, [](Editor& e) -> s16 { return SetLines25(e); });
}
s16 ToggleScreenLines(Editor& ed) { return ed.screen.info.rows > 25 ? ScreenLines25(ed) : ScreenLinesMax(ed); }

}  // namespace

void AddScreenCommands(Editor& ed) {
  ed.commands[cmd::ShowDosScreen] = ShowDosScreenCmd;
  ed.commands[cmd::ToggleScreenLines] = ToggleScreenLines;
  ed.commands[cmd::ScreenLinesMax] = ScreenLinesMax;
  ed.commands[cmd::ScreenLines25] = ScreenLines25;
}

}  // namespace tavlo
