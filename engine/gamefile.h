// The engine's game files: its own fixed names and every name its data gives, looked up in
// the game directory (the current directory). A symbolic link is followed only while it
// leads to a place inside that directory; one that leads out is refused like any other
// name that leaves it. Only plain files are read: a named pipe or a device would be waited
// on for ever, and Alt+X with it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dosfile/gamepath.h"

namespace kolma::gamefile {

// The name stays inside the game directory, its links followed.
inline bool inside(const std::string& name) { return dosfile::inside(name, ".", dosfile::links::confine); }

// The host path of an existing game file.
inline std::optional<std::string> find(const std::string& name) {
  return dosfile::find(name, ".", dosfile::links::confine);
}

// The host path to create or replace.
inline std::optional<std::string> target(const std::string& name) {
  return dosfile::target(name, ".", dosfile::links::confine);
}

// fopen of a game file; for reading, of a plain file only. nullptr otherwise.
FILE* open(const std::string& name, const char* mode);

// The whole of a plain game file, or nothing when it cannot be opened or read. Of a file
// longer than largest bytes no more than largest + 1 bytes are read: the caller refuses it
// as damaged (a kind whose reader takes only what it needs ignores the rest).
std::optional<std::vector<std::uint8_t>> readall(
    const std::string& name, std::uint64_t largest = std::numeric_limits<std::uint64_t>::max());

// Why a name is no game file that can be read, for the message a missing file gets: "it
// leads outside the game directory", what the name is instead ("Is a named pipe"), or
// nothing when there is simply no file of that name.
std::optional<std::string> whynot(const std::string& name);

// The message a missing file gets, with the reason when there is one:
// "Could not open specified MAP file. (TEST.MAP: Is a named pipe)".
std::string unopened(const std::string& message, const std::string& name);

// The reason a file of more than largest bytes is refused, for the message a damaged file
// of its kind gets.
std::string toolong(std::uint64_t largest);

}  // namespace kolma::gamefile
