// Opening the files named on the command line or at the prompt, loading their text, and
// the file commands.
#pragma once

#include <string>

#include "texteditor/editor.h"

namespace tavlo {

// Result codes: 0 success, −1 nothing named, −2 a file could not be opened, −6 out of memory.
int LoadFileList(Editor& ed, char* text, u8 flags);
int OpenFileRecord(Editor& ed, const char* name, char* firstName);
int ActivateFile(Editor& ed);
int ActivateByName(Editor& ed, const char* name);
// Reads a text file into the current file behind the cursor line.
int LoadTextFile(Editor& ed, const char* name);
// Whether a file open in the editor is this file on the disk (by its name or another
// spelling of it, a link included).
bool IsOpenFile(Editor& ed, const std::string& name);

s16 EditFile(Editor& ed);
s16 NextFile(Editor& ed);
s16 PrevFile(Editor& ed);
s16 ChangeFilename(Editor& ed);
s16 ReadBlock(Editor& ed);
s16 WriteBlock(Editor& ed);
s16 ForceQuitFile(Editor& ed);
s16 QuitFile(Editor& ed);
s16 ExitFile(Editor& ed);
s16 SaveAndQuitFile(Editor& ed);
s16 GlobalExit(Editor& ed);
s16 GlobalFile(Editor& ed);
s16 QuitAll(Editor& ed);
s16 GlobalSave(Editor& ed);

}  // namespace tavlo
