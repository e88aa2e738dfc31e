// The terminal decoder as a table of byte sequences and the key words they give.
#include "textscreen/keydecode.h"

#include <gtest/gtest.h>

#include <string>

namespace textscreen {
namespace {

// Checks decodeKey against tables of byte strings, covering its three outcomes: a key, a wait for
// more bytes, and input that is skipped. Most calls pass complete as false, so those sequences
// must be decided from their bytes alone; only the prefix test also says that the wait ran out.
// Both the kind and the byte count matter, because a caller drops the used bytes before it decodes
// the next key. The Case rows serve the key table and the overlong-digit table, and the latter
// does not compare their word.
struct Case {
  const char* what;
  // A std::string carries its own length, so the Ctrl-@ row can hold one zero byte; built from a
  // plain literal it would be empty.
  std::string bytes;
  KeyWord word;
  // Counts the first key only: "ab" gives 1 and leaves the b for the next call.
  std::size_t used;
};

TEST(KeyDecode, SequencesGiveBiosKeyWords) {
  // The number after the semicolon is one plus the modifier bits (Shift 1, Alt 2, Ctrl 4), so 5 is
  // Ctrl and 6 is Ctrl with Shift. Rows may share a character and differ only in scan code: Enter
  // is 1C0Dh, Ctrl-M 320Dh and keypad Enter E00Dh.
  const Case cases[] = {
      {"letter", "a", 0x1E61, 1},
      {"capital", "A", 0x1E41, 1},
      {"slash on the main keyboard", "/", 0x352F, 1},
      {"grave accent", "`", 0x2960, 1},
      {"tilde", "~", 0x297E, 1},
      {"star on the main keyboard", "*", 0x092A, 1},
      {"Ctrl-A", "\x01", 0x1E01, 1},
      {"Ctrl-C is a key", "\x03", 0x2E03, 1},
      {"Ctrl-S is a key", "\x13", 0x1F13, 1},
      {"Ctrl-Q is a key", "\x11", 0x1011, 1},
      {"Ctrl-V is a key", "\x16", 0x2F16, 1},
      {"Ctrl-O is a key", "\x0F", 0x180F, 1},
      {"Ctrl-J", "\n", 0x240A, 1},
      {"Enter", "\r", 0x1C0D, 1},
      {"Tab", "\t", 0x0F09, 1},
      {"Backspace (DEL byte)", "\x7F", 0x0E08, 1},
      {"Ctrl-H", "\x08", 0x2308, 1},
      {"Ctrl-]", "\x1D", 0x1B1D, 1},
      {"Ctrl-_", "\x1F", 0x0C1F, 1},
      {"Ctrl-@", std::string(1, '\0'), 0x0300, 1},
      {"Up", "\x1b[A", 0x48E0, 3},
      {"Up in application cursor mode", "\x1bOA", 0x48E0, 3},
      {"Ctrl-Left", "\x1b[1;5D", 0x73E0, 6},
      {"Ctrl-Up", "\x1b[1;5A", 0x8DE0, 6},
      {"Alt-Down", "\x1b[1;3B", 0xA000, 6},
      {"Shift-Right", "\x1b[1;2C", 0x4DE0, 6},
      {"Home", "\x1b[1~", 0x47E0, 4},
      {"Home as CSI H", "\x1b[H", 0x47E0, 3},
      {"End as SS3 F", "\x1bOF", 0x4FE0, 3},
      {"Insert", "\x1b[2~", 0x52E0, 4},
      {"Delete", "\x1b[3~", 0x53E0, 4},
      {"PgUp", "\x1b[5~", 0x49E0, 4},
      {"Ctrl-PgDn", "\x1b[6;5~", 0x76E0, 6},
      {"F1", "\x1bOP", 0x3B00, 3},
      {"F1 of the Linux console", "\x1b[[A", 0x3B00, 4},
      {"F5", "\x1b[15~", 0x3F00, 5},
      {"F10", "\x1b[21~", 0x4400, 5},
      {"F12", "\x1b[24~", 0x8600, 5},
      {"Shift-F5", "\x1b[15;2~", 0x5800, 7},
      {"Ctrl-F1", "\x1b[1;5P", 0x5E00, 6},
      {"Alt-F5", "\x1b[15;3~", 0x6C00, 7},
      {"Shift-Tab", "\x1b[Z", 0x0F00, 3},
      {"keypad Enter", "\x1bOM", 0xE00D, 3},
      {"grey star", "\x1bOj", 0x372A, 3},
      {"grey plus", "\x1bOk", 0x4E2B, 3},
      {"grey minus", "\x1bOm", 0x4A2D, 3},
      {"keypad slash", "\x1bOo", 0xE02F, 3},
      {"keypad 0", "\x1bOp", 0x5230, 3},
      {"keypad dot", "\x1bOn", 0x532E, 3},
      {"Ctrl-Enter (CSI u)", "\x1b[13;5u", 0x1C0A, 7},
      {"Ctrl-Backspace (modifyOtherKeys)", "\x1b[27;5;127~", 0x0E7F, 11},
      {"Ctrl-M told from Enter (modifyOtherKeys)", "\x1b[27;5;109~", 0x320D, 11},
      {"Ctrl-I told from Tab (CSI u)", "\x1b[105;5u", 0x1709, 8},
      {"Ctrl-Shift-K (CSI u)", "\x1b[75;6u", 0x250B, 7},
      {"Alt-X", "\x1bx", 0x2D00, 2},
      {"Alt-X with Shift", "\x1bX", 0x2D00, 2},
      {"Alt-1", "\x1b" "1", 0x7800, 2},
      {"Alt-=", "\x1b=", 0x8300, 2},
      {"Alt-Backspace", "\x1b\x7F", 0x0E00, 2},
      {"two Escs are two keys", "\x1b\x1b", 0x011B, 1},
      {"e acute in UTF-8", "\xC3\xA9", 0x0082, 2},
      {"box corner in UTF-8", "\xE2\x94\x8C", 0x00DA, 3},
      {"alpha in UTF-8", "\xCE\xB1", 0x00E0, 2},
      {"smiley glyph in UTF-8", "\xE2\x98\xBA", 0x0001, 3},
      {"letter followed by more", "ab", 0x1E61, 1},
  };
  for (const Case& c : cases) {
    // With complete false, a finished sequence has to be reported at once. Of two Escs the first
    // is already decided, since the second shows that it starts no longer sequence.
    DecodedKey d = decodeKey(c.bytes, false);
    EXPECT_EQ(d.kind, DecodedKey::Key) << c.what;
    EXPECT_EQ(d.word, c.word) << c.what << std::hex << " got " << d.word;
    EXPECT_EQ(d.used, c.used) << c.what;
  }
}

TEST(KeyDecode, PrefixesWaitUnlessTheWaitRanOut) {
  struct Partial {
    const char* what;
    std::string bytes;
    KeyWord whenComplete;  // 0: ignored when the wait ran out
  };
  const Partial cases[] = {
      {"lone Esc", "\x1b", 0x011B},
      {"ESC [ alone is Alt-[", "\x1b[", 0x1A00},
      {"ESC O alone is Alt-O", "\x1bO", 0x1800},
      {"cut-off CSI", "\x1b[1;5", 0},
      {"cut-off UTF-8", "\xE2\x94", 0},
  };
  for (const Partial& p : cases) {
    // The same bytes are decoded twice, so only the complete flag can account for the different
    // result.
    EXPECT_EQ(decodeKey(p.bytes, false).kind, DecodedKey::Incomplete) << p.what;
    DecodedKey d = decodeKey(p.bytes, true);
    if (p.whenComplete) {
      EXPECT_EQ(d.kind, DecodedKey::Key) << p.what;
      EXPECT_EQ(d.word, p.whenComplete) << p.what;
    } else {
      EXPECT_EQ(d.kind, DecodedKey::Ignored) << p.what;
      // The exact count is left open, but zero would keep a caller on the same bytes forever.
      EXPECT_GT(d.used, 0u) << p.what;
    }
  }
  // Empty input has no byte to take, so it stays Incomplete even when complete is true. A loop
  // over the input must therefore test for empty itself.
  EXPECT_EQ(decodeKey("", true).kind, DecodedKey::Incomplete);
}

// A terminal may send any run of digits; however long, it is read without overflow and
// the sequence is taken whole.
TEST(KeyDecode, OverlongParametersAreTakenWhole) {
  // Forty nines exceed even a 64-bit integer, which holds at most 20 decimal digits.
  const std::string digits(40, '9');
  // The lengths are the introducer, the digits and the final byte: 2 + 40 + 1 = 43, and 4 + 40 + 1
  // = 45 where "1;" comes first.
  const Case cases[] = {
      {"SS3 with an overlong modifier", "\x1bO" + digits + "A", 0, 43},
      {"CSI with an overlong key number", "\x1b[" + digits + "~", 0, 43},
      {"CSI with an overlong modifier", "\x1b[1;" + digits + "A", 0, 45},
  };
  for (const Case& c : cases) {
    DecodedKey d = decodeKey(c.bytes, false);
    // Key and Ignored are both accepted here; what counts is that the decoder does not wait for
    // more.
    EXPECT_NE(d.kind, DecodedKey::Incomplete) << c.what;
    EXPECT_EQ(d.used, c.used) << c.what;
  }
}

TEST(KeyDecode, WhatNoKeySendsIsSkippedWhole) {
  struct Skip {
    const char* what;
    std::string bytes;
    std::size_t used;
  };
  // An X10 report has three raw bytes after ESC [ M, hence 6 in all; stopping at the M would turn
  // them into typed characters. The stray byte is taken alone, so decoding resumes at the very
  // next one.
  const Skip cases[] = {
      {"focus report", "\x1b[I", 3},
      {"SGR mouse report", "\x1b[<0;10;5M", 10},
      {"X10 mouse report", "\x1b[M !!", 6},
      {"unknown tilde key", "\x1b[99~", 5},
      {"character outside the code page", "\xE2\x82\xAC", 3},
      {"stray continuation byte", "\x80", 1},
  };
  for (const Skip& s : cases) {
    DecodedKey d = decodeKey(s.bytes, false);
    EXPECT_EQ(d.kind, DecodedKey::Ignored) << s.what;
    EXPECT_EQ(d.used, s.used) << s.what;
  }
}

}  // namespace
}  // namespace textscreen
