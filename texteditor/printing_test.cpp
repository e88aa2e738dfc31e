// Printing: the bytes sent to a file and to a stand-in print command, the pages, the
// line numbers, a column block, Esc, the failures and the value prompts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/printing.h"

namespace tavlo {
namespace {

// Runs print commands through Dispatch and compares the resulting bytes with the expected output,
// where margins, line ends and form feeds are spelled out. The fixture directs print to out.prn in
// a scratch directory, so a typical test sets its layout, fills the buffer, dispatches and reads
// that file back. Tests of the print command switch the device kind and put a small script first
// on the PATH. Others make the output fail, or answer prompts with queued key words and check the
// settings afterwards. Settings must be in place before Dispatch, because the whole print happens
// inside that call.
struct PrintEditor : FileEditor {
  ScratchDir dir{"print"};
  PrintEditor() {
    // Kind 5 is the disk file named by PrintDevice; kind 1 is Prn, and an lpt device's kind is its
    // number plus one.
    ed.set.PrintDeviceKind = 5;
    std::snprintf(ed.set.PrintDevice, sizeof ed.set.PrintDevice, "%s", dir.file("out.prn").c_str());
  }
  void fill(const std::vector<std::string>& text) { openAt("notes", text); }
  std::string printed() { return dir.read("out.prn"); }
};

std::vector<std::string> numbered(int n) {
  std::vector<std::string> l;
  for (int i = 1; i <= n; ++i) l.push_back("line " + std::to_string(i));
  return l;
}

// The pages of printed output, cut at form feeds, as counts of line ends.
std::vector<int> lineEndsPerPage(const std::string& out) {
  // The first page exists before any form feed, so output that ends in one gives a last count of
  // 0: "a\r\n\f" becomes {1, 0}.
  std::vector<int> pages(1, 0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\f') pages.push_back(0);
    // At the last byte compare sees a single character, which cannot equal the pair, so looking
    // ahead needs no bounds check.
    if (out.compare(i, 2, "\r\n") == 0) ++pages.back();
  }
  return pages;
}

TEST(Printing, TheShippedValuesGiveNoPagesAndNoTopMargin) {
  PrintEditor t;
  t.fill({"ab", "", "c"});
  GotoLineNo(t.ed, 2);
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 1);
  // The left margin of 5 spaces is written before the empty line too, and a form feed closes the
  // print.
  EXPECT_EQ(t.printed(), "     ab\r\n     \r\n     c\r\n\f");
  EXPECT_EQ(t.ed.files.cur.lineNo, 2) << "the cursor is back on its line";
}

TEST(Printing, Pages) {
  struct Layout {
    const char* what;
    u16 length, top, bottom;
    u8 spacing;
    int lines;
    std::vector<int> pages;  // line ends on each page, the top margins included
  };
  // 66 - 3 - 3 leaves 60 lines, so 130 lines split into 60, 60 and 10; with 3 line ends of top
  // margin that counts 63, 63 and 13. With spacing 2 a text line takes two line ends: 61 lines
  // split into 30, 30 and 1, giving 3 + 60, 3 + 60 and 3 + 2. Length 0 drops the top margin as
  // well, so 70 lines count 70. The last 0 is what follows the closing form feed.
  const Layout layouts[] = {
      {"66/3/3: 60 lines a page", 66, 3, 3, 1, 130, {63, 63, 13, 0}},
      {"66/3/3 with spacing 2: 30 lines a page", 66, 3, 3, 2, 61, {63, 63, 5, 0}},
      {"page length 0: no pages", 0, 3, 3, 1, 70, {70, 0}},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.what);
    PrintEditor t;
    t.ed.set.PrintPageLength = l.length;
    t.ed.set.PrintTopMargin = l.top;
    t.ed.set.PrintBottomMargin = l.bottom;
    t.ed.set.PrintSpacing = l.spacing;
    t.fill(numbered(l.lines));
    EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 1);
    EXPECT_EQ(lineEndsPerPage(t.printed()), l.pages);
  }
}

TEST(Printing, AFormFeedInTheTextStartsAPageWithItsTopMargin) {
  PrintEditor t;
  t.ed.set.PrintPageLength = 8;
  t.ed.set.PrintTopMargin = 1;
  t.ed.set.PrintBottomMargin = 2;  // 5 lines a page
  // Without a left margin the expected string holds just the text, the line ends and the form
  // feeds.
  t.ed.set.PrintLeftMargin = 0;
  t.fill({"a", "b\fc", "d", "e", "f", "g", "h", "i"});
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 1);
  // The page restarts behind the form feed: the rest of its line is the page's first.
  EXPECT_EQ(t.printed(), "\r\na\r\nb\f\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n\f\r\ni\r\n\f");
}

