// The menu bar and its pull-downs, RunMenu's moves, the pick lists, the file list, the
// ASCII chart and the help screen, driven by scripted keys on the headless screen.
#include "texteditor/menus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

namespace k = textscreen::keys;
using textscreen::KeyWord;
using textscreen::rowText;
using textscreen::typedCharWord;

// The cast to u8 comes first so that a char above 0x7F is not sign-extended on platforms where
// char is signed.
KeyWord ch(char c) { return typedCharWord(static_cast<u8>(c)); }

// One scripted visit to MainMenu: the keys fed in, then the command and the menu number the editor
// must be left with.
struct MenuCase {
  const char* what;
  std::vector<KeyWord> keys;
  u8 chosen;         // the command MainMenu hands back (NoCommand: none)
  u8 lastMenu;       // 1-based
};

TEST(Menus, BarAndPullDowns) {
  // A trace of one row: from File, Right twice stands on Block, the first Enter opens that
  // pull-down and the second takes its top item, so MarkLine comes back with lastMenu 3. Down,
  // Left, Enter shows that Left in an open pull-down opens the neighbour at once: no second Down
  // is needed before Enter takes QuitAll.
  const MenuCase cases[] = {
      {"Enter opens the File menu, Enter takes Load", {k::Enter, k::Enter}, cmd::EditFile, 1},
      {"a hot letter of the bar opens its menu, one of the menu chooses", {ch('q'), ch('x')}, cmd::GlobalExit, 9},
      {"hot letters count in either case", {ch('B'), ch('u')}, cmd::UnmarkBlock, 3},
      {"a letter that is no hot letter does nothing", {ch('q'), ch('z'), ch('q')}, cmd::QuitAll, 9},
      {"Right at the last pull-down opens the first", {ch('q'), k::Right, k::Enter}, cmd::EditFile, 1},
      {"Left at the first pull-down opens the last", {k::Down, k::Left, k::Enter}, cmd::QuitAll, 9},
      {"Esc in a pull-down goes back to the bar, a second one leaves", {k::Down, k::Esc, k::Esc}, cmd::NoCommand, 1},
      {"on the bar Right moves to the next title", {k::Right, k::Right, k::Enter, k::Enter}, cmd::MarkLine, 3},
      {"End goes to the last title, Home to the first", {k::End, k::Home, k::Down, k::Enter}, cmd::EditFile, 1},
      {"a blank on the bar moves on without opening", {ch(' '), k::Enter, k::Enter}, cmd::CloseWindow, 2},
      {"Down above a separator skips it", {k::Enter, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Enter},
       cmd::SaveAndQuitFile, 1},
      {"Up from the first item wraps to the last", {k::Enter, k::Up, k::Enter}, cmd::DosShell, 1},
      {"Up below a separator skips it", {ch('b'), k::End, k::Up, k::Up, k::Up, k::Enter}, cmd::FillBlock, 3},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own editor, because the menu state outlives a MainMenu call and a later
    // case would otherwise start on the title an earlier one left behind.
    TestEditor t;
    t.open("notes", {"one"});
    for (KeyWord w : c.keys) t.term.script.push_back(w);
    u8 chosen = 0;
    // The headless terminal throws when the script runs dry. Catching it here turns a menu that
    // waits for one key too many into a failure of this case, and the remaining cases still run.
    try {
      chosen = static_cast<u8>(MainMenu(t.ed));
    } catch (const textscreen::ScriptEnded&) {
      ADD_FAILURE() << "the menu read more keys than given";
      continue;
    }
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(t.ed.menus.lastMenu, c.lastMenu);
    // MainMenu does not run the chosen command; it leaves it in CurrentKey with PendingCommand set
    // to 1. Leaving with Esc must keep PendingCommand at 0, or the loop would find a command
    // nobody chose.
    EXPECT_EQ(t.ed.loop.PendingCommand, c.chosen != cmd::NoCommand ? 1 : 0);
    if (c.chosen != cmd::NoCommand) {
      EXPECT_EQ(t.ed.loop.CurrentKey.command, c.chosen);
    }
    // Both ways out, choosing and Esc, have to close every box they opened.
    EXPECT_EQ(t.ed.screen.popupDepth, 0);
  }
}

