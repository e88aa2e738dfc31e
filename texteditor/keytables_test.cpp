// Key indices, the shipped key tables and GetCommand: a key word gives the command byte
// the shipped tables say.
#include "texteditor/keytables.h"

#include <gtest/gtest.h>

#include <vector>

#include "texteditor/keyboard.h"
#include "texteditor/testing/testfixture.h"

namespace tavlo {
namespace {

using textscreen::KeyWord;

// Checks the key path from both ends: KeyToIndex and the table builders are called directly, while
// GetCommand runs on a test editor whose terminal script supplies the key words. The GetCommand
// tests vary the mode, the key table, the raw scan code and the queued input, then compare the
// command byte and sometimes the key record left in CurrentKey. Editors are built afresh inside
// the tests, so a rebinding in one case can't reach the next. The last test walks the packed
// two-key bytes by hand, without TwoKeyCommand, and so pins their layout.
TEST(KeyIndex, KindsOfKeys) {
  struct Case {
    const char* what;
    KeyWord key;
    u16 index;
  };
  const Case cases[] = {
      {"Enter", 0x1C0D, 0x123},          {"Ctrl-M", 0x320D, 0x10C},
      {"Backspace", 0x0E08, 0x120},      {"Ctrl-H", 0x2308, 0x107},
      {"Ctrl-A", 0x1E01, 0x100},         {"Ctrl-_", 0x0C1F, 0x11E},
      {"Up (extended)", 0x4800, 0x48},   {"F1", 0x3B00, 0x3B},
      {"letter", 0x1E61, OrdinaryKey},   {"Alt and number pad, control char", 0x0001, OrdinaryKey},
      {"keypad Ctrl-Enter", 0xE00A, 0x12F}, {"tilde", 0x297E, 0x12C},
      {"grey star", 0x372A, 0x125},      {"star on the main keyboard", 0x092A, OrdinaryKey},
  };
  // The raw scan code 0 matches only words with scan byte 0, which is why 0x0001 is expected to be
  // ordinary while 0x1E01 becomes 0x100.
  for (const Case& c : cases) EXPECT_EQ(KeyToIndex(c.key, 0), c.index) << c.what;
  EXPECT_EQ(KeyToIndex(0x1E61, 0x1E), OrdinaryKey);
  // The same word gave 0x100 in the cases above; only the matching raw scan code changes the
  // result.
  EXPECT_EQ(KeyToIndex(0x1E01, 0x1E), OrdinaryKey) << "the raw scan code makes any key a character";
}

// Runs GetCommand once over the keys given and returns the command byte.
u8 commandOf(std::vector<KeyWord> keys, u8 mode = 0, KeyRecord* record = nullptr) {
  // A new editor for each call starts from the shipped tables and with no keys left over.
  TestEditor t;
  t.open("A.TXT", {"x"});
  t.term.script.assign(keys.begin(), keys.end());
  u8 c = GetCommand(t.ed, mode);
  // Shows that a two-key command took its second key as well; an unread key would stay in the
  // script.
  EXPECT_TRUE(t.term.script.empty()) << "every key was read";
  // Copied out here because the editor, and CurrentKey with it, is destroyed on return.
  if (record) *record = t.ed.loop.CurrentKey;
  return c;
}

// The low bytes 0x02, 0x0B, 0x0F and 0x11 give the indices 0x101, 0x10A, 0x10E and 0x110, the four
// group prefixes.
constexpr KeyWord CtrlB = 0x3002, CtrlK = 0x250B, CtrlO = 0x180F, CtrlQ = 0x1011;

TEST(GetCommand, ShippedBindings) {
  struct Case {
    const char* what;
    std::vector<KeyWord> keys;
    u8 command;
  };
  // Slash and F10 both lack a binding, yet slash must yield SelfInsert because its word carries a
  // character, while F10 has character 0 and yields NoCommand. The three ^K B rows show that
  // lowercase, capital and control forms of the second key are equal.
  const Case cases[] = {
      {"Ctrl-PgUp", {0x84E0}, cmd::BegFile},           {"Home (grey)", {0x47E0}, cmd::BegLine},
      {"Home (keypad)", {0x4700}, cmd::BegLine},       {"^Q R", {CtrlQ, 0x1372}, cmd::BegFile},
      {"Down", {0x50E0}, cmd::CursorDown},             {"^X", {0x2D18}, cmd::CursorDown},
      {"^S", {0x1F13}, cmd::CursorLeft},               {"^D", {0x2004}, cmd::CursorRight},
      {"^E", {0x1205}, cmd::CursorUp},                 {"^C", {0x2E03}, cmd::PageDown},
      {"PgUp", {0x49E0}, cmd::PageUp},                 {"^J", {0x240A}, cmd::GotoLine},
      {"Ctrl-Left", {0x73E0}, cmd::WordLeft},          {"^A", {0x1E01}, cmd::WordLeft},
      {"Backspace", {0x0E08}, cmd::BackSpace},         {"^H", {0x2308}, cmd::BackSpace},
      {"Del", {0x53E0}, cmd::DelCh},                   {"Alt-D", {0x2000}, cmd::DelLine},
      {"Ctrl-Backspace", {0x0E7F}, cmd::DelLtWord},    {"^_", {0x0C1F}, cmd::CopyCharAbove},
      {"Enter", {0x1C0D}, cmd::CReturn},               {"keypad Enter", {0xE00D}, cmd::CReturn},
      {"grey +", {0x4E2B}, cmd::Copy},                 {"grey -", {0x4A2D}, cmd::Cut},
      {"grey *", {0x372A}, cmd::Paste},                {"Ctrl-Enter", {0x1C0A}, cmd::ExecuteScrap},
      {"keypad Ctrl-Enter", {0xE00A}, cmd::ExecuteScrap},
      {"Esc", {0x011B}, cmd::Escape},                  {"Tab", {0x0F09}, cmd::TabRight},
      {"Shift-Tab", {0x0F00}, cmd::TabLeft},           {"Ins", {0x52E0}, cmd::ToggleInsert},
      {"^V", {0x2F16}, cmd::ToggleInsert},             {"F1", {0x3B00}, cmd::Help},
      {"Alt-H", {0x2300}, cmd::Help},                  {"F3", {0x3D00}, cmd::QuitAll},
      {"Alt-X", {0x2D00}, cmd::GlobalExit},            {"F9", {0x4300}, cmd::DosShell},
      {"Ctrl-PrtSc", {0x7200}, cmd::PasteOver},        {"Alt-3", {0x7A00}, cmd::Flip},
      {"Shift-F3", {0x5600}, cmd::Sort},               {"Alt-F10", {0x7100}, cmd::ShowDosScreen},
      {"F10 is unbound", {0x4400}, cmd::NoCommand},
      {"^K b", {CtrlK, 0x3062}, cmd::MarkBlockBegin},  {"^K B", {CtrlK, 0x3042}, cmd::MarkBlockBegin},
      {"^K ^B", {CtrlK, 0x3002}, cmd::MarkBlockBegin}, {"^K D", {CtrlK, 0x2064}, cmd::Exit},
      {"^K Q", {CtrlK, 0x1071}, cmd::QuitFile},        {"^K Z", {CtrlK, 0x2C7A}, cmd::EraseDiskFile},
      {"^K unbound", {CtrlK, 0x2267}, cmd::NoCommand},
      {"^K then an extended key", {CtrlK, 0x3B00}, cmd::NoCommand},
      {"^B D", {CtrlB, 0x2064}, cmd::DelScratch},      {"^O H", {CtrlO, 0x2368}, cmd::SplitWindow},
      {"^O Z", {CtrlO, 0x2C7A}, cmd::ZoomWindow},      {"^Q Q", {CtrlQ, 0x1071}, cmd::RepeatCmd},
      {"^Q Y", {CtrlQ, 0x1579}, cmd::DelToEol},
      {"letter", {0x1E61}, cmd::SelfInsert},
      {"slash types itself", {0x352F}, cmd::SelfInsert},
      {"tilde types itself", {0x297E}, cmd::SelfInsert},
      {"keypad dot types itself", {0x532E}, cmd::SelfInsert},
      {"Alt and number pad character", {0x00E0}, cmd::SelfInsert},
  };
  for (const Case& c : cases) EXPECT_EQ(commandOf(c.keys), c.command) << c.what;
}

TEST(GetCommand, PromptKeysKeepTheirMeaningOutsideTheCommandLoop) {
  struct Case {
    const char* what;
    KeyWord key;
    u8 mode;
    u8 command;
  };
  const Case cases[] = {
      {"Left in a prompt", 0x4BE0, 1, cmd::CursorLeft}, {"Up in a menu", 0x48E0, 2, cmd::CursorUp},
      {"Esc in a prompt", 0x011B, 1, cmd::Escape}, {"keypad Enter in a menu", 0xE00D, 2, cmd::CReturn},
      {"^S is still CursorLeft", 0x1F13, 1, cmd::CursorLeft},
  };
  for (const Case& c : cases) {
    TestEditor t;
    t.open("A.TXT", {"x"});
    // Without the rebinding the shipped table would give CursorLeft as well, and the case could
    // not tell whether the table had been bypassed.
    t.ed.keys.KeyTable[0x4B] = cmd::AddLine;  // rebind Left
    t.ed.keys.KeyTable[0x124] = cmd::AddLine;  // and Esc
    t.term.script = {c.key};
    EXPECT_EQ(GetCommand(t.ed, c.mode), c.command) << c.what;
  }
  // The counterpart in mode 0: the same rebound key must now give the table's AddLine.
  TestEditor t;
  t.open("A.TXT", {"x"});
  t.ed.keys.KeyTable[0x4B] = cmd::AddLine;
  t.term.script = {0x4BE0};
  EXPECT_EQ(GetCommand(t.ed, 0), cmd::AddLine) << "the command loop follows the table";
}

TEST(GetCommand, AnyKeyWaitsDoNotReadASecondKey) {
  KeyRecord k;
  // The script holds just the prefix, so the expected result is the prefix command itself, not a
  // lookup in the two-key table.
  EXPECT_EQ(commandOf({CtrlK}, 4, &k), cmd::TwoKeyPrefix);
}

TEST(GetCommand, GreyKeysActAsTheirKeypadTwins) {
  KeyRecord k;
  // The returned command is ignored; what matters is that the record has character 0 instead of
  // 0xE0, and so index 0x48.
  commandOf({0x48E0}, 0, &k);
  EXPECT_EQ(k.ch, 0);
  EXPECT_EQ(k.keyIndex, 0x48);
  TestEditor t;
  t.open("A.TXT", {"x"});
  // Equals the scan byte of 0x48E0, so the word counts as a typed character 0xE0 instead of the Up
  // key.
  t.ed.keys.RawE0Scan = 0x48;
  t.term.script = {0x48E0};
  EXPECT_EQ(GetCommand(t.ed, 0), cmd::SelfInsert) << "the raw scan code keeps E0h a character";
  EXPECT_EQ(t.ed.loop.CurrentKey.ch, 0xE0);
}

TEST(GetCommand, LiteralTypesTheNextKey) {
  KeyRecord k;
  // 0x1910 is Ctrl-P, index 0x10F, bound to Literal. The key after it would otherwise be WordLeft,
  // but must arrive as character 0x01.
  EXPECT_EQ(commandOf({0x1910, 0x1E01}, 0, &k), cmd::SelfInsert);
  EXPECT_EQ(k.ch, 0x01);
  // Repeated in mode 1 with Esc, to show that Literal also overrides a key with a fixed prompt
  // meaning.
  EXPECT_EQ(commandOf({0x1910, 0x011B}, 1, &k), cmd::SelfInsert);
  EXPECT_EQ(k.ch, 0x1B);
}

TEST(GetCommand, TypeAheadComesFirstAndPendingCommandsBeforeIt) {
  TestEditor t;
  t.open("A.TXT", {"x"});
  // No script is set, so both characters have to come from the queue, in the order they were
  // queued.
  QueueText(t.ed, reinterpret_cast<const u8*>("ab"), 2);
  EXPECT_EQ(GetCommand(t.ed, 1), cmd::SelfInsert);
  EXPECT_EQ(t.ed.loop.CurrentKey.ch, 'a');
  EXPECT_EQ(GetCommand(t.ed, 1), cmd::SelfInsert);
  EXPECT_EQ(t.ed.loop.CurrentKey.ch, 'b');
  t.ed.loop.CurrentKey.command = cmd::EndFile;
  // With the flag set, GetCommand hands back the command already stored in CurrentKey and clears
  // the flag, so it is delivered once.
  t.ed.loop.PendingCommand = 1;
  EXPECT_EQ(GetCommand(t.ed, 0), cmd::EndFile);
  EXPECT_EQ(t.ed.loop.PendingCommand, 0);
}

TEST(KeyTables, TwoKeyGroupsAsShipped) {
  std::array<u8, 256> t = DefaultTwoKeyTable();
  struct Group {
    u16 prefix;
    u8 count;
  };
  std::size_t at = 0;
  for (Group g : {Group{0x101, 4}, {0x10A, 19}, {0x10E, 12}, {0x110, 16}}) {
    EXPECT_EQ(t[at] | (t[at + 1] << 8), g.prefix);
    EXPECT_EQ(t[at + 2], g.count);
    // Starting from 0 with a strict comparison rejects duplicate second keys as well as misordered
    // ones.
    u16 last = 0;
    for (int i = 0; i < g.count; ++i) {
      u16 k = static_cast<u16>(t[at + 3 + 3 * i] | (t[at + 4 + 3 * i] << 8));
      EXPECT_GT(k, last) << "ascending second keys";
      last = k;
    }
    // Skips the three header bytes and three per entry: the groups start at 0, 15, 75 and 114, and
    // the zero prefix is expected at 165.
    at += 3 + 3u * g.count;
  }
  EXPECT_EQ(t[at] | (t[at + 1] << 8), 0) << "the table ends";
  std::array<u8, 305> k = DefaultKeyTable();
  // StartupKey is 0x130, or 304, the last slot of the table, and no shipped row binds it.
  EXPECT_EQ(k[StartupKey], cmd::NoCommand);
  // Four keys carry TwoKeyPrefix, matching the four groups; a new group needs its prefix bound
  // too.
  EXPECT_EQ(std::count(k.begin(), k.end(), cmd::TwoKeyPrefix), 4);
  EXPECT_EQ(std::count(k.begin(), k.end(), cmd::MacroKey), 5);
}

}  // namespace
}  // namespace tavlo
