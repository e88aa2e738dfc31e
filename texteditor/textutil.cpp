// The text helpers: tab expansion, columns, numbers, case, comparison and path text.
#include "texteditor/textutil.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "texteditor/records.h"

namespace tavlo {

// Converts and measures line text, reads and prints numbers, compares and searches byte runs, and
// takes path names apart. The searches count positions from 1, so 0 can mean "not found".
// ExpandLine and the two column helpers all put tab stops at multiples of w and agree only when
// given the same width. The skip helpers read the Editor's line through CharAtCursor and step with
// ColumnRight, while the two find helpers move by whole lines; all of them leave the cursor where
// the walk stopped.
u16 ExpandLine(const u8* text, u16 length, u8* out, u16 room, bool expand, u16 w) {
  if (w < 1) w = 1;
  u16 p = 0;
  for (u16 i = 0; i < length && p < room; ++i) {
    if (expand && text[i] == '\t') {
      // A tab always gives at least one blank: at width 8 it writes 6 from p = 2 and a full 8 from
      // p = 8. Testing p again while filling cuts a tab that would run past room.
      u16 n = static_cast<u16>(w - (p % w));
      while (n-- && p < room) out[p++] = ' ';
    } else {
      out[p++] = text[i];
    }
  }
  return p;
}

// Packs in place: out never overtakes the byte being read, since a tab replaces two or more
// blanks. Input offsets serve as columns, so tabs must be expanded beforehand.
u16 CompressLine(u8* text, u16 length, u16 w) {
  if (w < 1) w = 1;
  u16 out = 0, blanks = 0;
  bool allowed = true;
  for (u16 i = 1; i <= length; ++i) {
    u8 c = text[i - 1];
    if (allowed && c == ' ') {
      ++blanks;
      if (i % w == 0) {
        // A lone blank before a stop stays a blank, so "abc d" is unchanged at width 4.
        if (blanks >= 2) text[out++] = '\t';
        else text[out++] = ' ';
        blanks = 0;
      }
      continue;
    }
    while (blanks) text[out++] = ' ', --blanks;
    // From the first quote or tab on, the rest is copied as it is: blanks after a quote keep their
    // number, and after a tab the offset i no longer equals the column.
    if (c == '\'' || c == '"' || c == '\t') allowed = false;
    text[out++] = c;
  }
  while (blanks) text[out++] = ' ', --blanks;
  return out;
}

u16 TrimmedLength(const u8* text, u16 length) {
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
  return length;
}

// Only the bytes before the n-th are measured: with a leading tab at width 8, byte 2 stands in
// column 9.
u16 IndexToColumn(const u8* stored, u16 storedLength, u16 n, bool expand, u16 w) {
  if (!expand) return n;
  if (w < 1) w = 1;
  u16 width = 0;
  for (u16 i = 0; i + 1 < n && i < storedLength; ++i)
    width = stored[i] == '\t' ? static_cast<u16>((width / w + 1) * w) : static_cast<u16>(width + 1);
  return static_cast<u16>(width + 1);
}

// Stops at the first byte whose right edge reaches the column, so columns 1 to 8 of a leading tab
// at width 8 all give byte 1.
u16 ColumnToIndex(const u8* stored, u16 storedLength, u16 column, bool expand, u16 w) {
  if (!expand) return column;
  if (w < 1) w = 1;
  u16 width = 0, index = 0;
  while (index < storedLength && width < column) {
    width = stored[index] == '\t' ? static_cast<u16>((width / w + 1) * w) : static_cast<u16>(width + 1);
    ++index;
  }
  // Past the text each column counts as one byte: 3 bytes that are 10 columns wide put column 15
  // at 3 + 5 = 8.
  if (width < column) index = static_cast<u16>(index + (column - width));
  return index;
}

// Any column outside the text reads as a blank, which the skip helpers rely on.
u8 CharAtCursor(const Editor& ed) {
  u16 c = ed.files.cur.column;
  return (c >= 1 && c <= ed.line.length) ? ed.line.text[c - 1] : ' ';
}

u8 IsBlankAtCursor(const Editor& ed) { return CharAtCursor(ed) == ' '; }

u8 IsWordChar(const Editor& ed) {
  return TestBit(ed.set.WordSet[ed.set.WordSetSelected].data(), CharAtCursor(ed));
}

u8 SkipToBlank(Editor& ed) {
  while (!IsBlankAtCursor(ed)) {
    // Tested before the step, so the walk ends at the last byte of the text instead of running
    // into the blanks that CharAtCursor reports beyond it.
    if (ed.files.cur.column >= ed.line.length) return 0;
    ColumnRight(ed);
  }
  return 1;
}

u8 SkipBlanks(Editor& ed) {
  while (IsBlankAtCursor(ed)) {
    if (ed.files.cur.column >= ed.line.length) return 0;
    ColumnRight(ed);
  }
  return 1;
}

// Tabs count as blank here, unlike in IsBlankAtCursor, which accepts the space alone.
u16 FirstNonblank(const Editor& ed) {
  for (u16 i = 0; i < ed.line.length; ++i)
    if (ed.line.text[i] != ' ' && ed.line.text[i] != '\t') return static_cast<u16>(i + 1);
  return 0;
}

u8 FindNonblankAbove(Editor& ed) {
  for (int i = 0; i < 100; ++i) {
    if (FirstNonblank(ed)) return 1;
    if (ed.files.cur.lineNo <= 1 || !LineUp(ed)) return 0;
    ed.windows.allRows = 1;
  }
  // The hundredth step up leaves a line the loop has not tested yet.
  return FirstNonblank(ed) ? 1 : 0;
}

u8 FindNonblankBelow(Editor& ed) {
  for (;;) {
    if (FirstNonblank(ed)) return 1;
    if (!LineDown(ed)) return 0;
    ed.windows.allRows = 1;
  }
}

s16 ParseNumber(const char* t) {
  while (*t == ' ' || *t == '\t') ++t;
  bool negative = false;
  if (*t == '-' || *t == '+') negative = (*t++ == '-');
  // Digits accumulate modulo 65536 and no error is reported: "70000" gives 4464.
  u16 v = 0;
  while (*t >= '0' && *t <= '9') v = static_cast<u16>(v * 10 + (*t++ - '0'));
  return static_cast<s16>(negative ? static_cast<u16>(0u - v) : v);
}

// Base 2 needs the most room: sixteen digits and the NUL, so 17 bytes in buffer.
void NumberToTextBase(u16 value, char* buffer, u16 base) {
  if (base < 2 || base > 36) base = 10;
  char digits[17];
  int n = 0;
  // Digits come out lowest first and are reversed below; the do loop runs once even for 0, which
  // gives "0".
  do {
    int d = value % base;
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    value = static_cast<u16>(value / base);
  } while (value);
  for (int i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
  buffer[n] = 0;
}

void NumberToText(u16 value, char* buffer) { NumberToTextBase(value, buffer, 10); }

void TwoDigits(u16 value, char* buffer) {
  NumberToText(value, buffer);
  if (buffer[1] == 0) {
    buffer[1] = buffer[0];
    buffer[0] = '0';
    buffer[2] = 0;
  }
}

u8 ToLowerChar(u8 c) { return (c >= 'A' && c <= 'Z') ? static_cast<u8>(c + 32) : c; }
u8 ToUpperChar(u8 c) { return (c >= 'a' && c <= 'z') ? static_cast<u8>(c - 32) : c; }
void LowerText(u8* t, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) t[i] = ToLowerChar(t[i]);
}
void UpperText(u8* t, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) t[i] = ToUpperChar(t[i]);
}
void LowerString(char* t) { LowerText(reinterpret_cast<u8*>(t), std::strlen(t)); }
void FlipText(u8* t, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) t[i] = (t[i] >= 'a' && t[i] <= 'z') ? ToUpperChar(t[i]) : ToLowerChar(t[i]);
}