TEST(Printing, AColumnBlockPrintsOnlyItsColumns) {
  PrintEditor t;
  t.fill({"abcdef", "ghijkl", "mn", "opqrst"});
  t.ed.block = BlockState{t.ed.files.cur.id, 1, 2, 3, 5, 3, 1, 0, 1};
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintBlock), 1);
  EXPECT_EQ(t.printed(), "     bcd\r\n     hij\r\n     n\r\n\f");
}

TEST(Printing, ACharacterBlockFromItsBeginToItsEnd) {
  PrintEditor t;
  // Turns off the closing form feed, so the output ends with the last line end.
  t.ed.set.PrintFormFeed = 0;
  t.fill({"abcdef", "ghijkl", "mnopqr"});
  t.ed.block = BlockState{t.ed.files.cur.id, 1, 3, 2, 3, 1, 1, 0, 1};
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintBlock), 1);
  EXPECT_EQ(t.printed(), "     cdef\r\n     gh\r\n");
  t.ed.block = BlockState{};
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintBlock), 0) << "no block";
}

TEST(Printing, LineNumbersOfA1200LineFileAreFourWide) {
  PrintEditor t;
  t.ed.set.PrintLineNumbers = 1;
  t.fill(numbered(1200));
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 1);
  std::string out = t.printed();
  // The number is right-aligned to the 4 digits of 1200 and followed by a space: 5 spaces of
  // margin, 3 of padding, then "1".
  EXPECT_EQ(out.substr(0, 30), "        1 line 1\r\n        2 li");
  EXPECT_NE(out.find("\r\n     1200 line 1200\r\n\f"), std::string::npos);
  EXPECT_NE(out.find("\r\n       99 line 99\r\n"), std::string::npos);
}

TEST(Printing, EscStopsWithoutTheLastFormFeed) {
  PrintEditor t;
  t.ed.set.PrintTopMargin = 0;
  t.fill(numbered(5));
  // Esc is already waiting when printing begins, so it takes effect before the first line is
  // written.
  t.term.script = {0x011B};
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 0);
  EXPECT_EQ(t.printed(), "");
}

TEST(Printing, ThePauseWaitsAtEveryNewPage) {
  PrintEditor t;
  // 4 - 0 - 2 leaves 2 lines a page, so five lines make pages of 2, 2 and 1.
  t.ed.set.PrintPageLength = 4;
  t.ed.set.PrintTopMargin = 0;
  t.ed.set.PrintBottomMargin = 2;
  t.ed.set.PrintLeftMargin = 0;
  t.ed.set.PrintPause = 1;
  t.fill({"a", "b", "c", "d", "e"});
  // Keys read while printing: none waiting between lines, one at each pause.
  int pauses = 0;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal& h, const textscreen::TextScreen& s) {
    if (textscreen::rowText(s, 24).find("Printing paused") != std::string::npos ||
        textscreen::rowText(s, 0).find("Printing paused") != std::string::npos)
      ++pauses;
    // Supplies a key whenever one is asked for; the script starts empty, so a pause would
    // otherwise have nothing to read.
    h.script.push_back(' ');
  };
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 1);
  EXPECT_EQ(t.printed(), "a\r\nb\r\n\fc\r\nd\r\n\fe\r\n\f");
  // Two page changes, two pauses: the closing form feed does not wait.
  EXPECT_EQ(pauses, 2);
}

// A stand-in print command on the PATH that keeps what it was given.
struct StandIn {
  ScratchDir dir{"lp"};
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit StandIn(const std::string& body) {
    dir.write("lp", "#!/bin/sh\n" + body);
    // The script must be executable to be run by name.
    chmod(dir.file("lp").c_str(), 0755);
    // The scratch directory goes first, so this lp is found before an installed one.
    setenv("PATH", (dir.path.string() + ":" + oldPath).c_str(), 1);
  }
  ~StandIn() { setenv("PATH", oldPath.c_str(), 1); }
};

TEST(Printing, APrinterIsThePrintCommandRunWithoutAShell) {
  struct Device {
    const char* what;
    u8 choice;
    const char* printerName;
    const char* args;
  };
  const Device devices[] = {
      {"Prn: the default printer", 1, "", ""},
      {"lpt2 with its printer's name", 3, "office; rm -rf x", "-d\noffice; rm -rf x\n"},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.what);
    // The script writes its arguments one to a line, which shows where one ends and the next
    // begins, and copies its input to "printed".
    StandIn lp("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
               "cat > \"$(dirname \"$0\")/printed\"\necho request id is lp-1\n");
    PrintEditor t;
    t.ed.set.PrintDeviceKind = d.choice;
    // The names are indexed from 0 while the choice counts from 1, so lpt2, choice 3, uses entry
    // 2.
    std::snprintf(t.ed.set.PrinterNames[d.choice - 1], 32, "%s", d.printerName);
    t.fill({"ab"});
    EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 1);
    EXPECT_EQ(lp.dir.read("printed"), "     ab\r\n\f");
    // The name arrives whole as the argument after -d, semicolon and spaces included; an empty
    // name adds no arguments. Reading the files at once relies on Dispatch having waited for the
    // command to end.
    EXPECT_EQ(lp.dir.read("args"), d.args);
  }
}

