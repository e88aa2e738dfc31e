// The shared file replacement on its own: links followed to their end (a link to nowhere
// makes the file it names), a failing writer, a backup, and what is no regular file.
#include "dosfile/replace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Exercises dosfile::replacefile against real files in a directory under the system's temporary
// path. The process id in its name keeps two test processes apart, and the directory is emptied on
// construction and removed on destruction, so each scratch object starts with nothing in it. The
// tests prepare files or links there, call replacefile with a string or a writer callback, then
// read the contents back. They also count the directory's entries, which shows up a stray working
// file that a content check would miss.
struct scratch {
  fs::path path = fs::temp_directory_path() / ("dosfile_replace_" + std::to_string(::getpid()));
  scratch() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~scratch() { fs::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
  void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
  std::string read(const std::string& name) const {
    std::ifstream in(path / name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
  }
};

TEST(ReplaceFile, LinksAreFollowedToTheirEnd) {
  struct Case {
    const char* what;
    bool targetexists;
    int hops;  // links in the chain before the file
  } cases[] = {
      {"one link", true, 1},
      {"a chain of three", true, 3},
      {"a link to a file not yet there", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scratch d;
    if (c.targetexists) d.write("real", "old");
    std::string next = "real";
    // With three hops this makes link0 to "real", link1 to link0 and link2 to link1, and `next`
    // ends as "link2", the outermost name. The targets are relative, so they resolve inside the
    // scratch directory.
    for (int i = 0; i < c.hops; ++i) {
      std::string link = "link" + std::to_string(i);
      fs::create_symlink(next, d.path / link);
      next = link;
    }
    ASSERT_TRUE(dosfile::replacefile(d.file(next), std::string("new")));
    EXPECT_EQ(d.read("real"), "new");
    // Contents alone would also match if the link had been replaced by a plain file, so the name
    // must still be a link.
    EXPECT_TRUE(fs::is_symlink(d.path / next));
    // Three links and "real" make 4 entries; a leftover working file would make 5.
    EXPECT_EQ(d.entries(), static_cast<std::size_t>(c.hops) + 1);
  }
}

TEST(ReplaceFile, FailuresLeaveTheOldFile) {
  struct Case {
    const char* what;
    bool directory;       // the name is a directory
    int writererror;      // what the content writer returns
    dosfile::replacestep step;
    int error;
  } cases[] = {
      {"a directory", true, 0, dosfile::replacestep::open, EISDIR},
      {"the writer fails", false, ENOSPC, dosfile::replacestep::write, ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scratch d;
    if (c.directory)
      fs::create_directory(d.path / "f");
    else
      d.write("f", "old");
    // The writer puts out four bytes before it reports its error, so the old file must survive a
    // partly written replacement, not just an empty one.
    dosfile::replaceresult r = dosfile::replacefile(d.file("f"), [&](int fd) {
      dosfile::writeall(fd, "half", 4);
      return c.writererror;
    });
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.error, c.error);
    if (!c.directory) {
      EXPECT_EQ(d.read("f"), "old");
    }
    EXPECT_EQ(d.entries(), 1u) << "no new file is left behind";
  }
}

TEST(ReplaceFile, ABackupKeepsTheOldContents) {
  scratch d;
  d.write("f.txt", "old");
  // An explicit mode, so that the check on the backup does not depend on the umask.
  fs::permissions(d.path / "f.txt", fs::perms(0640));
  dosfile::replaceoptions o;
  o.backupname = [](const std::string& target) { return target + ".bak"; };
  ASSERT_TRUE(dosfile::replacefile(d.file("f.txt"), [](int fd) { return dosfile::writeall(fd, "new", 3); }, o));
  EXPECT_EQ(d.read("f.txt"), "new");
  EXPECT_EQ(d.read("f.txt.bak"), "old");
  EXPECT_EQ(fs::status(d.path / "f.txt.bak").permissions(), fs::perms(0640));
  EXPECT_EQ(d.entries(), 2u);
}

}  // namespace
