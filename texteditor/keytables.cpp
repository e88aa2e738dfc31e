// The shipped key bindings and the key index of a BIOS key word.
#include "texteditor/keytables.h"


namespace tavlo {

// Turns a key word into a small table index and supplies the tables such an index looks up.
// KeyToIndex gives extended keys their scan code, control characters 0x100 to 0x11E, and the words
// listed here 0x120 plus their position, so 0x1C0D at position 3 becomes 0x123. The binding rows
// use the same index numbers; DefaultKeyTable spreads them into a flat array, and
// DefaultTwoKeyTable packs the prefix groups into bytes that TwoKeyCommand walks. Reordering this
// array therefore moves bindings to other keys.
const std::array<textscreen::KeyWord, 16> SpecialKeys = {
    0x0E08, 0x0F09, 0x1C0A, 0x1C0D, 0x011B, 0x372A, 0x4E2B, 0x4A2D,
    0x532E, 0x352F, 0x5230, 0x2960, 0x297E, 0x0E7F, 0xE00D, 0xE00A};

// Rows hold whole key words rather than table indices, so rebinding an index in a key table leaves
// them unchanged. Enter needs two rows because the main and keypad keys have different words.
const std::array<PromptKey, 7> PromptKeys = {{{0x4B00, cmd::CursorLeft},
                                              {0x4D00, cmd::CursorRight},
                                              {0x4800, cmd::CursorUp},
                                              {0x5000, cmd::CursorDown},
                                              {0x011B, cmd::Escape},
                                              {0x1C0D, cmd::CReturn},
                                              {0xE00D, cmd::CReturn}}};

// Test the result for OrdinaryKey before indexing a key table with it: 0x7FFF lies far past the
// 305 entries, while the other results stay at or below 0x12F.
u16 KeyToIndex(textscreen::KeyWord key, u8 rawE0Scan) {
  u8 ch = textscreen::keyChar(key), scan = textscreen::keyScan(key);
  if (ch == 0) return scan;
  // Comes before the special-key search, so a matching scan code makes even a listed key a plain
  // character. With rawE0Scan 0 it catches words whose scan byte is 0: 0x0001 gives OrdinaryKey,
  // not 0x100.
  if (scan == rawE0Scan) return OrdinaryKey;
  // Must run before the control-character test: Enter 0x1C0D and Ctrl-M 0x320D share character
  // 0x0D, and only the whole word separates 0x123 from 0x10C.
  for (std::size_t p = 0; p < SpecialKeys.size(); ++p)
    if (SpecialKeys[p] == key) return static_cast<u16>(0x120 + p);
  if (ch < 0x20) return static_cast<u16>(0xFF + ch);
  return OrdinaryKey;
}

namespace {

// Gives the index KeyToIndex computes for a control character: 'A' is 0x100, '_' is 0x11E. Pass
// capitals or the signs up to '_'; a lowercase 'a' would give 0x120, which belongs to Backspace.
constexpr u16 ctl(char c) { return static_cast<u16>(0xFF + (c - 0x40)); }

// Command byte, then the key indices bound to it.
struct Binding {
  u8 command;
  // Unlisted places are zero-filled by the initializer. A row may use all five, as MacroKey does,
  // and then has no ending zero.
  u16 keys[5];  // 0 ends the list (index 0 is bound to nothing)
};
// Indices below 0x100 are scan codes of extended keys. Special keys without a row, such as 0x129
// for '/', keep NoCommand in the table.
const Binding kBindings[] = {
    {cmd::BegFile, {0x84}},
    {cmd::BegLine, {0x47}},
    {cmd::BegScreen, {0x77}},
    {cmd::CursorDown, {0x50, ctl('X')}},
    {cmd::CursorLeft, {0x4B, ctl('S')}},
    {cmd::CursorRight, {0x4D, ctl('D')}},
    {cmd::CursorUp, {0x48, ctl('E')}},
    {cmd::EndFile, {0x76}},
    {cmd::EndLine, {0x4F}},
    {cmd::EndScreen, {0x75}},
    {cmd::GotoLine, {ctl('J')}},
    {cmd::RollDown, {0x91}},
    {cmd::RollUp, {0x8D}},
    {cmd::MakeCtrOfScreen, {0x58}},
    {cmd::MakeTopOfScreen, {0x3F}},
    {cmd::PageDown, {0x51, ctl('C')}},
    {cmd::PageUp, {0x49, ctl('R')}},
    {cmd::ScreenLeft, {0x6C}},
    {cmd::ScreenRight, {0x6D}},
    {cmd::ScrollDown, {ctl('Z')}},
    {cmd::ScrollUp, {ctl('W')}},
    {cmd::WordLeft, {0x73, ctl('A')}},
    {cmd::WordRight, {0x74, ctl('F')}},
    {cmd::AddLine, {0x3C}},
    {cmd::BackSpace, {0x120, ctl('H')}},
    {cmd::DelCh, {0x53, ctl('G')}},
    {cmd::DelLine, {0x20, ctl('Y')}},
    {cmd::DelLtWord, {0x12D}},
    {cmd::DelRtWord, {ctl('T')}},
    {cmd::DelToEol, {0x40}},
    {cmd::DupLine, {0x3E}},
    {cmd::CopyCharAbove, {ctl('_')}},
    {cmd::InsertLine, {0x69}},
    {cmd::JoinLine, {0x24}},
    {cmd::Literal, {ctl('P')}},
    {cmd::CReturn, {0x123, 0x12E}},
    {cmd::SplitLine, {0x1F, ctl('N')}},
    {cmd::UnKill, {ctl('U')}},
    {cmd::Copy, {0x126}},
    {cmd::CopyBlock, {0x2E}},
    {cmd::Cut, {0x127}},
    {cmd::DelBlock, {0x22}},
    {cmd::DropAnchor, {0x1E}},
    {cmd::MarkBlockBegin, {0x41}},
    {cmd::MarkBlockEnd, {0x42}},
    {cmd::MarkLine, {0x26}},
    {cmd::MoveBlock, {0x32}},
    {cmd::Paste, {0x125}},
    {cmd::ShiftLeft, {0x5A}},
    {cmd::ShiftRight, {0x5B}},
    {cmd::UnmarkBlock, {0x16}},
    {cmd::ChangeFilename, {0x18}},
    {cmd::EditFile, {0x12}},
    {cmd::GlobalExit, {0x2D}},
    {cmd::QuitAll, {0x3D}},
    {cmd::GlobalSave, {0x15}},
    {cmd::NextFile, {0x31}},
    {cmd::ReadBlock, {0x13}},
    {cmd::WriteBlock, {0x11}},
    {cmd::MacroKey, {0x10, 0x19, 0x21, 0x83, ctl(']')}},
    {cmd::MacroRecord, {ctl('M')}},
    {cmd::TabLeft, {0x0F}},
    {cmd::TabRight, {0x121, ctl('I')}},
    {cmd::ToggleTabsOut, {0x17}},
    {cmd::ToggleTabsExpand, {0x2F}},
    {cmd::RepeatFind, {ctl('L')}},
    {cmd::ToggleInsert, {0x52, ctl('V')}},
    {cmd::ExecuteCommand, {0x70}},
    {cmd::ToggleBoxDraw, {0x54}},
    {cmd::ToggleBoxType, {0x68}},
    {cmd::Escape, {0x124}},
    {cmd::MatchPair, {0x6A}},
    {cmd::Help, {0x3B, 0x23}},
    {cmd::DosShell, {0x43}},
    {cmd::WrapPara, {0x30}},
    {cmd::TwoKeyPrefix, {ctl('B'), ctl('K'), ctl('O'), ctl('Q')}},
    {cmd::ShowDosScreen, {0x71}},
    {cmd::ExecuteScrap, {0x122, 0x12F}},
    {cmd::ToggleScreenLines, {0x5E}},
    {cmd::MarkColumn, {0x25}},
    {cmd::CopyOverBlock, {0x2C}},
    {cmd::PasteOver, {0x72}},
    {cmd::Upper, {0x78}},
    {cmd::Lower, {0x79}},
    {cmd::Flip, {0x7A}},
    {cmd::Sort, {0x56}},
};

// Prefix, then (second key letter, command) in ascending order of the key.
struct Entry {
  char key;
  u8 command;
};
struct Group {
  char prefix;
  // The largest group, 'K', has 19 entries, which leaves one place for the zero key.
  Entry entries[20];  // a zero key ends the list
};
const Group kGroups[] = {
    {'B', {{'A', cmd::AppendScratch}, {'D', cmd::DelScratch}, {'L', cmd::GetScratch}, {'S', cmd::StoreScratch}}},
    {'K',
     {{'B', cmd::MarkBlockBegin},
      {'C', cmd::CopyBlock},
      {'D', cmd::Exit},
      {'E', cmd::EditFile},
      {'F', cmd::ChangeFilename},
      {'H', cmd::UnmarkBlock},
      {'K', cmd::MarkBlockEnd},
      {'L', cmd::FillBlock},
      {'N', cmd::NextFile},
      {'P', cmd::PrevFile},
      {'Q', cmd::QuitFile},
      {'R', cmd::ReadBlock},
      {'S', cmd::SaveFile},
      {'T', cmd::MarkWord},
      {'V', cmd::MoveBlock},
      {'W', cmd::WriteBlock},
      {'X', cmd::SaveAndQuitFile},
      {'Y', cmd::DelBlock},
      {'Z', cmd::EraseDiskFile}}},
    {'O',
     {{'C', cmd::CloseWindow},
      {'G', cmd::GrowWindow},
      {'H', cmd::SplitWindow},
      {'L', cmd::SetPrintLeftMargin},
      {'N', cmd::NextWindow},
      {'O', cmd::OneWindow},
      {'P', cmd::PrevWindow},
      {'R', cmd::SetRightMargin},
      {'S', cmd::ShrinkWindow},
      {'T', cmd::CenterLine},
      {'W', cmd::ToggleWordwrap},
      {'Z', cmd::ZoomWindow}}},
    {'Q',
     {{'A', cmd::Replace},
      {'B', cmd::GotoBlockBeg},
      {'C', cmd::EndFile},
      {'D', cmd::EndLine},
      {'E', cmd::BegScreen},
      {'F', cmd::Find},
      {'I', cmd::ToggleIndent},
      {'K', cmd::GotoBlockEnd},
      {'L', cmd::UndoCursorline},
      {'P', cmd::PrevPosition},
      {'Q', cmd::RepeatCmd},
      {'R', cmd::BegFile},
      {'S', cmd::BegLine},
      {'T', cmd::ToggleSmartTabs},
      {'X', cmd::EndScreen},
      {'Y', cmd::DelToEol}}},
};

}  // namespace

// The fill comes first because the array starts uninitialized and most rows touch only one or two
// slots. If an index stood in two rows, the later row would win.
std::array<u8, 305> DefaultKeyTable() {
  std::array<u8, 305> t;
  t.fill(cmd::NoCommand);
  for (const Binding& b : kBindings)
    for (u16 i : b.keys)
      if (i) t[i] = b.command;
  return t;
}

// Each group becomes a low-byte-first prefix, a count, and three bytes per entry. The four groups
// take 165 of the 256 bytes; added entries must fit in the rest and leave room for the zero
// prefix.
std::array<u8, 256> DefaultTwoKeyTable() {
  std::array<u8, 256> t{};
  std::size_t at = 0;
  for (const Group& g : kGroups) {
    u16 prefix = ctl(g.prefix);
    t[at++] = static_cast<u8>(prefix);
    t[at++] = static_cast<u8>(prefix >> 8);
    // Reserves the count byte, which is filled in once the entries have been counted. 'B' thus
    // starts 01 01 04 and takes 15 bytes, so 'K' begins at offset 15.
    std::size_t countAt = at++;
    u8 count = 0;
    for (const Entry& e : g.entries) {
      if (!e.key) break;
      u16 k = ctl(e.key);
      t[at++] = static_cast<u8>(k);
      t[at++] = static_cast<u8>(k >> 8);
      t[at++] = e.command;
      ++count;
    }
    t[countAt] = count;
  }
  return t;  // the zero prefix behind the last group ends the table
}

// Both keys must be in index form, so the second key B is 0x101, whatever its case was when typed.
u8 TwoKeyCommand(const std::array<u8, 256>& t, u16 prefix, u16 second) {
  std::size_t at = 0;
  while (at + 3 <= t.size()) {
    u16 p = static_cast<u16>(t[at] | (t[at + 1] << 8));
    if (p == 0) break;
    std::size_t n = t[at + 2];
    at += 3;
    // Entries of other prefixes are stepped over too, since that is how the next group is found.
    // The size test keeps an oversized count from reading past the table.
    for (std::size_t i = 0; i < n && at + 3 <= t.size(); ++i, at += 3) {
      u16 k = static_cast<u16>(t[at] | (t[at + 1] << 8));
      if (p == prefix && k == second) return t[at + 2];
    }
  }
  return cmd::NoCommand;
}

}  // namespace tavlo
