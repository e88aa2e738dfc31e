// The editing commands: for now the four cursor moves, which share one handler.
#include "texteditor/commands.h"
#include "texteditor/records.h"

namespace tavlo {

static s16 CursorMove(Editor& ed) {
  switch (ed.loop.CommandByte) {
    case 3: return LineDown(ed);
    case 4: return ColumnLeft(ed);
    case 5: return ColumnRight(ed);
    case 6: return LineUp(ed);
    default: return 0;
  }
}

void AddEditCommands(Editor& ed) {
  for (u8 b : {3, 4, 5, 6}) ed.commands[b] = CursorMove;
}

}  // namespace tavlo
