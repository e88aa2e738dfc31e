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
    path = fs::temp_directory_path() / ("dosfile_test_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  void touch(const std::string& rel) {
    fs::create_directories((path / rel).parent_path());
    std::ofstream(path / rel) << "x";
  }
};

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
  EXPECT_EQ(fs::path(*a).filename(), "grass.ksp");
  EXPECT_TRUE(dosfile::find("test.map", t.path.string()));
  EXPECT_FALSE(dosfile::find("missing.map", t.path.string()));
  EXPECT_FALSE(dosfile::find("..\\TEST.MAP", (t.path / "Tiles").string()));
}

TEST(GamePath, TargetKeepsAnExistingFileElseUpperCasesTheNewName) {
  TempDir t;
  t.touch("effects.kcs");
  EXPECT_EQ(fs::path(*dosfile::target("EFFECTS.KCS", t.path.string())).filename(), "effects.kcs");
  EXPECT_EQ(fs::path(*dosfile::target("startup.kcs", t.path.string())).filename(), "STARTUP.KCS");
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

}  // namespace
