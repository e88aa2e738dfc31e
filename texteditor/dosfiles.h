// The file services the editor uses, one thin layer over the system's: every call
// answers 0 or the system's error number, nothing aborts. Names keep their case and
// length; '/' separates the parts of a path.
#pragma once

#include <string>
#include <vector>

#include "texteditor/editor.h"

namespace tavlo {

enum DosAttribute : u16 { AttrReadOnly = 0x01, AttrDirectory = 0x10 };

// Mode 'w' creates or truncates, 'r' opens for reading, any other letter opens for
// reading and writing at the end of the file.
int DosOpen(const char* name, char mode, int& handle);
// DosOpen for a file that must be a plain file: opening never waits (a named pipe or a
// device would block), and anything else is refused with ENOTSUP and its kind in reason.
int DosOpenRegular(const char* name, char mode, int& handle, std::string& reason);
// What a name that is not a plain file is: "Is a directory", "Is a named pipe", ...
const char* NotRegularReason(unsigned mode);
// "Open error." followed by its reason: the kind of a name that is not a plain file
// (ENOTSUP from DosOpenRegular), else the system's text of the error.
std::string OpenErrorText(int error, const std::string& kind = "");
int DosRead(int handle, u8* buffer, std::size_t count, std::size_t& done);
// Writes through the editor's write seam (tests make a disk fill up with it).
int DosWrite(Editor& ed, int handle, const u8* buffer, std::size_t count, std::size_t& done);
int DosClose(int handle);
int DosDelete(const char* name);
int DosRename(const char* from, const char* to);
// The attributes of a name: read-only when nobody may write it, directory.
int DosGetAttributes(const char* name, u16& attributes);

struct FoundEntry {
  std::string name;
  bool directory = false;
};
// The entries of a directory whose names match a pattern of '*' and '?' (names starting
// with a dot only when the pattern does), in name order; plain files only unless
// directories are asked for.
std::vector<FoundEntry> DosFindAll(const std::string& directory, const std::string& pattern, bool directories);

// A name without its directory, and the directory with its final '/' ("" for none).
std::string BaseName(const std::string& path);
std::string DirName(const std::string& path);

}  // namespace tavlo