// The first differing byte decides; when one text is the start of the other, the shorter sorts
// first. Folding touches only A to Z.
static int compareWith(const u8* a, std::size_t la, const u8* b, std::size_t lb, bool fold) {
  std::size_t n = la < lb ? la : lb;
  for (std::size_t i = 0; i < n; ++i) {
    u8 x = fold ? ToUpperChar(a[i]) : a[i], y = fold ? ToUpperChar(b[i]) : b[i];
    if (x != y) return x < y ? -1 : 1;
  }
  return la == lb ? 0 : (la < lb ? -1 : 1);
}
int CompareText(const u8* a, std::size_t la, const u8* b, std::size_t lb) { return compareWith(a, la, b, lb, false); }
int CompareTextNoCase(const u8* a, std::size_t la, const u8* b, std::size_t lb) {
  return compareWith(a, la, b, lb, true);
}

int CompareName(const u8* farText, const char* nearText) {
  for (std::size_t i = 0;; ++i) {
    // A farText that ends early differs here too, so neither text is read past its NUL.
    int d = static_cast<int>(farText[i]) - static_cast<u8>(nearText[i]);
    if (d != 0 || nearText[i] == 0) return d;
  }
}

static std::size_t findWith(const u8* p, std::size_t pl, const u8* t, std::size_t tl, bool fold) {
  if (pl == 0 || pl > tl) return 0;
  for (std::size_t i = 0; i + pl <= tl; ++i) {
    std::size_t k = 0;
    while (k < pl && (fold ? ToUpperChar(t[i + k]) == ToUpperChar(p[k]) : t[i + k] == p[k])) ++k;
    if (k == pl) return i + 1;
  }
  return 0;
}
std::size_t FindText(const u8* p, std::size_t pl, const u8* t, std::size_t tl) { return findWith(p, pl, t, tl, false); }
std::size_t FindTextNoCase(const u8* p, std::size_t pl, const u8* t, std::size_t tl) {
  return findWith(p, pl, t, tl, true);
}

