// The command table and the names of the command bytes.
#include "texteditor/commands.h"

#include "texteditor/macros.h"
#include "texteditor/records.h"
#include "texteditor/shell.h"

namespace tavlo {

// Connects a command byte to its name and its handler, both found by using the byte as an index.
// GotoLine stands at index 12 here, and its handler is entered at ed.commands[12], so an empty
// name holds a place and taking one out would shift the later names by one. BuildCommandTable has
// to run before Dispatch can reach a handler; Dispatch then looks up the byte, passes the editor
// on and hands back what the handler answers.
const std::array<const char*, CommandCount> CommandNames = {
    "BegFile", "BegLine", "BegScreen", "CursorDown", "CursorLeft", "CursorRight",
    "CursorUp", "EndFile", "EndLine", "EndScreen", "GotoBlockEnd", "GotoBlockBeg",
    "GotoLine", "HalfPgDn", "HalfPgUp", "RollDown", "RollUp", "MakeBotOfScreen",
    "MakeCtrOfScreen", "MakeTopOfScreen", "AsciiChart", "PageDown", "PageUp", "PrevPosition",
    "ScreenLeft", "ScreenRight", "ScrollDown", "ScrollUp", "WordLeft", "WordRight",
    "AddLine", "AlignLine", "BackSpace", "DelCh", "DelLine", "DelLtWord",
    "DelRtWord", "DelToEol", "DupLine", "CopyCharAbove", "SelfInsert", "InsertLine",
    "JoinLine", "Literal", "CReturn", "SplitLine", "UnKill", "AppendScratch",
    "Copy", "CopyBlock", "Cut", "DelBlock", "DropAnchor", "GetScratch",
    "", "MarkBlockBegin", "MarkBlockEnd", "MarkLine", "MarkWord", "MoveBlock",
    "Paste", "ShiftLeft", "ShiftRight", "StoreScratch", "UnmarkBlock", "",
    "ChangeFilename", "EditFile", "Exit", "SaveAndQuitFile", "ExitAndEditFile", "GlobalExit",
    "GlobalFile", "QuitAll", "GlobalSave", "EraseDiskFile", "NextFile", "QuitFile",
    "PrevFile", "ForceQuitFile", "ReadBlock", "", "SaveFile", "WriteBlock",
    "CloseWindow", "GrowWindow", "SplitWindow", "NextWindow", "OneWindow", "PrevWindow",
    "ShrinkWindow", "ZoomWindow", "MacroKey", "MacroRead", "MacroRecord", "MacroWrite",
    "print All", "print Block", "send Formfeed", "SetPrintLeftMargin", "SetPrintPageLength", "SetPTabWidth",
    "SetCTabWidth", "TabLeft", "TabRight", "ToggleTabsOut", "ToggleTabsExpand", "Find",
    "Replace", "RepeatFind", "ToggleBackups", "ToggleEnterMatching", "ToggleIndent", "ToggleInsert",
    "ToggleWordwrap", "ExecuteCommand", "ToggleBoxDraw", "ToggleBoxType", "Escape", "",
    "MainMenu", "MatchPair", "Help", "SetRightMargin", "Dos Shell", "UndoCursorline",
    "WrapPara", "TwoKeyPrefix", "NoCommand", "ShowDosScreen", "InsertFilename", "InsertDate",
    "InsertTime", "ExecuteScrap", "ToggleSmartTabs", "ToggleScreenLines", "ScreenLinesMax", "",
    "MarkCharacter", "MarkColumn", "CopyOverBlock", "PasteOver", "Upper", "Lower",
    "Flip", "NextPara", "BegPara", "EndPara", "MacroPause", "WordSetNames",
    "WordSetText", "Sort", "GotoColumn", "ResizeWindow", "CenterLine", "FillBlock",
    "JFalse", "JTrue", "Jump", "RepeatCmd", "SetPrintBottomMargin", "SetPrintTopMargin",
    "ToggleSwap", "", "", "", "ListFiles", "GotoIndent",
    "InsertOn", "AutoindentOn", "WordwrapOn", "BeepOn", "BeepOff", "ScreenOn",
    "ScreenOff", "SaveSettings", "RestoreSettings", "IsBegLine", "IsEndLine", "IsEmptyLine",
    "IsLastLine", "IsFirstLine", "IsCursorInBlock", "ToggleShowChar", "SetPrintDevice", "TogglePrintLineNumbers",
    "SetPrintSpacing", "", "ExpandTabs", "CompressTabs", "MacroQuit", "MacroQuitTrue",
    "MacroQuitFalse", "TogglePrintPause", "DelScratch", "ToggleVarTabs", "SetVarTabs", "ToggleSortCase",
    "ToggleSortOrder", "SetTabType", "IsCursorChar", "ToggleCenterFinds", "",
};

s16 DoNothing(Editor&) { return 0; }

// The groups write straight into ed.commands, so where two of them enter the same byte the later
// call wins. Keep that in mind when adding a group or changing the order.
void BuildCommandTable(Editor& ed) {
  // This fill has to come first, since after the groups it would wipe out their handlers. It also
  // gives a byte that no group enters something that can be called.
  ed.commands.fill(DoNothing);
  AddRecordCommands(ed);
  AddLoopCommands(ed);
  AddEditCommands(ed);
  AddFileCommands(ed);
  AddWindowCommands(ed);
  AddParagraphCommands(ed);
  AddTextCommands(ed);
  AddPrintCommands(ed);
  AddMacroTestCommands(ed);
  AddBoxCommands(ed);
  AddMenuCommands(ed);
  AddBlockCommands(ed);
  AddScratchCommands(ed);
  AddMacroCommands(ed);
  AddShellCommands(ed);
  AddSearchCommands(ed);
}

s16 Dispatch(Editor& ed, u8 command) {
  // The range test stands before the lookup, so a byte past the end never indexes the table. The
  // second test covers a slot that is still empty, as before BuildCommandTable has run.
  if (command >= CommandCount || !ed.commands[command]) return 0;
  return ed.commands[command](ed);
}

// The four numbers are places in CommandNames: 0 and 1 open its first row, 7 and 8 lie in its
// second.
void AddRecordCommands(Editor& ed) {
  ed.commands[0] = BegFile;
  ed.commands[1] = BegLine;
  ed.commands[7] = EndFile;
  ed.commands[8] = EndLine;
}

}  // namespace tavlo
