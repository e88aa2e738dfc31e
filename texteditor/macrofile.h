// Macro files: the user macro table on disk behind a header of magic and version, read
// with its key bindings (MacroRead, -L), written (MacroWrite), and the scrap macro of -E.
#pragma once

#include <cstddef>

#include "texteditor/editor.h"

namespace tavlo {

constexpr u16 MacroFileVersion = 18;
constexpr std::size_t MacroHeaderSize = 7;  // FFh FFh "JUB" version

// Whether the data part of a macro file holds whole entries of sound code (up to an end
// mark, if any); used receives the length of the entries.
bool MacroDataSound(const u8* data, std::size_t length, std::size_t& used);
// Replaces the user table by the file's macros, binding their keys: 1 on success;
// otherwise the table stays as it was and an error box has said why (an empty file says
// nothing).
s16 ReadMacroFile(Editor& ed, const char* name);
// -E: the first entry of the file becomes the scrap macro, run as the first command. A
// file that cannot be opened is named in an error box with the reason.
s16 ReadScrapFile(Editor& ed, const char* name);
s16 MacroRead(Editor& ed);
s16 MacroWrite(Editor& ed);

}  // namespace tavlo
