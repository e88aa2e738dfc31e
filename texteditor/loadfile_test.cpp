// Loading text files: line ends, the end byte, long lines, chunks; naming files with
// wildcards, default extensions, options and names as the file system has them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "texteditor/dosfiles.h"
#include "texteditor/filenames.h"
#include "texteditor/files.h"
#include "texteditor/testing/filetestfixture.h"
#include "texteditor/savefile.h"
#include "texteditor/textutil.h"

namespace tavlo {
namespace {

using Lines = std::vector<std::string>;

// LoadFileList gets a writable list that ends in a NUL, hence the copy. Bit 0 of the flags opens
// every match of a wildcard; without it the picker asks.
int openList(FileEditor& t, const std::string& list, u8 flags = 0x81) {
  std::vector<char> text(list.begin(), list.end());
  text.push_back(0);
  return LoadFileList(t.ed, text.data(), flags);
}

TEST(LoadFile, LinesAsTheBytesSay) {
  // A line holds at most 1000 characters: 2500 arrive as 1000, 1000 and 500, and 1001 as 1000 and
  // 1, both with the message about split lines. Exactly 1000 before a CR LF must neither report a
  // split nor leave an empty line behind.
  std::string x1000(1000, 'x'), x2500(2500, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
    bool split;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, false},
      {"LF", "a\nb\n", {"a", "b"}, false},
      {"no line end on the last line", "a\nb", {"a", "b"}, false},
      {"an end byte at the very end is dropped", "a\nb\x1A", {"a", "b"}, false},
      {"an end byte alone", "\x1A", {""}, false},
      {"an end byte elsewhere stays", "a\x1A b\n", {"a\x1A b"}, false},
      {"a lone CR stays in the line", "a\rb\n", {"a\rb"}, false},
      {"an empty file is one empty line", "", {""}, false},
      {"empty lines", "\n\n", {"", ""}, false},
      {"2500 characters are three lines", x2500 + "\n", {x1000, x1000, std::string(500, 'x')}, true},
      {"a full line with CR LF stays one line", x1000 + "\r\ny\r\n", {x1000, "y"}, false},
      {"1001 characters", x1000 + "z\n", {x1000, "z"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("load");
    dir.write("f.txt", c.bytes);
    FileEditor t;
    EXPECT_EQ(openList(t, dir.file("f.txt")), 0);
    EXPECT_EQ(t.lines(), c.lines);
    EXPECT_EQ(t.showed("Long lines split"), c.split);
    // Splitting long lines while loading does not count as an edit.
    EXPECT_EQ(t.ed.files.cur.modified, 0);
    EXPECT_EQ(t.ed.files.cur.lineNo, 1);
  }
}

TEST(LoadFile, LinesThatCrossChunksArriveWhole) {
  ScratchDir dir("chunks");
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 12000; ++i) {
    // The 0 to 36 dots and the alternating line ends shift where each line falls, so that chunk
    // borders meet text and line ends at many different places.
    std::string l = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.');
    expected.push_back(l);
    bytes += l + (i % 2 ? "\r\n" : "\n");
  }
  // Makes sure that the text is longer than 184320 bytes and cannot arrive in one piece.
  ASSERT_GT(bytes.size(), 3u * 61440);
  dir.write("big.txt", bytes);
  // 0xF000 paragraphs of 16 bytes are 983040 bytes, enough to keep this from becoming a partial
  // load.
  FileEditor t(0xF000);
  EXPECT_EQ(openList(t, dir.file("big.txt")), 0);
  EXPECT_EQ(t.lines(), expected);
  EXPECT_FALSE(t.showed("NOT loaded"));
}

TEST(LoadFile, BinaryGarbageLoadsAndSavesStably) {
  ScratchDir dir("garbage");
  std::string bytes;
  // Computed rather than random, so each run loads the same bytes, with NULs, line ends and end
  // bytes among them.
  for (std::uint32_t i = 0; i < 150000; ++i) bytes += static_cast<char>((i * 7919u + i / 3u + (i >> 9)) & 0xFF);
  dir.write("junk", bytes);
  FileEditor t;
  ASSERT_EQ(openList(t, dir.file("junk")), 0);
  Lines loaded = t.lines();
  t.ed.files.cur.modified = 1;
  ASSERT_EQ(SaveFile(t.ed), 1);
  FileEditor again;
  ASSERT_EQ(openList(again, dir.file("junk")), 0);
  // Lines are compared and not bytes, because saving writes CR LF wherever a line ended, and so
  // the file itself may change.
  EXPECT_EQ(again.lines(), loaded) << "what was saved loads as the same lines";
}

TEST(LoadFile, TooLittleMemoryLoadsPartOfTheFileAndRefusesToSaveIt) {
  ScratchDir dir("partial");
  std::string bytes;
  for (int i = 0; i < 4000; ++i) bytes += "a line of some length, number " + std::to_string(i) + "\n";
  dir.write("big.txt", bytes);
  // 0x0C00 paragraphs are 49152 bytes, against 138890 bytes of text. The load gives -6 but keeps
  // the lines that fitted and marks the file partial.
  FileEditor t(0x0C00);
  EXPECT_EQ(openList(t, dir.file("big.txt")), -6);
  EXPECT_TRUE(t.showed("Entire file NOT loaded"));
  EXPECT_EQ(t.ed.files.cur.partial, 1);
  EXPECT_LT(t.ed.files.cur.lineCount, 4000);
  EXPECT_EQ(SaveFile(t.ed), 0);
  EXPECT_TRUE(t.showed("Cannot save partial files"));
  // The refusal must come before the file is opened for writing, or the lines that were never
  // loaded would be lost.
  EXPECT_EQ(dir.read("big.txt"), bytes);
}

// A read error ends the loading, and what came before it is all the editor has: saving
// it would put the part in place of the whole file.
TEST(LoadFile, AReadErrorLoadsPartOfTheFileAndRefusesToSaveIt) {
  // The process's own memory file is a plain file whose first read fails.
  const char* failing = "/proc/self/mem";
  // Reading at offset 0 means address 0, which is normally not mapped. One byte is tried first,
  // because the test says nothing on a system where that read works.
  int fd = open(failing, O_RDONLY);
  char byte = 0;
  bool fails = fd >= 0 && read(fd, &byte, 1) < 0;
  if (fd >= 0) close(fd);
  if (!fails) GTEST_SKIP() << failing << " does not give a read error here";
  FileEditor t;
  openList(t, failing);
  EXPECT_TRUE(t.showed("Read error."));
  EXPECT_EQ(t.ed.files.cur.partial, 1);
  EXPECT_EQ(SaveFile(t.ed), 0);
  EXPECT_TRUE(t.showed("Cannot save partial files"));
}

TEST(LoadFile, NamesOpenWhatTheyName) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // in the directory
    std::string typed;               // relative to it
    u8 flags;
    Lines opened;  // names in the directory, the current one first
    int result;
  } cases[] = {
      {"wildcards open every match", {"a.txt", "b.txt", "c.doc"}, "*.txt", 0x81, {"a.txt", "b.txt"}, 0},
      {"a question mark", {"a1.c", "a2.c", "a10.c"}, "a?.c", 0x81, {"a1.c", "a2.c"}, 0},
      {"a bracket is no wildcard", {"x[1].txt", "x1.txt"}, "x[1].*", 0x81, {"x[1].txt"}, 0},
      {"the first default extension with a file", {"notes.txt", "notes.doc"}, "notes", 0x81, {"notes.txt"}, 0},
      {"an extension of the list", {"main.c"}, "main", 0x81, {"main.c"}, 0},
      {"no file: a new one", {"other.txt"}, "notes", 0x81, {"notes"}, 0},
      {"names keep their case and length", {"AVeryLongFileName.Text"}, "AVeryLongFileName.Text", 0x81,
       {"AVeryLongFileName.Text"}, 0},
      {"two names differing in case are two files", {"Mixed.txt", "mixed.txt"}, "Mixed.txt mixed.txt", 0x81,
       {"Mixed.txt", "mixed.txt"}, 0},
      {"several names", {"a.txt", "b.txt"}, "b.txt a.txt", 0x81, {"b.txt", "a.txt"}, 0},
      {"an option letter is not a file", {"a.txt"}, "-N2 a.txt", 0x81, {"a.txt"}, 0},
      {"a missing directory cannot take a file", {}, "nodir/new.txt", 0x81, {}, -1},
      {"nothing named", {}, "", 0x81, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("names");
    for (const std::string& f : c.files) dir.write(f, "text of " + f + "\n");
    FileEditor t;
    std::string list;
    std::vector<char> words(c.typed.begin(), c.typed.end());
    words.push_back(0);
    // NextToken moves the cursor through a writable copy of the typed words. Each word gets the
    // scratch directory in front, except options, which must keep their '-' as the first
    // character.
    char* cursor = words.data();
    while (char* w = NextToken(cursor)) {
      std::string word = w;
      list += (word[0] == '-' ? word : dir.file(word)) + " ";
    }
    EXPECT_EQ(openList(t, list, c.flags), c.result);
    Lines opened;
    // Each step makes the next file current. After fileCount steps the first one is current again,
    // which the check of its text below relies on.
    for (u16 i = 0; i < t.ed.files.fileCount; ++i) {
      opened.push_back(BaseName(t.ed.files.cur.name));
      NextFileRecord(t.ed, false);
    }
    EXPECT_EQ(opened, c.opened);
    // "notes" is left out because in that case the file is new and has no text to compare.
    if (!c.opened.empty() && c.files.size() && c.opened[0] != "notes") {
      EXPECT_EQ(t.lines()[0], "text of " + c.opened[0]);
    }
    EXPECT_EQ(dir.names().size(), c.files.size()) << "opening a new file leaves no file behind";
  }
}

TEST(LoadFile, ANewFileSaysSoAndAReadOnlyOneToo) {
  ScratchDir dir("new");
  FileEditor t;
  EXPECT_EQ(openList(t, dir.file("fresh.txt")), 0);
  EXPECT_EQ(t.ed.files.cur.isNew, 1);
  EXPECT_NE(textscreen::rowText(t.ed.screen.cells, 0).find("Editing new file: " + dir.file("fresh.txt")),
            std::string::npos);
  dir.write("locked.txt", "x\n");
  chmod(dir.file("locked.txt").c_str(), 0444);
  // The file has mode 0444, and bit 0 of the attributes, the read-only bit of DOS, has to show it.
  // SaveFile refuses on that.
  EXPECT_EQ(openList(t, dir.file("locked.txt"), 0x01), 0);
  EXPECT_EQ(t.ed.files.cur.attributes & 1, 1);
  EXPECT_EQ(SaveFile(t.ed), 0);
  EXPECT_TRUE(t.showed("Cannot save READONLY files"));
}

TEST(LoadFile, TheLineOptionGoesToTheLineInTheMiddleOfTheWindow) {
  ScratchDir dir("goto");
  std::string bytes;
  for (int i = 1; i <= 200; ++i) bytes += std::to_string(i) + "\n";
  dir.write("main.c", bytes);
  FileEditor t;
  EXPECT_EQ(openList(t, "-N120 " + dir.file("main.c")), 0);
  EXPECT_EQ(t.ed.files.cur.lineNo, 120);
  EXPECT_EQ(t.line(), "120");
  // The middle row counted from 1: a window of 23 rows gives 12.
  EXPECT_EQ(t.ed.files.cur.cursorRow, (t.ed.windows.cur.rows + 1) / 2);
  EXPECT_EQ(std::string(t.ed.fileio.LastFileNames), dir.file("main.c")) << "the names, not the options";
}

TEST(LoadFile, WithoutWildcardModeOrForADirectoryThePickerChooses) {
  ScratchDir dir("pick");
  dir.write("a.txt", "A\n");
  dir.write("b.txt", "B\n");
  std::filesystem::create_directory(dir.path / "sub");
  dir.write("sub/c.txt", "C\n");
  {
    FileEditor t;
    // Keys are scan code in the high byte and character in the low one: 0x5000 is Down and 0x1C0D
    // is Enter. Flags of 0x80 lack bit 0, so the wildcard only filters what the picker lists.
    t.answers = {0x5000, 0x1C0D};  // "..", then a.txt (sub/ does not match): Down Enter
    EXPECT_EQ(openList(t, dir.file("*.txt"), 0x80), 0);
    EXPECT_EQ(t.ed.files.fileCount, 1);
    EXPECT_EQ(BaseName(t.ed.files.cur.name), "a.txt");
  }
  {
    FileEditor t;
    // Each list starts on "..", so one Down reaches sub/ in the first and c.txt in the second. A
    // directory brings up the picker even with the flags that open wildcards.
    t.answers = {0x5000, 0x1C0D, 0x5000, 0x1C0D};  // into sub/, then c.txt
    EXPECT_EQ(openList(t, dir.path.string()), 0);
    EXPECT_EQ(std::string(t.ed.files.cur.name), dir.file("sub/c.txt"));
    EXPECT_EQ(t.lines(), Lines{"C"});
  }
  {
    FileEditor t;  // Esc: nothing chosen
    EXPECT_EQ(openList(t, dir.path.string()), -1);
    EXPECT_EQ(t.ed.files.fileCount, 0);
  }
}

TEST(FileNames, TypedNamesBecomeFullNames) {
  ScratchDir dir("norm");
  std::filesystem::create_directory(dir.path / "sub");
  std::string d = dir.path.string();
  // With a null buffer getcwd allocates the name itself, which is why it is freed at the end. The
  // working directory belongs to the whole process, so it must be set back for the tests that
  // follow.
  char* cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(d.c_str()), 0);
  // A name that is an existing directory, or is empty, gets "*" added, so that it stands for all
  // files there. "." and ".." are resolved in the text, leading blanks are skipped and a blank
  // ends the name, so "  two words" gives "two". A name of 90 characters is too long and is
  // refused.
  struct Case {
    std::string typed, name, directory;
    u8 ok;
  } cases[] = {
      {"Notes.Text", d + "/Notes.Text", d + "/", 1},
      {"sub/../Main.c", d + "/Main.c", d + "/", 1},
      {"./sub/./x", d + "/sub/x", d + "/sub/", 1},
      {"sub", d + "/sub/*", d + "/sub/", 1},
      {"sub/", d + "/sub/*", d + "/sub/", 1},
      {"..", dir.path.parent_path().string() + "/*", dir.path.parent_path().string() + "/", 1},
      {"", d + "/*", d + "/", 1},
      {"*.txt", d + "/*.txt", d + "/", 1},
      {"/", "/*", "/", 1},
      {"/tmp/../etc/hosts", "/etc/hosts", "/etc/", 1},
      {"  two words", d + "/two", d + "/", 1},
      {std::string(90, 'n'), "", "", 0},
  };
  for (const Case& c : cases) {
    std::string name, directory;
    int error = 0;
    EXPECT_EQ(NormalizeName(c.typed.c_str(), name, directory, error), c.ok) << c.typed;
    // After a refusal the two output strings have no meaning to check.
    if (!c.ok) continue;
    EXPECT_EQ(name, c.name) << c.typed;
    EXPECT_EQ(directory, c.directory) << c.typed;
  }
  ASSERT_EQ(chdir(cwd), 0);
  std::free(cwd);
}

