// The engine's game files: its own fixed names and every name its data gives, looked up in
// the game directory (the current directory). A symbolic link is followed only while it
// leads to a place inside that directory; one that leads out is refused like any other
// name that leaves it.
#pragma once

#include <cstdint>
#include <cstdio>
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

inline FILE* open(const std::string& name, const char* mode) {
  return dosfile::open(name, mode, ".", dosfile::links::confine);
}

inline std::optional<std::vector<std::uint8_t>> readall(const std::string& name) {
  return dosfile::readall(name, ".", dosfile::links::confine);
}

}  // namespace kolma::gamefile
