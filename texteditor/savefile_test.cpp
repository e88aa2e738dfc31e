// Saving: the bytes written, the backup, permissions and links kept, and failures that
// leave the old file and the text in memory as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/programrun.h"
#include "texteditor/block.h"
#include "texteditor/dosfiles.h"
#include "texteditor/farheap.h"
#include "texteditor/files.h"
#include "texteditor/testing/filetestfixture.h"
#include "texteditor/savefile.h"

namespace tavlo {
namespace {

using Lines = std::vector<std::string>;

// The list goes in as a writable, zero-terminated copy, with names separated by blanks. The result
// is 0 when the files are loaded whole; the tests below get -6 for a file that is loaded in part.
int openList(FileEditor& t, const std::string& list) {
  std::vector<char> text(list.begin(), list.end());
  text.push_back(0);
  return LoadFileList(t.ed, text.data(), 0x81);
}

// Appends to the cursor line through the SelfInsert command, which takes its character from
// CurrentKey, so the edit sets the modified state as typing does. The typeInto used further down
// replaces the whole line instead.
void typeAtEnd(FileEditor& t, const char* text) {
  EndLine(t.ed);
  for (const char* p = text; *p; ++p) {
    t.ed.loop.CurrentKey.ch = static_cast<u8>(*p);
    Dispatch(t.ed, cmd::SelfInsert);
  }
}

mode_t modeOf(const std::string& f) {
  // Follows a symbolic link to its target and keeps just the permission bits, without the file
  // type. The link test needs lstat to see the link itself.
  struct stat st {};
  stat(f.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(SaveFile, TheBytesWritten) {
  // The name notes has no extension, so its tab width is 2 and eight leading blanks become four
  // tabs. The file that ends without a line end gets one when it is saved.
  struct Case {
    const char* what;
    std::string before;
    const char* typed;  // at the end of line 1
    void (*setup)(Settings&);
    std::string after;
    Lines inMemory;
  } cases[] = {
      {"every line ends in LineEnd", "a\nb", "", [](Settings&) {}, "a\r\nb\r\n", {"a", "b"}},
      {"the end byte when asked for", "a\n", "", [](Settings& s) { s.WriteEofByte = 1; }, "a\r\n\x1A", {"a"}},
      {"blanks to tabs when asked for, in memory too", "        x\n", "",
       [](Settings& s) { s.TabsOut = 1; }, "\t\t\t\tx\r\n", {"\t\t\t\tx"}},
      {"an edited line loses its trailing blanks", "a\n", "b   ", [](Settings&) {}, "ab\r\n", {"ab"}},
      {"trailing blanks kept when not trimming", "a\n", "b  ", [](Settings& s) { s.TrimTrailing = 0; },
       "ab  \r\n", {"ab  "}},
      {"an untouched tab stays a tab", "\tx\n", "", [](Settings&) {}, "\tx\r\n", {"\tx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("bytes");
    dir.write("notes", c.before);
    FileEditor t;
    c.setup(t.ed.set);
    ASSERT_EQ(openList(t, dir.file("notes")), 0);
    if (*c.typed) typeAtEnd(t, c.typed);
    // Cases that type nothing would leave the flag at 0, and the check that a save clears it would
    // prove nothing.
    t.ed.files.cur.modified = 1;
    EXPECT_EQ(Dispatch(t.ed, cmd::SaveFile), 1);
    EXPECT_EQ(dir.read("notes"), c.after);
    EXPECT_EQ(t.lines(), c.inMemory);
    EXPECT_EQ(t.ed.files.cur.modified, 0);
    EXPECT_EQ(dir.names(), Lines{"notes"}) << "no temporary file is left";
  }
}

TEST(SaveFile, BackupsKeepTheOldText) {
  // The backup name swaps the extension: a.txt loses its last four characters and gains .bak. In
  // .profile the dot is the first character, so it starts no extension and .bak is added to the
  // full name.
  struct Case {
    const char* what;
    const char* file;
    u8 backups;
    Lines names;
    const char* backup;
  } cases[] = {
      {"the old file becomes the backup", "a.txt", 1, {"a.bak", "a.txt"}, "a.bak"},
      {"an old backup is replaced", "b.txt", 1, {"b.bak", "b.txt"}, "b.bak"},
      {"a name starting with a dot keeps it", ".profile", 1, {".profile", ".profile.bak"}, ".profile.bak"},
      {"without backups no copy", "c.txt", 0, {"c.txt"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("backup");
    dir.write(c.file, "old\n");
    if (std::string(c.file) == "b.txt") dir.write("b.bak", "older\n");
    FileEditor t;
    t.ed.set.Backups = c.backups;
    ASSERT_EQ(openList(t, dir.file(c.file)), 0);
    typeAtEnd(t, " new");
    EXPECT_EQ(SaveFile(t.ed), 1);
    EXPECT_EQ(dir.read(c.file), "old new\r\n");
    EXPECT_EQ(dir.names(), c.names);
    if (c.backup) {
      EXPECT_EQ(dir.read(c.backup), "old\n");
    }
  }
}

TEST(SaveFile, PermissionsAndLinksAreKept) {
  ScratchDir dir("perms");
  dir.write("shared.txt", "x\n");
  // 0640 differs from what a new file gets under the common mask 022, which is 0644, so the mode
  // can be seen to come from the old file.
  chmod(dir.file("shared.txt").c_str(), 0640);
  dir.write("real.txt", "r\n");
  ASSERT_EQ(symlink("real.txt", dir.file("link.txt").c_str()), 0);
  FileEditor t;
  t.ed.set.Backups = 1;
  // The three names are visited in this order by NextFile: a plain file with its own mode, a link,
  // and a name that is not yet on disk.
  ASSERT_EQ(openList(t, dir.file("shared.txt") + " " + dir.file("link.txt") + " " + dir.file("brand.txt")), 0);
  typeAtEnd(t, "y");
  ASSERT_EQ(SaveFile(t.ed), 1);
  EXPECT_EQ(modeOf(dir.file("shared.txt")), 0640u);
  EXPECT_EQ(modeOf(dir.file("shared.bak")), 0640u);

  ASSERT_EQ(NextFile(t.ed), 1);
  typeAtEnd(t, "s");
  ASSERT_EQ(SaveFile(t.ed), 1);
  struct stat st {};
  ASSERT_EQ(lstat(dir.file("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
  // Renaming the new file onto the link would have turned the link into a plain file and left
  // real.txt with its old text. The replacement has to go to the link's target.
  EXPECT_EQ(dir.read("real.txt"), "rs\r\n");

  ASSERT_EQ(NextFile(t.ed), 1);
  ASSERT_EQ(t.ed.files.cur.isNew, 1);
  typeAtEnd(t, "n");
  ASSERT_EQ(SaveFile(t.ed), 1);
  // The mask can be read only by setting it, so it is put back at once. With 022 the new file is
  // expected to have 0644.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(modeOf(dir.file("brand.txt")), 0666u & ~mask);
  EXPECT_EQ(t.ed.files.cur.isNew, 0);
}

// The write seam: what the disk does when it fills up or fails.
int writesLeft = 0;
// The errno value that the hook reports once its writes are used up. Zero stands for a write that
// takes no bytes and reports no error, which the writer must also treat as a full disk.
int failure = ENOSPC;
// Stands in for the system's write. It lets writesLeft calls through and takes at most 1000 bytes
// in each, so DosWrite has to go on after short writes. With 5 writes, 5000 bytes of the new text
// are on disk before the failure comes.
long failingWrite(int fd, const void* data, unsigned long count) {
  if (writesLeft-- > 0) return static_cast<long>(write(fd, data, count > 1000 ? 1000 : count));
  if (failure == 0) return 0;
  errno = failure;
  return -1;
}

TEST(SaveFile, AFailureLeavesTheOldFileAndTheTextInMemory) {
  std::string old;
  // Saved with two-byte line ends this makes about 43,900 bytes: many writes of 1000 bytes, yet
  // below the 61440 of the write buffer, so the text goes out in one DosWrite call.
  for (int i = 0; i < 3000; ++i) old += "old line " + std::to_string(i) + "\n";
  struct Case {
    const char* what;
    int writes, error;
    u8 backups;
    bool backupIsADirectory;
    const char* message;
  } cases[] = {
      {"the disk is full at once", 0, ENOSPC, 0, false, "Disk full."},
      {"the disk fills up on the way", 5, ENOSPC, 1, false, "Disk full."},
      {"nothing more fits", 3, 0, 0, false, "Disk full."},
      {"the device fails", 0, EIO, 0, false, "Write error. (Input/output error)"},
      {"the backup cannot be made", 1000000, 0, 1, true, "Cannot erase or rename original file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("full");
    dir.write("f.txt", old);
    // A directory under the backup's name makes the backup step fail after the new text was
    // written whole; the million allowed writes are far more than it needs.
    if (c.backupIsADirectory) std::filesystem::create_directory(dir.path / "f.bak");
    FileEditor t;
    t.ed.set.Backups = c.backups;
    ASSERT_EQ(openList(t, dir.file("f.txt")), 0);
    typeAtEnd(t, " edited");
    Lines before = t.lines();
    writesLeft = c.writes;
    failure = c.error;
    // Set after the load and the edit, so that the failure falls in the save alone.
    t.ed.fileio.writeHook = failingWrite;
    EXPECT_EQ(SaveFile(t.ed), 0);
    EXPECT_TRUE(t.showed(c.message)) << t.seen.back();
    EXPECT_EQ(dir.read("f.txt"), old);
    Lines left = dir.names();
    Lines expected = c.backupIsADirectory ? Lines{"f.bak", "f.txt"} : Lines{"f.txt"};
    EXPECT_EQ(left, expected) << "no temporary file is left";
    EXPECT_EQ(t.lines(), before);
    EXPECT_EQ(t.ed.files.cur.modified, 1);
    // The same editor now saves with the real write, which shows that the failure left nothing
    // behind that blocks it. The directory case is left out because the directory is still in the
    // backup's way. The 19 bytes compared are the first line, its edit and the two-byte line end.
    t.ed.fileio.writeHook = nullptr;
    if (!c.backupIsADirectory) {
      EXPECT_EQ(SaveFile(t.ed), 1) << "the next save works";
      EXPECT_EQ(dir.read("f.txt").substr(0, 19), "old line 0 edited\r\n");
    }
  }
}

// Permissions hold only for a user without privileges: each case runs as "nobody" when the
// tests run as root, and makes its own files there so that it may take its own rights away.
TEST(SaveFile, WhatTheUserMayNotWriteIsLeftAlone) {
  struct Case {
    const char* what;
    bool protectDirectory;  // else the file itself is write-protected after it was loaded
  } cases[] = {
      {"a read-only directory", true},
      {"a file write-protected since it was loaded", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("noright");
    // The child runs as another user and must be able to create its own directory in here.
    fixtures::opentoeveryone(dir.path.string());
    const std::string sub = dir.file("own"), file = sub + "/f.txt";
    // Each step's number is the child's status when it goes wrong.
    int status = fixtures::rununprivileged([&] {
      if (mkdir(sub.c_str(), 0755) != 0) return 1;
      ScratchDir::writeTo(file, "old\n");
      FileEditor t;
      if (openList(t, file) != 0) return 2;
      typeAtEnd(t, "x");
      // The rights go after the load, so the refusal comes from the save. Mode 0555 on the
      // directory prevents a temporary file from being made. Mode 0444 on the file is the subtler
      // case: a rename needs rights on the directory alone and would succeed, so the replacement
      // must respect the file's own protection.
      if (chmod(c.protectDirectory ? sub.c_str() : file.c_str(), c.protectDirectory ? 0555 : 0444) != 0)
        return 3;
      if (SaveFile(t.ed) != 0) return 4;
      if (!t.showed("Open error. (Permission denied)")) return 5;
      // The edit must survive in memory and stay marked as modified, so the user can still save it
      // elsewhere.
      if (t.lines() != Lines{"oldx"} || t.ed.files.cur.modified != 1) return 6;
      return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ScratchDir::readBytes(file), "old\n");
    EXPECT_EQ(std::filesystem::directory_iterator(sub)->path().filename(), "f.txt");
  }
}

TEST(FileCommands, QuittingAModifiedFileAsks) {
  // The same key means opposite things: y to QuitFile gives the changes up, y to Exit saves them.
  // An answer of 0 marks a command that is expected to ask nothing. The line end on disk also
  // tells whether the file was written, since a save turns the single newline into two bytes.
  struct Case {
    const char* what;
    u8 command;
    char answer;
    s16 result;
    u16 filesLeft;
    std::string onDisk;
  } cases[] = {
      {"QuitFile, No: the file stays", cmd::QuitFile, 'n', 0, 1, "a\n"},
      {"QuitFile, Yes: the changes are lost", cmd::QuitFile, 'y', 1, 0, "a\n"},
      {"Exit, Yes: saved, then quit", cmd::Exit, 'y', 1, 0, "ab\r\n"},
      {"Exit, No: quit unsaved", cmd::Exit, 'n', 1, 0, "a\n"},
      {"Exit, Cancel: nothing happens", cmd::Exit, 'c', 0, 1, "a\n"},
      {"SaveAndQuitFile", cmd::SaveAndQuitFile, 0, 1, 0, "ab\r\n"},
      {"GlobalFile saves the modified file", cmd::GlobalFile, 0, 1, 0, "ab\r\n"},
      {"QuitAll asks", cmd::QuitAll, 'y', 1, 0, "a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("quit");
    dir.write("a.txt", "a\n");
    FileEditor t;
    ASSERT_EQ(openList(t, dir.file("a.txt")), 0);
    typeAtEnd(t, "b");
    if (c.answer) t.answers.push_back(static_cast<u8>(c.answer));
    EXPECT_EQ(Dispatch(t.ed, c.command), c.result);
    EXPECT_EQ(t.ed.files.fileCount, c.filesLeft);
    EXPECT_EQ(dir.read("a.txt"), c.onDisk);
  }
}

TEST(FileCommands, GlobalSaveSavesEveryModifiedFile) {
  ScratchDir dir("global");
  dir.write("a.txt", "a\n");
  dir.write("b.txt", "b\n");
  dir.write("c.txt", "c\n");
  FileEditor t;
  ASSERT_EQ(openList(t, dir.file("a.txt") + " " + dir.file("b.txt") + " " + dir.file("c.txt")), 0);
  typeAtEnd(t, "1");
  ASSERT_EQ(NextFile(t.ed), 1);
  ASSERT_EQ(NextFile(t.ed), 1);
  typeAtEnd(t, "3");
  EXPECT_EQ(Dispatch(t.ed, cmd::GlobalSave), 1);
  EXPECT_EQ(dir.read("a.txt"), "a1\r\n");
  // Had this file been written, its newline would have become a two-byte line end even with the
  // text unchanged.
  EXPECT_EQ(dir.read("b.txt"), "b\n") << "an unmodified file is not written";
  EXPECT_EQ(dir.read("c.txt"), "c3\r\n");
  // Saving walks through the other files, so the one that was current at the start has to be
  // selected again.
  EXPECT_EQ(BaseName(t.ed.files.cur.name), "c.txt");
}

TEST(FileCommands, WriteBlockWritesOverlaysAndAppends) {
  ScratchDir dir("block");
  dir.write("src.txt", "a\nb\nc\nd\n");
  FileEditor t;
  ASSERT_EQ(openList(t, dir.file("src.txt")), 0);
  t.ed.block = BlockState{t.ed.files.cur.id, 2, 1, 3, 1000, 2, 0, 0, 1};
  t.answer(dir.file("part.txt"));
  EXPECT_EQ(Dispatch(t.ed, cmd::WriteBlock), 1);
  EXPECT_EQ(dir.read("part.txt"), "b\r\nc\r\n");
  t.answer(dir.file("part.txt"));
  // The target exists by now, so the name is followed by a question: a appends, and o further down
  // writes the file anew. The first write needed no such answer.
  t.answers.push_back('a');
  EXPECT_EQ(Dispatch(t.ed, cmd::WriteBlock), 1);
  EXPECT_EQ(dir.read("part.txt"), "b\r\nc\r\nb\r\nc\r\n");
  UnmarkBlockState(t.ed);
  t.answer(dir.file("part.txt"));
  t.answers.push_back('o');
  EXPECT_EQ(Dispatch(t.ed, cmd::WriteBlock), 1);
  EXPECT_EQ(dir.read("part.txt"), "a\r\nb\r\nc\r\nd\r\n") << "with no block the whole file";
  EXPECT_EQ(dir.read("src.txt"), "a\nb\nc\nd\n");
}

TEST(FileCommands, ChangeFilenameSavesUnderTheNewName) {
  ScratchDir dir("rename");
  dir.write("a.txt", "a\n");
  dir.write("b.txt", "b\n");
  FileEditor t;
  ASSERT_EQ(openList(t, dir.file("a.txt") + " " + dir.file("b.txt")), 0);
  t.answer(dir.file("b.txt"));  // the other open file's name: asked again
  t.answer(dir.file("new.c"));
  EXPECT_EQ(Dispatch(t.ed, cmd::ChangeFilename), 1);
  EXPECT_TRUE(t.showed("Filename already used."));
  EXPECT_EQ(std::string(t.ed.files.cur.name), dir.file("new.c"));
  // The tab and C settings follow the new extension; under the name a.txt the file was not in C
  // mode.
  EXPECT_EQ(t.ed.files.cur.cMode, 1);
  // The text has not been written under the new name yet, so the file counts as modified until it
  // is saved. The old disk file stays as it was.
  EXPECT_EQ(t.ed.files.cur.modified, 1);
  EXPECT_EQ(SaveFile(t.ed), 1);
  EXPECT_EQ(dir.read("new.c"), "a\r\n");
  EXPECT_EQ(dir.read("a.txt"), "a\n");
}

TEST(FileCommands, EraseDiskFileKeepsTheTextInMemory) {
  ScratchDir dir("erase");
  dir.write("a.txt", "a\n");
  FileEditor t;
  ASSERT_EQ(openList(t, dir.file("a.txt")), 0);
  EXPECT_EQ(Dispatch(t.ed, cmd::EraseDiskFile), 1);
  EXPECT_TRUE(dir.names().empty());
  // With the disk file gone, memory holds the text alone; the modified flag marks it as unsaved,
  // and the save below creates the file again.
  EXPECT_EQ(t.ed.files.cur.modified, 1);
  EXPECT_EQ(t.lines(), Lines{"a"});
  EXPECT_EQ(Dispatch(t.ed, cmd::EraseDiskFile), 0) << "no file to erase";
  EXPECT_EQ(SaveFile(t.ed), 1);
  EXPECT_EQ(dir.read("a.txt"), "a\r\n");
}

// Of a file loaded only in part, the disk file is the one whole copy, and the part in
// memory cannot be saved: erasing it would lose the rest.
TEST(FileCommands, EraseDiskFileLeavesAPartlyLoadedFile) {
  ScratchDir dir("erasepart");
  std::string bytes;
  for (int i = 0; i < 4000; ++i) bytes += "a line of some length, number " + std::to_string(i) + "\n";
  dir.write("big.txt", bytes);
  // The text is about 139,000 bytes, more than an editor built with this argument can hold. The
  // asserts on -6 and on partial make sure that the load really was cut short, or the rest would
  // prove nothing.
  FileEditor t(0x0C00);
  ASSERT_EQ(openList(t, dir.file("big.txt")), -6);
  ASSERT_EQ(t.ed.files.cur.partial, 1);
  EXPECT_EQ(Dispatch(t.ed, cmd::EraseDiskFile), 0);
  EXPECT_TRUE(t.showed("Cannot erase or rename original file"));
  EXPECT_EQ(dir.read("big.txt"), bytes);
}

TEST(FileCommands, WriteBlockDoesNotPutAPartlyLoadedFileOverItsOwnDiskFile) {
  ScratchDir dir("writepart");
  std::string bytes;
  for (int i = 0; i < 4000; ++i) bytes += "a line of some length, number " + std::to_string(i) + "\n";
  dir.write("big.txt", bytes);
  // A second path to the same disk file: comparing names would let it through, so the command has
  // to recognise the file itself.
  ASSERT_EQ(symlink(dir.file("big.txt").c_str(), dir.file("link.txt").c_str()), 0);
  FileEditor t(0x0C00);
  ASSERT_EQ(openList(t, dir.file("big.txt")), -6);
  ASSERT_EQ(t.ed.files.cur.partial, 1);
  // Both names are offered with o for overwriting. Each must be refused and the name asked for
  // again, until part.txt is accepted.
  for (const char* name : {"big.txt", "link.txt"}) {
    t.answer(dir.file(name));
    t.answers.push_back('o');
  }
  t.answer(dir.file("part.txt"));  // a new file takes the part
  EXPECT_EQ(Dispatch(t.ed, cmd::WriteBlock), 1);
  EXPECT_TRUE(t.showed("Cannot save partial files"));
  EXPECT_EQ(dir.read("big.txt"), bytes);
  EXPECT_FALSE(dir.read("part.txt").empty());
  // Line ends grow by one byte in writing, and the result is still shorter than the original, so a
  // part of the lines was written.
  EXPECT_LT(dir.read("part.txt").size(), bytes.size());
}

TEST(FileCommands, ReadBlockInsertsAFileAtTheCursorAsABlock) {
  ScratchDir dir("insert");
  dir.write("main.txt", "abcd\n");
  dir.write("part.txt", "1\n2\n");
  FileEditor t;
  ASSERT_EQ(openList(t, dir.file("main.txt")), 0);
  // Column 3 lies between b and c. The inserted file ends in a newline, so the rest of the split
  // line, cd, stands on a line of its own behind it.
  SetColumn(t.ed, 3);
  t.answer(dir.file("missing.txt"));
  t.answer(dir.file("part.txt"));
  EXPECT_EQ(Dispatch(t.ed, cmd::ReadBlock), 1);
  EXPECT_TRUE(t.showed("File not found."));
  EXPECT_EQ(t.lines(), (Lines{"ab1", "2", "cd"}));
  const BlockState& b = t.ed.block;
  EXPECT_EQ(b.fileId, t.ed.files.cur.id);
  EXPECT_EQ(b.beginLine, 1);
  EXPECT_EQ(b.beginColumn, 3);
  EXPECT_EQ(b.endLine, 2);
}

TEST(FileCommands, WithTheHeapFullTheSaveAndQuitCommandsStillWork) {
  struct Case {
    const char* what;
    u8 command;
    bool saved;  // the disk holds the edit
    bool open;   // the file is still open
  };
  const Case cases[] = {
      {"SaveFile", cmd::SaveFile, true, true},
      {"SaveAndQuitFile", cmd::SaveAndQuitFile, true, false},
      {"Exit, saving", cmd::Exit, true, false},
      {"QuitFile, losing the changes", cmd::QuitFile, false, false},
      {"QuitAll, losing the changes", cmd::QuitAll, false, false},
      {"GlobalExit, saving", cmd::GlobalExit, true, false},
      {"GlobalSave", cmd::GlobalSave, true, true},
  };
  // 65 characters against the 5 stored before, so the edited line needs new room in the heap.
  const std::string edited = "short" + std::string(60, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("heapfull");
    dir.write("t.txt", "short\r\nsecond\r\n");
    FileEditor t;
    ASSERT_EQ(openList(t, dir.file("t.txt")), 0);
    // Takes 16-byte pieces until none is left, so the longer line cannot be stored and stays in
    // the line buffer. A save then has to write that buffer in place of the stored line.
    while (FarAlloc(t.ed.heap, 16)) {
    }
    t.typeInto(edited.c_str());
    // Checks the setup: if the line could be stored, the case would test an ordinary save.
    ASSERT_EQ(FlushLine(t.ed), 0) << "the line fits in the heap";
    // Serves the commands that ask; for Exit it means save, for QuitFile it means lose the
    // changes.
    t.answers.push_back(textscreen::typedCharWord('y'));
    EXPECT_EQ(Dispatch(t.ed, c.command), 1);
    EXPECT_EQ(dir.read("t.txt"), c.saved ? edited + "\r\nsecond\r\n" : "short\r\nsecond\r\n");
    EXPECT_EQ(t.ed.files.fileCount, c.open ? 1 : 0);
  }
}

TEST(FileCommands, ABackupThatTheDiskCannotHoldIsToldAsAFullDisk) {
  ScratchDir dir("backupfull");
  std::string old;
  // 800 lines of 10 bytes are 8000 bytes. After 700 deletions 1000 bytes are left, below the limit
  // of 4096, so the new text can be written while the copy of the old one cannot.
  for (int i = 0; i < 800; ++i) old += "oooooooo\r\n";
  dir.write("t.txt", old);
  // A file-size limit below the old file's size: the new text fits, the backup copy does
  // not; the limit is the child's alone.
  pid_t child = fork();
  if (child == 0) {
    FileEditor t;
    if (openList(t, dir.file("t.txt")) != 0) _exit(2);
    t.ed.set.Backups = 1;
    for (int i = 0; i < 700; ++i) Dispatch(t.ed, cmd::DelLine);  // 1000 bytes are left to save
    rlimit limit{4096, 4096};
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with EFBIG instead, which DiskFull counts as a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    s16 r = Dispatch(t.ed, cmd::SaveFile);
    bool told = t.showed("Disk full.") && !t.showed("Cannot erase or rename original file");
    // Leaves without running exit handlers or flushing output buffers copied from the parent, and
    // hands the verdict over as the exit status.
    _exit(r == 0 && told ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "not told as a full disk";
  // The backup is made before the new file takes the old one's place, so its failure must leave
  // all 8000 bytes as they were.
  EXPECT_EQ(dir.read("t.txt"), old);
}

}  // namespace
}  // namespace tavlo
