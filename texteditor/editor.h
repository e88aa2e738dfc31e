// The whole state of the editor, in a few named structs that a test can set up and throw
// away. Every module of the editor works on one Editor; nothing lives in globals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "textscreen/textbackend.h"
#include "textscreen/textcells.h"
#include "texteditor/commandbytes.h"
#include "texteditor/farheap.h"
#include "texteditor/settings.h"

namespace tavlo {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using s16 = std::int16_t;

constexpr int LineMax = 1000;  // columns of the current-line buffer

// A file, scratch buffer or kill buffer: kept packed in far memory (FileRecordSize bytes,
// fields in this order); the current one is worked on in the copy Editor::files.cur.
struct FileRecord {
  FarPtr next = 0, prev = 0;
  FarPtr killBuffer = 0;  // files only
  u16 id = 0;
  u16 cursorX = 0;       // screen column of the cursor inside the window
  u16 cursorRow = 0;     // window row of the cursor line
  u16 column = 0;        // cursor column in the line, 1 to 1000
  u16 scrollOffset = 0;  // columns scrolled off to the left: column − cursorX
  u16 lineNo = 0;        // current line, 1-based; lineCount + 1 is the end-of-file row
  FarPtr curNode = 0;    // null on the end-of-file row
  FarPtr sentinel = 0;
  u16 lineCount = 0;
  u16 pTabWidth = 0, cTabWidth = 0;
  u16 savedLine = 0, savedColumn = 0, savedRow = 0;  // position before the last move
  u16 blockWidth = 0;                                // scratch buffers: column block width
  u8 type = 0;       // 0 file, 1 scratch buffer, 2 kill buffer
  u8 blockType = 4;  // scratch buffers: the kind of block held
  u8 pasteFlag = 0;
  char name[80] = {};
  u8 modified = 0, loaded = 0, partial = 0, isNew = 0, cMode = 0;
  u16 attributes = 0;  // bit 0 read-only
  u8 scratchFlag = 0;
};
constexpr std::uint32_t FileRecordSize = 137;
enum RecordType : u8 { TypeFile = 0, TypeScratch = 1, TypeKill = 2 };

// What a window remembers of its file, so that two windows on one file keep their places.
struct WindowView {
  u16 fileId = 0, cursorX = 0, cursorRow = 0, column = 0, scrollOffset = 0, lineNo = 0;
  FarPtr curNode = 0;
};

// A screen window: packed in far memory (WindowRecordSize bytes); the current one is
// worked on in Editor::windows.cur.
struct WindowRecord {
  FarPtr next = 0, prev = 0;
  u16 left = 0, top = 0, right = 0, bottom = 0;  // 1-based, status line included
  u16 height = 0, rows = 0, width = 0;
  u16 statusRow = 0;
  u16 maxRow = 0;
  u16 id = 0;
  FarPtr file = 0;
  WindowView view;
};
constexpr std::uint32_t WindowRecordSize = 48;

// The one buffer that holds the cursor line while it is edited.
struct LineBuffer {
  std::array<u8, LineMax> text{};
  u16 length = 0;
  u8 dirty = 0;
};

struct FileState {
  FarPtr current = 0;  // the current record (0: none)
  FileRecord cur;      // its working copy (CurFile)
  u16 recordCount = 0, fileCount = 0, scratchCount = 0;
  u16 idCounter = 0;
  FarPtr scrap = 0;  // "++sys1++"
  FarPtr sys2 = 0;   // "++sys2++"
};

struct WindowState {
  FarPtr current = 0;
  WindowRecord cur;  // working copy (CurWindow)
  u16 count = 0;
  u16 idCounter = 0;
  u8 zoomed = 0;
  u16 zoomLeft = 0, zoomTop = 0, zoomRight = 0, zoomBottom = 0;
  // Redraw requests and what was drawn last.
  u8 statusRebuild = 1;
  u8 allRows = 1;
  u8 lineChanged = 0;
  u8 keepMessage = 0;
  u16 lastRow = 0;
  u8 redrawAllWindows = 0;  // every window, not only the current one
  // The status line image shared by all windows, and what of it was drawn last, so that
  // only the fields that changed are drawn again.
  std::array<char, 132> statusImage{};
  u16 shownLine = 0xFFFF, shownColumn = 0xFFFF;  // 0xFFFF: not shown
  u8 shownModified = 0;
  u16 shownFree = 0;
};

// The marked block (its commands build on it); the line store keeps it in step.
struct BlockState {
  u16 fileId = 0;  // 0: no block
  u16 beginLine = 0, beginColumn = 0, endLine = 0, endColumn = 0;
  u8 type = 0;  // 0, 1 character block (0: its end includes the cursor), 2 lines, 3 columns, 4 none
  u16 anchorLine = 0;
  u8 anchorDropped = 0;  // marking: the block follows the cursor until the second mark
  u8 tracking = 0;  // adjust the block when lines are deleted
  u16 anchorColumn = 0;
};

struct KeyRecord {
  u8 ch = 0;
  u8 scan = 0;
  u8 command = 0;
  u16 keyIndex = 0;
};

struct KeyState {
  u8 EnhancedMode = 0;  // 0 or 10h
  u8 RawE0Scan = 0;
  u16 MacroPrefix = 0, LastMacroPrefix = 0;
  std::array<u8, 80> typeAhead{};
  u16 typeAheadPos = 0, typeAheadCount = 0;
  u8 RunScrapAtStart = 0;
  std::array<u8, 305> KeyTable{};
  std::array<u8, 256> TwoKeyTable{};
  u8 multitasker = 0;
};

// Keyboard macro playback and recording, as GetCommand sees them.
struct MacroState {
  u8 playing = 0, paused = 0, recording = 0, justEnded = 0;
  u8 skipNext = 0;  // the menu bar asked not to record the next command
  // The user's macro table: entries (length, key, prefix, code) packed from the start;
  // the first 4096 − MacroFree bytes are used.
  std::array<u8, 4096> UserMacros{};
  u16 MacroFree = 4096;
  // RecordBuffer: the recording, kept as the scrap macro once it ends (its prefix is 0).
  u16 recordLength = 0, recordKey = 0x7FFF;
  std::array<u8, 500> recordCode{};
  // The macro being played: a copy of its code, so that a table changed while it plays
  // cannot move the code under it. MacroPos is the next byte.
  std::array<u8, 4096> playCode{};
  u16 MacroPos = 0, MacroLen = 0;
  u8 jumpFetched = 0;  // the command just fetched is a jump of the playing macro
  u16 fetchedAt = 0;   // where the command just fetched starts in the code
};

struct LoopState {
  KeyRecord CurrentKey, LastCommand, MacroStartKey;
  u8 CommandByte = 0;
  s16 LastResult = 0;
  u16 RepeatCount = 0;
  u16 MacroRepeatCount = 0;
  u8 commandWait = 0;  // the command loop waits for the first key of a command
  u8 PendingCommand = 0;
  u8 BreakFlag = 0;
  u8 RestartFlag = 0;
  u8 GlobalOp = 0;
  u8 ScreenUpdatesOff = 0;
  char ProgramPath[80] = {};
  u8 StartDrive = 0;
  char StartDir[80] = {};
  char TempName[16] = {};
  u16 lastFileCount = 0;
  u8 redrawForced = 0;
  char repeatAnswer[5] = {};  // the count RepeatCmd was given last
  u16 savedLine = 0, savedRow = 0, savedColumn = 0;  // snapshot before a command
};

// What the screen layer knows of the display and where it writes.
struct ScreenInfo {
  u16 rows = 25, columns = 80;
  u8 mode = 3, page = 0;
  u8 egaOrVga = 1, ega = 0, vga = 1, multitasker = 0, snowCheck = 0;
  u16 userRows = 0, userColumns = 0;
  u16 userCursorRow = 0, userCursorColumn = 0;
  u8 userAttr = 0x07;
};

struct OutputWindow {
  u16 left = 1, top = 1, right = 80, bottom = 25;
  u16 width = 80, height = 25;
  u16 writeColumn = 1, writeRow = 1;
  u8 attr = 0x07;
};

struct PopupEntry {
  u16 size = 0;
  u16 left = 0, top = 0, right = 0, bottom = 0;
  u16 writeColumn = 0, writeRow = 0;
  u8 framed = 0;
  FarPtr cells = 0;
  u16 boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;  // the rectangle saved in cells
  u8 attr = 0;  // the attribute before opening
};

struct ScreenState {
  ScreenInfo info;
  OutputWindow out;
  textscreen::TextScreen cells;  // the video memory
  std::array<PopupEntry, 4> popups{};
  u16 popupDepth = 0;
  u8 started = 0;  // StartScreen ran once
  char joinBuffer[80] = {};  // JoinStrings' one result, overwritten by every call
};

// Names and options of the file commands.
struct FileIoState {
  char LastFileNames[80] = {};
  u16 gotoLine = 0;
  // The directory picker's last pattern and the entry chosen in it.
  std::string pickerPattern;
  u16 pickerChoice = 0;
  // Stands in for write(2) while a file is saved, so that tests can make a disk fill up.
  long (*writeHook)(int fd, const void* data, unsigned long count) = nullptr;
};

// The editing commands' own state: the characters that DelToEol and DelRtWord gather for
// the kill buffer, and the previous answers of the goto prompts.
struct EditState {
  std::array<u8, LineMax> accumulator{};
  s16 accLength = 0;
  u8 accumulate = 0;
  char gotoLineAnswer[6] = {};
  char gotoColumnAnswer[5] = {};
  char fillAnswer[2] = {};  // FillBlock's character
};

// The search and its options, kept for RepeatFind until the editor ends.
struct SearchState {
  u8 lastKind = 0;  // 0 none, 1 Find, 2 Replace
  char text[60] = {};
  s16 length = 0;
  std::array<u8, 118> folded{};  // each character's lower-case and upper-case form
  char replacement[60] = {};
  s16 replacementLength = 0;
  char options[9] = {};
  u8 back = 0, ignoreCase = 0, wholeWords = 0, noPrompting = 0, global = 0, local = 0, counted = 0;
  std::uint32_t count = 0;
  u8 inReplace = 0;
};

// What the menus keep from one opening to the next: each list's selection and closing
// command, the bar's menu used last, and the pull-downs' item texts with their marks.
struct MenuMemory {
  u16 selection = 1;
  u8 lastCommand = cmd::NoCommand;
};
struct MenuState {
  std::array<MenuMemory, 20> lists{};
  u8 lastMenu = 1;  // 1-based
  std::array<std::vector<u8>, 9> pullDownItems{};
  u16 consumed = 0;  // macro entries read while the menu ran
};

// Paragraph reformatting, box drawing and the modes a macro saves and restores.
struct TextCommandState {
  s16 wrapIndent = 1;     // the column continuation lines start at (WrapIndent)
  u8 wordBoundary = 0;    // while WrapPara joins: JoinLine cuts a long line at a blank
  u8 boxDraw = 0;         // the cursor keys draw lines
  u16 boxStyle = 1;       // 1 single, 2 double top, 3 double side, 4 double, 5 eraser
  // ScreenUpdatesOff, Beep, Wordwrap, Autoindent and Insert as SaveSettings found them.
  std::array<u8, 5> savedModes{};
};

// The shell commands: ExecuteCommand's last command line.
struct ShellState {
  char executeAnswer[79] = {};
  u8 handedOver = 0;  // the terminal is the user's while a child runs or its output shows
};

struct Editor;
// A command handler: works on the editor's current file, window and line buffer and on
// CurrentKey; non-zero for success.
using Handler = s16 (*)(Editor&);

struct Editor {
  Settings set;
  DosMemory dos;
  FarHeap heap;
  LineBuffer line;
  FileState files;
  WindowState windows;
  BlockState block;
  KeyState keys;
  MacroState macros;
  LoopState loop;
  ScreenState screen;
  FileIoState fileio;
  EditState edit;
  TextCommandState text;
  MenuState menus;
  ShellState shell;
  SearchState search;
  // The environment block: NAME=value strings, each NUL-terminated, an empty one at the end.
  std::vector<char> environment;
  // The command line behind the program's name, its words joined by blanks.
  std::string commandTail;
  textscreen::TextBackend backend;
  // The handler of every command byte 0 to 202.
  std::array<Handler, CommandCount> commands{};
};

// Settings attribute n (1 to 13).
inline u8 attr(const Editor& ed, int n) { return static_cast<u8>(ed.set.ScreenAttrs[n - 1] & 0xFF); }

}  // namespace tavlo