TEST(Menus, APullDownReopensOnTheItemChosenLast) {
  TestEditor t;
  t.open("notes", {"one"});
  // Down twice from the first item of Window reaches NextWindow. The second call below gets just
  // two Enters, so it can return the same command only if title and item were both remembered.
  for (KeyWord w : {ch('w'), k::Down, k::Down, k::Enter}) t.term.script.push_back(w);
  EXPECT_EQ(MainMenu(t.ed), cmd::NextWindow);
  for (KeyWord w : {k::Enter, k::Enter}) t.term.script.push_back(w);
  EXPECT_EQ(MainMenu(t.ed), cmd::NextWindow) << "the bar and the pull-down open where they were left";
}

TEST(Menus, TheQuitMenuMovesLeftToEndAtTheBarsInnerEdge) {
  TestEditor t;
  t.open("notes", {"one"});
  std::string row5;
  int waits = 0;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    // The hook runs before a key is read: the first wait is on the bar, the second has the Quit
    // pull-down open. Index 4 is the fifth screen row, where the first item stands.
    if (++waits == 2) row5 = rowText(s, 4);
  };
  for (KeyWord w : {ch('q'), k::Esc, k::Esc}) t.term.script.push_back(w);
  MainMenu(t.ed);
  // An empty row would make substr(61, 18) throw, so the test stops here when the pull-down was
  // never seen.
  ASSERT_FALSE(row5.empty());
  // The box is 18 wide: two borders and 16 characters of padded text. Starting at index 61 it ends
  // at index 78, which is column 79.
  EXPECT_EQ(row5.substr(61, 18), "\xB3 Quit all files \xB3") << row5;
  EXPECT_EQ(static_cast<u8>(row5[78]), 0xB3) << "the right border on column 79";
}

TEST(Menus, ToggleMarksShowTheSettings) {
  TestEditor t;
  t.open("notes", {"one"});
  t.ed.set.Autoindent = 0;
  t.ed.set.Insert = 1;
  // With the value 2 one of the two sort marks must read on and the other off, so a menu that
  // showed the same flag for both would fail.
  t.ed.set.SortFlags = 2;
  std::vector<std::string> shown;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    std::string all;
    for (int r = 0; r < 25; ++r) all += rowText(s, r) + "\n";
    // One picture is stored per key wait: 0 is the bar, 1 the pull-down opened by o, 2 the bar
    // again, 3 the one opened by b. That is why the checks below look at the odd entries.
    shown.push_back(all);
  };
  for (KeyWord w : {ch('o'), k::Esc, ch('b'), k::Esc, k::Esc}) t.term.script.push_back(w);
  MainMenu(t.ed);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_NE(shown[1].find("Autoindent        [off]"), std::string::npos) << shown[1];
  EXPECT_NE(shown[1].find("Insert            [on ]"), std::string::npos);
  EXPECT_NE(shown[3].find("Ignore case [off]"), std::string::npos) << shown[3];
  EXPECT_NE(shown[3].find("desceNding  [on ]"), std::string::npos);
}

// What an open pull-down shows, row by row.
std::vector<std::string> shownPullDown(TestEditor& t, char letter) {
  std::vector<std::string> rows;
  int keys = 0;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    // Just the second wait is copied, when the pull-down is open; the waits after it would append
    // the bar's screen to the same rows. If no second wait comes, the result is empty, so callers
    // check its size before indexing.
    if (++keys != 2) return;
    for (int r = 0; r < 25; ++r) rows.push_back(rowText(s, r));
  };
  for (KeyWord w : {ch(letter), k::Esc, k::Esc}) t.term.script.push_back(w);
  MainMenu(t.ed);
  // The hook holds references to the locals rows and keys, so it must be gone before they go out
  // of scope; the next key read would otherwise write through dangling references.
  t.term.beforeKey = nullptr;
  return rows;
}

