// The window commands that the start-up and the file ring already need.
#include "texteditor/commands.h"
#include "texteditor/windows.h"

namespace tavlo {

void AddWindowCommands(Editor& ed) {
  ed.commands[84] = CloseWindowCmd;
  ed.commands[88] = OneWindow;
}

}  // namespace tavlo
