// Writing text files: a whole file or the marked block, and the save that never puts the
// old file at risk.
#pragma once

#include <functional>
#include <string>

#include "texteditor/editor.h"

namespace tavlo {

// The lines a write or a print takes: the whole file (mode 0), or the lines of the
// marked block (a character block that ends in column 1 does not take that line).
bool LineRange(Editor& ed, u8 mode, u16& first, u16& last);
// Writes the file's lines (mode 0) or the marked block (mode 1) to an open handle; 0 and
// an error box on failure.
u8 WriteLinesTo(Editor& ed, int handle, u8 mode);
// A write's error that means the disk (or the file's room on it) is full.
bool DiskFull(int error);
// Writes name anew through a temporary file beside it that then takes its place: the old
// file keeps its text until the new one is whole on the disk, and its permissions pass to
// the new one. With backup set the old text is kept under the backup name too. 1 on
// success; otherwise the old file is as it was and an error box has said why.
u8 ReplaceFileSafely(Editor& ed, const std::string& name, u8 mode, bool backup);
// The same for any content: write fills the new file's handle (1 on success, else 0 after
// its own error box). openFailed, when given, tells a new file that could not be made
// from a failure later on.
u8 ReplaceFileWith(Editor& ed, const std::string& name, const std::function<u8(int handle)>& write, bool backup,
                   bool* openFailed = nullptr);
// Appends the lines to name; a failure takes the file back to its old length.
u8 AppendLines(Editor& ed, const std::string& name, u8 mode);
// The name WriteLines of a file: append, or write anew safely.
u8 WriteLines(Editor& ed, const std::string& name, bool append, u8 mode);
// Blanks compressed to tabs in the lines that a save or a block write takes.
void CompressForWrite(Editor& ed, u8 mode);

s16 SaveFile(Editor& ed);

}  // namespace tavlo
