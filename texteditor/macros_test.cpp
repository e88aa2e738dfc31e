// Keyboard macros through the key reader: recording, assigning and playing, the scrap
// macro, the limits, the built-in macros, jumps, and macro files written and read back.
#include "texteditor/macros.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "texteditor/files.h"
#include "texteditor/testing/filetestfixture.h"
#include "texteditor/keyboard.h"
#include "texteditor/macrofile.h"
#include "texteditor/mainloop.h"

namespace tavlo {
namespace {

using textscreen::KeyWord;

// BIOS key words: the scan code in the high byte, the character in the low one. CtrlM and Enter
// share the character 0Dh and differ only in the scan code. For keys without a character the scan
// code is the index the tests use in KeyTable and in macro entries: F10 is 0x44, F11 0x85, Alt-F
// 0x21.
constexpr KeyWord CtrlM = 0x320D, Enter = 0x1C0D, Esc = 0x011B, F10 = 0x4400, F11 = 0x8500, AltF = 0x2100,
                  CtrlEnter = 0x1C0A, LetterY = 0x1579;

// The scan code stays 0. The cast to u8 keeps a character above 7Fh from being sign-extended into
// the high byte.
KeyWord letter(char c) { return static_cast<u8>(c); }

// An editor on one line of text whose keys come from a list; error boxes are answered
// with Esc. run() reads and dispatches commands as the command loop does until every key
// is used.
struct MacroEditor : FileEditor {
  // ClearMacros sets MacroFree to 4096, so table() starts out empty and LookupMacro can find only
  // built-in macros until a test adds its own.
  explicit MacroEditor(const char* text = "") {
    open("notes.txt", {text});
    ClearMacros(ed);
  }
  void keys(std::initializer_list<KeyWord> k) { answers.insert(answers.end(), k.begin(), k.end()); }
  void type(const std::string& text) {
    for (char c : text) answers.push_back(letter(c));
  }
  // The loop also goes on while a macro plays or RunScrapAtStart is set, because both yield
  // commands with no key left in the list. The guard ends a macro whose jumps would go round for
  // ever.
  void run() {
    for (int guard = 0; guard < 10000 && (!answers.empty() || !term.script.empty() || ed.macros.playing || ed.keys.RunScrapAtStart); ++guard) {
      LoopState& L = ed.loop;
      L.CommandByte = GetCommand(ed, 0);
      // The result has to be stored before the next command is fetched: JFalse and JTrue decide by
      // LastResult, the result of the command before them.
      L.LastResult = Dispatch(ed, L.CommandByte);
    }
  }
  std::string text() {
    FlushLine(ed);
    return stored(1);
  }
  // Only the used front part of the table, 4096 less MacroFree; the FFh filling behind it is left
  // out so that a test can compare with whole entries.
  std::vector<u8> table() const {
    return {ed.macros.UserMacros.begin(), ed.macros.UserMacros.begin() + (4096 - ed.macros.MacroFree)};
  }
};

std::string bytes(const std::vector<u8>& v) { return std::string(v.begin(), v.end()); }
// Version 18 is 12h 00h, low byte first. The length 7 must be given, since a string built from the
// bare literal would end before the final zero byte.
const std::string Header("\xFF\xFFJUB\x12\x00", 7);

TEST(Macros, RecordAssignAndPlay) {
  MacroEditor t;
  // The first CtrlM asks for a key and F10 answers it; the second CtrlM ends the recording and
  // stores it. Only the last two F10 play.
  t.keys({CtrlM, F10});
  t.type("ab");
  t.keys({CtrlM, F10, F10});
  t.run();
  EXPECT_TRUE(t.showed("Assign to what key: (<Enter> for scrap, <Esc> to cancel)"));
  EXPECT_EQ(t.text(), "ababab") << "typed while recording, then played twice";
  EXPECT_EQ(t.ed.keys.KeyTable[0x44], cmd::MacroKey);
  // A typed character takes two bytes, SelfInsert and the character, so "ab" is four bytes of code
  // behind the six of the entry header.
  EXPECT_EQ(t.table(), macroEntry(0x44, {cmd::SelfInsert, 'a', cmd::SelfInsert, 'b'}));
  EXPECT_EQ(LookupMacro(t.ed, 0x44), 0);
}

TEST(Macros, TheScrapMacroIsRecordedThroughEnterAndRunByCtrlEnter) {
  MacroEditor t;
  // Enter at the question gives ScrapKey, for which StoreRecording returns at once: the code stays
  // in recordCode, where ExecuteScrap plays it from.
  t.keys({CtrlM, Enter});
  t.type("xy");
  t.keys({CtrlM, CtrlEnter, CtrlEnter});
  t.run();
  EXPECT_EQ(t.text(), "xyxyxy");
  EXPECT_EQ(t.ed.macros.MacroFree, 4096) << "the scrap macro stays in the recording buffer";
  EXPECT_EQ(t.ed.loop.MacroStartKey.command, cmd::ExecuteScrap) << "so that RepeatCmd repeats the scrap macro";
}

TEST(Macros, EscapeCancelsTheAssignment) {
  MacroEditor t;
  t.keys({CtrlM, Esc});
  t.type("q");
  t.run();
  EXPECT_TRUE(t.showed("Macro assignment cancelled"));
  EXPECT_FALSE(t.ed.macros.recording);
  EXPECT_EQ(t.text(), "q");
}

TEST(Macros, FiveHundredBytesAreKeptAndOneMoreIsTooLong) {
  {
    MacroEditor t;
    t.keys({CtrlM, Enter});
    // 250 characters of two bytes make exactly 500. The limit is checked before a byte is added,
    // so the last one still goes in at length 499.
    t.type(std::string(250, 'a'));
    t.keys({CtrlM});
    t.run();
    EXPECT_FALSE(t.showed("Macro too long"));
    EXPECT_EQ(t.ed.macros.recordLength, 500);
  }
  MacroEditor t;
  t.keys({CtrlM, F10});
  // The 251st character finds 500 bytes recorded: its command byte is refused, the recording is
  // abandoned and the character never reaches the text.
  t.type(std::string(251, 'a'));
  t.keys({CtrlM});
  t.run();
  EXPECT_TRUE(t.showed("Macro too long"));
  EXPECT_FALSE(t.ed.macros.recording);
  EXPECT_EQ(t.ed.macros.MacroFree, 4096) << "nothing is stored";
  EXPECT_EQ(t.ed.macros.recordLength, 0) << "the cut-off recording is not kept as the scrap macro";
  EXPECT_EQ(t.text(), std::string(250, 'a')) << "the key that overran the limit is dropped";
}

TEST(Macros, ATableWithoutRoomSaysSoAndKeepsTheMacroItWouldReplace) {
  MacroEditor t;
  MacroState& m = t.ed.macros;
  // StoreRecording looks at the length and the key, not at the code, so the recording can be set
  // up by hand without typing it.
  m.recordLength = 500;
  for (u16 k = 0x3B; k < 0x3B + 8; ++k) {
    m.recordKey = k;
    ASSERT_EQ(StoreRecording(t.ed), 1);
  }
  // Each entry takes 500 + 6 bytes, and eight of them leave 4096 − 4048 = 48 free. A ninth needs
  // 508, as two bytes must stay free behind the last entry.
  EXPECT_EQ(m.MacroFree, 4096 - 8 * 506);
  std::vector<u8> before = t.table();
  m.recordKey = 0x50;
  EXPECT_EQ(StoreRecording(t.ed), 0);
  EXPECT_TRUE(t.showed("Macro table full"));
  m.recordLength = 40;
  m.recordKey = 0x50;
  EXPECT_EQ(StoreRecording(t.ed), 1) << "40 + 6 + 2 bytes fit into 48";
  // A macro too big for the room left keeps the one on its key.
  before = t.table();
  // After the 40-byte macro 2 bytes are free, and replacing it would give back its 46. The 508
  // needed exceed these 48, and this is found before the old entry is removed.
  m.recordLength = 500;
  m.recordKey = 0x50;
  EXPECT_EQ(StoreRecording(t.ed), 0);
  EXPECT_EQ(t.table(), before);
}

TEST(Macros, AUserAltFHidesTheBuiltInOne) {
  MacroEditor t;
  EXPECT_EQ(LookupMacro(t.ed, 0x21), 1);
  // Alt-F already has a command, so the assignment asks before taking the key over; LetterY is the
  // answer to that question.
  t.keys({CtrlM, AltF, LetterY});
  t.type("z");
  t.keys({CtrlM, AltF});
  t.run();
  EXPECT_TRUE(t.showed("Overlay existing command"));
  // The user table is searched before the built-in one, so the built-in entry is still there but
  // no longer reached.
  EXPECT_EQ(LookupMacro(t.ed, 0x21), 0);
  EXPECT_EQ(t.text(), "zz") << "Alt-F plays the user's macro, not the File menu";
}

TEST(Macros, AMacroKeyWhilePlayingIsRefused) {
  MacroEditor t;
  // F11 plays a macro that presses F10, which has a macro of its own; the error box takes
  // its Esc from the macro, as every key wait does while a macro plays.
  t.setMacros({{0x44, {cmd::SelfInsert, 'a'}}, {0x85, {cmd::SelfInsert, 'b', cmd::MacroKey, cmd::Escape, cmd::SelfInsert, 'c'}}});
  t.keys({F11});
  t.run();
  // The refusal does not end F11's macro: the Escape byte in its code closes the box, and playback
  // goes on with the 'c'.
  EXPECT_EQ(t.text(), "bc") << "F10's macro did not start";
}

TEST(Macros, JumpsForwardAndBack) {
  struct Case {
    const char* what;
    const char* text;
    u16 column;
    std::vector<u8> code;
    std::string after;
  };
  // An offset counts from the byte behind the jump command, that is from its own low byte. In the
  // first case JFalse is at 1, so 4 leads to 2 + 4 = 6, the SelfInsert of 'b'. FFFEh is −2 and
  // leads from 2 back to 0. In the last case 3 + 4 = 7 is the length of the code: a sound target
  // that ends playback.
  const Case cases[] = {
      // BackSpace fails at column 1, so JFalse steps over the 'a'.
      {"JFalse forward", "", 1, {cmd::BackSpace, cmd::JFalse, 4, 0, cmd::SelfInsert, 'a', cmd::SelfInsert, 'b'}, "b"},
      {"JTrue not taken", "", 1, {cmd::BackSpace, cmd::JTrue, 4, 0, cmd::SelfInsert, 'a', cmd::SelfInsert, 'b'}, "ab"},
      // BackSpace until it fails at column 1, then a 'z'.
      {"JTrue back", "abc", 4, {cmd::BackSpace, cmd::JTrue, 0xFE, 0xFF, cmd::SelfInsert, 'z'}, "z"},
      {"Jump over the end ends the macro", "", 1, {cmd::SelfInsert, 'a', cmd::Jump, 4, 0, cmd::SelfInsert, 'b'}, "a"},
  };
  for (const Case& c : cases) {
    MacroEditor t(c.text);
    t.ed.files.cur.column = c.column;
    t.ed.files.cur.cursorX = c.column;
    // Code that is not whole would make the expected text meaningless, so the test stops here
    // rather than play it.
    ASSERT_TRUE(MacroCodeSound(c.code.data(), c.code.size())) << c.what;
    t.setMacros({{0x44, c.code}});
    t.keys({F10});
    t.run();
    EXPECT_EQ(t.text(), c.after) << c.what;
    EXPECT_FALSE(t.ed.macros.playing) << c.what;
  }
}

TEST(Macros, PausedKeysComeFromTheKeyboardUntilEnter) {
  MacroEditor t;
  t.setMacros({{0x44, {cmd::SelfInsert, 'a', cmd::MacroPause, cmd::SelfInsert, 'c'}}});
  t.keys({F10});
  t.type("b");
  t.keys({Enter});
  t.run();
  // The 'b' lands between the two halves of the macro, and the Enter that ends the pause leaves no
  // trace in the line.
  EXPECT_EQ(t.text(), "abc");
}

TEST(Macros, AMenuUsedWhileRecordingRecordsTheChosenCommandOnly) {
  MacroEditor t;
  t.keys({CtrlM, F10});
  t.type("a");
  // The Esc is recorded before it runs, and MacroDropLast takes it off again as the menu opens.
  // The letters that pick the item are not recorded, only the command they lead to.
  t.keys({Esc, letter('e'), letter('a'), CtrlM});  // the Editing menu's Addline
  t.run();
  EXPECT_EQ(t.table(), macroEntry(0x44, {cmd::SelfInsert, 'a', cmd::AddLine}));
}

TEST(Macros, ABuiltInMenuMacroUsedWhileRecordingRecordsTheChosenCommandOnly) {
  struct Case {
    const char* what;
    KeyWord macroKey;
    char item;
    u8 chosen;
  };
  const Case cases[] = {
      {"Alt-F, the File menu's Next", AltF, 'n', cmd::NextFile},
      {"Alt-P, the Print menu's paUse", 0x1900, 'u', cmd::TogglePrintPause},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MacroEditor t;
    t.open("other.txt", {"x"});
    // Playing Alt-F first copies its three bytes, the menu command and a typed 'f', into the
    // recording. The macro runs out inside the menu and the item's letter comes from the keyboard,
    // so MacroMenuFixup cuts the recording back to where the menu command lay, here 0, and the
    // chosen command is recorded as it runs.
    t.keys({CtrlM, F10, c.macroKey, letter(c.item), CtrlM});
    t.run();
    EXPECT_EQ(t.table(), macroEntry(0x44, {c.chosen}));
  }
}

TEST(Macros, AMenuOpenedByAMacroPlayedWhileRecordingLeavesTheChoiceInTheRecording) {
  struct Case {
    const char* what;
    u8 chosen;
    std::vector<u8> after;
  };
  const Case cases[] = {
      {"a command", cmd::EditFile, {cmd::SelfInsert, 'a', cmd::EditFile, cmd::SelfInsert, 'z'}},
      {"no choice", cmd::NoCommand, {cmd::SelfInsert, 'a', cmd::SelfInsert, 'z'}},
      {"MacroRecord", cmd::MacroRecord, {cmd::SelfInsert, 'a', cmd::SelfInsert, 'z'}},
  };
  for (const Case& c : cases) {
    MacroEditor t;
    MacroState& m = t.ed.macros;
    // Recorded: 'a', then the played macro MainMenu 'f' 'o' 'z', of which the menu used 'f' 'o'.
    std::vector<u8> played = {cmd::MainMenu, cmd::SelfInsert, 'f', cmd::SelfInsert, 'o', cmd::SelfInsert, 'z'};
    // The played code must lie at the very end of the recording, as MacroStart leaves it; the
    // fix-up finds the menu command by counting back from there.
    std::vector<u8> recorded = {cmd::SelfInsert, 'a'};
    recorded.insert(recorded.end(), played.begin(), played.end());
    std::copy(recorded.begin(), recorded.end(), m.recordCode.begin());
    m.recordLength = static_cast<u16>(recorded.size());
    std::copy(played.begin(), played.end(), m.playCode.begin());
    m.MacroLen = static_cast<u16>(played.size());
    m.fetchedAt = 0;
    m.MacroPos = 5;
    // The recording has 9 bytes and the played code 7, so it begins at 2. The menu used the bytes
    // from 2 up to 2 + 5 = 7. A chosen command takes their place and 'z' moves down behind it, 5
    // bytes in all; without a choice 4 remain.
    MacroMenuFixup(t.ed, c.chosen, 2);
    EXPECT_EQ(std::vector<u8>(m.recordCode.begin(), m.recordCode.begin() + m.recordLength), c.after) << c.what;
  }
}

// The whole editor on a command line, one key given at every wait; its exit status.
int runTavlo(const std::string& tail, const std::vector<KeyWord>& keys) {
  auto ed = std::make_unique<Editor>();
  textscreen::HeadlessTerminal term;
  std::size_t next = 0;
  term.beforeKey = [&](textscreen::HeadlessTerminal& t, const textscreen::TextScreen&) {
    if (next < keys.size()) t.script.push_back(keys[next++]);
  };
  ed->backend = textscreen::headlessBackend(term);
  ed->dos.available = 0x1000;
  ed->commandTail = tail;
  std::string message;
  return RunTavlo(*ed, message);
}

// Letters with their scan codes: the second key of a prefix is read as a key, not as a
// character typed on the number pad.
constexpr KeyWord CtrlQ = 0x1011, KeyQ = 0x1071, CtrlK = 0x250B, KeyS = 0x1F73, F3 = 0x3D00;

TEST(Macros, RepeatCmdReplaysTheScrapMacroInTheCommandLoop) {
  ScratchDir dir("macrorepeat");
  dir.write("r.txt", "\r\n");
  // CtrlEnter runs the scrap macro once and makes it the thing to repeat; the prefix pair then
  // asks for a count, answered by '3' and Enter.
  EXPECT_EQ(runTavlo(dir.file("r.txt"), {CtrlM, Enter, 'x', 'y', CtrlM, CtrlEnter, CtrlQ, KeyQ, '3', Enter, CtrlK,
                                         KeyS, F3}),
            0);
  EXPECT_EQ(dir.read("r.txt"), "xyxyxyxyxy\r\n") << "typed while recording, played once, then three times more";
}

TEST(Macros, DashLReadsAMacroFileAndDashERunsAScrapMacroAtStart) {
  ScratchDir dir("macrodash");
  dir.write("r.txt", "\r\n");
  dir.write("keys.mac", Header + bytes(macroEntry(0x44, {cmd::SelfInsert, 'k'})));
  dir.write("start.mac", Header + bytes(macroEntry(ScrapKey, {cmd::SelfInsert, 's'})));
  // The two options do not disturb each other: -L fills the user table, -E only the recording
  // buffer. The 's' comes before the 'k' because the scrap macro runs before the first key is
  // read.
  EXPECT_EQ(runTavlo("-L" + dir.file("keys.mac") + " -E" + dir.file("start.mac") + " " + dir.file("r.txt"),
                     {F10, CtrlK, KeyS, F3}),
            0);
  EXPECT_EQ(dir.read("r.txt"), "sk\r\n");
}

TEST(Macros, MarkWordOfTheBuiltInMacrosEndsOnAWordThatFillsTheLine) {
  const std::string full(1000, 'x');
  // Nothing follows the word, neither a blank nor another character, so its end can only be told
  // from the length of the line.
  MacroEditor t(full.c_str());
  EXPECT_EQ(Dispatch(t.ed, cmd::MarkWord), 1);
  EXPECT_EQ(t.ed.files.cur.column, 1);
}

TEST(MacroFile, WrittenAndReadBackGivesTheSameBytesAndBindings) {
  ScratchDir dir("macrofile");
  MacroEditor t;
  t.keys({CtrlM, F10});
  t.type("hi");
  t.keys({CtrlM, CtrlM, F11});
  t.type("yo");
  t.keys({CtrlM});
  t.run();
  std::vector<u8> table = t.table();
  // Two entries of 6 + 4 bytes, in the order they were recorded; the file is the same 20 bytes
  // behind the 7 of the header.
  ASSERT_EQ(table.size(), 20u);
  t.answer(dir.file("my.mac"));
  EXPECT_EQ(MacroWrite(t.ed), 1);
  EXPECT_EQ(dir.read("my.mac"), Header + bytes(table));

  // A second editor has none of the first one's bindings, so what KeyTable shows below was set by
  // reading the file.
  MacroEditor u;
  u.answer(dir.file("my.mac"));
  EXPECT_EQ(MacroRead(u.ed), 1);
  EXPECT_EQ(u.table(), table);
  EXPECT_EQ(u.ed.keys.KeyTable[0x44], cmd::MacroKey);
  EXPECT_EQ(u.ed.keys.KeyTable[0x85], cmd::MacroKey);
  u.keys({F11, F10});
  u.run();
  EXPECT_EQ(u.text(), "yohi");

  // Writing again over the file asks first and replaces it whole.
  t.answer(dir.file("my.mac"));
  t.answers.push_back(LetterY);
  EXPECT_EQ(MacroWrite(t.ed), 1);
  EXPECT_TRUE(t.showed("Overlay existing file?"));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"my.mac"}) << "no temporary file is left";
}

