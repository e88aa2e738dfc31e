// The editor's settings block with its shipped values: kept in the program and never
// written back; toggle commands and prompts change them while the editor runs.
#pragma once

#include <array>
#include <cstdint>

namespace tavlo {

struct TabByExt {
  char ext[5];  // with its dot, NUL-terminated
  std::uint16_t pTab;
  std::uint16_t cTab;
};

struct Settings {
  std::uint16_t StackSize = 2048;
  std::uint8_t LineEnd[2] = {0x0D, 0x0A};
  std::uint8_t EofByte = 0x1A;
  // Attributes 1 to 13 at indices 0 to 12 (the low byte of each word is the attribute).
  std::array<std::uint16_t, 13> ScreenAttrs = {0x70, 0x70, 0x07, 0x70, 0x0F, 0x0F, 0x0F,
                                               0x0F, 0x09, 0x0F, 0x70, 0x0F, 0x70};
  std::array<std::uint16_t, 13> ColorAttrs = {0x2E, 0x04, 0x07, 0x1D, 0x1E, 0x1F, 0x5D,
                                              0x70, 0x3B, 0x70, 0x20, 0x0F, 0x71};
  std::uint8_t ColorMode = 2;
  std::uint16_t DefaultPTab = 2;
  std::uint16_t DefaultCTab = 2;
  std::uint16_t ScreenRows = 25;
  std::uint16_t RightMargin = 75;
  std::uint16_t KillMax = 30;
  std::uint16_t HeapReserve = 0;
  std::uint16_t PrintLeftMargin = 5;
  std::uint16_t PrintPageLength = 55;
  std::uint8_t ScrollStep = 1;
  std::uint8_t RawE0Scan = 0;
  std::uint8_t StatusLinePos = 0;
  std::uint8_t SnowCheck = 0;
  std::uint8_t TrimTrailing = 1;
  std::uint8_t WriteEofByte = 0;
  std::uint8_t ScreenFrame = 0;
  std::uint8_t SaveDosScreen = 1;
  std::uint8_t Backups = 0;
  std::uint8_t Wordwrap = 1;
  std::uint8_t Insert = 1;
  std::uint8_t Autoindent = 1;
  std::uint8_t CmdLineFlags = 1;
  std::uint8_t PromptFlags = 1;
  std::uint8_t EnterMatching = 0;
  std::uint8_t CModeByExtension = 1;
  std::uint8_t TabType = 1;
  std::uint8_t EditAfterSplit = 0;
  std::uint8_t CloseQuitWindows = 1;
  std::uint8_t ShowEofMarker = 1;
  std::uint8_t PasteCursorMode = 0;
  std::uint8_t EnterNoSplit = 0;
  std::uint8_t AskForNewFiles = 1;
  std::uint8_t DelJoinsLines = 1;
  std::uint8_t PrintFormFeed = 1;
  std::uint8_t EscapeMenu = 1;
  std::uint8_t TabsExpand = 1;
  std::uint8_t InsertCursor = 1;
  std::uint8_t EnhancedKeys = 1;
  std::uint8_t LineIfNoBlock = 1;
  std::uint8_t TabsOut = 0;
  char MatchPairs[8] = {'(', '[', '"', '{', ')', ']', '"', '}'};
  char FindDefaults[6] = "IG";
  char ReplaceDefaults[8] = "IG";
  char DefaultExts[6][5] = {".cpp", ".hpp", ".h", ".c", ".txt", ".doc"};
  TabByExt TabsByExt[6] = {{".cpp", 2, 2}, {".hpp", 2, 2}, {".c", 2, 2},
                           {".h", 2, 2},   {".txt", 5, 5}, {".doc", 5, 5}};
  std::uint8_t StatusChars[2] = {0x20, 0x03};
  std::uint8_t IndentFromAbove = 0;
  std::uint8_t CursorShapeMode = 0;
  std::uint8_t Swap = 2;
  char SwapDrive = 'C';
  std::uint8_t Beep = 0;
  std::uint16_t PrintTopMargin = 5;
  std::uint16_t PrintBottomMargin = 60;
  std::uint8_t RestoreStartDir = 1;
  std::uint8_t PromptTag = 0;
  std::uint8_t TabKeyMode = 0;
  std::uint8_t ShowCharValue = 0;
  std::uint8_t PrintDeviceKind = 2;
  char PrintDevice[60] = "LPT1";
  // What "Prn" and "lpt1" to "lpt3" (index 0 to 3) print to on this system: the device
  // path when one is set, else the print command, given the printer's name when one is
  // set (without one the command's default printer).
  char PrintCommand[32] = "lp";
  char PrinterNames[4][32] = {};
  char PrinterPaths[4][60] = {};
  std::uint8_t PrintLineNumbers = 0;
  std::uint8_t PrintSpacing = 1;
  std::uint8_t DateFormat = 1;
  char DateSep = '-';
  std::uint8_t TimeFormat = 1;
  char TimeSep = ':';
  std::uint8_t CenterFinds = 1;
  std::uint8_t ScreenLineMode = 2;
  std::uint8_t PrintPause = 0;
  std::array<std::uint8_t, 32> VarTabStops = {0x54, 0x55, 0x55, 0x55, 0x55, 0x01};
  std::uint8_t SortFlags = 0;
  char BackupExt[5] = ".bak";
  const char* CModeExts[6] = {"c", "h", "cpp", "hpp", "cxx", "hxx"};
  // Word characters: [0] letters, digits and '_'; [1] the characters of file names.
  std::array<std::array<std::uint8_t, 32>, 2> WordSet = defaultWordSets();
  int WordSetSelected = 0;

  static std::array<std::array<std::uint8_t, 32>, 2> defaultWordSets();
};

}  // namespace tavlo
