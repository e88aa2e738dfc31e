// Test helpers: compile a source in a scratch directory through the real driver.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "compiler/driver.h"
#include "fixtures/gamedir.h"
#include "fixtures/mapfile.h"
#include "fixtures/programrun.h"

namespace kcctest {

inline std::vector<std::uint8_t> readbytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::string& path) { return std::ifstream(path).good(); }

struct result {
  int status = 0;
  std::string console;
};

// A parameterised test's name from its source text: letters and digits kept, every run of
// other characters one '_', cut at 40, after the case's number so that no two collide and
// `ctest -R` finds the same test every build.
inline std::string casename(std::size_t index, const std::string& text) {
  std::string name = std::to_string(index) + "_";
  for (unsigned char c : text) {
    if (name.size() >= 40) break;
    bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (word)
      name += static_cast<char>(c);
    else if (name.back() != '_')
      name += '_';
  }
  while (name.back() == '_') name.pop_back();
  return name;
}

// Runs kcc with the arguments in dir.
inline result kcc(const fixtures::gamedir& dir, const std::vector<std::string>& args) {
  std::ostringstream out;
  kcc::options o;
  o.dir = dir.path;
  o.console = &out;
  result r;
  r.status = kcc::run(args, o);
  r.console = out.str();
  return r;
}

// Runs the kcc program itself in dir, its error output merged into its output; with
// unprivileged as a user who may not write what root may, with a file-size limit when
// filesizelimit is 0 or more. A run that waits (on a named pipe, say) ends after 30 s,
// long before the test's own limit.
inline fixtures::programrun runkcc(const std::string& dir, const std::vector<std::string>& args,
                                   bool unprivileged = false, long long filesizelimit = -1) {
  fixtures::programcall call;
  call.argv = {KOLMA_BIN_DIR "/kcc"};
  call.argv.insert(call.argv.end(), args.begin(), args.end());
  call.dir = dir;
  call.unprivileged = unprivileged;
  call.filesizelimit = filesizelimit;
  call.mergeerr = true;
  call.seconds = 30;
  return fixtures::runprogram(call);
}

// The smallest map a game plays: 20 by 13 tiles, no entities, no events.
inline std::vector<std::uint8_t> smallmap() {
  fixtures::mapspec m;
  m.width = 20;
  m.height = 13;
  return fixtures::mapfile(m);
}

// The code block of a compiled effects source (what follows the count and the offsets).
struct effects {
  int status = 0;
  std::string console;
  std::vector<std::uint8_t> file;  // the whole EFFECTS.KCS
  std::vector<std::uint8_t> code() const {
    if (file.size() < 4) return {};
    std::size_t n = file[0] | (file[1] << 8);
    std::size_t start = 4 + 4 * n;
    if (start > file.size()) return {};
    return {file.begin() + static_cast<std::ptrdiff_t>(start), file.end()};
  }
};

inline effects compileeffects(const std::string& source,
                              const std::vector<std::pair<std::string, std::string>>& files = {}) {
  fixtures::gamedir dir("kcc");
  dir.write("effects.kc", source);
  for (const auto& [name, text] : files) dir.write(name, text);
  result r = kcc(dir, {"effects", "x"});
  effects e;
  e.status = r.status;
  e.console = r.console;
  e.file = readbytes(dir.file("EFFECTS.KCS"));
  return e;
}

// E of a constant: valconst, 4 bytes, xend.
inline std::vector<std::uint8_t> constantexpr(std::uint32_t v) {
  return {1, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24), 255};
}

}  // namespace kcctest
