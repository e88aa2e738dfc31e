#include "sample/gameinstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace {

namespace fs = std::filesystem;

// One file through two installs: the first writes "v1" as the build's, then the game
// directory's copy is left, changed or removed, and the second brings "v2".
TEST(GameInstall, KeepsWhatWasChangedSinceTheBuildWroteIt) {
  struct Case {
    const char* name;
    bool firstinstall;      // the first install happens (so the record names the file)
    const char* before;     // the game's file before the second install; nullptr: none
    const char* after;      // what the second install leaves there
    bool kept;
  } cases[] = {
      {"untouched file gets the new contents", true, "v1", "v2", false},
      {"edited file is kept", true, "mine", "mine", true},
      {"deleted file comes back", true, nullptr, "v2", false},
      {"file the build never wrote is kept", false, "mine", "mine", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::gamedir fresh("installfresh"), game("installgame"), other("installother");
    std::string record = other.file("written.txt");
    if (c.firstinstall) {
      fresh.write("BOX.RAW", std::string("v1"));
      sample::installgame(fresh.path, game.path, record);
    } else {
      // A record that names another file only: this one was made by someone else.
      fresh.write("KOLMA.PAL", std::string("pal"));
      sample::installgame(fresh.path, game.path, record);
    }
    fs::remove(game.file("BOX.RAW"));
    if (c.before) game.write("BOX.RAW", std::string(c.before));
    fresh.write("BOX.RAW", std::string("v2"));
    sample::installed result = sample::installgame(fresh.path, game.path, record);
    EXPECT_EQ(fixtures::readtext(game.file("BOX.RAW")), c.after);
    EXPECT_EQ(result.kept, c.kept ? std::vector<std::string>{"BOX.RAW"} : std::vector<std::string>{});
    // A kept file stays kept at the next install too; a written one is the build's again.
    fresh.write("BOX.RAW", std::string("v3"));
    sample::installgame(fresh.path, game.path, record);
    EXPECT_EQ(fixtures::readtext(game.file("BOX.RAW")), c.kept ? c.after : "v3");
  }
}

TEST(GameInstall, FirstInstallWritesEveryFile) {
  fixtures::gamedir fresh("installfresh"), game("installgame"), other("installother");
  fresh.write("A.DAT", std::string("a"));
  fresh.write("B.DAT", std::string("b"));
  game.write("A.DAT", std::string("stale"));  // left by a build that kept no record
  sample::installed result = sample::installgame(fresh.path, game.path, other.file("written.txt"));
  EXPECT_TRUE(result.kept.empty());
  EXPECT_EQ(result.written, (std::vector<std::string>{"A.DAT", "B.DAT"}));
  EXPECT_EQ(fixtures::readtext(game.file("A.DAT")), "a");
}

// The build's own commands: the sample game made afresh and installed twice, with the
// text box's picture edited in between as KWSP would. The edit survives, and the second
// install names it and says how to get the sample's back.
TEST(GameInstall, RebuildKeepsAnEditedPictureAndSaysSo) {
  fixtures::gamedir scratch("installrebuild");
  std::string fresh = scratch.file("fresh"), game = scratch.file("game"), record = scratch.file("written.txt");
  auto samplegen = [&](std::vector<std::string> args) {
    fixtures::programcall call;
    call.argv = {std::string(KOLMA_BIN_DIR) + "/samplegen"};
    call.argv.insert(call.argv.end(), args.begin(), args.end());
    call.env = {{"ASAN_OPTIONS=detect_leaks=0"}};
    call.mergeerr = true;
    fixtures::programrun r = fixtures::runprogram(call);
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
  };
  samplegen({fresh});
  EXPECT_EQ(samplegen({"--install", fresh, game, record}), "");
  std::string sample = fixtures::readtext(game + "/BOX.RAW");
  std::string edited = sample;
  edited[100] = static_cast<char>(edited[100] ^ 0x55);
  std::ofstream(game + "/BOX.RAW", std::ios::binary | std::ios::trunc) << edited;
  fs::remove(game + "/TITLE.PCX");
  samplegen({fresh});
  std::string said = samplegen({"--install", fresh, game, record});
  EXPECT_EQ(fixtures::readtext(game + "/BOX.RAW"), edited);
  EXPECT_EQ(fixtures::readtext(game + "/TITLE.PCX"), fixtures::readtext(fresh + "/TITLE.PCX"));
  EXPECT_EQ(said, "Kept what was changed in " + game + " since the build wrote it:\n  BOX.RAW\n"
                  "To get the sample game's own file back, delete it there and build again.\n");
}

}  // namespace