// Walks the items of all nine pull-downs, reads the mark on the screen, dispatches the item's
// command directly and reads the same row again.
TEST(Menus, EveryMarkFollowsTheSettingOfItsItem) {
  // Each item that shows "[on ]" or "[off]" is toggled by its own command, and its mark
  // follows; found by the marks on the screen, so a renamed item is walked too.
  const char letters[] = "FWBSPMEOQ";
  const int firstItemRow = 4;  // below the status line, the bar and the pull-down's top
  std::set<int> toggled;
  for (int m = 0; m < 9; ++m)
    for (int i = 0; i < PullDownCount(m); ++i) {
      // A new editor per item keeps one toggle from changing the marks read for the next item.
      TestEditor t;
      t.open("notes", {"one"});
      u8 command = PullDownCommand(m, i);
      std::vector<std::string> before = shownPullDown(t, letters[m]);
      std::size_t at = static_cast<std::size_t>(firstItemRow + i);
      ASSERT_GT(before.size(), at);
      const std::string row = before[at];
      // Pins the row arithmetic: item 0 of File has to be found on firstItemRow, so an offset that
      // is wrong for that item is reported here by name.
      if (m == 0 && i == 0) {
        EXPECT_NE(row.find("Load..."), std::string::npos) << row;
      }
      // Both marks begin with "[o", so one search finds either; rows without it, separators
      // included, are skipped.
      std::size_t mark = row.find("[o");
      if (mark == std::string::npos) continue;
      SCOPED_TRACE(row);
      bool wasOn = row.compare(mark, 5, "[on ]") == 0;
      ASSERT_TRUE(wasOn || row.compare(mark, 5, "[off]") == 0);
      toggled.insert(command);
      ASSERT_EQ(Dispatch(t.ed, command), 1);
      std::string after = shownPullDown(t, letters[m])[at];
      // The whole row is compared, not the mark alone, so a toggle that disturbed the item's text
      // or the border would show. Both marks are five characters long, which keeps the columns in
      // place.
      std::string flipped = row;
      flipped.replace(mark, 5, wasOn ? "[off]" : "[on ]");
      EXPECT_EQ(after, flipped);
    }
  const std::set<int> marked = {cmd::ToggleSortCase, cmd::ToggleSortOrder, cmd::ToggleCenterFinds,
                                cmd::TogglePrintLineNumbers, cmd::TogglePrintPause, cmd::ToggleIndent,
                                cmd::ToggleInsert, cmd::ToggleWordwrap, cmd::ToggleBackups,
                                cmd::ToggleEnterMatching, cmd::ToggleShowChar, cmd::ToggleSwap};
  // Comparing the sets works in both directions: an item that lost its mark is missing from
  // toggled, and a newly marked one is extra until it is added to the list.
  EXPECT_EQ(toggled, marked);
}

TEST(Menus, EveryItemOpensItsCommand) {
  // The pull-downs' hot letters are unique inside each menu, so each one chooses its item.
  for (int m = 0; m < 9; ++m)
    for (int i = 0; i < PullDownCount(m); ++i) {
      u8 command = PullDownCommand(m, i);
      // Separators carry NoCommand and cannot be chosen.
      if (command == cmd::NoCommand) continue;
      TestEditor t;
      t.open("notes", {"one"});
      // lastMenu is 1-based while m counts from 0. Setting it puts the bar on the wanted title, so
      // a single Enter opens the pull-down.
      t.ed.menus.lastMenu = static_cast<u8>(m + 1);
      t.term.script.push_back(k::Enter);
      // One Down for each item above that has a command, as the cursor jumps over separators. With
      // one separator among items 0 to 4, item 5 takes four Downs, not five.
      for (int d = 0; d < i; ++d)
        if (PullDownCommand(m, d) != cmd::NoCommand) t.term.script.push_back(k::Down);
      t.term.script.push_back(k::Enter);
      EXPECT_EQ(MainMenu(t.ed), command) << "menu " << m << " item " << i;
      // Keys left over would mean the menu closed before the last Enter, even if the command
      // happened to match.
      EXPECT_TRUE(t.term.script.empty()) << "menu " << m << " item " << i;
    }
}

TEST(Menus, EscapeOpensTheMenuOnlyWhenEscapeMenuIsOn) {
  TestEditor t;
  t.open("notes", {"one"});
  t.ed.set.EscapeMenu = 0;
  // The script is empty here, so a menu that opened in spite of the setting would have no key to
  // read.
  EXPECT_EQ(Dispatch(t.ed, cmd::Escape), 1);
  t.ed.set.EscapeMenu = 1;
  t.term.script.push_back(k::Esc);
  EXPECT_EQ(Dispatch(t.ed, cmd::Escape), cmd::NoCommand);
}

