// The shipped key bindings and the key index of a BIOS key word.
#include "texteditor/keytables.h"


namespace tavlo {

// A BIOS key word is reduced to a small index, and the index selects a command byte. KeyToIndex
// makes the index, DefaultKeyTable gives the command for a single key, and TwoKeyCommand searches
// the packed table from DefaultTwoKeyTable for a prefix and its second key. Both default tables
// are expanded from the compact lists below, which use the same index numbers that KeyToIndex
// returns.
const std::array<textscreen::KeyWord, 16> SpecialKeys = {
    0x0E08, 0x0F09, 0x1C0A, 0x1C0D, 0x011B, 0x372A, 0x4E2B, 0x4A2D,
    0x532E, 0x352F, 0x5230, 0x2960, 0x297E, 0x0E7F, 0xE00D, 0xE00A};

// Matched against the whole key word, so the main Enter key (1C0Dh) and the keypad's (E00Dh) need
// separate rows for the same command 44.
const std::array<PromptKey, 7> PromptKeys = {{{0x4B00, 4},
                                              {0x4D00, 5},
                                              {0x4800, 6},
                                              {0x5000, 3},
                                              {0x011B, 118},
                                              {0x1C0D, 44},
                                              {0xE00D, 44}}};

// The results form separate ranges: scan codes up to FFh for keys without a character, 100h to
// 11Eh for control characters, and 120h to 12Fh for the special keys. F1 as 3B00h gives 3Bh.
u16 KeyToIndex(textscreen::KeyWord key, u8 rawE0Scan) {
  u8 ch = textscreen::keyChar(key), scan = textscreen::keyScan(key);
  if (ch == 0) return scan;
  if (scan == rawE0Scan) return OrdinaryKey;
  // Must come before the control character test: Backspace (0E08h) gives 120h, but Ctrl-H (2308h)
  // falls through to 107h, so the two can be bound apart. The position in SpecialKeys is the
  // index, so reordering that array would move bindings.
  for (std::size_t p = 0; p < SpecialKeys.size(); ++p)
    if (SpecialKeys[p] == key) return static_cast<u16>(0x120 + p);
  if (ch < 0x20) return static_cast<u16>(0xFF + ch);
  return OrdinaryKey;
}

namespace {

// Gives the index KeyToIndex returns for Ctrl with this character: A is FFh + 1 = 100h and _ is
// FFh + 1Fh = 11Eh. Letters must be upper case.
constexpr u16 ctl(char c) { return static_cast<u16>(0xFF + (c - 0x40)); }

// Command byte, then the key indices bound to it.
struct Binding {
  u8 command;
  // A full list of five needs no closing 0, because the loop ends with the array.
  u16 keys[5];  // 0 ends the list (index 0 is bound to nothing)
};
// Command 127 is on Ctrl with B, K, O and Q, the same four letters that are prefixes in kGroups;
// the two lists have to agree.
const Binding kBindings[] = {
    {0, {0x84}}, {1, {0x47}}, {2, {0x77}}, {3, {0x50, ctl('X')}}, {4, {0x4B, ctl('S')}},
    {5, {0x4D, ctl('D')}}, {6, {0x48, ctl('E')}}, {7, {0x76}}, {8, {0x4F}}, {9, {0x75}},
    {12, {ctl('J')}}, {15, {0x91}}, {16, {0x8D}}, {18, {0x58}}, {19, {0x3F}},
    {21, {0x51, ctl('C')}}, {22, {0x49, ctl('R')}}, {24, {0x6C}}, {25, {0x6D}},
    {26, {ctl('Z')}}, {27, {ctl('W')}}, {28, {0x73, ctl('A')}}, {29, {0x74, ctl('F')}},
    {30, {0x3C}}, {32, {0x120, ctl('H')}}, {33, {0x53, ctl('G')}}, {34, {0x20, ctl('Y')}},
    {35, {0x12D}}, {36, {ctl('T')}}, {37, {0x40}}, {38, {0x3E}}, {39, {ctl('_')}},
    {41, {0x69}}, {42, {0x24}}, {43, {ctl('P')}}, {44, {0x123, 0x12E}},
    {45, {0x1F, ctl('N')}}, {46, {ctl('U')}}, {48, {0x126}}, {49, {0x2E}}, {50, {0x127}},
    {51, {0x22}}, {52, {0x1E}}, {55, {0x41}}, {56, {0x42}}, {57, {0x26}}, {59, {0x32}},
    {60, {0x125}}, {61, {0x5A}}, {62, {0x5B}}, {64, {0x16}}, {66, {0x18}}, {67, {0x12}},
    {71, {0x2D}}, {73, {0x3D}}, {74, {0x15}}, {76, {0x31}}, {80, {0x13}}, {83, {0x11}},
    {92, {0x10, 0x19, 0x21, 0x83, ctl(']')}}, {94, {ctl('M')}}, {103, {0x0F}},
    {104, {0x121, ctl('I')}}, {105, {0x17}}, {106, {0x2F}}, {109, {ctl('L')}},
    {113, {0x52, ctl('V')}}, {115, {0x70}}, {116, {0x54}}, {117, {0x68}}, {118, {0x124}},
    {121, {0x6A}}, {122, {0x3B, 0x23}}, {124, {0x43}}, {126, {0x30}},
    {127, {ctl('B'), ctl('K'), ctl('O'), ctl('Q')}}, {129, {0x71}}, {133, {0x122, 0x12F}},
    {135, {0x5E}}, {139, {0x25}}, {140, {0x2C}}, {141, {0x72}}, {142, {0x78}},
    {143, {0x79}}, {144, {0x7A}}, {151, {0x56}},
};

// Prefix, then (second key letter, command) in ascending order of the key.
struct Entry {
  char key;
  u8 command;
};
struct Group {
  char prefix;
  Entry entries[20];  // a zero key ends the list
};
const Group kGroups[] = {
    {'B', {{'A', 47}, {'D', 194}, {'L', 53}, {'S', 63}}},
    {'K', {{'B', 55}, {'C', 49}, {'D', 68}, {'E', 67}, {'F', 66}, {'H', 64}, {'K', 56},
           {'L', 155}, {'N', 76}, {'P', 78}, {'Q', 77}, {'R', 80}, {'S', 82}, {'T', 58},
           {'V', 59}, {'W', 83}, {'X', 69}, {'Y', 51}, {'Z', 75}}},
    {'O', {{'C', 84}, {'G', 85}, {'H', 86}, {'L', 99}, {'N', 87}, {'O', 88}, {'P', 89},
           {'R', 123}, {'S', 90}, {'T', 154}, {'W', 114}, {'Z', 91}}},
    {'Q', {{'A', 108}, {'B', 11}, {'C', 7}, {'D', 8}, {'E', 2}, {'F', 107}, {'I', 112},
           {'K', 10}, {'L', 125}, {'P', 23}, {'Q', 159}, {'R', 0}, {'S', 1}, {'T', 134},
           {'X', 9}, {'Y', 37}}},
};

}  // namespace

// Unlisted keys get NoCommand and not 0, since 0 is itself a bound command. An index listed twice
// keeps the later row's command.
std::array<u8, 305> DefaultKeyTable() {
  std::array<u8, 305> t;
  t.fill(NoCommand);
  for (const Binding& b : kBindings)
    for (u16 i : b.keys)
      if (i) t[i] = b.command;
  return t;
}

// Each group is stored as its prefix (low byte first), a count, then three bytes per entry: key
// low, key high, command. The K group starts 0Ah 01h 13h for index 10Ah and 19 entries. The 4
// groups and 51 entries take 12 + 153 = 165 of the 256 bytes, and additions must leave room for
// the closing zero prefix.
std::array<u8, 256> DefaultTwoKeyTable() {
  std::array<u8, 256> t{};
  std::size_t at = 0;
  for (const Group& g : kGroups) {
    u16 prefix = ctl(g.prefix);
    t[at++] = static_cast<u8>(prefix);
    t[at++] = static_cast<u8>(prefix >> 8);
    // The count's place is reserved here and filled once the entries have been counted.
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

// Ctrl-K followed by b arrives as 10Ah and 101h and gives command 55. A pair that is not in the
// table gives NoCommand.
u8 TwoKeyCommand(const std::array<u8, 256>& t, u16 prefix, u16 second) {
  std::size_t at = 0;
  while (at + 3 <= t.size()) {
    u16 p = static_cast<u16>(t[at] | (t[at + 1] << 8));
    if (p == 0) break;
    std::size_t n = t[at + 2];
    at += 3;
    // Entries of other prefixes are stepped over one by one to reach the next group, and the size
    // test stops a count that is too large from reading past the table.
    for (std::size_t i = 0; i < n && at + 3 <= t.size(); ++i, at += 3) {
      u16 k = static_cast<u16>(t[at] | (t[at + 1] << 8));
      if (p == prefix && k == second) return t[at + 2];
    }
  }
  return NoCommand;
}

}  // namespace tavlo
