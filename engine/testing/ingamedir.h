// For tests of the engine's loaders: a scratch game directory made the current directory
// (the engine opens every game file relative to it), with fatal() throwing.
#pragma once

#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "engine/fatal.h"
#include "fixtures/gamedir.h"

namespace kolma {

struct ingamedir {
  fixtures::gamedir dir;
  std::string previous;

  explicit ingamedir(const std::string& tag) : dir(tag) {
    char cwd[PATH_MAX];
    previous = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    if (::chdir(dir.path.c_str()) != 0) throw std::runtime_error("cannot enter " + dir.path);
    fatalthrows = true;
  }
  ~ingamedir() { (void)::chdir(previous.c_str()); }
  ingamedir(const ingamedir&) = delete;
  ingamedir& operator=(const ingamedir&) = delete;
};

// The message fatal() stored while running f, without its " \n"; "" when f returned.
template <typename F>
std::string fatalmessage(F&& f) {
  try {
    f();
  } catch (const FatalExit& e) {
    std::string m = e.message;
    if (m.size() >= 2 && m.compare(m.size() - 2, 2, " \n") == 0) m.resize(m.size() - 2);
    return m;
  }
  return "";
}

}  // namespace kolma
