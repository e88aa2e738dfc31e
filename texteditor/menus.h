// The menu bar with its nine pull-downs, the pick lists built on the same routine, the
// file and scratch-buffer lists and the ASCII chart. A chosen item is never run here: it
// becomes the next command GetCommand returns.
#pragma once

#include <string>
#include <vector>

#include "texteditor/editor.h"

namespace tavlo {

struct MenuRecord {
  const char* title = nullptr;  // centred in the top border; none for the pull-downs
  u16 x = 10, y = 1;            // the box's top-left corner on the screen
  u16 width = 0;                // of the item texts
  const u8* items = nullptr;    // length-prefixed texts (length 0: a separator), or fixed
  u16 count = 0;
  u16 fixedWidth = 0;             // 0: length-prefixed items
  const char* hotLetters = nullptr;  // one per item, a blank where an item has none
  u8 lastCommand = cmd::NoCommand;   // the command that closed the list last
  u16 selection = 1;              // 1-based; written back on closing
  u8 wrap = 1;
};

// The chosen item (1 to count), or 0 when closed without a choice: Esc, Left or Right in
// an untitled list (the menu bar moves on), or no memory for the box.
int RunMenu(Editor& ed, MenuRecord& record);
// 1 Yes, 2 No, 0 Cancel or Esc.
int AskYesNo(Editor& ed, const char* question);

// The pick lists that remember their choice from one opening to the next.
enum PickListKind : u8 { ListChoose = 9, ListTabType, ListBoxStyle, ListPrintDevice };
// "Choose", "Tab Type", "Box Style", "Print Device": the chosen item (1-based) or 0.
int PickFrom(Editor& ed, PickListKind kind);

// Kind 0 lists the open files, kind 1 the named scratch buffers that hold text; the items
// are built in the far buffer. The RunMenu result, or −1 when nothing was listed. On a
// choice, chosenName receives the item's name when given (80 bytes).
enum FileListKind : u8 { ListOfFiles = 0, ListOfScratchBuffers = 1 };
int BuildFileList(Editor& ed, MenuRecord& record, FarPtr buffer, u16 size, FileListKind kind, char* chosenName);
// The "Scratch Buffers" list: the chosen buffer's name into name (80 bytes); false when
// none is named or the list was left.
bool PickScratchBuffer(Editor& ed, char* name);

// The directory list: one item per name, titled with the pattern; the chosen item or 0.
int PickDirectoryEntry(Editor& ed, const std::string& pattern, const std::vector<std::string>& names, int selection);

// The pull-downs' commands: menu m (0 to 8), item i (0-based); 0x80 for a separator.
u8 PullDownCommand(int menu, int item);
int PullDownCount(int menu);

s16 MainMenu(Editor& ed);
s16 EscapeCommand(Editor& ed);
s16 ListFiles(Editor& ed);
s16 AsciiChart(Editor& ed);
// The help screen until a key is pressed (through VideoCommand).
s16 ShowHelp(Editor& ed);
s16 HelpCommand(Editor& ed);
// Unpacks one line of the packed help text into out (at most width characters, padded
// with blanks to width); the position of the next line, or nullptr at the text's end.
const u8* UnpackHelpLine(const u8* packed, const u8* end, u8* out, int width);
const u8* PackedHelpText(std::size_t& length);

// Enters MainMenu, Escape, ListFiles, AsciiChart and Help in the command table.
void AddMenuCommands(Editor& ed);

}  // namespace tavlo