TEST(Printing, FailuresSayWhatFailedAndLeaveTheText) {
  struct Failure {
    const char* what;
    const char* script;   // the stand-in print command, or none
    const char* command;  // the print command's name
    const char* path;     // a device path for Prn
    const char* message;
  };
  // The message depends on where the failure appears: "Printer error." when writing the bytes
  // fails, "Print device error." when the device cannot be opened or the command ends with a
  // failure status after taking its input.
  const Failure failures[] = {
      {"the print command fails", "cat > /dev/null; exit 3\n", "lp", "", "Print device error."},
      {"the print command ends before reading", "exit 0\n", "lp", "", "Printer error."},
      {"no print command", nullptr, "no-such-print-command", "", "Print device error."},
      {"a device that takes nothing", nullptr, "lp", "/dev/full", "Printer error."},
      {"a device that is not there", nullptr, "lp", "/nonexistent/lp0", "Print device error."},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    std::unique_ptr<StandIn> lp;
    if (f.script) lp = std::make_unique<StandIn>(f.script);
    PrintEditor t;
    t.ed.set.PrintDeviceKind = 1;
    std::snprintf(t.ed.set.PrintCommand, sizeof t.ed.set.PrintCommand, "%s", f.command);
    // An empty path leaves Prn to the print command; a path is opened as the device instead.
    std::snprintf(t.ed.set.PrinterPaths[0], 60, "%s", f.path);
    // With margin and line end a line is 77 bytes, 77,000 in all, so a command that exits without
    // reading is noticed during the writes.
    std::vector<std::string> text(1000, std::string(70, 'x'));  // more than a pipe holds
    t.fill(text);
    EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 0);
    EXPECT_TRUE(t.showed(f.message));
    EXPECT_EQ(t.lines().size(), 1000u);
    EXPECT_EQ(t.ed.files.cur.lineNo, 1);
  }
}

TEST(Printing, ADiskFileThatMayNotTakeThePrintIsRefusedBeforeAnyPage) {
  struct Refusal {
    const char* what;
    const char* device;  // in the scratch directory, where "t.txt" is the file being edited
    const char* message;
  };
  const Refusal refusals[] = {
      {"in a directory that does not exist", "nodir/x.prn", "Print device error."},
      {"the file being edited", "t.txt", "Filename already used."},
      {"the file being edited, named through a link", "link.txt", "Filename already used."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    PrintEditor t;
    // The disk copy has one line and the buffer two, so an overwritten file would differ from
    // "kept".
    t.dir.write("t.txt", "kept\r\n");
    // The link has another name but leads to the same file, so comparing names alone would not
    // catch it.
    symlink(t.dir.file("t.txt").c_str(), t.dir.file("link.txt").c_str());
    t.openAt(t.dir.file("t.txt").c_str(), {"kept", "and more"});
    std::snprintf(t.ed.set.PrintDevice, sizeof t.ed.set.PrintDevice, "%s", t.dir.file(r.device).c_str());
    EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 0);
    EXPECT_TRUE(t.showed(r.message));
    EXPECT_FALSE(t.showed("Press <Esc> to stop")) << "printed first";
    EXPECT_EQ(t.dir.read("t.txt"), "kept\r\n");
    // No output or temporary file may be left behind by the refusal.
    EXPECT_EQ(t.dir.names(), (std::vector<std::string>{"link.txt", "t.txt"}));
  }
}

TEST(Printing, AFullDiskNamesTheFileOnceAfterItsReason) {
  PrintEditor t;
  t.fill({"text"});
  // A write that takes 0 bytes without an error is reported as a full disk.
  t.ed.fileio.writeHook = [](int, const void*, unsigned long) -> long { return 0; };
  EXPECT_EQ(Dispatch(t.ed, cmd::PrintAll), 0);
  t.ed.fileio.writeHook = nullptr;
  EXPECT_TRUE(t.showed("Disk full. (No space left on device): ")) << "the reason in brackets, then the name";
  EXPECT_TRUE(t.showed("out.prn"));
  EXPECT_FALSE(t.showed("Disk full.:"));
}