// Text nobody here wrote: the licence texts load and save with only their line ends
// changed, as LineEnd says.
TEST(LoadFile, LicenceTextsComeBackAsTheyWere) {
  std::filesystem::path licences = "/usr/share/common-licenses";
  if (!std::filesystem::is_directory(licences)) GTEST_SKIP() << "no licence texts on this system";
  int checked = 0;
  for (const auto& e : std::filesystem::directory_iterator(licences)) {
    if (!e.is_regular_file()) continue;
    std::string original = ScratchDir::readBytes(e.path().string());
    SCOPED_TRACE(e.path().string());
    ScratchDir dir("licence");
    dir.write("text", original);
    FileEditor t;
    ASSERT_EQ(openList(t, dir.file("text")), 0);
    std::string expected;
    std::size_t at = 0;
    // Builds what a save should write: each line up to its LF, less one CR before it, then CR LF.
    // A last line without a line end gets one as well, so "a\nb" becomes "a\r\nb\r\n".
    while (at < original.size()) {
      std::size_t lf = original.find('\n', at);
      std::string line = original.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      expected += line + "\r\n";
      at = lf == std::string::npos ? original.size() : lf + 1;
    }
    t.ed.files.cur.modified = 1;
    ASSERT_EQ(SaveFile(t.ed), 1);
    EXPECT_EQ(dir.read("text"), expected);
    ++checked;
  }
  // An empty directory would otherwise pass without a single text compared.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tavlo
