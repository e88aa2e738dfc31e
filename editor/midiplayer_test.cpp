// "Play MIDI" with a recording stand-in for playmidi on the PATH: the file reaches it as
// one word, whatever it holds, and no shell ever reads it.
#include "editor/midiplayer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace {

// PATH set to one directory for the test's time.
struct pathonly {
  std::string saved;
  explicit pathonly(const std::string& dir) : saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", dir.c_str(), 1);
  }
  ~pathonly() { ::setenv("PATH", saved.c_str(), 1); }
};

// Waits for the stand-in to write its record and end.
std::string record_of(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::string text = fixtures::readtext(path);
    if (text.size() > 4 && text.substr(text.size() - 4) == "end\n") return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fixtures::readtext(path);
}

struct namecase {
  const char* title;
  const char* file;
  const char* received;
};

// Tests are listed by their title, not the bytes of their parameter.
void PrintTo(const namecase& c, std::ostream* os) { *os << c.title; }

const namecase names[] = {
    {"Plain", "/music/song.mid", "/music/song.mid"},
    {"Blanks", "/my music/a song.mid", "/my music/a song.mid"},
    {"Quotes", "/m/it's \"here\".mid", "/m/it's \"here\".mid"},
    {"Semicolon", "/m/a;touch pwned.mid", "/m/a;touch pwned.mid"},
    {"CommandSubstitution", "/m/$(touch pwned).mid", "/m/$(touch pwned).mid"},
    {"BackQuotes", "/m/`touch pwned`.mid", "/m/`touch pwned`.mid"},
    {"LeadingDash", "-x.mid", "./-x.mid"},
};

class PlayMidi : public ::testing::TestWithParam<namecase> {};

TEST_P(PlayMidi, TheFileIsOneWordAfterTsr) {
  fixtures::gamedir bin("kwspmidi");
  std::string record = bin.file("record");
  bin.write("playmidi", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record +
                            "'\necho end >> '" + record + "'\n");
  ::chmod(bin.file("playmidi").c_str(), 0755);
  int error;
  {
    pathonly path(bin.path);
    // The stand-in runs in the bin directory, where a shell would have made "pwned".
    ASSERT_EQ(::chdir(bin.path.c_str()), 0);
    error = kwsp::start_player(GetParam().file);
  }
  ASSERT_EQ(error, 0);
  EXPECT_EQ(record_of(record), std::string("/tsr\n") + GetParam().received + "\nend\n");
  EXPECT_NE(::access(bin.file("pwned").c_str(), F_OK), 0);
  // The player's exit is collected without waiting for it.
  for (int i = 0; i < 200 && kwsp::running_players() > 0; ++i) {
    kwsp::reap_players();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(kwsp::running_players(), 0);
  ASSERT_EQ(::chdir("/"), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, PlayMidi, ::testing::ValuesIn(names),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(Desktop, AMissingPlayerIsReported) {
  fixtures::gamedir empty("kwspnomidi");
  // A playmidi in the current directory is not looked for: the PATH only.
  empty.write("playmidi", "#!/bin/sh\nexit 0\n");
  ::chmod(empty.file("playmidi").c_str(), 0755);
  ASSERT_EQ(::chdir(empty.path.c_str()), 0);
  int error;
  {
    pathonly path("/nonexistent");
    error = kwsp::start_player("/m/song.mid");
  }
  ASSERT_EQ(::chdir("/"), 0);
  EXPECT_EQ(error, ENOENT);
}

TEST(Desktop, ThePlayerDoesNotBlockTheEditor) {
  fixtures::gamedir bin("kwspslow");
  bin.write("playmidi", "#!/bin/sh\nsleep 2\n");
  ::chmod(bin.file("playmidi").c_str(), 0755);
  auto started = std::chrono::steady_clock::now();
  {
    pathonly path(bin.path + ":/bin:/usr/bin");
    ASSERT_EQ(kwsp::start_player("/m/song.mid"), 0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_EQ(kwsp::running_players(), 1);
  for (int i = 0; i < 500 && kwsp::running_players() > 0; ++i) {
    kwsp::reap_players();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(kwsp::running_players(), 0);
}

}  // namespace
