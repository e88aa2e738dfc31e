// The macro conditions and mode switches as one table: a line, a cursor and modes in, the
// commands run one after the other, the last result and the modes out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "texteditor/keyboard.h"
#include "texteditor/keytables.h"
#include "texteditor/linestore.h"
#include "texteditor/macros.h"
#include "texteditor/screen.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

// One row of the table: the file and cursor to start from, a setup run once the file is open, and
// the commands in order. Only the result of the last command is compared, while after looks at the
// state that all of them left.
struct Case {
  const char* what;
  std::vector<std::string> lines;
  u16 line, column;
  std::function<void(Editor&)> setup;
  std::vector<u8> commands;
  s16 result;
  std::function<bool(const Editor&)> after;
};

// Stand in where a case needs no setup or has no state to check, so that the loop can call both
// members without testing for an empty function.
void none(Editor&) {}
bool nothing(const Editor&) { return true; }

TEST(MacroConditions, Table) {
  auto insertOff = [](Editor& e) { e.set.Insert = 0; };
  auto wrapOff = [](Editor& e) { e.set.Wordwrap = 0; };
  const Case cases[] = {
      {"InsertOn when off", {"a"}, 1, 1, insertOff, {cmd::InsertOn}, 1, [](const Editor& e) { return e.set.Insert == 1; }},
      {"InsertOn twice: the second finds it on", {"a"}, 1, 1, insertOff, {cmd::InsertOn, cmd::InsertOn}, 0,
       [](const Editor& e) { return e.set.Insert == 1; }},
      {"AutoindentOn when on", {"a"}, 1, 1, none, {cmd::AutoindentOn}, 0, nothing},
      {"WordwrapOn when off", {"a"}, 1, 1, wrapOff, {cmd::WordwrapOn}, 1,
       [](const Editor& e) { return e.set.Wordwrap == 1 && e.windows.statusRebuild; }},
      {"BeepOn, then BeepOff", {"a"}, 1, 1, none, {cmd::BeepOn, cmd::BeepOff}, 1,
       [](const Editor& e) { return e.set.Beep == 0; }},
      {"BeepOff when off", {"a"}, 1, 1, none, {cmd::BeepOff}, 0, nothing},
      {"ScreenOff, then ScreenOff again", {"a"}, 1, 1, none, {cmd::ScreenOff, cmd::ScreenOff}, 0,
       [](const Editor& e) { return e.loop.ScreenUpdatesOff == 1; }},
      {"ScreenOn after ScreenOff", {"a"}, 1, 1, none, {cmd::ScreenOff, cmd::ScreenOn}, 1,
       [](const Editor& e) { return e.loop.ScreenUpdatesOff == 0; }},
      {"SaveSettings, ScreenOff, WordwrapOn, RestoreSettings puts both back", {"a"}, 1, 1, wrapOff,
       {cmd::SaveSettings, cmd::ScreenOff, cmd::WordwrapOn, cmd::RestoreSettings}, 1,
       [](const Editor& e) { return e.set.Wordwrap == 0 && e.loop.ScreenUpdatesOff == 0; }},
      {"RestoreSettings toggles Insert back, the cursor shape with it", {"a"}, 1, 1, none,
       {cmd::SaveSettings, 113, cmd::RestoreSettings}, 1, [](const Editor& e) { return e.set.Insert == 1; }},
      {"IsBegLine in column 1", {"ab"}, 1, 1, none, {cmd::IsBegLine}, 1, nothing},
      {"IsBegLine in column 2", {"ab"}, 1, 2, none, {cmd::IsBegLine}, 0, nothing},
      {"IsEndLine behind the last character", {"ab"}, 1, 3, none, {cmd::IsEndLine}, 1, nothing},
      {"IsEndLine on the last character", {"ab"}, 1, 2, none, {cmd::IsEndLine}, 0, nothing},
      {"IsEndLine on trailing blanks when trimming", {"ab  "}, 1, 3, none, {cmd::IsEndLine}, 1, nothing},
      {"IsEndLine on trailing blanks when keeping them", {"ab  "}, 1, 3,
       [](Editor& e) { e.set.TrimTrailing = 0; }, {cmd::IsEndLine}, 0, nothing},
      {"IsEmptyLine on blanks", {"a", "   "}, 2, 1, none, {cmd::IsEmptyLine}, 1, nothing},
      {"IsEmptyLine on text", {"a"}, 1, 1, none, {cmd::IsEmptyLine}, 0, nothing},
      {"IsLastLine in an empty file", {}, 1, 1, none, {cmd::IsLastLine}, 1, nothing},
      {"IsLastLine on line 1 of 2", {"a", "b"}, 1, 1, none, {cmd::IsLastLine}, 0, nothing},
      {"IsFirstLine on line 1", {"a", "b"}, 1, 1, none, {cmd::IsFirstLine}, 1, nothing},
      {"IsFirstLine on line 2", {"a", "b"}, 2, 1, none, {cmd::IsFirstLine}, 0, nothing},
      {"IsCursorInBlock inside", {"abcdef"}, 1, 3,
       [](Editor& e) { e.block = BlockState{e.files.cur.id, 1, 2, 1, 5, 1, 1, 0, 1}; }, {cmd::IsCursorInBlock}, 1, nothing},
      {"IsCursorInBlock on its end column", {"abcdef"}, 1, 5,
       [](Editor& e) { e.block = BlockState{e.files.cur.id, 1, 2, 1, 5, 1, 1, 0, 1}; }, {cmd::IsCursorInBlock}, 0, nothing},
      {"IsCursorInBlock of another file's block", {"abcdef"}, 1, 3,
       [](Editor& e) { e.block = BlockState{999, 1, 2, 1, 5, 1, 1, 0, 1}; }, {cmd::IsCursorInBlock}, 0, nothing},
      {"GotoIndent moves to the text", {"    x"}, 1, 1, none, {cmd::GotoIndent}, 1,
       [](const Editor& e) { return e.files.cur.column == 5; }},
      {"GotoIndent already there", {"    x"}, 1, 5, none, {cmd::GotoIndent}, 0, nothing},
      {"GotoIndent on a blank line goes to column 1", {"   "}, 1, 3, none, {cmd::GotoIndent}, 1,
       [](const Editor& e) { return e.files.cur.column == 1; }},
      {"IsCursorChar with the key's character", {"ab"}, 1, 2, [](Editor& e) { e.loop.CurrentKey.ch = 'b'; },
       {cmd::IsCursorChar}, 1, nothing},
      {"IsCursorChar past the end compares a blank", {"ab"}, 1, 5, [](Editor& e) { e.loop.CurrentKey.ch = ' '; },
       {cmd::IsCursorChar}, 1, nothing},
      {"IsCursorChar with another character", {"ab"}, 1, 1, [](Editor& e) { e.loop.CurrentKey.ch = 'b'; },
       {cmd::IsCursorChar}, 0, nothing},
      {"MacroQuitTrue after a success ends playback", {"a"}, 1, 1,
       [](Editor& e) { e.macros.playing = 1, e.loop.LastResult = 1; }, {cmd::MacroQuitTrue}, 1,
       [](const Editor& e) { return e.macros.playing == 0; }},
      {"MacroQuitTrue after a failure goes on", {"a"}, 1, 1,
       [](Editor& e) { e.macros.playing = 1, e.loop.LastResult = 0; }, {cmd::MacroQuitTrue}, 0,
       [](const Editor& e) { return e.macros.playing == 1; }},
      {"MacroQuitFalse after a failure ends playback", {"a"}, 1, 1,
       [](Editor& e) { e.macros.playing = 1, e.loop.LastResult = 0; }, {cmd::MacroQuitFalse}, 0,
       [](const Editor& e) { return e.macros.playing == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor t;
    t.openAt("notes", c.lines, c.line, c.column);
    // Has to come after openAt, because some setups use the id of the file just opened.
    c.setup(t.ed);
    // Neither success nor failure, so a case without commands could not pass by accident.
    s16 result = -1;
    // The results are not put into LastResult here, which is why the MacroQuit cases set it, and
    // playing, in their setup.
    for (u8 command : c.commands) result = Dispatch(t.ed, command);
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(c.after(t.ed));
  }
}

// The tests as macros use them: played from a key, a jump or a quit branching on them.
TEST(MacroConditions, PlayedInMacros) {
  struct Played {
    const char* what;
    const char* text;
    u16 column;
    // The bytes as a macro holds them: each command is followed by its operands. IsCursorChar and
    // SelfInsert take one character, JTrue a two-byte distance, low byte first.
    std::vector<u8> code;
    const char* after;
  };
  // In the JTrue cases the distance 4 counts from its own first byte at index 2 and leads to index
  // 6, the SelfInsert of '!', past the 'm'. In the last case Insert is off at first: InsertOn
  // makes 'x' go in before "abc", then RestoreSettings turns it off again and 'y' replaces the
  // 'a', giving "xybc".
  const Played played[] = {
      {"IsCursorChar and MacroQuitTrue stop on a ';'", ";b", 1, {cmd::IsCursorChar, ';', cmd::MacroQuitTrue, cmd::SelfInsert, 'x'}, ";b"},
      {"... and go on elsewhere", "ab", 1, {cmd::IsCursorChar, ';', cmd::MacroQuitTrue, cmd::SelfInsert, 'x'}, "xab"},
      {"IsEndLine with JTrue at the end skips the 'm'", "ab", 3, {cmd::IsEndLine, cmd::JTrue, 4, 0, cmd::SelfInsert, 'm', cmd::SelfInsert, '!'}, "ab!"},
      {"... which is typed elsewhere", "ab", 1, {cmd::IsEndLine, cmd::JTrue, 4, 0, cmd::SelfInsert, 'm', cmd::SelfInsert, '!'}, "m!ab"},
      {"GotoIndent, then type", "   ab", 1, {cmd::GotoIndent, cmd::SelfInsert, '>'}, "   >ab"},
      {"SaveSettings, InsertOn, type, RestoreSettings: overwrite again after", "abc", 1,
       {cmd::SaveSettings, cmd::InsertOn, cmd::SelfInsert, 'x', cmd::RestoreSettings, cmd::SelfInsert, 'y'}, "xybc"},
  };
  for (const Played& p : played) {
    SCOPED_TRACE(p.what);
    TestEditor t;
    t.open("notes", {p.text});
    SetColumn(t.ed, p.column);
    // Leaves the macro set below as the only one, so nothing else can answer the key.
    ClearMacros(t.ed);
    t.ed.set.Insert = 1;
    // Picks out the one program with RestoreSettings as its fifth byte, which must start in
    // overwrite mode for InsertOn to have something to change. The size test comes first and keeps
    // code[4] in range.
    if (p.code.size() > 5 && p.code[4] == cmd::RestoreSettings) t.ed.set.Insert = 0;
    // Checked before playing, so that a mistake in the table, such as a missing operand or a wrong
    // jump, shows here and not as a strange result.
    ASSERT_TRUE(MacroCodeSound(p.code.data(), p.code.size()));
    // 0x44 is the scan code of F10. The script below sends the same code in the high byte, with no
    // character in the low one.
    t.setMacros({{0x44, p.code}});
    t.term.script = {0x4400};  // F10
    // Does the work of the editor's main loop: the first round reads the key that starts the
    // macro, and later rounds take their commands from it. It ends when no keys are left and
    // nothing plays, or after 100 rounds if a macro never stops.
    for (int guard = 0; guard < 100 && (!t.term.script.empty() || t.ed.macros.playing); ++guard) {
      t.ed.loop.CommandByte = GetCommand(t.ed, 0);
      // The result has to be stored after each command, because JTrue and the MacroQuit commands
      // branch on what the previous one left here.
      t.ed.loop.LastResult = Dispatch(t.ed, t.ed.loop.CommandByte);
    }
    // Tells a macro that ended from one that was cut off by the guard.
    EXPECT_FALSE(t.ed.macros.playing);
    EXPECT_EQ(t.line(), p.after);
  }
}

TEST(MacroConditions, WithScreenUpdatesOffTheTerminalKeepsItsPictureButABoxIsShown) {
  TestEditor t;
  t.open("notes", {"a"});
  // Gives the terminal a first picture while updates are still on, so that there is something for
  // it to keep.
  ShowScreen(t.ed);
  EXPECT_EQ(Dispatch(t.ed, cmd::ScreenOff), 1);
  // Written only into the editor's own copy of the screen. The letter appears on the terminal only
  // if ShowScreen passes that copy on.
  textscreen::putCell(t.ed.screen.cells, 5, 5, textscreen::makeCell('Z', 0x07));
  ShowScreen(t.ed);
  EXPECT_EQ(textscreen::rowText(t.term.shown, 5).find('Z'), std::string::npos);
  // An open box overrides the switch, or the user would face an editor waiting for a key with
  // nothing on the screen to say so. ScreenUpdatesOff itself stays set.
  t.ed.screen.popupDepth = 1;  // an error box waits for its answer
  ShowScreen(t.ed);
  EXPECT_NE(textscreen::rowText(t.term.shown, 5).find('Z'), std::string::npos);
}

}  // namespace
}  // namespace tavlo
