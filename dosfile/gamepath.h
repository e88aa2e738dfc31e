// Game-directory names: DOS names read from data or typed by a user, mapped onto host files.
//
// A DOS name compares without regard to case, takes '\' and '/' alike as separators and
// never leads outside the directory it is resolved in: an absolute name, a drive letter or
// a ".." that climbs above the base is refused. Where a program confines its data to the
// directory (the engine's game files), a symbolic link that leads outside it is refused
// the same way; elsewhere links are followed wherever they lead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace dosfile {

// How the symbolic links met on the way to a file are taken.
enum class links {
  follow,   // wherever they lead
  confine,  // only while what they lead to lies inside the base directory
};

// The components of a DOS name, or nothing when the name would leave its base directory
// (absolute, drive letter, "..", empty).
std::optional<std::vector<std::string>> split(const std::string& dosname);

// True when split() accepts the name.
bool inside(const std::string& dosname);

// True when the name stays inside base: split() accepts it and, with links::confine, no
// symbolic link on the way to what exists of it leads outside base.
bool inside(const std::string& dosname, const std::string& base, links rule);

// The host path of an existing file (or directory) named by dosname below base, each
// component matched case-insensitively (an exact match wins over a case-folded one).
std::optional<std::string> find(const std::string& dosname, const std::string& base = ".",
                                links rule = links::follow);

// The host path to create or replace: the existing file when there is one, else the
// directories resolved and the last component as the data names it, in upper case as DOS
// would have stored it. Nothing when the name leaves base or a directory is missing.
std::optional<std::string> target(const std::string& dosname, const std::string& base = ".",
                                  links rule = links::follow);

// fopen through find() (for reading) or target() (for "w"/"a" modes). nullptr on failure.
FILE* open(const std::string& dosname, const char* mode, const std::string& base = ".",
           links rule = links::follow);

// The whole file, or nothing when it cannot be found or read.
std::optional<std::vector<std::uint8_t>> readall(const std::string& dosname,
                                                 const std::string& base = ".",
                                                 links rule = links::follow);

// A name a user typed (on a command line, at a prompt) is the user's own: taken as given,
// relative to the current directory or absolute. When no file has that name, an entry of
// the same directory whose name differs only in case is taken instead; else the name as
// typed, for a file still to be made.
std::string typedname(const std::string& name);

// The whole host file at path into bytes: 0, or the system's reason it could not be read
// (EISDIR for a directory).
int readhost(const std::string& path, std::vector<std::uint8_t>& bytes);

// What a file that is not a plain file is: "Is a directory", "Is a named pipe", "Is a
// device", "Is a socket".
const char* notplainkind(unsigned mode);
// For a name that exists and is not a plain file, what it is (as notplainkind says); nothing
// for a plain file or a name that names nothing. Looked at without opening it, so a named
// pipe or a device is never waited on.
std::optional<std::string> notplain(const std::string& path);

// Why a file of a directory whose links are confined (links::confine) may not be opened
// there: "it leads outside the game directory" for a name or a link that leads out, what
// it is (as notplain says) for one that is no plain file; nothing for a plain file inside,
// a link inside to one, and a name that names nothing yet. Nothing is opened to tell.
std::optional<std::string> refusal(const std::string& dosname, const std::string& base = ".");

// Opens the host file at path for reading only when it is a plain file: a descriptor, or -1
// with why set to what the name is instead (as notplain says) or the system's reason. A
// named pipe or a device is never waited on, also when one takes the name's place between
// the look and the opening.
int openplain(const std::string& path, std::string& why);

// Reads at most limit bytes from the descriptor into bytes: 0, or the system's reason.
int readupto(int fd, std::uint64_t limit, std::vector<std::uint8_t>& bytes);

// Case-insensitive comparison of two names, the way DOS compares them.
bool sameName(const std::string& a, const std::string& b);

}  // namespace dosfile