TEST(Printing, SendFormfeed) {
  PrintEditor t;
  t.fill({"ab"});
  EXPECT_EQ(Dispatch(t.ed, cmd::SendFormfeed), 1);
  EXPECT_EQ(t.printed(), "\f");
}

TEST(Printing, ValuePrompts) {
  struct Prompt {
    const char* what;
    u8 command;
    const char* typed;
    s16 result;
    u16 Settings::*setting;
    u16 value;
  };
  // Margins go up to 200. 65636 would become 100 in 16 bits, so the range must be checked before
  // the value is narrowed. Refused and empty answers return 0 and keep the old value.
  const Prompt prompts[] = {
      {"left margin", cmd::SetPrintLeftMargin, "12", 1, &Settings::PrintLeftMargin, 12},
      {"left margin 201", cmd::SetPrintLeftMargin, "201", 0, &Settings::PrintLeftMargin, 5},
      {"a number that would wrap into range", cmd::SetPrintLeftMargin, "65636", 0, &Settings::PrintLeftMargin, 5},
      {"nine digits", cmd::SetPrintLeftMargin, "999999999", 0, &Settings::PrintLeftMargin, 5},
      {"page length 0", cmd::SetPrintPageLength, "0", 1, &Settings::PrintPageLength, 0},
      {"top margin", cmd::SetPrintTopMargin, "200", 1, &Settings::PrintTopMargin, 200},
      {"bottom margin", cmd::SetPrintBottomMargin, "7", 1, &Settings::PrintBottomMargin, 7},
      {"an empty answer", cmd::SetPrintBottomMargin, "\b\b", 0, &Settings::PrintBottomMargin, 60},
  };
  for (const Prompt& p : prompts) {
    SCOPED_TRACE(p.what);
    PrintEditor t;
    t.fill({"x"});
    // '\b' in the table stands for the Backspace key; two of them clear a pre-filled 60.
    for (const char* c = p.typed; *c; ++c) t.answers.push_back(*c == '\b' ? 0x0E08 : static_cast<u8>(*c));
    t.answers.push_back(0x1C0D);
    EXPECT_EQ(Dispatch(t.ed, p.command), p.result);
    EXPECT_EQ(t.ed.set.*p.setting, p.value);
  }
  PrintEditor t;
  t.fill({"x"});
  t.answer("0");
  EXPECT_EQ(Dispatch(t.ed, cmd::SetPrintSpacing), 0) << "spacing 0";
  EXPECT_EQ(t.ed.set.PrintSpacing, 1);
  t.answer("255");
  EXPECT_EQ(Dispatch(t.ed, cmd::SetPrintSpacing), 1);
  EXPECT_EQ(t.ed.set.PrintSpacing, 255);
  EXPECT_EQ(Dispatch(t.ed, cmd::TogglePrintLineNumbers), 1);
  EXPECT_EQ(Dispatch(t.ed, cmd::TogglePrintPause), 1);
  // Both switches started at 0, so a sum of 2 means that each was turned on.
  EXPECT_EQ(t.ed.set.PrintLineNumbers + t.ed.set.PrintPause, 2);
}

TEST(Printing, SetPrintDevice) {
  PrintEditor t;
  t.fill({"x"});
  t.answers = {'3'};
  // The command returns the chosen device kind, here 4 for lpt3, and 0 when it is cancelled.
  EXPECT_EQ(Dispatch(t.ed, cmd::SetPrintDevice), 4);
  EXPECT_STREQ(t.ed.set.PrintDevice, "lpt3");
  t.answers = {'f'};
  // Four Backspaces remove the pre-filled "lpt3". They also count as editing, so the name typed
  // next is added to what is left rather than replacing it.
  for (int i = 0; i < 4; ++i) t.answers.push_back(0x0E08);
  t.answer("listing.prn");
  EXPECT_EQ(Dispatch(t.ed, cmd::SetPrintDevice), 5);
  EXPECT_EQ(t.ed.set.PrintDeviceKind, 5);
  EXPECT_STREQ(t.ed.set.PrintDevice, "listing.prn");
  t.answers = {'f', 0x011B};
  EXPECT_EQ(Dispatch(t.ed, cmd::SetPrintDevice), 0) << "Esc at the file name";
  EXPECT_STREQ(t.ed.set.PrintDevice, "listing.prn");
  t.answers = {0x011B};
  EXPECT_EQ(Dispatch(t.ed, cmd::SetPrintDevice), 0);
  // Esc at the device choice leaves the earlier kind in place, as Esc at the file name left the
  // earlier name.
  EXPECT_EQ(t.ed.set.PrintDeviceKind, 5);
}

}  // namespace
}  // namespace tavlo
