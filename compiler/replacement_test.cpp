// The real kcc program and the files it reads and replaces: outputs written through the
// shared replacement, inputs that cannot be read, names typed with a directory, and a quiet
// run whose "ERROR.TXT" cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/testing/kcctest.h"
#include "fixtures/mapfile.h"
#include "fixtures/programrun.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

using kcctest::runkcc;
using kcctest::smallmap;

std::size_t entries(const std::string& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Every output: a write-protected one is refused with the system's reason, a failed write
// leaves the old bytes, a link's target gets the new ones, and the permissions stay.
TEST(KccReplacement, OutputsAreReplacedSafely) {
  struct Case {
    const char* what;
    const char* source;  // the name typed and its .kc beside it
    const char* output;
    bool protect, link, unprivileged;
    long long limit;
    const char* message;  // in the console; empty for a run that succeeds
  } cases[] = {
      {"a write-protected script file", "effects", "EFFECTS.KCS", true, false, true, -1,
       "*error* Could not write EFFECTS.KCS (Permission denied). \n"},
      {"a write-protected map", "test", "TEST.MAP", true, false, true, -1,
       "*error* Could not write TEST.MAP (Permission denied). \n"},
      {"a map on a full disk", "test", "TEST.MAP", false, false, false, 4096,
       "*error* Could not write TEST.MAP (File too large). \n"},
      {"a script file behind a link", "effects", "EFFECTS.KCS", false, true, false, -1, ""},
      {"a map behind a link", "test", "TEST.MAP", false, true, false, -1, ""},
      {"the permissions of a map", "test", "TEST.MAP", false, false, false, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("kccreplace");
    fixtures::opentoeveryone(dir.path);
    const std::string real = c.link ? std::string("data/") + c.output : c.output;
    const bool map = std::string(c.output) == "TEST.MAP";
    const bytes old = map ? smallmap() : bytes{9, 9, 9};
    dir.write(real, old);
    if (c.link) fs::create_symlink(real, dir.file(c.output));
    fs::permissions(dir.file(real), c.protect ? fs::perms(0444) : fs::perms(0604));
    dir.write(std::string(c.source) + ".kc", map ? "EVENT { A = 1; }" : "EFFECT { A = 1; }");

    auto r = runkcc(dir.path, {c.source}, c.unprivileged, c.limit);
    bytes now = kcctest::readbytes(dir.file(real));
    if (*c.message) {
      EXPECT_EQ(r.status, 255);
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
      EXPECT_EQ(now, old);
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_NE(now, old);
      EXPECT_EQ(now.size(), map ? old.size() + 18 : 18u);
    }
    EXPECT_EQ(fs::is_symlink(dir.file(c.output)), c.link);
    EXPECT_EQ(fs::status(dir.file(real)).permissions(), c.protect ? fs::perms(0444) : fs::perms(0604));
    EXPECT_EQ(entries(dir.path), c.link ? 3u : 2u) << "the source and the output, nothing more";
  }
}

// A source or a map that cannot be read is the compiler's error, never a crash, and no
// temporary file stays behind.
TEST(KccReplacement, InputsThatCannotBeRead) {
  struct Case {
    const char* what;
    const char* directory;  // made a directory instead of a file
    const char* message;
  } cases[] = {
      {"the source is a directory", "test.kc", "*error* Could not open input file test.kc (Is a directory). \n"},
      {"the map is a directory", "TEST.MAP", "*error* Could not open MAP file TEST.MAP. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("kccinput");
    if (std::string(c.directory) != "test.kc") dir.write("test.kc", "EVENT { }");
    fs::create_directory(dir.file(c.directory));
    auto r = runkcc(dir.path, {"test"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.file("$$TMEP$$.MA_")));
  }
}

// In map mode NAME.MAP is beside NAME.kc wherever the typed name points.
TEST(KccReplacement, AMapBesideASourceInAnotherDirectory) {
  struct Case {
    const char* what;
    std::string typed;  // "@" stands for the scratch directory
    const char* mapname;
  } cases[] = {
      {"up a directory", "../game/test", "TEST.MAP"},
      {"a map in lower case", "../game/test", "test.map"},
      {"an absolute name", "@/game/test", "TEST.MAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("kcctyped");
    const bytes old = smallmap();
    dir.write(std::string("game/") + c.mapname, old);
    dir.write("game/test.kc", "EVENT { A = 1; }");
    dir.write("work/keep.txt", "x");
    std::string typed = c.typed[0] == '@' ? dir.path + c.typed.substr(1) : c.typed;
    auto r = runkcc(dir.file("work"), {typed});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(kcctest::readbytes(dir.file(std::string("game/") + c.mapname)).size(), old.size() + 18);
    EXPECT_EQ(entries(dir.file("game")), 2u);
  }
}

// A quiet run reports in "ERROR.TXT"; when that cannot be written (the disk is full), the
// console shows the message. The run is in a child whose files may hold 30 bytes: the
// temporary file fits, the message does not.
TEST(KccReplacement, AQuietErrorThatCannotReachErrorTxtIsShown) {
  fixtures::gamedir dir("kccfull");
  dir.write("startup.kc", "SCRIPT {\n LOCX = 1; }");
  int status = fixtures::runwithfilelimit(30, [&] {
    auto r = kcctest::kcc(dir, {"startup", "q"});
    if (r.status != 255) return 1;
    return r.console == "error: Variable is read-only. (2)\n" ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(dir.file("ERROR.TXT"))) << "no half message is left";
}

}  // namespace

namespace {

// The real program under a file-size limit, started with the limit's signal at its default
// as a user's shell leaves it: a write past the limit is a failed write with its reason, never
// the signal ending kcc in the middle of a file.
TEST(KccReplacement, AWritePastTheFileSizeLimitIsAFailedWrite) {
  fixtures::gamedir dir("kccfsize");
  dir.write("effects.kc", "SCRIPT { A = 1; }\n" + std::string(4000, ' ') + "\n");
  auto r = runkcc(dir.path, {"effects"}, false, 1024);  // room for what it prints
  EXPECT_EQ(r.status, 255) << r.out;
  const std::string message = "error: Could not write the temporary file $$TMEP$$.MA_ (File too large). (1) \n";
  ASSERT_GE(r.out.size(), message.size()) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
  EXPECT_FALSE(fs::exists(dir.file("EFFECTS.KCS")));
}

}  // namespace
