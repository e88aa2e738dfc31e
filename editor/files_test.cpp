// The editor's file routines: names, exclusive creation, whole files read and replaced.
#include "editor/files.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <sys/stat.h>

#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace {

// Checks the naming rules from a table, then creates, reads and replaces real files in a fixture
// directory made for each test. The tests share the global kwsp::overwrite_ok, so each one that
// turns it on turns it off again straight after the call that needs it. Counting the directory's
// entries shows whether a write left an extra file behind, which looking at the named files would
// not reveal.
std::size_t entries(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += !e.path().empty();
  return n;
}

struct namecase {
  const char* title;
  const char* path;
  const char* base;
  const char* ext;
  const char* forced;  // with "chr" forced
};

// Tests are listed by their title, not the bytes of their parameter.
void PrintTo(const namecase& c, std::ostream* os) { *os << c.title; }

// "chr" is forced on each path. Only the extension is replaced, so "a.b.spc" gives "a.b.chr", and
// "Hero.Chr" stays as it is because it differs from "chr" in case alone.
const namecase names[] = {
    {"PlainName", "HERO.CHR", "HERO", "CHR", "HERO.CHR"},
    {"OtherExtension", "dir/hero.cr2", "hero", "cr2", "dir/hero.chr"},
    {"NoExtension", "/games/x/hero", "hero", "", "/games/x/hero.chr"},
    {"DotInDirectoryOnly", "my.dir/hero", "hero", "", "my.dir/hero.chr"},
    {"BackslashSeparates", "GAME\\SMALL.FNT", "SMALL", "FNT", "GAME\\SMALL.chr"},
    {"LastDotCounts", "a.b.spc", "a.b", "spc", "a.b.chr"},
    {"ExtensionInOtherCaseKept", "x/Hero.Chr", "Hero", "Chr", "x/Hero.Chr"},
};

class Names : public ::testing::TestWithParam<namecase> {};

TEST_P(Names, SplitAndForced) {
  const namecase& c = GetParam();
  EXPECT_EQ(kwsp::base_name(c.path), c.base);
  EXPECT_EQ(kwsp::extension(c.path), c.ext);
  EXPECT_EQ(kwsp::force_extension(c.path, "chr"), c.forced);
}

// The title becomes the last part of the test's name, so titles must be unique and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, Names, ::testing::ValuesIn(names),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(Files, CreateBinaryRefusesAnExistingFileUnlessOverwriteIsAllowed) {
  fixtures::gamedir dir("kwspcreate");
  dir.write("OLD.CHR", std::string("old"));
  kwsp::overwrite_ok = false;
  errno = 0;
  EXPECT_EQ(kwsp::create_binary(dir.file("OLD.CHR")), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(fixtures::readtext(dir.file("OLD.CHR")), "old");
  kwsp::overwrite_ok = true;
  FILE* f = kwsp::create_binary(dir.file("OLD.CHR"));
  // Cleared before the ASSERT, which leaves the test on failure and would otherwise pass the
  // permission on to later tests.
  kwsp::overwrite_ok = false;
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(fixtures::readtext(dir.file("OLD.CHR")), "");
  // The permission is off again here: a new name needs none.
  f = kwsp::create_binary(dir.file("NEW.CHR"));
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST(Files, ReadWholeEndsInAZeroByteAndRefusesWhatItCannotRead) {
  fixtures::gamedir dir("kwspread");
  dir.write("MAIN.SFX", std::string("abc"));
  auto text = kwsp::read_whole(dir.file("MAIN.SFX"));
  ASSERT_TRUE(text);
  // The length is given on both sides, since a string built from the pointer alone would stop at
  // the zero byte and hide it.
  EXPECT_EQ(std::string(text->data(), text->size()), std::string("abc\0", 4));
  errno = 0;
  EXPECT_FALSE(kwsp::read_whole(dir.file("NONE.DAT")));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(kwsp::read_whole(""));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(kwsp::read_whole(dir.path));
  // A device is no file to read whole, and the failure carries its reason.
  errno = 0;
  EXPECT_FALSE(kwsp::read_whole("/dev/null"));
  EXPECT_EQ(errno, EINVAL);
  // One byte over the limit, 4194305 in all, is the smallest size that must be refused.
  dir.write("BIG.DAT", std::vector<std::uint8_t>(kwsp::read_whole_limit + 1, 'x'));
  errno = 0;
  EXPECT_FALSE(kwsp::read_whole(dir.file("BIG.DAT")));
  EXPECT_EQ(errno, ENOMEM);
}

TEST(Files, WriteWholeReplacesOnlyWithPermissionAndKeepsTheMode) {
  fixtures::gamedir dir("kwspwrite");
  dir.write("ITEMS.DAT", std::string("old text"));
  ::chmod(dir.file("ITEMS.DAT").c_str(), 0640);
  kwsp::overwrite_ok = false;
  // Without permission the call must both report EEXIST and leave the old text alone, so the
  // contents are checked as well.
  EXPECT_EQ(kwsp::write_whole(dir.file("ITEMS.DAT"), "new", 3), EEXIST);
  EXPECT_EQ(fixtures::readtext(dir.file("ITEMS.DAT")), "old text");
  kwsp::overwrite_ok = true;
  EXPECT_EQ(kwsp::write_whole(dir.file("ITEMS.DAT"), "new", 3), 0);
  kwsp::overwrite_ok = false;
  EXPECT_EQ(fixtures::readtext(dir.file("ITEMS.DAT")), "new");
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("ITEMS.DAT").c_str(), &st), 0);
  // The mask removes the file type bits from st_mode and leaves the permissions, which must still
  // be the 0640 set before the replacement.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Creates the second of the two entries counted at the end; the empty name below is refused
  // before anything is created.
  EXPECT_EQ(kwsp::write_whole(dir.file("NEW.DAT"), "n", 1), 0);
  EXPECT_EQ(kwsp::write_whole("", "n", 1), EINVAL);
  // Nothing is left beside the files.
  EXPECT_EQ(entries(dir.path), 2u);
}

TEST(Files, AReplacementThatFailsLeavesNoNewFileBehind) {
  fixtures::gamedir dir("kwspfail");
  dir.write("KEEP.DAT", std::string("keep"));
  // A directory of that name cannot be renamed over: the failure comes after the new file
  // was written, which must then go again.
  ::mkdir(dir.file("DIR.DAT").c_str(), 0755);
  // Without the permission store_file would answer EEXIST for the directory and never attempt the
  // replacement.
  kwsp::overwrite_ok = true;
  EXPECT_EQ(kwsp::write_whole(dir.file("DIR.DAT"), "x", 1), EISDIR);
  kwsp::overwrite_ok = false;
  // KEEP.DAT and the directory DIR.DAT are the two entries; a new file left over from the failed
  // write would be a third.
  EXPECT_EQ(entries(dir.path), 2u);
  EXPECT_EQ(fixtures::readtext(dir.file("KEEP.DAT")), "keep");
}

}  // namespace
