// The editor run headless end to end: start-up on a file, keys, the screen it shows,
// repetition, the start-up command and the exit statuses.
#include "texteditor/mainloop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "textscreen/headless.h"
#include "texteditor/commands.h"
#include "texteditor/testing/editorrun.h"
#include "texteditor/keytables.h"

namespace tavlo {
namespace {

using textscreen::KeyWord;
namespace fs = std::filesystem;

// Drives the whole editor through a scripted terminal and checks what the user would see. A test
// gives EditorRun a command line and a list of keys, runs it, and reads the exit status, the
// message and the recorded screens. A screen is recorded before a key is handed over, so
// screens[0] is the start-up view and screens[n] shows the effect of the first n keys. F3 ends a
// run, while Ctrl-K Q closes the file and leads back to the file prompt. Two tests feed the keys
// themselves to change the terminal midway, and two check the command table without a run.
constexpr KeyWord Down = 0x50E0, Right = 0x4DE0, F3 = 0x3D00, Esc = 0x011B, Enter = 0x1C0D, CtrlQ = 0x1011,
                  Q = 0x1071, CtrlK = 0x250B;

TEST(MainLoop, StartsOnAFileShowsItMovesAndQuits) {
  ScratchFile f("small.txt", "first line\r\n\tsecond\nthird");
  EditorRun run(f.path.string(), {Down, Right, F3});
  run.go();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.message, "");
  ASSERT_EQ(run.screens.size(), 3u);
  std::string status = run.row(0, 0);
  // The status line has fixed places: the line number from column 0, the column number from 10,
  // the flags from 18 and the file name from 34.
  EXPECT_EQ(status.substr(0, 18), "L 1       C 1     ");
  EXPECT_EQ(status.substr(18, 3), "IAW");
  EXPECT_EQ(status.substr(34, f.path.string().size()), f.path.string());
  EXPECT_EQ(run.row(0, 1).substr(0, 11), "first line ");
  EXPECT_EQ(run.row(0, 2).substr(0, 12), "     second ") << "a tab of a .txt file is 5 columns";
  EXPECT_EQ(run.row(0, 3).substr(0, 6), "third ");
  EXPECT_EQ(run.row(0, 4).substr(0, 21), "<*** End of File ***>");
  const textscreen::TextScreen& s0 = run.screens[0];
  EXPECT_EQ(textscreen::rowAttrs(s0, 0)[0], 0x1D) << "status line";
  EXPECT_EQ(textscreen::rowAttrs(s0, 1)[0], 0x1E) << "cursor line";
  EXPECT_EQ(textscreen::rowAttrs(s0, 2)[0], 0x07) << "text";
  EXPECT_EQ(textscreen::rowAttrs(s0, 4)[0], 0x0F) << "end-of-file marker";
  // Screen rows count from 0 and row 0 is the status line, so the first line of text is on row 1.
  EXPECT_EQ(s0.cursorRow, 1);
  EXPECT_EQ(s0.cursorColumn, 0);
  const textscreen::TextScreen& s2 = run.screens[2];
  EXPECT_EQ(run.row(2, 0).substr(0, 14), "L 2       C 2 ");
  EXPECT_EQ(textscreen::rowAttrs(s2, 1)[0], 0x07);
  EXPECT_EQ(textscreen::rowAttrs(s2, 2)[0], 0x1E) << "the cursor line moved down";
  EXPECT_EQ(s2.cursorRow, 2);
  EXPECT_EQ(s2.cursorColumn, 1);
}

TEST(MainLoop, WithoutAFileItAsksAndEscEnds) {
  EditorRun run("", {Esc});
  run.go();
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.screens.size(), 1u);
  // The text is compared from column 1 because column 0 holds the box's border.
  EXPECT_EQ(run.row(0, 1).substr(1, 16), "File(s) to edit:") << "in the prompt box at the top";
}

