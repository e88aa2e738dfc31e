// Faults found in the editor, one row each: the row's check gives what went wrong, or
// nothing when the editor behaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "texteditor/testing/editorrun.h"
#include "texteditor/farheap.h"
#include "texteditor/files.h"
#include "texteditor/testing/filetestfixture.h"
#include "texteditor/linestore.h"
#include "texteditor/menus.h"
#include "texteditor/savefile.h"
#include "texteditor/windows.h"

namespace tavlo {
namespace {

namespace k = textscreen::keys;
using textscreen::KeyWord;

// FlushLine comes first so that edits still held in the cursor line's buffer are in the store
// before it is read. Lines count from 1, and the brackets make blanks and empty lines visible:
// "ab" followed by an empty line gives "[ab][]".
std::string lines(TestEditor& t) {
  FlushLine(t.ed);
  std::string all;
  for (u16 i = 1; i <= t.ed.files.cur.lineCount; ++i) all += "[" + t.stored(i) + "]";
  return all;
}

// The empty string means success here and in the rows' checks, so a row can return this result as
// its own.
std::string expectEqual(const std::string& got, const std::string& want) {
  return got == want ? "" : "got " + got + ", want " + want;
}

// The search goes row by row, so text that wraps from one row to the next is not found.
bool screenHas(const textscreen::TextScreen& s, const std::string& text) {
  for (int r = 0; r < s.rows; ++r)
    if (textscreen::rowText(s, r).find(text) != std::string::npos) return true;
  return false;
}


// Root may read and write anything: checks of what a user may not do run as nobody, in a
// child; the check's failure, or what kept it from running.
std::string asAnotherUser(const std::function<bool()>& check, const char* failure) {
  // Without root the check runs in this process, under the user's own rights. The rows therefore
  // choose file modes that also shut out the owner.
  if (geteuid() != 0) return check() ? std::string() : std::string(failure);
  pid_t child = fork();
  if (child == 0) {
    // The group is changed first: once the user id is given up, the process no longer has the
    // right to change its group. Exit code 2 keeps a failed change apart from a failed check,
    // which gives 1.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // copied from the parent. The exit code is the one result that comes back, so what the check
    // stores in captured variables is lost to the parent; changes on the disk remain.
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit code to judge, so it is reported here too and not taken
  // for a pass.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return "cannot become another user";
  return WEXITSTATUS(status) == 0 ? std::string() : std::string(failure);
}

struct Fault {
  const char* what;
  std::function<std::string()> check;
};

// The checks capture nothing and build their own editor and scratch files, so a row does not
// depend on those before it.
std::vector<Fault> faults() {
  return {
      {"1 a block's begin column is its first line's, its end column its last line's",
       [] {
         TestEditor t;
         u16 id = t.open("notes", {"ains1", "ins2", "ins3b"});
         t.ed.block = BlockState{id, 1, 2, 3, 5, 1, 0, 0, 1};
         ScratchDir dir("fault1");
         int fd = open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         WriteLinesTo(t.ed, fd, 1);
         close(fd);
         // The "a" before the begin column and the "b" past the end column are left out, while the
         // middle line is whole.
         return expectEqual(dir.read("out"), "ins1\r\nins2\r\nins3\r\n");
       }},
      {"2 Tab on the end-of-file row puts its blanks on a line of its own",
       [] {
         TestEditor t;
         t.open("notes", {"ab  cd"});
         t.ed.set.TabType = 1;
         t.ed.set.Insert = 1;
         t.ed.set.TabsExpand = 1;
         // The cursor line is stored while lineNo still names it. Then the position moves past the
         // single line, to a row with no node, and LoadLine fills the line buffer for that row.
         FlushLine(t.ed);
         t.ed.files.cur.lineNo = 2;  // the end-of-file row
         t.ed.files.cur.curNode = 0;
         LoadLine(t.ed);
         Dispatch(t.ed, cmd::TabRight);
         t.typeInto((t.line() + "x").c_str());
         return expectEqual(lines(t), "[ab  cd][    x]");
       }},
      {"3 WriteBlock's Append to a named pipe is refused, not written or waited on",
       [] {
         FileEditor t;
         t.open("notes", {"text"});
         ScratchDir dir("fault3");
         std::string fifo = dir.file("pipe");
         if (mkfifo(fifo.c_str(), 0600) != 0) return std::string("no named pipe");
         // A reader opened with O_NONBLOCK does not wait for a writer. With it in place, an append
         // that did open the pipe would go through instead of hanging, and its bytes could be seen
         // below.
         int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
         u8 ok = AppendLines(t.ed, fifo, 0);
         char buf[16];
         // With no writer and nothing in the pipe, read returns 0, so a positive count proves that
         // text was written.
         ssize_t n = read(reader, buf, sizeof buf);
         close(reader);
         if (ok || n > 0) return std::string("written into the pipe");
         return t.showed("Open error. (Is a named pipe)") ? std::string() : std::string("no reason shown");
       }},
      {"4 Overlay of a file the user may not write is refused",
       [] {
         ScratchDir dir("fault4");
         dir.write("theirs.txt", "old\r\n");
         std::string name = dir.file("theirs.txt");
         // The file is root's (or read-only for its owner), in a directory everybody may write.
         chmod(dir.path.c_str(), 0777);
         // The open directory would let the other user put a new file in this one's place by
         // renaming, so the refusal has to come from the file's own mode. Run as the owner, the
         // check needs 0444, because 0644 would let the owner write.
         chmod(name.c_str(), geteuid() == 0 ? 0644 : 0444);
         std::string refused = asAnotherUser(
             [&] {
               FileEditor t;
               t.open("notes", {"new"});
               return ReplaceFileSafely(t.ed, name, 0, false) == 0;
             },
             "reported success");
         if (!refused.empty()) return refused;
         // The text is read again after the check, as a refusal must also leave the file on the
         // disk untouched.
         return expectEqual(dir.read("theirs.txt"), "old\r\n");
       }},
      {"5 after the only named file could not be read, a later F3 ends the editor",
       [] {
         ScratchDir dir("fault5");
         std::string bad = dir.file("unreadable.txt"), good = dir.file("good.txt");
         dir.write("good.txt", "text\r\n");
         dir.write("unreadable.txt", "secret\r\n");
         chmod(bad.c_str(), 0);
         std::vector<KeyWord> keys = {k::Esc};
         for (KeyWord w : typedAnswer(good)) keys.push_back(w);
         // This is the index F3 will have. If the typed name takes 10 keys, the Esc before it
         // makes the index 11, and a run that ends at F3 has read 12 keys, with one screen for
         // each: quit + 1.
         std::size_t quit = keys.size();
         keys.push_back(k::F3);
         keys.push_back(k::Esc);
         // The key after F3 is never read: the editor has ended.
         auto endsAtF3 = [&] {
           EditorRun run(bad, keys);
           run.go();
           return run.screens.size() == quit + 1;
         };
         // The other user must be able to pass through the directory to reach the files in it.
         chmod(dir.path.c_str(), 0755);
         return asAnotherUser(endsAtF3, "asked for files again");
       }},
      {"6 Alt-X asks about the next file over that file's text",
       [] {
         TestEditor t;
         t.open("first.txt", {"FIRST FILE"});
         t.ed.files.cur.modified = 1;
         t.open("second.txt", {"SECOND FILE"});
         t.ed.files.cur.modified = 1;
         std::vector<textscreen::TextScreen> asked;
         // The hook keeps the screen as it stood when a key was wanted, then supplies the "n"
         // itself. The number of saved screens is thus the number of questions, and answering No
         // closes a file without saving it.
         t.term.beforeKey = [&](textscreen::HeadlessTerminal& term, const textscreen::TextScreen& s) {
           asked.push_back(s);
           term.script.push_back(textscreen::typedCharWord('n'));
         };
         RedrawAllWindows(t.ed);
         Dispatch(t.ed, cmd::GlobalExit);
         if (asked.size() != 2) return "asked " + std::to_string(asked.size()) + " times";
         // second.txt is current and is asked about first. Once it is closed, ExitFile has to
         // redraw the window before the next question, or the old text would still be there.
         return screenHas(asked[1], "FIRST FILE") && !screenHas(asked[1], "SECOND FILE")
                    ? std::string()
                    : std::string("the second question shows the other file");
       }},
      {"7 a full line whose CR ends a read chunk stays one line",
       [] {
         ScratchDir dir("fault7");
         std::string bytes;
         // The lengths put the CR on the last byte of a 61440-byte chunk: 604 × 100 = 60400, plus
         // 39 is 60439, plus 1000 is 61439, and the CR is byte 61440. The LF opens the next chunk,
         // so the loader must carry the 1001 bytes over to see the pair together.
         for (int i = 0; i < 604; ++i) bytes += std::string(99, 'f') + "\n";
         bytes += std::string(38, 'g') + "\n";
         std::string full(1000, 'L');
         bytes += full + "\r\nend\r\n";
         dir.write("f.txt", bytes);
         // takeChunk reaches its 61440-byte limit only when four times that, 245760 bytes, is
         // free. With a smaller chunk the CR would not fall on the boundary.
         FileEditor t(0xF000);
         char list[200];
         std::snprintf(list, sizeof list, "%s", dir.file("f.txt").c_str());
         LoadFileList(t.ed, list, 0);
         std::vector<std::string> got = t.lines();
         // 604 short lines, the 38-character one, the full one and "end" make 607; a split would
         // add one more. The full line has index 605.
         if (got.size() != 607) return "lines: " + std::to_string(got.size());
         return got[605] == full && got[606] == "end" ? std::string() : std::string("the long line was split");
       }},
      {"8 UnKill of the deleted last line adds no blank line",
       [] {
         TestEditor t;
         t.open("notes", {"a", "b"});
         GotoLineNo(t.ed, 2);
         Dispatch(t.ed, cmd::DelLine);
         // The deleted line was the last, so there is no line below it for UnKill to put the text
         // in front of.
         Dispatch(t.ed, cmd::UnKill);
         return expectEqual(lines(t), "[a][b]");
       }},
      {"9 \"File is READONLY\" shows at start",
       [] {
         ScratchFile f("fault9.txt", "text\r\n");
         chmod(f.path.c_str(), 0444);
         EditorRun run(f.path.string(), {k::F3});
         run.go();
         // The first screen is the one shown before F3 is read, so the message must have outlived
         // the drawing at start-up.
         return !run.screens.empty() && screenHas(run.screens[0], "File is READONLY") ? std::string()
                                                                                       : std::string("not shown");
       }},
      {"10 a device is refused with its own reason",
       [] {
         FileEditor t;
         t.open("notes", {"text"});
         int r = LoadTextFile(t.ed, "/dev/null");
         // Reading the null device gives no bytes and no error, so without the refusal it would
         // pass for an empty file.
         return r == -2 && t.showed("Open error. (Is a device)") ? std::string() : std::string("no device reason");
       }},
      {"11 the status line keeps the end of a long path",
       [] {
         TestEditor t;
         std::string name = "/a/very/deep/directory/of/the/user/with/many/levels/inside/it/notes.txt";
         t.open(name.c_str(), {"x"});
         t.ed.windows.statusRebuild = 1;
         DrawStatusLine(t.ed);
         std::string row = textscreen::rowText(t.ed.screen.cells, 0);
         // The field is the last 46 columns of an 80-column row. The path has 71 characters, so
         // its first 25 are dropped and the field starts at "/the/user".
         return row.substr(34, 46) == name.substr(name.size() - 46) ? std::string() : "status: " + row;
       }},
      {"12 the heap takes all that start-up can ask for, less the reserve",
       [] {
         DosMemory dos;
         FarHeap heap;
         HeapInit(heap, dos, 0x1000);
         // Sizes are in paragraphs: 65535 available less 4096 in reserve leaves 61439.
         return heap.size == 0xFFFF - 0x1000 ? std::string() : "heap " + std::to_string(heap.size);
       }},
      {"13 a ReadBlock that is refused changes nothing",
       [] {
         ScratchDir dir("fault13");
         std::string fifo = dir.file("pipe");
         if (mkfifo(fifo.c_str(), 0600) != 0) return std::string("no named pipe");
         FileEditor t;
         // The cursor stands inside the text, so a split made before the refusal would show as two
         // lines.
         t.openAt("notes", {"one two"}, 1, 4);
         t.answer(fifo);
         t.answer("/dev/null");
         // ReadBlock asks again after a refusal, so one command uses up both answers. It returns 0
         // when the next question gets no name.
         EXPECT_EQ(Dispatch(t.ed, cmd::ReadBlock), 0);
         if (!t.showed("Open error. (Is a named pipe)") || !t.showed("Open error. (Is a device)"))
           return std::string("no reason shown");
         if (t.ed.files.cur.modified) return std::string("counted as a change");
         return expectEqual(lines(t), "[one two]");
       }},
      {"14 printing to a disk file replaces it whole, or leaves it",
       [] {
         ScratchDir dir("fault14");
         dir.write("out.prn", "old print\r\n");
         std::string fifo = dir.file("pipe");
         if (mkfifo(fifo.c_str(), 0600) != 0) return std::string("no named pipe");
         FileEditor t;
         t.open("notes", {"text"});
         t.ed.set.PrintDeviceKind = 5;
         std::snprintf(t.ed.set.PrintDevice, sizeof t.ed.set.PrintDevice, "%s", dir.file("out.prn").c_str());
         t.ed.fileio.writeHook = [](int, const void*, unsigned long) -> long { return 0; };  // a full disk
         if (Dispatch(t.ed, cmd::PrintAll) != 0 || !t.showed("Disk full.")) return std::string("a full disk not told");
         t.ed.fileio.writeHook = nullptr;
         if (dir.read("out.prn") != "old print\r\n") return std::string("the old file was lost");
         // The exact list of names also catches a temporary file left by the failed print.
         if (dir.names() != std::vector<std::string>{"out.prn", "pipe"}) return std::string("a file was left behind");
         std::snprintf(t.ed.set.PrintDevice, sizeof t.ed.set.PrintDevice, "%s", fifo.c_str());
         if (Dispatch(t.ed, cmd::PrintAll) != 0 || !t.showed("Print device error. (Is a named pipe)"))
           return std::string("the named pipe not refused with its reason");
         std::snprintf(t.ed.set.PrintDevice, sizeof t.ed.set.PrintDevice, "%s", dir.file("out.prn").c_str());
         // The same editor prints after two failures, so these must leave nothing behind that
         // blocks a later print.
         if (Dispatch(t.ed, cmd::PrintAll) != 1) return std::string("not printed");
         return expectEqual(dir.read("out.prn"), "     text\r\n\f");
       }},
      {"15 a name that cannot be opened is given with the reason",
       [] {
         FileEditor t;
         char dev[] = "/dev/zero";
         // The 0x80 bit marks the text as coming from the command line, and the low bits, here 1,
         // let wildcards open the matching files without the picker.
         LoadFileList(t.ed, dev, 0x81);
         if (!t.showed("Open error. (Is a device)")) return std::string("no reason for a device");
         ScratchDir dir("fault15");
         dir.write("secret.txt", "secret\r\n");
         std::string name = dir.file("secret.txt");
         chmod(name.c_str(), 0600);
         // For root, 0600 is enough, as the check runs as another user; an ordinary user is the
         // owner and must lose the read right too.
         if (geteuid() != 0) chmod(name.c_str(), 0);
         return asAnotherUser(
             [&] {
               FileEditor u;
               u.open("notes", {"x"});
               return LoadTextFile(u.ed, name.c_str()) == -2 && u.showed("Open error. (Permission denied)");
             },
             "no reason for a file that may not be read");
       }},
      {"16 a name with blanks where one name is expected says which name is taken",
       [] {
         ScratchDir dir("fault16");
         FileEditor t;
         t.open("notes", {"text"});
         t.answer(dir.file("my") + " file;$(id).txt");
         if (Dispatch(t.ed, cmd::WriteBlock) != 1) return std::string("not written");
         if (!t.showed("Name taken: " + dir.file("my"))) return std::string("not told");
         // Comparing the whole directory shows that the words after the blank made no file of
         // their own.
         return dir.names() == std::vector<std::string>{"my"} ? std::string() : std::string("another name written");
       }},
      {"17 UnKill keeps the window where it was",
       [] {
         TestEditor t;
         std::vector<std::string> text;
         for (int i = 1; i <= 40; ++i) text.push_back("line " + std::to_string(i));
         t.openAt("notes", text, 1, 1);
         GotoLineNo(t.ed, 10);
         SetCursorRow(t.ed, 10);
         // The row is read back after it is set, so the comparison is with where the cursor really
         // stands.
         u16 row = t.ed.files.cur.cursorRow;
         // Three rounds let a shift of one row per round add up.
         for (int i = 0; i < 3; ++i) {
           Dispatch(t.ed, cmd::DelLine);
           Dispatch(t.ed, cmd::UnKill);
         }
         if (t.ed.files.cur.lineNo != 10) return "line " + std::to_string(t.ed.files.cur.lineNo);
         return t.ed.files.cur.cursorRow == row ? std::string() : "row " + std::to_string(t.ed.files.cur.cursorRow);
       }},
      {"18 -L, -E and -N that cannot be taken say so",
       [] {
         FileEditor t;
         // The option letter and the dash are cut off, and the rest is the value. "ten" has no
         // digits, so the number is refused, and the loop goes on to the next word after each
         // option.
         char list[] = "-L/no/such.mac -E/no/such.scr -Nten";
         LoadFileList(t.ed, list, 0x81);
         if (!t.showed("Open error. (No such file or directory): /no/such.mac")) return std::string("-L not named");
         if (!t.showed("Open error. (No such file or directory): /no/such.scr")) return std::string("-E not named");
         return t.showed("Bad line number: -Nten") ? std::string() : std::string("-N silent");
       }},
      {"19 a question is shown before a key answers it, also without memory for its box",
       [] {
         FileEditor t;
         t.open("notes", {"text"});
         // Blocks of 16 bytes are taken and not given back until FarAlloc returns 0, which leaves
         // no room for the question's box.
         while (FarAlloc(t.ed.heap, 16)) {
         }
         t.answers.push_back(textscreen::typedCharWord('n'));
         int answer = AskYesNo(t.ed, "Lose changes?");
         if (!t.showed("Lose changes? (Yes/No/Cancel)")) return std::string("not shown");
         // 2 is the answer No; ExitFile acts on the same value by quitting without a save.
         return answer == 2 ? std::string() : "answer " + std::to_string(answer);
       }},
  };
}

// EXPECT_EQ lets the loop go on after a failed row. SCOPED_TRACE adds the row's title to failures,
// including those raised by an EXPECT inside a check, as in row 13.
TEST(Faults, EachMendHolds) {
  for (const Fault& f : faults()) {
    SCOPED_TRACE(f.what);
    EXPECT_EQ(f.check(), "");
  }
}

}  // namespace
}  // namespace tavlo
