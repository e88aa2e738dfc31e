/*
 * Exercises the name resolver on real files, pipes and symbolic links in temporary directories
 * that TempDir creates and removes around each test. Most tests are tables of names with the
 * expected answer, so a new case is usually one more row. LinkedGame lays out a game directory
 * with links leading in, out and nowhere, and one table runs through find(), target() and inside()
 * on it to show where following and confining differ.
 */
#include "dosfile/gamepath.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    // Process id and object address together keep test processes running side by side, and two
    // objects alive at once, out of each other's directory.
    path = fs::temp_directory_path() / ("dosfile_test_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  // remove_all() deletes symbolic links themselves and does not follow them.
  ~TempDir() { fs::remove_all(path); }
  // Makes missing parent directories, so a test can name a nested file straight away. The content
  // is a single byte, which ReadAll counts on.
  void touch(const std::string& rel) {
    fs::create_directories((path / rel).parent_path());
    std::ofstream(path / rel) << "x";
  }
};

// Decided by the text alone, with no files made. "sub/a/../b.dat" stays below the base, whereas
// "A\..\..\B" climbs out at its second ".." although a component follows.
TEST(GamePath, SplitRefusesNamesThatLeaveTheBase) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"TEST.MAP", true},        {"SUB\\TILES.KSP", true}, {"sub/a/../b.dat", true},
      {"..\\SECRET", false},     {"/etc/passwd", false},   {"\\ROOT.DAT", false},
      {"C:AUTOEXEC.BAT", false}, {"A\\..\\..\\B", false},  {"", false},
      {".", false},
  };
  for (const auto& c : cases) EXPECT_EQ(dosfile::inside(c.name), c.ok) << c.name;
}

TEST(GamePath, FindMatchesWithoutCaseAndWithEitherSeparator) {
  TempDir t;
  t.touch("Tiles/grass.ksp");
  t.touch("TEST.MAP");
  auto a = dosfile::find("TILES\\GRASS.KSP", t.path.string());
  ASSERT_TRUE(a);
  // The host's spelling must come back, not the name as asked for.
  EXPECT_EQ(fs::path(*a).filename(), "grass.ksp");
  EXPECT_TRUE(dosfile::find("test.map", t.path.string()));
  EXPECT_FALSE(dosfile::find("missing.map", t.path.string()));
  // TEST.MAP really exists one level above Tiles, so only the climb can be the reason for the
  // refusal.
  EXPECT_FALSE(dosfile::find("..\\TEST.MAP", (t.path / "Tiles").string()));
}

TEST(GamePath, TargetKeepsAnExistingFileElseUpperCasesTheNewName) {
  TempDir t;
  t.touch("effects.kcs");
  EXPECT_EQ(fs::path(*dosfile::target("EFFECTS.KCS", t.path.string())).filename(), "effects.kcs");
  // Nothing named startup.kcs exists, so the new name is put in upper case; the line above keeps
  // the lower case of a file already there.
  EXPECT_EQ(fs::path(*dosfile::target("startup.kcs", t.path.string())).filename(), "STARTUP.KCS");
  // A missing directory is not made for a new file.
  EXPECT_FALSE(dosfile::target("nodir\\x.kcs", t.path.string()));
}

TEST(GamePath, NotPlainTellsWhatANameIsWithoutOpeningIt) {
  TempDir t;
  t.touch("HERO.CHR");
  std::string fifo = (t.path / "PIPE.CHR").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct namecase {
    std::string path;
    std::optional<std::string> reason;
  } cases[] = {
      {(t.path / "HERO.CHR").string(), std::nullopt},
      {(t.path / "MISSING.CHR").string(), std::nullopt},
      {fifo, "Is a named pipe"},  // opening it for reading would wait for a writer
      {"/dev/null", "Is a device"},
      {t.path.string(), "Is a directory"},
  };
  // A missing name and a plain file both give nothing, so notplain() cannot serve as a test for
  // existence.
  for (const namecase& c : cases) EXPECT_EQ(dosfile::notplain(c.path), c.reason) << c.path;
}

TEST(GamePath, ReadAll) {
  TempDir t;
  t.touch("a.txt");
  auto d = dosfile::readall("A.TXT", t.path.string());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->size(), 1u);
  EXPECT_FALSE(dosfile::readall("B.TXT", t.path.string()));
}

// A game directory with symbolic links in it, beside a directory it must not reach (and a
// sibling whose name begins with the game directory's).
struct LinkedGame {
  TempDir t;
  // Initialized from t.path, so t has to be declared before it.
  fs::path game = t.path / "game";
  LinkedGame() {
    t.touch("outside/SECRET.DAT");
    t.touch("outside/sub/F.DAT");
    t.touch("gamez/OTHER.DAT");
    t.touch("game/OWN.DAT");
    t.touch("game/IN/INNER.DAT");
    fs::create_symlink("../outside/SECRET.DAT", game / "FILEOUT.DAT");
    fs::create_symlink(t.path / "outside/SECRET.DAT", game / "ABSOUT.DAT");
    fs::create_symlink("../outside/sub", game / "DIROUT");
    fs::create_symlink("IN/INNER.DAT", game / "FILEIN.DAT");
    fs::create_symlink(game / "IN/INNER.DAT", game / "ABSIN.DAT");
    fs::create_symlink("IN", game / "DIRIN");
    // The target's path begins with the same letters as the base, so a comparison of plain text
    // prefixes would wrongly let it through.
    fs::create_symlink("../gamez/OTHER.DAT", game / "PREFIX.DAT");
    // Its direct target lies inside the game directory; only following the second link shows that
    // it leads out.
    fs::create_symlink("FILEOUT.DAT", game / "CHAIN.DAT");
    fs::create_symlink("../outside/NEW.DAT", game / "DANGLEOUT.DAT");
    fs::create_symlink("IN/NEW.DAT", game / "DANGLEIN.DAT");
    // stat() fails on a link to itself, but the directory listing still shows it, so find() has a
    // path to return when links are followed.
    fs::create_symlink("LOOP.DAT", game / "LOOP.DAT");
    fs::create_symlink("game", t.path / "gamelink");
  }
};