// Closing the last file brings the file count to 0 with a restart asked for, so MainLoop goes
// round again and prompts. Esc there leaves the count at 0, which ends the run with status 0.
TEST(MainLoop, QuittingTheOnlyFileAsksForAnother) {
  ScratchFile f("quit.txt", "x\n");
  EditorRun run(f.path.string(), {CtrlK, Q, Esc});
  run.go();
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.screens.size(), 3u);
  EXPECT_NE(run.row(2, 1).find("File(s) to edit:"), std::string::npos);
}

// Backups are off as shipped; the Other menu's Backups item (Esc, O, B) turns them on for
// the run, and a save then keeps the old text under the name with the extension .bak.
TEST(MainLoop, TheOtherMenuTurnsBackupsOn) {
  constexpr KeyWord o = 0x186F, b = 0x3062, x = 0x2D78, s = 0x1F73;
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "turned on" : "as shipped");
    ScratchFile f("backup.txt", "old\r\n");
    fs::path backup = fs::path(f.path).replace_extension(".bak");
    std::vector<KeyWord> keys = {x, CtrlK, s, F3};
    // The menu keys go in front, so the setting is already on when the save happens.
    if (on) keys.insert(keys.begin(), {Esc, o, b});
    EditorRun run(f.path.string(), keys);
    run.go();
    EXPECT_EQ(run.status, 0);
    std::ifstream saved(f.path, std::ios::binary), kept(backup, std::ios::binary);
    // The x is typed at the start of the file, and the CR LF line end must survive the save.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "xold\r\n");
    EXPECT_EQ(fs::exists(backup), on);
    if (on) {
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old\r\n");
    }
    // The editor made this copy; left behind, it could make a later "as shipped" case find a
    // backup.
    fs::remove(backup);
  }
}

TEST(MainLoop, RepeatCmdRunsTheLastCommandAgain) {
  struct Case {
    const char* what;
    const char* text;
    bool breakAfterAnswer;
    const char* line;  // the status line's start once the repetition is done
  };
  const Case cases[] = {
      {"three more lines down", "1\n2\n3\n4\n5\n6\n", false, "L 5 "},
      {"stops at the last line", "1\n2\n3\n", false, "L 3 "},
      {"Ctrl-Break stops it", "1\n2\n3\n4\n5\n6\n", true, "L 2 "},
  };
  for (const Case& c : cases) {
    ScratchFile f("repeat.txt", c.text);
    std::vector<KeyWord> keys = {Down, CtrlQ, Q};
    keys.push_back(textscreen::typedCharWord('3'));
    keys.push_back(Enter);
    keys.push_back(F3);
    EditorRun run(f.path.string(), keys);
    if (c.breakAfterAnswer) {
      // The break is set just before Enter is handed over, so it is already waiting when
      // commandPass polls ahead of the first repeat.
      std::size_t next = 0;
      run.term.beforeKey = [&](textscreen::HeadlessTerminal& t, const textscreen::TextScreen& s) {
        run.screens.push_back(s);
        if (next < keys.size()) {
          if (keys[next] == Enter) t.breakPending = true;
          t.script.push_back(keys[next++]);
        }
      };
      run.status = RunTavlo(*run.ed, run.message);
    } else {
      run.go();
    }
    // Six keys give six screens: number 4 is taken before Enter and still shows the prompt with
    // its answer, number 5 is taken before F3 and shows the result.
    ASSERT_EQ(run.screens.size(), 6u) << c.what;
    // The prompt box opens below the cursor line (screen row 3): the question, then the answer.
    EXPECT_NE(run.row(4, 4).find("Repeat the previous command how many times?"), std::string::npos) << c.what;
    // The literal is in two parts because a hex escape takes in all hex digits that follow, so
    // "\xB33" would be read as one escape.
    EXPECT_EQ(run.row(4, 5).substr(0, 3), "\xB3" "3 ") << c.what;
    EXPECT_EQ(run.row(5, 0).substr(0, 4), c.line) << c.what;
  }
}