TEST(MacroFile, NoMacrosNothingWritten) {
  MacroEditor t;
  // The check comes before the prompt, so no file name has to be supplied.
  EXPECT_EQ(MacroWrite(t.ed), 0);
  EXPECT_TRUE(t.showed("No macros defined."));
}

TEST(MacroFile, AOneByteEntryBindsItsKeyToTheCommand) {
  ScratchDir dir("macrobind");
  dir.write("find.mac", Header + bytes(macroEntry(0x44, {cmd::Find})));
  MacroEditor t;
  EXPECT_EQ(ReadMacroFile(t.ed, dir.file("find.mac").c_str()), 1);
  // With a length of 1 the command itself goes into KeyTable instead of MacroKey, so the key runs
  // it without any playback.
  EXPECT_EQ(t.ed.keys.KeyTable[0x44], cmd::Find);
}

TEST(MacroFile, MalformedFilesAreRefusedWhole) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // nullptr: refused without a word
  };
  // A sound entry for F10 stands in front of most of the damaged ones. Were entries taken as they
  // are checked, it would show up in the table or in KeyTable.
  std::string good = bytes(macroEntry(0x44, {cmd::SelfInsert, 'a'}));
  const char* bad = "Bad macro or incorrect macro version.";
  // The size is checked before the entries: 4095 bytes leave one free where two are required, so
  // the filling is never looked at. The jump targets, counted from the offset's low byte, are 2 −
  // 4 = −2, before the start; 2 + 4 = 6 in a code of 4 bytes; and 1 + 3 = 4, the 'a' belonging to
  // the SelfInsert at 3.
  const Case cases[] = {
      {"empty file", "", nullptr},
      {"three bytes", "\xFF\xFFJ", bad},
      {"bad magic", std::string("\xFF\xFFJUC\x12\x00", 7) + good, bad},
      {"version 17", std::string("\xFF\xFFJUB\x11\x00", 7) + good, bad},
      {"4095 data bytes", Header + good + std::string(4095 - good.size(), '\x01'), "Invalid macro filesize."},
      {"truncated entry", Header + good + bytes(macroEntry(0x45, {cmd::SelfInsert, 'a', cmd::SelfInsert, 'b'})).substr(0, 9), bad},
      {"truncated header of an entry", Header + good + std::string("\x02\x00\x45", 3), bad},
      {"command byte 250", Header + good + bytes(macroEntry(0x45, {cmd::SelfInsert, 'a', 250})), bad},
      {"character cut off", Header + good + bytes(macroEntry(0x45, {cmd::CursorRight, cmd::SelfInsert})), bad},
      {"jump offset cut off", Header + good + bytes(macroEntry(0x45, {cmd::CursorRight, cmd::JFalse, 2})), bad},
      {"jump before the start", Header + good + bytes(macroEntry(0x45, {cmd::CursorRight, cmd::Jump, 0xFC, 0xFF})), bad},
      {"jump past the end", Header + good + bytes(macroEntry(0x45, {cmd::CursorRight, cmd::Jump, 4, 0})), bad},
      {"jump into an operand", Header + good + bytes(macroEntry(0x45, {cmd::Jump, 3, 0, cmd::SelfInsert, 'a'})), bad},
  };
  ScratchDir dir("macrobad");
  // The macros of the session are kept whatever the file that is refused.
  const std::vector<u8> recorded = macroEntry(0x85, {cmd::SelfInsert, 'k'});
  for (const Case& c : cases) {
    dir.write("bad.mac", c.bytes);
    MacroEditor t;
    t.setMacros({{0x85, {cmd::SelfInsert, 'k'}}});
    std::array<u8, 305> keys = t.ed.keys.KeyTable;
    // Messages from setting up must not count, because the empty file is expected to show none at
    // all.
    t.seen.clear();
    EXPECT_EQ(ReadMacroFile(t.ed, dir.file("bad.mac").c_str()), 0) << c.what;
    EXPECT_EQ(t.table(), recorded) << c.what;
    EXPECT_EQ(t.ed.keys.KeyTable, keys) << c.what << ": no binding is taken";
    if (c.message) EXPECT_TRUE(t.showed(c.message)) << c.what;
    else EXPECT_TRUE(t.seen.empty()) << c.what;
  }
  MacroEditor t;
  t.setMacros({{0x85, {cmd::SelfInsert, 'k'}}});
  EXPECT_EQ(ReadMacroFile(t.ed, dir.file("missing.mac").c_str()), 0);
  EXPECT_TRUE(t.showed("Open error."));
  EXPECT_EQ(t.table(), recorded);
}