struct YesNoCase {
  const char* what;
  std::vector<KeyWord> keys;
  int result;
};

// Yes is 1, No is 2, and both Cancel and Esc give 0. Three Downs from Yes pass No and Cancel and
// return to Yes, hence 1.
TEST(Menus, AskYesNo) {
  const YesNoCase cases[] = {
      {"Enter takes Yes", {k::Enter}, 1},
      {"n", {ch('n')}, 2},
      {"C is Cancel, which is 0", {ch('C')}, 0},
      {"Esc", {k::Esc}, 0},
      {"Down Down wraps past Cancel to Yes", {k::Down, k::Down, k::Down, k::Enter}, 1},
      {"a blank moves on", {ch(' '), k::Enter}, 2},
      {"Left and Right do nothing in a titled list", {k::Left, k::Right, k::Enter}, 1},
  };
  for (const YesNoCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    t.open("notes", {"one"});
    for (KeyWord w : c.keys) t.term.script.push_back(w);
    EXPECT_EQ(AskYesNo(t.ed, "Save changes?"), c.result);
    EXPECT_TRUE(t.term.script.empty());
  }
}

TEST(Menus, AQuestionOnTheSecondRowIsAskedBelowTheCursorLine) {
  TestEditor t;
  t.open("notes", {"one", "two"});
  GotoLineNo(t.ed, 1);
  // Staying at -1 makes the final check fail if the question never appears on the screen.
  int top = -1;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    // The test on top keeps the first row found; r + 1 turns the index into a 1-based row like the
    // 2 it is compared with.
    for (int r = 0; r < 25 && top < 0; ++r)
      if (rowText(s, r).find("Save changes?") != std::string::npos) top = r + 1;
  };
  t.term.script.push_back(k::Esc);
  AskYesNo(t.ed, "Save changes?");
  EXPECT_GT(top, 2) << "the cursor line is row 2";
}

TEST(Menus, ALongTitleNeverPutsTheBoxLeftOfTheScreen) {
  TestEditor t;
  t.open("notes", {"one"});
  // Longer than the 80 columns of the screen, and made of q alone so that it cannot be mistaken
  // for the Yes row searched for below.
  std::string question(120, 'q');
  std::string row;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    for (int r = 0; r < 25 && row.empty(); ++r)
      if (rowText(s, r).find("Yes") != std::string::npos) row = rowText(s, r);
  };
  t.term.script.push_back(ch('y'));
  EXPECT_EQ(AskYesNo(t.ed, question.c_str()), 1);
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(static_cast<u8>(row[0]), 0xB3) << row;
  EXPECT_EQ(row.substr(1, 4), " Yes");
}

TEST(Menus, TheAsciiChartInsertsTheChosenCharacter) {
  struct Case {
    const char* what;
    std::vector<KeyWord> keys;
    std::string line;
  };
  // Code 0 needs the explicit length 3, as a plain C string would end at the zero. "\xFF" and "ab"
  // are separate literals because a and b are hex digits and would be read into the escape. Typing
  // 1 lands on 100, 'd', since smaller codes are padded with blanks on the left; a second 1 moves
  // on to 101, 'e'.
  const Case cases[] = {
      {"code 0 at once", {k::Enter}, std::string("\0ab", 3)},
      {"End goes to 255", {k::End, k::Enter}, "\xFF" "ab"},
      {"PageDown moves by the inner height less one", {k::PgDn, k::Enter}, "\x16" "ab"},
      {"Down twice", {k::Down, k::Down, k::Enter}, "\x02" "ab"},
      {"a typed digit goes to the first item starting with it", {ch('1'), k::Enter}, "dab"},
      {"... and again to the next one when that starts with it too", {ch('1'), ch('1'), k::Enter}, "eab"},
      {"Esc inserts nothing", {k::Esc}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    t.open("notes", {"ab"});
    for (KeyWord w : c.keys) t.term.script.push_back(w);
    // The result is 1 even after Esc, so only the line tells whether a character was inserted.
    EXPECT_EQ(AsciiChart(t.ed), 1);
    EXPECT_EQ(t.line(), c.line);
  }
}

TEST(Menus, TheFileListMakesTheChosenFileCurrent) {
  TestEditor t;
  t.open("first.txt", {"one"});
  t.open("second.txt", {"two"});
  // The flag puts the star before second.txt, while the untouched first.txt must show a blank in
  // that place.
  t.ed.files.cur.modified = 1;
  std::string shown;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    for (int r = 0; r < 5; ++r) shown += rowText(s, r) + "\n";
  };
  // The list opens on the current file, second.txt, so one Down reaches first.txt.
  t.term.script.push_back(k::Down);
  t.term.script.push_back(k::Enter);
  EXPECT_EQ(ListFiles(t.ed), 1);
  EXPECT_STREQ(t.ed.files.cur.name, "first.txt");
  EXPECT_NE(shown.find("*second.txt"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" first.txt"), std::string::npos);
}

