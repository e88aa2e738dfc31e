// Break handling around the editor's run, and reading environment variables.
#include "texteditor/vectors.h"

#include <cstring>
#include <string>

namespace tavlo {

// Keeps a private copy of the process environment as consecutive NUL-ended strings, built by
// TakeEnvironment and scanned by GetEnv; of the break hooks, only InstallVectors acts, by clearing
// BreakFlag.
void SaveVectors(Editor&) {}
void InstallVectors(Editor& ed) { ed.loop.BreakFlag = 0; }
void RestoreVectors(Editor&) {}
void SaveBreakState(Editor&) {}
void BreakCheckingOff(Editor&) {}
void RestoreBreakState(Editor&) {}

void TakeEnvironment(Editor& ed, char** envp) {
  ed.environment.clear();
  for (char** e = envp; e && *e; ++e) {
    std::size_t n = std::strlen(*e);
    ed.environment.insert(ed.environment.end(), *e, *e + n);
    ed.environment.push_back(0);
  }
  // This extra NUL reads as an empty string and stops GetEnv's scan; with a null envp it is the
  // whole block.
  ed.environment.push_back(0);
}

void GetEnv(const Editor& ed, const char* name, char* destination, std::size_t size) {
  if (size == 0) return;
  destination[0] = 0;
  std::size_t n = std::strlen(name);
  const std::vector<char>& env = ed.environment;
  for (std::size_t at = 0; at < env.size() && env[at] != 0;) {
    std::size_t len = std::strlen(env.data() + at);
    if (len >= n && std::memcmp(env.data() + at, name, n) == 0) {
      std::string value(env.data() + at + n, len - n);
      if (value.size() > 255) value.resize(255);
      // Leaves room for the NUL: with size 4, "abcdef" is cut to "abc".
      if (value.size() >= size) value.resize(size - 1);
      std::memcpy(destination, value.c_str(), value.size() + 1);
      return;
    }
    at += len + 1;
  }
}

}  // namespace tavlo