TEST(MainLoop, TheStartUpCommandRunsBeforeTheFirstKey) {
  ScratchFile f("startup.txt", "a\nb\nlast\n");
  EditorRun run(f.path.string(), {F3});
  // The default tables are loaded here because MainLoop fills them in when the first two entries
  // are zero, and that would overwrite the binding made below.
  run.ed->keys.KeyTable = DefaultKeyTable();
  run.ed->keys.TwoKeyTable = DefaultTwoKeyTable();
  run.ed->keys.KeyTable[StartupKey] = cmd::EndFile;
  run.go();
  ASSERT_GE(run.screens.size(), 1u);
  EXPECT_EQ(run.row(0, 0).substr(0, 14), "L 3       C 5 ");
}

TEST(MainLoop, ANewTerminalSizeIsTakenUpBeforeTheNextCommand) {
  ScratchFile f("resize.txt", "a\nb\n");
  EditorRun run(f.path.string(), {Down, F3});
  std::size_t next = 0;
  run.term.beforeKey = [&](textscreen::HeadlessTerminal& t, const textscreen::TextScreen& s) {
    run.screens.push_back(s);
    // The size changes after the first screen is recorded, so that one keeps 80 columns and the
    // next, drawn after Down, has the new size.
    if (next == 0) {
      t.columns = 100;
      t.rows = 30;
    }
    if (next < run.keys.size()) t.script.push_back(run.keys[next++]);
  };
  run.status = RunTavlo(*run.ed, run.message);
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_EQ(run.screens[0].columns, 80);
  EXPECT_EQ(run.screens[1].columns, 100);
  EXPECT_EQ(run.screens[1].rows, 30);
  // Index 99 is the last of the 100 columns; a status line still drawn for 80 would leave it in
  // another colour.
  EXPECT_EQ(textscreen::rowAttrs(run.screens[1], 0)[99], 0x1D) << "the status line spans the new width";
  EXPECT_EQ(run.row(1, 0).substr(0, 4), "L 2 ");
  EXPECT_EQ(run.row(1, 29).find_first_not_of(' '), std::string::npos);
}

TEST(MainLoop, ASmallTerminalStillGetsAnEightyByTwentyFiveScreen) {
  ScratchFile f("small_term.txt", "a\n");
  EditorRun run(f.path.string(), {F3});
  run.term.columns = 40;
  run.term.rows = 10;
  run.go();
  ASSERT_EQ(run.screens.size(), 1u);
  // The 40 by 10 terminal is below the minimum, so the editor's screen is larger than what the
  // terminal can show.
  EXPECT_EQ(run.screens[0].columns, 80);
  EXPECT_EQ(run.screens[0].rows, 25);
}

TEST(MainLoop, APrefixKeyShowsMoreUntilTheSecondKey) {
  ScratchFile f("more.txt", "a\n");
  // ^K G, ^P a, then F3 and Y to lose the typed "a"
  EditorRun run(f.path.string(), {CtrlK, 0x2267, 0x1910, 0x1E61, F3, 0x1579});
  run.go();
  // Screen 1 follows Ctrl-K, screen 2 the unbound G, and screen 3 Ctrl-P, which waits for the
  // character to insert.
  ASSERT_EQ(run.screens.size(), 6u);
  EXPECT_EQ(run.row(1, 0).substr(0, 7), "<more> ");
  EXPECT_EQ(textscreen::rowAttrs(run.screens[1], 0)[0], 0x5D) << "messages and prompts";
  EXPECT_EQ(run.row(2, 0).substr(0, 4), "L 1 ") << "an unbound second key does nothing";
  EXPECT_EQ(run.row(3, 0).substr(0, 9), "Literal: ");
}

TEST(MainLoop, ALongCommandLineIsTakenWhole) {
  ScratchFile f("tail.txt", "the named file\n");
  std::string tail;
  // Forty options of four characters put 160 characters before the name, past the 127 of a DOS
  // command line, so a cut would lose the name.
  for (int i = 0; i < 40; ++i) tail += "-N1 ";
  EditorRun run(tail + f.path.string(), {F3});
  run.go();
  ASSERT_EQ(run.screens.size(), 1u);
  EXPECT_EQ(run.row(0, 1).substr(0, 14), "the named file");
}