TEST(MacroFile, ATakenFileReplacesTheSessionsMacros) {
  ScratchDir dir("macroreplace");
  dir.write("one.mac", Header + bytes(macroEntry(0x44, {cmd::SelfInsert, 'a'})));
  MacroEditor t;
  t.setMacros({{0x85, {cmd::SelfInsert, 'k'}}});
  EXPECT_EQ(ReadMacroFile(t.ed, dir.file("one.mac").c_str()), 1);
  EXPECT_EQ(t.table(), macroEntry(0x44, {cmd::SelfInsert, 'a'}));
}

TEST(MacroFile, NeverWrittenOverAFileOpenInTheEditor) {
  ScratchDir dir("macroopen");
  dir.write("notes.txt", "my text\n");
  dir.write("other.mac", "old");
  MacroEditor t;
  char list[200];
  std::snprintf(list, sizeof list, "%s", dir.file("notes.txt").c_str());
  ASSERT_EQ(LoadFileList(t.ed, list, 1), 0);
  t.setMacros({{0x85, {cmd::SelfInsert, 'k'}}});
  // One call of MacroWrite uses all of these answers: each refused name brings the prompt back.
  // The open file is refused before the overlay question, so the single LetterY belongs to
  // other.mac.
  t.answer(dir.file("notes.txt"));  // the preset answer, taken as it is
  t.answer(dir.file("./notes.txt"));  // another spelling of it
  t.answer(dir.file("other.mac"));
  t.answers.push_back(LetterY);
  EXPECT_EQ(MacroWrite(t.ed), 1);
  EXPECT_TRUE(t.showed("Filename already used."));
  EXPECT_EQ(dir.read("notes.txt"), "my text\n");
  EXPECT_EQ(dir.read("other.mac"), Header + bytes(macroEntry(0x85, {cmd::SelfInsert, 'k'})));
}

