// Tavlo's command bytes: one row per byte gives its name in the code (cmd::GotoBlockBeg) and
// the name shown to the user (CommandNames). Macro files and key tables store these bytes:
// a row's value never changes.
#pragma once

#include <array>
#include <cstdint>

namespace tavlo {

// X(byte, Identifier, "Shown name"); the rows run from byte 0 up without gaps.
#define TAVLO_COMMANDS(X) \
  X(  0, BegFile,                "BegFile") \
  X(  1, BegLine,                "BegLine") \
  X(  2, BegScreen,              "BegScreen") \
  X(  3, CursorDown,             "CursorDown") \
  X(  4, CursorLeft,             "CursorLeft") \
  X(  5, CursorRight,            "CursorRight") \
  X(  6, CursorUp,               "CursorUp") \
  X(  7, EndFile,                "EndFile") \
  X(  8, EndLine,                "EndLine") \
  X(  9, EndScreen,              "EndScreen") \
  X( 10, GotoBlockEnd,           "GotoBlockEnd") \
  X( 11, GotoBlockBeg,           "GotoBlockBeg") \
  X( 12, GotoLine,               "GotoLine") \
  X( 13, HalfPgDn,               "HalfPgDn") \
  X( 14, HalfPgUp,               "HalfPgUp") \
  X( 15, RollDown,               "RollDown") \
  X( 16, RollUp,                 "RollUp") \
  X( 17, MakeBotOfScreen,        "MakeBotOfScreen") \
  X( 18, MakeCtrOfScreen,        "MakeCtrOfScreen") \
  X( 19, MakeTopOfScreen,        "MakeTopOfScreen") \
  X( 20, AsciiChart,             "AsciiChart") \
  X( 21, PageDown,               "PageDown") \
  X( 22, PageUp,                 "PageUp") \
  X( 23, PrevPosition,           "PrevPosition") \
  X( 24, ScreenLeft,             "ScreenLeft") \
  X( 25, ScreenRight,            "ScreenRight") \
  X( 26, ScrollDown,             "ScrollDown") \
  X( 27, ScrollUp,               "ScrollUp") \
  X( 28, WordLeft,               "WordLeft") \
  X( 29, WordRight,              "WordRight") \
  X( 30, AddLine,                "AddLine") \
  X( 31, AlignLine,              "AlignLine") \
  X( 32, BackSpace,              "BackSpace") \
  X( 33, DelCh,                  "DelCh") \
  X( 34, DelLine,                "DelLine") \
  X( 35, DelLtWord,              "DelLtWord") \
  X( 36, DelRtWord,              "DelRtWord") \
  X( 37, DelToEol,               "DelToEol") \
  X( 38, DupLine,                "DupLine") \
  X( 39, CopyCharAbove,          "CopyCharAbove") \
  X( 40, SelfInsert,             "SelfInsert") \
  X( 41, InsertLine,             "InsertLine") \
  X( 42, JoinLine,               "JoinLine") \
  X( 43, Literal,                "Literal") \
  X( 44, CReturn,                "CReturn") \
  X( 45, SplitLine,              "SplitLine") \
  X( 46, UnKill,                 "UnKill") \
  X( 47, AppendScratch,          "AppendScratch") \
  X( 48, Copy,                   "Copy") \
  X( 49, CopyBlock,              "CopyBlock") \
  X( 50, Cut,                    "Cut") \
  X( 51, DelBlock,               "DelBlock") \
  X( 52, DropAnchor,             "DropAnchor") \
  X( 53, GetScratch,             "GetScratch") \
  X( 54, Unused54,               "") \
  X( 55, MarkBlockBegin,         "MarkBlockBegin") \
  X( 56, MarkBlockEnd,           "MarkBlockEnd") \
  X( 57, MarkLine,               "MarkLine") \
  X( 58, MarkWord,               "MarkWord") \
  X( 59, MoveBlock,              "MoveBlock") \
  X( 60, Paste,                  "Paste") \
  X( 61, ShiftLeft,              "ShiftLeft") \
  X( 62, ShiftRight,             "ShiftRight") \
  X( 63, StoreScratch,           "StoreScratch") \
  X( 64, UnmarkBlock,            "UnmarkBlock") \
  X( 65, Unused65,               "") \
  X( 66, ChangeFilename,         "ChangeFilename") \
  X( 67, EditFile,               "EditFile") \
  X( 68, Exit,                   "Exit") \
  X( 69, SaveAndQuitFile,        "SaveAndQuitFile") \
  X( 70, ExitAndEditFile,        "ExitAndEditFile") \
  X( 71, GlobalExit,             "GlobalExit") \
  X( 72, GlobalFile,             "GlobalFile") \
  X( 73, QuitAll,                "QuitAll") \
  X( 74, GlobalSave,             "GlobalSave") \
  X( 75, EraseDiskFile,          "EraseDiskFile") \
  X( 76, NextFile,               "NextFile") \
  X( 77, QuitFile,               "QuitFile") \
  X( 78, PrevFile,               "PrevFile") \
  X( 79, ForceQuitFile,          "ForceQuitFile") \
  X( 80, ReadBlock,              "ReadBlock") \
  X( 81, Unused81,               "") \
  X( 82, SaveFile,               "SaveFile") \
  X( 83, WriteBlock,             "WriteBlock") \
  X( 84, CloseWindow,            "CloseWindow") \
  X( 85, GrowWindow,             "GrowWindow") \
  X( 86, SplitWindow,            "SplitWindow") \
  X( 87, NextWindow,             "NextWindow") \
  X( 88, OneWindow,              "OneWindow") \
  X( 89, PrevWindow,             "PrevWindow") \
  X( 90, ShrinkWindow,           "ShrinkWindow") \
  X( 91, ZoomWindow,             "ZoomWindow") \
  X( 92, MacroKey,               "MacroKey") \
  X( 93, MacroRead,              "MacroRead") \
  X( 94, MacroRecord,            "MacroRecord") \
  X( 95, MacroWrite,             "MacroWrite") \
  X( 96, PrintAll,               "print All") \
  X( 97, PrintBlock,             "print Block") \
  X( 98, SendFormfeed,           "send Formfeed") \
  X( 99, SetPrintLeftMargin,     "SetPrintLeftMargin") \
  X(100, SetPrintPageLength,     "SetPrintPageLength") \
  X(101, SetPTabWidth,           "SetPTabWidth") \
  X(102, SetCTabWidth,           "SetCTabWidth") \
  X(103, TabLeft,                "TabLeft") \
  X(104, TabRight,               "TabRight") \
  X(105, ToggleTabsOut,          "ToggleTabsOut") \
  X(106, ToggleTabsExpand,       "ToggleTabsExpand") \
  X(107, Find,                   "Find") \
  X(108, Replace,                "Replace") \
  X(109, RepeatFind,             "RepeatFind") \
  X(110, ToggleBackups,          "ToggleBackups") \
  X(111, ToggleEnterMatching,    "ToggleEnterMatching") \
  X(112, ToggleIndent,           "ToggleIndent") \
  X(113, ToggleInsert,           "ToggleInsert") \
  X(114, ToggleWordwrap,         "ToggleWordwrap") \
  X(115, ExecuteCommand,         "ExecuteCommand") \
  X(116, ToggleBoxDraw,          "ToggleBoxDraw") \
  X(117, ToggleBoxType,          "ToggleBoxType") \
  X(118, Escape,                 "Escape") \
  X(119, Unused119,              "") \
  X(120, MainMenu,               "MainMenu") \
  X(121, MatchPair,              "MatchPair") \
  X(122, Help,                   "Help") \
  X(123, SetRightMargin,         "SetRightMargin") \
  X(124, DosShell,               "Dos Shell") \
  X(125, UndoCursorline,         "UndoCursorline") \
  X(126, WrapPara,               "WrapPara") \
  X(127, TwoKeyPrefix,           "TwoKeyPrefix") \
  X(128, NoCommand,              "NoCommand") \
  X(129, ShowDosScreen,          "ShowDosScreen") \
  X(130, InsertFilename,         "InsertFilename") \
  X(131, InsertDate,             "InsertDate") \
  X(132, InsertTime,             "InsertTime") \
  X(133, ExecuteScrap,           "ExecuteScrap") \
  X(134, ToggleSmartTabs,        "ToggleSmartTabs") \
  X(135, ToggleScreenLines,      "ToggleScreenLines") \
  X(136, ScreenLinesMax,         "ScreenLinesMax") \
  X(137, ScreenLines25,          "") \
  X(138, MarkCharacter,          "MarkCharacter") \
  X(139, MarkColumn,             "MarkColumn") \
  X(140, CopyOverBlock,          "CopyOverBlock") \
  X(141, PasteOver,              "PasteOver") \
  X(142, Upper,                  "Upper") \
  X(143, Lower,                  "Lower") \
  X(144, Flip,                   "Flip") \
  X(145, NextPara,               "NextPara") \
  X(146, BegPara,                "BegPara") \
  X(147, EndPara,                "EndPara") \
  X(148, MacroPause,             "MacroPause") \
  X(149, WordSetNames,           "WordSetNames") \
  X(150, WordSetText,            "WordSetText") \
  X(151, Sort,                   "Sort") \
  X(152, GotoColumn,             "GotoColumn") \
  X(153, ResizeWindow,           "ResizeWindow") \
  X(154, CenterLine,             "CenterLine") \
  X(155, FillBlock,              "FillBlock") \
  X(156, JFalse,                 "JFalse") \
  X(157, JTrue,                  "JTrue") \
  X(158, Jump,                   "Jump") \
  X(159, RepeatCmd,              "RepeatCmd") \
  X(160, SetPrintBottomMargin,   "SetPrintBottomMargin") \
  X(161, SetPrintTopMargin,      "SetPrintTopMargin") \
  X(162, ToggleSwap,             "ToggleSwap") \
  X(163, Unused163,              "") \
  X(164, Unused164,              "") \
  X(165, Unused165,              "") \
  X(166, ListFiles,              "ListFiles") \
  X(167, GotoIndent,             "GotoIndent") \
  X(168, InsertOn,               "InsertOn") \
  X(169, AutoindentOn,           "AutoindentOn") \
  X(170, WordwrapOn,             "WordwrapOn") \
  X(171, BeepOn,                 "BeepOn") \
  X(172, BeepOff,                "BeepOff") \
  X(173, ScreenOn,               "ScreenOn") \
  X(174, ScreenOff,              "ScreenOff") \
  X(175, SaveSettings,           "SaveSettings") \
  X(176, RestoreSettings,        "RestoreSettings") \
  X(177, IsBegLine,              "IsBegLine") \
  X(178, IsEndLine,              "IsEndLine") \
  X(179, IsEmptyLine,            "IsEmptyLine") \
  X(180, IsLastLine,             "IsLastLine") \
  X(181, IsFirstLine,            "IsFirstLine") \
  X(182, IsCursorInBlock,        "IsCursorInBlock") \
  X(183, ToggleShowChar,         "ToggleShowChar") \
  X(184, SetPrintDevice,         "SetPrintDevice") \
  X(185, TogglePrintLineNumbers, "TogglePrintLineNumbers") \
  X(186, SetPrintSpacing,        "SetPrintSpacing") \
  X(187, Unused187,              "") \
  X(188, ExpandTabs,             "ExpandTabs") \
  X(189, CompressTabs,           "CompressTabs") \
  X(190, MacroQuit,              "MacroQuit") \
  X(191, MacroQuitTrue,          "MacroQuitTrue") \
  X(192, MacroQuitFalse,         "MacroQuitFalse") \
  X(193, TogglePrintPause,       "TogglePrintPause") \
  X(194, DelScratch,             "DelScratch") \
  X(195, ToggleVarTabs,          "ToggleVarTabs") \
  X(196, SetVarTabs,             "SetVarTabs") \
  X(197, ToggleSortCase,         "ToggleSortCase") \
  X(198, ToggleSortOrder,        "ToggleSortOrder") \
  X(199, SetTabType,             "SetTabType") \
  X(200, IsCursorChar,           "IsCursorChar") \
  X(201, ToggleCenterFinds,      "ToggleCenterFinds") \
  X(202, Unused202,              "")

namespace cmd {
// Expands one list of command rows several times, each time through a different one-line helper
// macro, so that the enum, the count, the shown names and the order check come from the same rows
// and cannot drift apart. Each helper takes a row's three parts and keeps what it needs, and is
// undefined straight after its use. The count comes before the name table and the check, since one
// takes its size and the other its loop bound from it. The compiler works all of it out, so a
// broken list stops the build rather than the running editor.
#define TAVLO_COMMAND_ENUM(byte, id, name) id = byte,
// A row such as X( 11, GotoBlockBeg, "GotoBlockBeg") becomes GotoBlockBeg = 11 here. The enum is
// unscoped, so its values turn into integers by themselves and can index ed.commands directly,
// while the namespace around it keeps cmd::GotoLine apart from the handler function GotoLine. The
// base type holds 0 to 255, and a larger byte would not compile. Two rows with the same identifier
// would not compile either, but two with the same byte would pass here and are caught by
// RowsInByteOrder.
enum Command : std::uint8_t { TAVLO_COMMANDS(TAVLO_COMMAND_ENUM) };
#undef TAVLO_COMMAND_ENUM
}  // namespace cmd

// Bytes 0 to CommandCount - 1 are commands; every byte has a handler in the command table.
#define TAVLO_COMMAND_ONE(byte, id, name) +1
// Every row adds +1 to the leading 0, so three rows would give 0 +1 +1 +1 = 3. This counts rows
// and looks at no byte, so it equals the last byte plus one only while the rows have no gaps.
// Dispatch compares a command byte with it before the table lookup.
constexpr int CommandCount = 0 TAVLO_COMMANDS(TAVLO_COMMAND_ONE);
#undef TAVLO_COMMAND_ONE
// The 203 rows are bytes 0 to 202. A row lost from the end is caught here alone, since the rows
// that remain would still be in order for RowsInByteOrder. Whoever adds a row at the end must
// raise this number with it.
static_assert(CommandCount == 203);

// The shown names by command byte; an unused byte has the empty name, and so has
// ScreenLines25, a command of its own that no list shows.
#define TAVLO_COMMAND_NAME(byte, id, name) name,
// The names are placed by row order and the byte is dropped, so CommandNames[12] is "GotoLine"
// only because that row is the thirteenth. Size and entries come from the same list, so no entry
// is left null: a command without a shown name holds a pointer to "", and code that skips such
// commands must test the first character, not the pointer. Some shown names differ from the
// identifier, as "Dos Shell" does from DosShell, so a search by name must use the spelling held
// here. Being inline, the array is one object for the whole program.
inline constexpr std::array<const char*, CommandCount> CommandNames = {TAVLO_COMMANDS(TAVLO_COMMAND_NAME)};
#undef TAVLO_COMMAND_NAME

namespace detail {
// The rows must run from 0 up without gaps, so that a row's place is its byte.
#define TAVLO_COMMAND_BYTE(byte, id, name) byte,
// Keeps the byte column in the order the rows are written, which the enum does not record. The
// array has one element per row and so exactly CommandCount elements.
constexpr int CommandRowBytes[] = {TAVLO_COMMANDS(TAVLO_COMMAND_BYTE)};
#undef TAVLO_COMMAND_BYTE
// Compares each row's place with its byte and stops at the first difference. If the row for 54
// were missing, the row for 55 would stand at place 54 and the answer would be false; a repeated
// byte or two swapped rows show up in the same way. It is constexpr so that the static_assert
// below can run it.
constexpr bool RowsInByteOrder() {
  // The bound matches the array's length, since both come from the same rows. An index past the
  // end would not be a constant expression, and the build would fail.
  for (int i = 0; i < CommandCount; ++i)
    if (CommandRowBytes[i] != i) return false;
  // Getting here means that row i holds byte i for each i, so the bytes are distinct and the
  // highest is CommandCount - 1. That is what lets a command byte index CommandNames directly.
  return true;
}
// Runs wherever this header is included and costs nothing in the program. Sorting the rows by
// name, for example, fails here instead of giving commands each other's names. It sees order only:
// a row put in the middle with the later ones renumbered would pass, although bytes already stored
// in macro files would then stand for other commands.
static_assert(RowsInByteOrder(), "command rows out of byte order");
}  // namespace detail

}  // namespace tavlo
