// For the tests: runs one of the kit's programs in a directory with text on its standard input.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace tools {

using toolrun = fixtures::programrun;

inline std::string slurp(const std::string& path) { return fixtures::readtext(path); }

// Runs <bin>/program with args inside dir, in the test's own environment; unprivileged
// runs it as "nobody" when the tests run as root, and a file-size limit makes a write that
// goes beyond it fail as on a full disk.
inline toolrun runtool(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const std::string& dir,
                       bool unprivileged = false, long long filesizelimit = -1) {
  fixtures::programcall call;
  call.unprivileged = unprivileged;
  call.filesizelimit = filesizelimit;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/" + program};
  call.argv.insert(call.argv.end(), args.begin(), args.end());
  call.dir = dir;
  call.input = input;
  return fixtures::runprogram(call);
}

// The cases every tool that replaces a file is tested with: a write-protected file (run as
// "nobody" when the tests run as root), a full disk (a file-size limit between the old and
// the new size), the file behind a symbolic link, and permissions that stay.
struct replacecase {
  const char* what;
  bool protect, link, unprivileged;
  long long limit;
  int status;
  std::string err;
};

inline std::vector<replacecase> replacecases(const std::string& refused, const std::string& full,
                                             long long limit) {
  return {{"a write-protected file is refused", true, false, true, -1, 1, refused},
          {"a full disk leaves the old file whole", false, false, false, limit, 1, full},
          {"a link's target gets the new file", false, true, false, -1, 0, ""},
          {"the permissions stay", false, false, false, -1, 0, ""}};
}

// The old file under name in dir (in sub/ behind a link of that name for a link case),
// write-protected or of mode 0604; returns where its bytes are.
inline std::string placeold(const fixtures::gamedir& dir, const replacecase& c, const std::string& name,
                            const std::string& old) {
  fixtures::opentoeveryone(dir.path);
  std::string real = c.link ? "sub/" + name : name;
  dir.write(real, old);
  if (c.link) {
    fixtures::opentoeveryone(dir.file("sub"));
    std::filesystem::create_symlink(real, dir.file(name));
  }
  std::filesystem::permissions(dir.file(real), std::filesystem::perms(c.protect ? 0444 : 0604));
  return real;
}

// After the run: a link is still a link, the mode is the old one and nothing new is left
// beside the file.
inline void expectinplace(const fixtures::gamedir& dir, const replacecase& c, const std::string& name,
                          const std::string& real) {
  EXPECT_EQ(std::filesystem::is_symlink(dir.file(name)), c.link);
  EXPECT_EQ(std::filesystem::status(dir.file(real)).permissions(), std::filesystem::perms(c.protect ? 0444 : 0604));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()),
            c.link ? 2 : 1)
      << "no new file is left beside the old one";
}

}  // namespace tools
