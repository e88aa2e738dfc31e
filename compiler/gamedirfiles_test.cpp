// The real kcc program and the files of the game directory it names itself: the temporary
// file, "ERROR.TXT", the outputs and the includes stay inside the directory and are plain
// files, and runs that share the directory never damage each other's outputs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// What a game from an archive may carry: one of kcc's names as a link or a named pipe.
enum class trap { linkout, linkin, pipe };

struct trapcase {
  const char* what;
  const char* name;               // the name in the game directory that is not a plain file
  trap kind;
  std::vector<std::string> args;  // the command line
  const char* source;             // the source compiled, beside its own name
  const char* message;            // on the console (merged with errors); "" for a run that succeeds
};

std::string trapname(const testing::TestParamInfo<trapcase>& info) {
  return kcctest::casename(info.index, info.param.what);
}

class TrappedNames : public testing::TestWithParam<trapcase> {};

// Nothing outside the directory is written or created, nothing is waited on for ever, the
// run ends with its message and status 255, and what it refused is left where it was; a
// link inside the directory keeps working.
TEST_P(TrappedNames, AreRefusedOrFollowedInside) {
  const trapcase& c = GetParam();
  fixtures::gamedir dir("kcctrap");
  const std::string game = dir.file("game");
  fs::create_directories(game + "/sub");
  fs::create_directories(dir.file("out"));
  const std::string source = c.args[0] + ".kc";
  dir.write("game/" + source, c.source);
  dir.write("game/TEST.MAP", smallmap());
  dir.write("game/inc.kc", "A = 1;");
  const std::string outside = dir.file("out/v1.txt");
  const std::string inside = game + "/sub/real";
  if (std::string(c.name) == "TEST.MAP") fs::rename(game + "/TEST.MAP", inside);
  if (std::string(c.name) == "inc.kc") fs::rename(game + "/inc.kc", inside);
  const std::string trapped = game + "/" + c.name;
  switch (c.kind) {
    case trap::linkout: fs::create_symlink("../out/v1.txt", trapped); break;
    case trap::linkin: {
      if (!fs::exists(inside)) dir.write("game/sub/real", "");
      fs::create_symlink("sub/real", trapped);
      break;
    }
    case trap::pipe: ASSERT_EQ(::mkfifo(trapped.c_str(), 0600), 0); break;
  }
  auto r = runkcc(game, c.args);
  if (*c.message) {
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_symlink(trapped) || fs::is_fifo(trapped)) << "what was refused is left";
  } else {
    EXPECT_EQ(r.status, 0) << r.out;
  }
  EXPECT_FALSE(fs::exists(outside)) << "written outside the game directory";
}

const char* const good = "EVENT { A = 1; }";
const char* const bad = "EVENT { FOO; }";

INSTANTIATE_TEST_SUITE_P(
    Kcc, TrappedNames,
    testing::Values(
        trapcase{"temporary file linked out", "$$TMEP$$.MA_", trap::linkout, {"test"}, good,
                 "error: Could not write the temporary file $$TMEP$$.MA_ (it leads outside the game directory). (1) \n"},
        trapcase{"error file linked out", "ERROR.TXT", trap::linkout, {"test", "q"}, bad,
                 "*error* Could not write ERROR.TXT (it leads outside the game directory). \n"
                 "error: Function-identifier expected. (1)\n"},
        trapcase{"script file linked out", "STARTUP.KCS", trap::linkout, {"startup"}, "SCRIPT { }",
                 "*error* Could not write STARTUP.KCS (it leads outside the game directory). \n"},
        trapcase{"map linked out", "TEST.MAP", trap::linkout, {"test"}, good,
                 "*error* Could not open MAP file TEST.MAP (it leads outside the game directory). \n"},
        trapcase{"include linked out", "inc.kc", trap::linkout, {"test"}, "#include inc.kc\nEVENT { }",
                 "Include File inc.kc cannot be read (it leads outside the game directory) (1) \n"},
        trapcase{"temporary file as a pipe", "$$TMEP$$.MA_", trap::pipe, {"test"}, good,
                 "error: Could not write the temporary file $$TMEP$$.MA_ (Is a named pipe). (1) \n"},
        trapcase{"error file as a pipe", "ERROR.TXT", trap::pipe, {"test", "q"}, bad,
                 "*error* Could not write ERROR.TXT (Is a named pipe). \n"},
        trapcase{"script file as a pipe", "STARTUP.KCS", trap::pipe, {"startup"}, "SCRIPT { }",
                 "*error* Could not write STARTUP.KCS (Is a named pipe). \n"},
        trapcase{"map as a pipe", "TEST.MAP", trap::pipe, {"test"}, good,
                 "*error* Could not open MAP file TEST.MAP (Is a named pipe). \n"},
        trapcase{"include as a pipe", "inc.kc", trap::pipe, {"test"}, "\n#include inc.kc\nEVENT { }",
                 "Include File inc.kc cannot be read (Is a named pipe) (2) \n"},
        trapcase{"temporary file linked inside", "$$TMEP$$.MA_", trap::linkin, {"test"}, good, ""},
        trapcase{"error file linked inside", "ERROR.TXT", trap::linkin, {"test", "q"}, good, ""},
        trapcase{"script file linked inside", "STARTUP.KCS", trap::linkin, {"startup"}, "SCRIPT { }", ""},
        trapcase{"map linked inside", "TEST.MAP", trap::linkin, {"test"}, good, ""},
        trapcase{"include linked inside", "inc.kc", trap::linkin, {"test"}, "EVENT { #include inc.kc }", ""}),
    trapname);

