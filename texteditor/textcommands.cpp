// ExpandTabs and CompressTabs, UndoCursorline, the word sets, InsertDate, InsertTime,
// InsertFilename, SetRightMargin, SetVarTabs and SetTabType.
#include "texteditor/textcommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "texteditor/block.h"
#include "texteditor/keyboard.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/paragraphs.h"
#include "texteditor/menus.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/textutil.h"

namespace tavlo {

// Converts tabs, types the date, time or file name into the text, and asks for margin and tab
// settings. The handlers at the end are thin: they lean on the helpers above them, which walk the
// lines, format text or check an answer, and AddTextCommands enters them in the editor's command
// table. Settings asked for are stored only after the answer has been accepted, so a cancelled or
// malformed one leaves the old value in place.
s16 ConvertLines(Editor& ed, u16 first, u16 last, bool compress) {
  FileRecord& f = ed.files.cur;
  // Pending edits of the cursor line are stored first; if that fails, nothing has been changed
  // yet.
  if (!FlushLine(ed)) return 0;
  u16 line = f.lineNo, row = f.cursorRow;
  last = std::min(last, f.lineCount);
  u8 expand = ed.set.TabsExpand;
  // Loading a line with this set turns its tabs into blanks, so expanding needs no further step
  // and compressing starts from expanded text.
  ed.set.TabsExpand = 1;
  // The test n >= 1 also ends the loop when last is 65535: the next ++n wraps to 0.
  for (u16 n = first; n >= 1 && n <= last; ++n) {
    GotoLineNo(ed, n);
    if (compress) ed.line.length = CompressLine(ed.line.text.data(), ed.line.length, f.pTabWidth);
    // A line that comes out as it is stored is left alone, trailing blanks and all.
    u16 stored = nodeLength(ed, f.curNode) & 0x7FFF;
    bool same = stored == ed.line.length && std::memcmp(nodeText(ed, f.curNode), ed.line.text.data(), stored) == 0;
    if (ed.line.length && !same) ed.line.dirty = 1;
    // A failed store ends the walk but not the function: the setting and the cursor are still
    // restored, and lines already converted stay so.
    if (!FlushLine(ed)) break;
  }
  // Must come before the reload below, or the cursor line would be loaded expanded whatever the
  // user's setting is.
  ed.set.TabsExpand = expand;
  bool back = f.lineNo != line;
  GotoLineNo(ed, line);
  LoadLine(ed);
  f.cursorRow = row;
  ed.windows.allRows = 1;
  return back ? 1 : 0;
}

s16 ConvertTabs(Editor& ed, bool compress) {
  u16 first = 1, last = ed.files.cur.lineCount;
  // A block counts by whole lines here; its columns play no part.
  if (IsBlockHere(ed)) first = ed.block.beginLine, last = ed.block.endLine;
  return ConvertLines(ed, first, last, compress);
}

bool AskNumberInRange(Editor& ed, const char* question, long current, int digits, long lo, long hi, long& value) {
  char shown[16] = {}, answer[16] = {};
  digits = std::clamp(digits, 1, 12);
  std::snprintf(shown, sizeof shown, "%ld", current);
  // A current value too long for the field is left out, not cut: with 4 digits, 12345 is offered
  // as an empty field.
  if (static_cast<int>(std::strlen(shown)) > digits) shown[0] = 0;
  if (AskLine(ed, question, answer, shown, digits + 1, true) <= 0) return false;
  long v = 0;
  for (const char* p = answer; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    if (v > hi) return false;  // refused, never wrapped into range
  }
  if (v < lo) return false;
  value = v;
  return true;
}

// Entries count from 1, and callers take 0 as no choice made.
int ChoiceMenu(Editor& ed, PickListKind list, int current) {
  ed.menus.lists[list].selection = static_cast<u16>(current);
  return PickFrom(ed, list);
}

std::string DateText(const Editor& ed, int year, int month, int day, int weekday) {
  static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // The double remainder keeps the index in 0..6 for negative days too: -1 gives 6, "Sat".
  std::string out = names[((weekday % 7) + 7) % 7];
  out += "  ";
  char y[4], m[4], d[4];
  TwoDigits(static_cast<u16>(year % 100), y);
  TwoDigits(static_cast<u16>(month), m);
  TwoDigits(static_cast<u16>(day), d);
  const char* order[3];
  switch (ed.set.DateFormat) {
    case 1: order[0] = m, order[1] = d, order[2] = y; break;
    case 2: order[0] = d, order[1] = m, order[2] = y; break;
    case 3: order[0] = y, order[1] = m, order[2] = d; break;
    // An unknown format yields just the weekday and two blanks.
    default: return out;
  }
  for (int i = 0; i < 3; ++i) {
    if (i) out += ed.set.DateSep;
    out += order[i];
  }
  return out;
}

std::string TimeText(const Editor& ed, std::uint32_t hundredths) {
  // For example 4530500 hundredths are 45305 seconds, which is 12:35:05, or "12:35 pm" in format 2
  // with a colon as separator.
  std::uint32_t seconds = hundredths / 100;
  u16 hour = static_cast<u16>(seconds / 3600 % 24), minute = static_cast<u16>(seconds / 60 % 60),
      second = static_cast<u16>(seconds % 60);
  char h[4], m[4], s[4];
  TwoDigits(minute, m);
  TwoDigits(second, s);
  if (ed.set.TimeFormat == 1) {
    TwoDigits(hour, h);
    return std::string(h) + ed.set.TimeSep + m + ed.set.TimeSep + s;
  }
  if (ed.set.TimeFormat == 2) {
    // Hours 0 and 12 both show as 12, told apart by am and pm; 13 shows as 01.
    TwoDigits(static_cast<u16>(hour % 12 == 0 ? 12 : hour % 12), h);
    return std::string(h) + ed.set.TimeSep + m + (hour < 12 ? " am" : " pm");
  }
  return "";
}

// Reads columns 1 to 255 into a bit set, in any order and with repeats allowed. The result is
// built in a local copy, so stops keeps its old content unless the whole list is good.
bool ParseTabStops(const char* text, std::array<u8, 32>& stops) {
  std::array<u8, 32> read{};
  const char* p = text;
  int count = 0;
  for (;;) {
    while (*p == ' ') ++p;
    if (!*p) break;
    if (*p < '0' || *p > '9') return false;
    long n = 0;
    while (*p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      // Checked at each digit, so a long number cannot overflow and n / 8 stays within the 32
      // bytes.
      if (n > 255) return false;
    }
    if (n < 1 || (*p && *p != ' ')) return false;
    // Column 17 sets bit 1 of byte 2.
    read[static_cast<std::size_t>(n / 8)] = static_cast<u8>(read[static_cast<std::size_t>(n / 8)] | (1 << (n % 8)));
    ++count;
  }
  if (count == 0) return false;
  stops = read;
  return true;
}

namespace {

s16 ExpandTabs(Editor& ed) { return ConvertTabs(ed, false); }
s16 CompressTabs(Editor& ed) { return ConvertTabs(ed, true); }

s16 UndoCursorline(Editor& ed) {
  // Only edits not yet flushed are dropped; the reload brings back the line as stored.
  ed.line.dirty = 0;
  LoadLine(ed);
  ed.windows.lineChanged = 1;
  return 1;
}

s16 WordSetNames(Editor& ed) {
  ed.set.WordSetSelected = 1;
  return 1;
}
s16 WordSetText(Editor& ed) {
  ed.set.WordSetSelected = 0;
  return 1;
}

s16 typeText(Editor& ed, const std::string& text) {
  if (!EnsureLine(ed)) return 0;
  InsertText(ed, reinterpret_cast<const u8*>(text.data()), static_cast<u16>(text.size()));
  return 1;
}

s16 InsertDate(Editor& ed) {
  // These values stand when the backend has no date function: Tuesday, 1 January 1980.
  int year = 1980, month = 1, day = 1, weekday = 2;
  if (ed.backend.date) ed.backend.date(ed.backend.self, year, month, day, weekday);
  return typeText(ed, DateText(ed, year, month, day, weekday));
}

s16 InsertTime(Editor& ed) {
  std::uint32_t now = ed.backend.clock ? ed.backend.clock(ed.backend.self) : 0;
  return typeText(ed, TimeText(ed, now));
}

s16 InsertFilename(Editor& ed) {
  const FileRecord& f = ed.files.cur;
  // With no file to name, the command counts as done and types nothing.
  if (!ed.files.current || f.type != TypeFile) return 1;
  // The bound covers a name that fills its array without a terminating zero.
  u16 n = static_cast<u16>(strnlen(f.name, sizeof f.name));
  // The name is typed whole or not at all: a line without room for it refuses it.
  bool fits = n <= ed.keys.typeAhead.size() &&
              (!ed.set.Insert ? f.column + n - 1 <= LineMax : ed.line.length + n <= LineMax);
  if (!fits) {
    SoundBeep(ed);
    return 0;
  }
  // Unlike the date and time, the name goes through the type-ahead queue, hence the check against
  // its size above.
  QueueText(ed, reinterpret_cast<const u8*>(f.name), n);
  return 1;
}

s16 SetRightMargin(Editor& ed) {
  long v = 0;
  if (!AskNumberInRange(ed, "Right margin [1..1000]:", ed.set.RightMargin, 4, 1, 1000, v)) return 0;
  ed.set.RightMargin = static_cast<u16>(v);
  // Setting a margin also turns word wrap on.
  ed.set.Wordwrap = 1;
  ed.windows.statusRebuild = 1;
  return 1;
}

s16 SetVarTabs(Editor& ed) {
  char list[256] = {}, answer[256] = {};
  std::size_t at = 0;
  for (int c = 1; c <= 255; ++c) {
    if (!TestBit(ed.set.VarTabStops.data(), static_cast<u8>(c))) continue;
    char number[8];
    int k = std::snprintf(number, sizeof number, "%d ", c);
    // The limit of 255 leaves the last byte of list as its terminating zero.
    if (at + static_cast<std::size_t>(k) > 255) break;
    std::memcpy(list + at, number, static_cast<std::size_t>(k));
    at += static_cast<std::size_t>(k);
  }
  // Overwrites the blank after the last number, so stops 9 and 17 are offered as "9 17".
  if (at) list[at - 1] = 0;
  if (AskLine(ed, "Variable tab stop columns separated by spaces:", answer, list, 255, false) <= 0) return 0;
  return ParseTabStops(answer, ed.set.VarTabStops) ? 1 : 0;
}

s16 SetTabType(Editor& ed) {
  // TabType counts from 0 and the menu from 1, hence the shift here and back below.
  int choice = ChoiceMenu(ed, ListTabType, ed.set.TabType + 1);
  if (choice == 0) return 0;
  ed.set.TabType = static_cast<u8>(choice - 1);
  return 1;
}

}  // namespace

// The handlers are local to this source file, so other code reaches them through these table
// entries.
void AddTextCommands(Editor& ed) {
  ed.commands[cmd::SetRightMargin] = SetRightMargin;
  ed.commands[cmd::UndoCursorline] = UndoCursorline;
  ed.commands[cmd::InsertFilename] = InsertFilename;
  ed.commands[cmd::InsertDate] = InsertDate;
  ed.commands[cmd::InsertTime] = InsertTime;
  ed.commands[cmd::WordSetNames] = WordSetNames;
  ed.commands[cmd::WordSetText] = WordSetText;
  ed.commands[cmd::ExpandTabs] = ExpandTabs;
  ed.commands[cmd::CompressTabs] = CompressTabs;
  ed.commands[cmd::SetVarTabs] = SetVarTabs;
  ed.commands[cmd::SetTabType] = SetTabType;
}

}  // namespace tavlo