TEST(MacroFile, AnEndMarkEndsTheTable) {
  ScratchDir dir("macroend");
  // FFFFh where a length is expected has its top bit set and ends the check after the first 8
  // bytes. Only those are copied, and the entry behind the mark binds nothing.
  dir.write("end.mac", Header + bytes(macroEntry(0x44, {cmd::SelfInsert, 'a'})) + "\xFF\xFF" + bytes(macroEntry(0x45, {cmd::SelfInsert, 'b'})));
  MacroEditor t;
  EXPECT_EQ(ReadMacroFile(t.ed, dir.file("end.mac").c_str()), 1);
  EXPECT_EQ(t.table(), macroEntry(0x44, {cmd::SelfInsert, 'a'}));
  EXPECT_EQ(t.ed.keys.KeyTable[0x45], cmd::NoCommand);
}

TEST(MacroFile, TheScrapFileOfDashE) {
  ScratchDir dir("macroscrap");
  dir.write("run.mac", Header + bytes(macroEntry(0x7FFF, {cmd::SelfInsert, 'q', cmd::SelfInsert, 'r'})));
  // The entry still claims 4 bytes of code, but only 8 of its 10 bytes are there.
  dir.write("long.mac", Header + bytes(macroEntry(0x7FFF, {cmd::SelfInsert, 'q', cmd::SelfInsert, 'r'})).substr(0, 8));
  {
    MacroEditor t;
    EXPECT_EQ(ReadScrapFile(t.ed, dir.file("run.mac").c_str()), 1);
    EXPECT_EQ(t.ed.keys.RunScrapAtStart, 1);
    // No key is queued: RunScrapAtStart alone keeps the loop going until the macro has started.
    t.run();
    EXPECT_EQ(t.text(), "qr") << "the scrap macro runs as the first command";
  }
  {
    MacroEditor t;
    EXPECT_EQ(ReadScrapFile(t.ed, dir.file("long.mac").c_str()), 0);
    EXPECT_TRUE(t.showed("Bad macro or incorrect macro version."));
    EXPECT_EQ(t.ed.keys.RunScrapAtStart, 0) << "a length past the bytes read is refused";
  }
  MacroEditor t;
  EXPECT_EQ(ReadScrapFile(t.ed, dir.file("missing.mac").c_str()), 0);
  // The box shortens a long path in the middle of the message, so the text before the dots and the
  // end of the name are looked for separately.
  EXPECT_TRUE(t.showed("Open error. (No such file or directory): ...") && t.showed("/missing.mac - Press <Esc>"))
      << "a file that cannot be opened is named, with the reason";
}

}  // namespace
}  // namespace tavlo