// An include linked to a device of the system is refused before a byte of it is read.
TEST(TrappedNames, AnIncludeLinkedToADeviceIsRefused) {
  fixtures::gamedir dir("kccdevice");
  dir.write("test.kc", "#include zero.kc\nEVENT { }");
  dir.write("TEST.MAP", smallmap());
  fs::create_symlink("/dev/zero", dir.file("zero.kc"));
  auto r = runkcc(dir.path, {"test"});
  EXPECT_EQ(r.status, 255) << r.out;
  EXPECT_NE(r.out.find("Include File zero.kc cannot be read (it leads outside the game directory) (1) \n"),
            std::string::npos)
      << r.out;
}

// The directory a typed name points into is the user's own, a linked one too: the map beside
// the source is found and written there.
TEST(TrappedNames, ATypedDirectoryMayBeALink) {
  fixtures::gamedir dir("kcctyped");
  dir.write("elsewhere/test.kc", "EVENT { A = 1; }");
  const bytes old = smallmap();
  dir.write("elsewhere/TEST.MAP", old);
  fs::create_directories(dir.file("work"));
  fs::create_symlink("../elsewhere", dir.file("work/linked"));
  auto r = runkcc(dir.file("work"), {"linked/test"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(kcctest::readbytes(dir.file("elsewhere/TEST.MAP")).size(), old.size() + 18);
}

// Four runs at a time in one directory, as a build script or make -j starts them: every
// output is the one its source gives alone, and every run says so with status 0.
TEST(ParallelRuns, NeverDamageAnOutput) {
  fixtures::gamedir dir("kccparallel");
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"test", "EVENT { A = 1; }"},
      {"town", "EVENT { A = 2; B = 3; } EVENT { C = 4; } EVENT { D = 5; }"},
      {"effects", "EFFECT { A = 6; } EFFECT { B = 7; }"},
      {"startup", "SCRIPT { FLAGS(1) = 8; }"},
  };
  const std::vector<std::string> outputs = {"TEST.MAP", "TOWN.MAP", "EFFECTS.KCS", "STARTUP.KCS"};
  const std::string game = dir.file("game");
  fs::create_directories(game);
  fs::create_directories(dir.file("logs"));
  for (const auto& [name, text] : sources) dir.write("game/" + name + ".kc", text);
  dir.write("game/TEST.MAP", smallmap());
  dir.write("game/TOWN.MAP", smallmap());
  std::vector<bytes> expected;
  for (std::size_t k = 0; k < sources.size(); ++k) {
    auto r = runkcc(game, {sources[k].first});
    ASSERT_EQ(r.status, 0) << r.out;
    expected.push_back(kcctest::readbytes(game + "/" + outputs[k]));
  }
  std::string script;
  for (std::size_t k = 0; k < sources.size(); ++k)
    script += "( '" KOLMA_BIN_DIR "/kcc' " + sources[k].first + " > ../logs/out" + std::to_string(k) +
              " 2>&1; echo $? > ../logs/status" + std::to_string(k) + " ) & ";
  script += "wait";
  int damaged = 0;
  for (int round = 0; round < 30; ++round) {
    fixtures::programcall call;
    call.argv = {"/bin/sh", "-c", script};
    call.dir = game;
    call.seconds = 60;
    auto sh = fixtures::runprogram(call);
    ASSERT_EQ(sh.status, 0) << sh.out << sh.err;
    for (std::size_t k = 0; k < sources.size(); ++k) {
      const std::string k_ = std::to_string(k);
      std::string status = fixtures::readtext(dir.file("logs/status" + k_));
      std::string out = fixtures::readtext(dir.file("logs/out" + k_));
      bool right = status == "0\n" && kcctest::readbytes(game + "/" + outputs[k]) == expected[k] &&
                   out.find("successfully compiled") != std::string::npos;
      if (!right) ++damaged;
      EXPECT_TRUE(right) << "round " << round << ", " << outputs[k] << ": status " << status << out;
    }
    if (damaged > 3) break;  // the fault is shown; no need for every round
  }
  EXPECT_FALSE(fs::exists(game + "/$$TMEP$$.MA_"));
}

}  // namespace