TEST(GamePath, ConfinedLinksStayInsideTheBase) {
  struct Case {
    const char* what;
    const char* name;
    bool found;  // find() following links
    bool read;   // find() confined
    bool write;  // target() confined, and inside() confined
  } cases[] = {
      {"a plain file", "OWN.DAT", true, true, true},
      {"a file link out", "FILEOUT.DAT", true, false, false},
      {"an absolute file link out", "absout.dat", true, false, false},
      {"a file through a directory link out", "DIROUT\\F.DAT", true, false, false},
      {"a new file in a directory link out", "DIROUT\\NEW.DAT", false, false, false},
      {"a link to a sibling named like the base", "PREFIX.DAT", true, false, false},
      {"a link to a link out", "CHAIN.DAT", true, false, false},
      {"a link to nothing yet, outside", "DANGLEOUT.DAT", true, false, false},
      {"a loop of links", "LOOP.DAT", true, false, false},
      {"a file link in", "FILEIN.DAT", true, true, true},
      {"an absolute file link in", "ABSIN.DAT", true, true, true},
      {"a file through a directory link in", "DIRIN/INNER.DAT", true, true, true},
      {"a new file in a directory link in", "DIRIN/NEW.DAT", false, false, true},
      {"a link to nothing yet, inside", "DANGLEIN.DAT", true, true, true},
  };
  LinkedGame g;
  // The second base is itself a symbolic link to the game directory. Links that stay inside must
  // still pass, which requires the base to be resolved before the comparison.
  for (const std::string& base : {g.game.string(), (g.t.path / "gamelink").string()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " from " + base);
      EXPECT_EQ(dosfile::find(c.name, base).has_value(), c.found);
      // With links followed, target() succeeds for every row: the entry is either there already or
      // would be new in an existing directory.
      EXPECT_TRUE(dosfile::target(c.name, base).has_value());
      // A path from find() does not promise a readable file: DANGLEIN.DAT is found though its
      // target does not exist yet.
      EXPECT_EQ(dosfile::find(c.name, base, dosfile::links::confine).has_value(), c.read);
      // Differs from the read column in one row, the new file in DIRIN, which may be created but
      // cannot be found.
      EXPECT_EQ(dosfile::target(c.name, base, dosfile::links::confine).has_value(), c.write);
      EXPECT_EQ(dosfile::inside(c.name, base, dosfile::links::confine), c.write);
    }
  }
  EXPECT_TRUE(dosfile::readall("FILEOUT.DAT", g.game.string()));
  // The same file was just read with links followed, so the confinement alone makes this fail.
  EXPECT_FALSE(dosfile::readall("FILEOUT.DAT", g.game.string(), dosfile::links::confine));
  EXPECT_EQ(dosfile::open("DIROUT/F.DAT", "rb", g.game.string(), dosfile::links::confine), nullptr);
}

}  // namespace

namespace {

// The reason a file of a confined directory is not opened, looked at without opening it.
TEST(GamePath, RefusalNamesWhatLeadsOutOrIsNoPlainFile) {
  TempDir t;
  // Also creates the game directory, which the links below need.
  t.touch("game/sub/real.txt");
  t.touch("outside.txt");
  const fs::path game = t.path / "game";
  fs::create_symlink("../outside.txt", game / "OUT.TXT");
  fs::create_symlink("../nothing.txt", game / "DANGLING.TXT");
  fs::create_symlink("sub/real.txt", game / "IN.TXT");
  // Leads to the parent of the game directory, so names below it test both an existing file and a
  // missing one behind a link out.
  fs::create_symlink("..", game / "UP");
  ASSERT_EQ(::mkfifo((game / "PIPE.TXT").c_str(), 0600), 0);
  const std::string outside = "it leads outside the game directory";
  // NEW.TXT gets no reason because nothing stands there yet, while dangling.txt, just as absent at
  // its far end, is refused for where its link points. Lower-case names show that links and pipes
  // are matched without case too.
  struct row {
    const char* name;
    std::optional<std::string> why;
  } rows[] = {
      {"sub/real.txt", std::nullopt},   {"in.txt", std::nullopt},        {"NEW.TXT", std::nullopt},
      {"out.txt", outside},             {"dangling.txt", outside},       {"UP/outside.txt", outside},
      {"UP/NEW.TXT", outside},          {"..\\outside.txt", outside},    {"pipe.txt", "Is a named pipe"},
      {"sub", "Is a directory"},
  };
  for (const row& r : rows) EXPECT_EQ(dosfile::refusal(r.name, game.string()), r.why) << r.name;
}

}  // namespace