std::size_t FindByte(u8 byte, const u8* table, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // The match is tested before the NUL, so a search for 0 finds the terminator itself.
    if (table[i] == byte) return i + 1;
    if (table[i] == 0) break;
  }
  return 0;
}

std::size_t FindWord(const u16* table, u16 value, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (table[i] == value) return i + 1;
  return 0;
}

u8 TestBit(const u8* set, u8 n) { return (set[n / 8] >> (n % 8)) & 1; }
// Bit 17 is bit 1 of word 1; on a little-endian machine TestBit finds the same bit in byte 2.
void SetBit(u16* words, u8 n) { words[n / 16] = static_cast<u16>(words[n / 16] | (1u << (n % 16))); }
void MoveBytes(const u8* s, u8* d, std::size_t n) { std::memmove(d, s, n); }
// Copies upward byte by byte, so with d = s + 1 the first byte is repeated through the run;
// MoveBytes keeps overlapping data intact.
void CopyBytes(std::size_t n, u8* d, const u8* s) {
  for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
}
void FillBytes(std::size_t n, u8 byte, u8* d) { std::memset(d, byte, n); }

char* NextToken(char*& cursor) {
  while (*cursor == ' ' || *cursor == '\t') ++cursor;
  if (*cursor == 0) return nullptr;
  char* start = cursor;
  while (*cursor && *cursor != ' ' && *cursor != '\t') ++cursor;
  // Cuts the token inside the caller's text and steps past the cut; at the end of the text the
  // cursor stays on the NUL, so the next call returns nullptr.
  if (*cursor) *cursor++ = 0;
  return start;
}

u8 HasWildcards(const char* name) { return std::strpbrk(name, "*?") != nullptr; }

void DirectoryPart(char* path) {
  char* slash = std::strrchr(path, '/');
  if (slash) slash[1] = 0;
  else path[0] = 0;
}

int ExtensionPos(const char* name) {
  const char* slash = std::strrchr(name, '/');
  // Looking only after the last slash keeps the dot of "dir.d/name" from counting as an extension.
  const char* from = slash ? slash + 1 : name;
  const char* dot = std::strrchr(from, '.');
  return dot ? static_cast<int>(dot - name) + 1 : 0;
}

void ReplaceExtension(const char* name, char* buffer, std::size_t size, const char* extension) {
  if (size == 0) return;
  // The result is built in a string first, so name may be the same memory as buffer. The extension
  // brings its own dot.
  std::string s(name);
  int pos = ExtensionPos(name);
  if (pos) s.resize(static_cast<std::size_t>(pos - 1));
  s += extension;
  std::snprintf(buffer, size, "%s", s.c_str());
}

// Works on the text alone, without looking at the disk. The loop also handles the closing NUL,
// which ends the last part.
std::size_t NormalisePath(char* path) {
  bool absolute = path[0] == '/';
  std::vector<std::string> parts;
  std::string part;
  std::size_t n = std::strlen(path);
  bool trailing = n > 0 && path[n - 1] == '/';
  for (const char* p = path;; ++p) {
    if (*p == '/' || *p == 0) {
      if (part == "..") {
        // A ".." removes the part before it; with nothing to remove it is kept in a relative path
        // and dropped at the root, so "/../x" becomes "/x".
        if (!parts.empty() && parts.back() != "..") parts.pop_back();
        else if (!absolute) parts.push_back(part);
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
      if (*p == 0) break;
    } else {
      part.push_back(*p);
    }
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  if (trailing && !parts.empty()) out += "/";
  // The result is never longer than the path it came from.
  std::snprintf(path, n + 1, "%s", out.c_str());
  return std::strlen(path);
}

void CurrentDirectory(Editor& ed) {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) buf[0] = 0;
  std::string dir(buf);
  if (dir.empty() || dir.back() != '/') dir += '/';
  // A directory whose name does not fit is not remembered: going back to a cut name
  // would enter another directory.
  if (dir.size() >= sizeof ed.loop.StartDir) dir.clear();
  std::snprintf(ed.loop.StartDir, sizeof ed.loop.StartDir, "%s", dir.c_str());
  ed.loop.StartDrive = 0;
}

void BuildTempName(std::uint32_t t, char* buffer, std::size_t size) {
  // For 3270730 this gives 9 hours, 5 minutes, 7 seconds and 30 hundredths, printed without
  // padding as "95730.ttt".
  unsigned hundredths = t % 100, seconds = (t / 100) % 60, minutes = (t / 6000) % 60, hours = (t / 360000) % 24;
  std::snprintf(buffer, size, "%u%u%u%u.ttt", hours, minutes, seconds, hundredths);
}

}  // namespace tavlo