TEST(Menus, TheHelpUnpackerStopsAtTheWidth) {
  struct Case {
    const char* what;
    std::vector<u8> packed;
    int width;
    std::string line;
  };
  const Case cases[] = {
      {"blanks", {'a', 0xFF, 3, 'b', 0, 0}, 8, "a   b   "},
      {"a run of a byte", {0xFF, 0x84, '-', 0, 0}, 6, "----  "},
      {"a run past the width is cut", {0xFF, 0x7F, 'x', 0, 0}, 10, "          "},
      {"a repeated byte past the width is cut", {'a', 0xFF, 0xFF, '=', 0, 0}, 5, "a===="},
      {"a run cut off by the end of the text", {'a', 0xFF}, 3, "a  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The buffer is exactly width bytes, so the unpacker must both cut a long run and pad a short
    // line. In the row of blanks, 'a', three blanks and 'b' fill 5 of 8 places and the last three
    // are padded.
    std::vector<u8> out(static_cast<std::size_t>(c.width));
    // The end pointer matters for the last case, where the text stops right after the run marker
    // and there is no count to read.
    const u8* next = UnpackHelpLine(c.packed.data(), c.packed.data() + c.packed.size(), out.data(), c.width);
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.line);
  }
}

TEST(Menus, TheHelpScreenShowsItsBoxesAndEntries) {
  TestEditor t;
  t.open("notes", {"one"});
  std::vector<std::string> rows;
  t.term.beforeKey = [&](textscreen::HeadlessTerminal&, const textscreen::TextScreen& s) {
    // Keeps the first picture only, taken while the help screen waits for the key that closes it.
    if (rows.empty())
      for (int r = 0; r < 25; ++r) rows.push_back(rowText(s, r));
  };
  t.term.script.push_back(ch('x'));
  EXPECT_EQ(Dispatch(t.ed, cmd::Help), 1);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].substr(0, 15), "<Esc> for Menus");
  EXPECT_EQ(rows[1].substr(15, 11), "# = <Shift>");
  // 0xDA and 0xBF are the upper left and upper right box corners of code page 437, here at the
  // second and the last but one column.
  EXPECT_EQ(static_cast<u8>(rows[2][1]), 0xDA);
  EXPECT_EQ(static_cast<u8>(rows[2][78]), 0xBF);
  EXPECT_EQ(rows[3].substr(4, 15), "Cursor Movement");
  EXPECT_EQ(rows[3].substr(59, 18), "Block/Scrap Buffer");
  EXPECT_EQ(rows[5].substr(2, 12), "GotoBlockBeg");
  EXPECT_EQ(rows[5].substr(17, 3), "^QB");
  EXPECT_EQ(rows[8].substr(73, 6), "grey -");
  EXPECT_EQ(rows[14].substr(65, 5), "Other");
  EXPECT_EQ(rows[24].substr(58, 9), "RepeatCmd");
  EXPECT_EQ(rows[24].substr(73, 3), "^QQ");
  EXPECT_EQ(textscreen::cellAttr(textscreen::getCell(t.term.shown, 0, 0)), attr(t.ed, 13));
}

}  // namespace
}  // namespace tavlo
