// Line storage: every file's lines as a circular doubly linked list of nodes in far
// memory, and the current-line buffer that holds the cursor line while it is edited.
#pragma once

#include <cstdint>
#include <vector>

#include "texteditor/editor.h"

namespace tavlo {

// Node layout: next (4 bytes), prev (4), length word (2; bit 15 marks a piece of a line),
// then the text.
constexpr std::uint32_t NodeHeader = 10;
constexpr u16 PartialLine = 0x8000;
inline std::uint32_t nodeBlockSize(u16 length) { return granule((length & 0x7FFFu) + NodeHeader); }

FarPtr nodeNext(Editor& ed, FarPtr node);
FarPtr nodePrev(Editor& ed, FarPtr node);
u16 nodeLength(Editor& ed, FarPtr node);
const u8* nodeText(Editor& ed, FarPtr node);

u16 LineLength(Editor& ed);
FarPtr LineText(Editor& ed);
FarPtr AllocLine(Editor& ed, u16 length);
void FreeLine(Editor& ed, FarPtr node);
void UnlinkLine(Editor& ed, FarPtr node);
// Stores the buffer into the list when it is dirty. When no memory is left the edits stay
// in the buffer, still marked dirty, and 0 is returned: callers must not move away.
u8 FlushLine(Editor& ed);
u8 EnsureLine(Editor& ed);
u8 StepNext(Editor& ed);
u8 StepPrev(Editor& ed);
u8 SetLineNo(Editor& ed, u16 n);
u8 NextLine(Editor& ed);
u8 PrevLine(Editor& ed);
u8 GotoLineNo(Editor& ed, u16 n);
void LoadLine(Editor& ed);
// The stored text as the buffer holds it (at most LineMax columns): tabs expanded when
// TabsExpand is on and the whole line fits expanded, the bytes as stored otherwise.
u16 BufferText(const Editor& ed, const u8* text, u16 length, u8* out, u16 tabWidth);
// A stored line of the current file as the buffer would hold it.
std::vector<u8> BufferedNodeText(Editor& ed, FarPtr node);
FarPtr InsertNodeAfter(Editor& ed, u16 length, const u8* text, FileRecord& file);
u8 InsertLineAfter(Editor& ed, u16 length, const u8* text);
u8 InsertLineBefore(Editor& ed, u16 length, const u8* text);
u8 DeleteCurLine(Editor& ed);
// kill is a record in far memory (a kill buffer or a scratch buffer).
u8 AddToKillBuffer(Editor& ed, FarPtr kill, u16 length, const u8* text);
void FreeAllLines(Editor& ed);
void FreeAllLinesOf(Editor& ed, FileRecord& file);
enum AdjustKind { LinesInserted = 0, LineDeleted = 1, NodeReplaced = 2 };
void AdjustWindows(Editor& ed, AdjustKind kind, const FileRecord& file, u16 amount);

}  // namespace tavlo
