// The command table: a handler for every command byte.
#include "texteditor/commands.h"

#include "texteditor/macros.h"
#include "texteditor/records.h"
#include "texteditor/shell.h"

namespace tavlo {

// Fills the editor's handler table and runs handlers from it by command byte. BuildCommandTable
// has to run before Dispatch can reach any command.
s16 DoNothing(Editor&) { return 0; }

void BuildCommandTable(Editor& ed) {
  // Comes first, as it would wipe handlers entered before it.
  ed.commands.fill(DoNothing);
  AddRecordCommands(ed);
  AddLoopCommands(ed);
  AddEditCommands(ed);
  AddFileCommands(ed);
  AddWindowCommands(ed);
  AddParagraphCommands(ed);
  AddTextCommands(ed);
  AddPrintCommands(ed);
  AddMacroConditionCommands(ed);
  AddBoxCommands(ed);
  AddMenuCommands(ed);
  AddBlockCommands(ed);
  AddScratchCommands(ed);
  AddMacroCommands(ed);
  AddShellCommands(ed);
  AddSearchCommands(ed);
}

s16 Dispatch(Editor& ed, u8 command) {
  // A u8 reaches 255 but the table ends at 202, so the range is tested before the lookup.
  if (command >= CommandCount || !ed.commands[command]) return 0;
  return ed.commands[command](ed);
}

void AddRecordCommands(Editor& ed) {
  ed.commands[cmd::BegFile] = BegFile;
  ed.commands[cmd::BegLine] = BegLine;
  ed.commands[cmd::EndFile] = EndFile;
  ed.commands[cmd::EndLine] = EndLine;
}

}  // namespace tavlo
