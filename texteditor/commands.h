// The command table: one handler for every command byte, and the commands' names.
#pragma once

#include <array>
#include <initializer_list>

#include "texteditor/editor.h"

namespace tavlo {

// A handler that does nothing and fails: the unused bytes, NoCommand, TwoKeyPrefix,
// Literal, MacroKey and MacroQuit, and every command not built yet.
s16 DoNothing(Editor& ed);

// Fills ed.commands: first DoNothing everywhere, then each group of commands its own.
void BuildCommandTable(Editor& ed);
// Runs the handler of a command byte; a byte outside the table does nothing.
s16 Dispatch(Editor& ed, u8 command);

// A command byte and its handler, as each group enters them.
struct CommandEntry {
  u8 command;
  Handler handler;
};
inline void AddCommands(Editor& ed, std::initializer_list<CommandEntry> entries) {
  for (const CommandEntry& e : entries) ed.commands[e.command] = e.handler;
}

// The handler of a command that only switches a setting on or off.
template <u8 Settings::*Field>
s16 ToggleSetting(Editor& ed) {
  ed.set.*Field = !(ed.set.*Field);
  return 1;
}

// Each group of commands enters its handlers here.
void AddRecordCommands(Editor& ed);  // BegFile, BegLine, EndFile, EndLine
void AddLoopCommands(Editor& ed);    // RepeatCmd
void AddEditCommands(Editor& ed);    // the editing commands
void AddFileCommands(Editor& ed);    // loading, saving, quitting
void AddWindowCommands(Editor& ed);  // windows; it enters AddScrollCommands and AddScreenCommands
void AddParagraphCommands(Editor& ed);  // paragraphs, wrap, MatchPair, CenterLine
void AddTextCommands(Editor& ed);       // tabs to blanks and back, date and time, margins
void AddPrintCommands(Editor& ed);      // printing and its settings
void AddMacroConditionCommands(Editor& ed);  // the conditions macros branch on and mode switches
void AddBoxCommands(Editor& ed);        // box drawing
void AddMenuCommands(Editor& ed);    // the menu bar, help and the lists
void AddBlockCommands(Editor& ed);   // marking, shifting, case, fill, sort
void AddScratchCommands(Editor& ed); // copying and pasting through the scratch buffers
void AddMacroCommands(Editor& ed);   // the macro commands and the macro-file commands
void AddShellCommands(Editor& ed);   // ExecuteCommand and DosShell
void AddSearchCommands(Editor& ed);  // Find, Replace, RepeatFind

s16 RepeatCmd(Editor& ed);

}  // namespace tavlo
