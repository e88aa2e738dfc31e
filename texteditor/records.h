// File and window records in far memory, the ring of files and buffers, and the cursor
// and column primitives that every movement command uses.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

FileRecord readFileRecord(Editor& ed, FarPtr p);
void writeFileRecord(Editor& ed, FarPtr p, const FileRecord& r);
WindowRecord readWindowRecord(Editor& ed, FarPtr p);
void writeWindowRecord(Editor& ed, FarPtr p, const WindowRecord& r);

// Stores the working copy into the current record. 0 when the line buffer could not be
// stored: the caller must then stay on this file, or the edits would be lost.
u8 StoreFile(Editor& ed);
void LoadFile(Editor& ed);
void SaveWindowView(Editor& ed);
void StoreWindow(Editor& ed);
void LoadWindow(Editor& ed);
u8 SelectFileById(Editor& ed, u16 id);
u16 FindFileByName(Editor& ed, const char* name);
u16 CreateRecord(Editor& ed, const char* name, u8 type);
u16 CreateFile(Editor& ed, const char* name, u8 type);
u16 FindOrCreate(Editor& ed, const char* name, u8 type);
u8 NextFileRecord(Editor& ed, bool backwards);
u8 AnyModified(Editor& ed);
void CloseFile(Editor& ed, u16 id);
void SetTabsByExt(Editor& ed);
// The cursor line's text, or its part inside the marked block; the pointer is into far
// memory for mode 0, into the line buffer otherwise.
const u8* LineOrBlockText(Editor& ed, u8 mode, u16& length);

// Cursor primitives on the current file and window: 1 when something moved.
u8 SetColumn(Editor& ed, int c);
u8 SetCursorX(Editor& ed, int x);
u8 ShiftView(Editor& ed, int delta);
u8 ColumnLeft(Editor& ed);
u8 ColumnRight(Editor& ed);
u8 ColumnRightInText(Editor& ed);
u8 LineDown(Editor& ed);
u8 LineUp(Editor& ed);
u8 GotoLineCol(Editor& ed, u16 line, int column);
u8 SetCursorRow(Editor& ed, int r);
u8 ShowColumnSpan(Editor& ed, int n);
u8 LineInBlock(Editor& ed);

s16 BegLine(Editor& ed);
s16 EndLine(Editor& ed);
s16 BegFile(Editor& ed);
s16 EndFile(Editor& ed);

}  // namespace tavlo