TEST(MainLoop, ANameTooLongForItsRecordIsAnOpenError) {
  std::string name = "/tmp/" + std::string(90, 'n');
  // The first Esc closes the error box. No file was opened, so the prompt for a name follows, and
  // the second Esc ends the run.
  EditorRun run(name, {Esc, Esc});
  run.go();
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.screens.size(), 1u);
  EXPECT_EQ(run.row(0, 1).substr(1, 25), "Open error. - Press <Esc>");
}

TEST(MainLoop, CommandBytesOutsideTheTableDoNothing) {
  Editor ed;
  BuildCommandTable(ed);
  // The result 0 is the same as that of a failed command, so it also ends a repetition.
  for (int b : {CommandCount, 230, 255}) EXPECT_EQ(Dispatch(ed, static_cast<u8>(b)), 0) << b;
  // Unused numbers inside the table hold DoNothing, not a null pointer, so dispatching one still
  // calls a function.
  for (int b : {cmd::Unused54, cmd::Unused65, cmd::Unused81, cmd::Unused119, cmd::TwoKeyPrefix, cmd::NoCommand,
                cmd::Unused163, cmd::Unused202})
    EXPECT_EQ(ed.commands[b], DoNothing) << b;
  EXPECT_STREQ(CommandNames[0], "BegFile");
  EXPECT_STREQ(CommandNames[159], "RepeatCmd");
  EXPECT_STREQ(CommandNames[CommandCount - 1], "");
}

// A command with a name is one the user can bind or choose, so it has a handler of its own;
// only these are read before dispatch (by GetCommand and the macro player) or do nothing
// on purpose.
TEST(MainLoop, EveryNamedCommandHasAHandler) {
  const std::set<int> handledElsewhere = {cmd::NoCommand, cmd::TwoKeyPrefix, cmd::Literal, cmd::MacroKey,
                                          cmd::MacroQuit, cmd::MacroRecord};
  Editor ed;
  BuildCommandTable(ed);
  for (int b = 0; b < CommandCount; ++b) {
    // A number without a name cannot be picked by name, so it may share DoNothing.
    if (CommandNames[static_cast<std::size_t>(b)][0] == 0 || handledElsewhere.count(b)) continue;
    EXPECT_NE(ed.commands[static_cast<std::size_t>(b)], DoNothing) << CommandNames[static_cast<std::size_t>(b)];
  }
}

TEST(MainLoop, MemoryThatCannotBeHadEndsWithStatusThree) {
  EditorRun none("", {});
  // RunTavlo turns this down before MainLoop starts, so no vectors are replaced and no screen is
  // set up.
  none.ed->dos.available = 0;
  none.go();
  EXPECT_EQ(none.status, 3);
  EXPECT_EQ(none.message, "Not enough memory");

  // A heap too small for the system buffers: "Out of memory", then a normal ending.
  EditorRun tiny("", {Esc});
  // This gets past both the zero check and HeapInit; creating a system file then fails, and
  // MainLoop leaves through exitOrder with status 0, not 3.
  tiny.ed->dos.available = 4;
  tiny.go();
  EXPECT_EQ(tiny.status, 0);
  ASSERT_GE(tiny.screens.size(), 1u);
  EXPECT_NE(textscreen::screenText(tiny.screens[0]).find("Out of memory - Press <Esc>"), std::string::npos);
}

TEST(MainLoop, LongLinesAreSplitAndTheFileStillShows) {
  ScratchFile f("long.txt", std::string(2500, 'x') + "\nend\n");
  // Esc closes the message about the split, and the screen before F3 then shows the text.
  EditorRun run(f.path.string(), {Esc, F3});
  run.go();
  ASSERT_GE(run.screens.size(), 2u);
  EXPECT_NE(run.row(0, 1).find("Long lines split"), std::string::npos);
  // The 2500 characters take up rows 1 to 3 as three lines, so the file's second line lands on row
  // 4.
  EXPECT_EQ(run.row(1, 4).substr(0, 4), "end ");
}

}  // namespace
}  // namespace tavlo
