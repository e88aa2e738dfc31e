// Typed file names made into full names: relative names joined to the current directory,
// "." and ".." resolved, a directory made into a pattern of its files; the resolution of
// a typed name into an existing file, a new one or a cancelled pick; the directory picker.
// Names keep their case and length; they are never cut.
#pragma once

#include <string>

#include "texteditor/editor.h"

namespace tavlo {

// The longest full name a file record holds (without its NUL).
constexpr std::size_t MaxNameLength = 79;

// 1 on success: name is the full name (a pattern when it holds wildcards) and directory
// the directory part with its final '/'. 0 when the name is too long for a record or the
// system refused to look at it (error: its error number, or 0).
u8 NormalizeName(const char* text, std::string& name, std::string& directory, int& error);
// 0 the file exists (name becomes its full name, or the file picked), 1 not found (name
// stays as typed), 2 nothing to take: the pick was cancelled, or the name was refused
// with "Open error." (too long for a record, or the system would not look at it). Only the first word is a name:
// when more was typed an error box says which name is taken.
int ResolveName(Editor& ed, std::string& name);
// Lists the directory of the pattern to choose a file or walk into directories; 1 when a
// file was chosen (its full name in name).
u8 DirectoryPicker(Editor& ed, std::string pattern, std::string& name);

}  // namespace tavlo
