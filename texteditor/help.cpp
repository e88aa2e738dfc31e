// The one-page help screen, kept run-length packed, and its unpacker.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "texteditor/keyboard.h"
#include "texteditor/menus.h"
#include "texteditor/screen.h"

namespace tavlo {

namespace {

// The help page is composed as plain text lines, packed into bytes once, and unpacked row by row
// each time it is shown. helpLines lays out the boxes and columns, pack compresses them, and
// PackedHelpText keeps the result for the life of the program. ShowHelp then passes the pointer
// UnpackHelpLine returns back into the next call until it gets null or runs out of screen rows.
// The packer and the unpacker share one byte format, so a change to either must be made in both.
constexpr int HelpWidth = 80;

// One table cell: the command's name and its key label, in which #, @ and ^ have the meanings
// given on the second screen line.
struct Entry {
  const char* name;
  const char* key;
};

// The screen as text: 25 lines of at most 80 columns.
std::vector<std::string> helpLines() {
  std::vector<std::string> lines;
  auto blank = [] { return std::string(HelpWidth, ' '); };
  // Overwrites text at a column counted from 1, so the line keeps its width. The text must end
  // inside the line, because replace would otherwise lengthen it.
  auto put = [](std::string& line, int column, const std::string& text) {
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  };
  lines.push_back("<Esc> for Menus - Selected Tavlo Commands By Function - Press Any Key to Return");
  lines.push_back(std::string(15, ' ') + "# = <Shift>" + std::string(5, ' ') + "@ = <Alt>" + std::string(5, ' ') + "^ = <Ctrl>");
  auto boxes = [&](const char* const titles[3], const int titleColumns[3]) {
    // Left and right border columns of the three boxes. The first runs from 2 to 23, so its rule
    // is 23 - 2 - 1 = 20 characters and the two corners fill columns 2 and 23.
    const int from[3] = {2, 30, 58}, to[3] = {23, 51, 79};
    std::string top = blank(), middle = blank(), bottom = blank();
    for (int b = 0; b < 3; ++b) {
      std::string rule(static_cast<std::size_t>(to[b] - from[b] - 1), '\xC4');
      put(top, from[b], "\xDA" + rule + "\xBF");
      put(bottom, from[b], "\xC0" + rule + "\xD9");
      put(middle, from[b], "\xB3");
      put(middle, to[b], "\xB3");
      put(middle, titleColumns[b], titles[b]);
    }
    lines.push_back(top);
    lines.push_back(middle);
    lines.push_back(bottom);
  };
  auto entries = [&](const std::vector<std::array<Entry, 3>>& rows) {
    // The key is put after the name, so a name too long for its column loses its tail to the key.
    // In the first column a name has 18 - 3 = 15 places.
    const int nameColumns[3] = {3, 31, 59}, keyColumns[3] = {18, 48, 74};
    for (const auto& row : rows) {
      std::string line = blank();
      for (int c = 0; c < 3; ++c) {
        put(line, nameColumns[c], row[static_cast<std::size_t>(c)].name);
        put(line, keyColumns[c], row[static_cast<std::size_t>(c)].key);
      }
      lines.push_back(line);
    }
  };
  const char* const upper[3] = {"Cursor Movement", "Toggles", "Block/Scrap Buffer"};
  const int upperColumns[3] = {5, 37, 60};
  boxes(upper, upperColumns);
  entries({
      {{{"GotoBlockBeg", "^QB"}, {"ToggleBoxDraw", "#F1"}, {"MarkLine", "@L"}}},
      {{{"GotoBlockEnd", "^QK"}, {"ToggleBoxType", "@F1"}, {"MarkColumn", "@K"}}},
      {{{"GotoLine", "^J"}, {"ToggleIndent", "^QI"}, {"DropAnchor", "@A"}}},
      {{{"PrevPosition", "^QP"}, {"ToggleSmartTabs", "^QT"}, {"Cut", "grey -"}}},
      {{{"ScreenLeft", "@F5"}, {"ToggleTabsExpand", "@V"}, {"Copy", "grey +"}}},
      {{{"ScreenRight", "@F6"}, {"ToggleTabsOut", "@I"}, {"Paste", "grey *"}}},
      {{{"ScrollUp", "^W"}, {"ToggleWordwrap", "^OW"}, {"PasteOver", "^PrtSc"}}},
      {{{"ScrollDown", "^Z"}, {"43/50 line mode", "^F1"}, {"UnmarkBlock", "@U"}}},
  });
  const char* const lower[3] = {"File", "Editing", "Other"};
  const int lowerColumns[3] = {11, 38, 66};
  boxes(lower, lowerColumns);
  entries({
      {{{"ChangeFilename", "@O"}, {"AddLine", "F2"}, {"CenterLine", "^OT"}}},
      {{{"EditFile", "@E"}, {"DelLine", "@D"}, {"Upper", "@1"}}},
      {{{"Exit", "^KD"}, {"DelToEol", "F6"}, {"Lower", "@2"}}},
      {{{"GlobalExit", "@X"}, {"DelRtWord", "^T"}, {"Flip", "@3"}}},
      {{{"GlobalSave", "@Y"}, {"DupLine", "F4"}, {"Dos Shell", "F9"}}},
      {{{"NextFile", "@N"}, {"JoinLine", "@J"}, {"Sort", "#F3"}}},
      {{{"ReadBlock", "@R"}, {"Literal", "^P"}, {"UndoCursorline", "^QL"}}},
      {{{"WriteBlock", "@W"}, {"SplitLine", "@S"}, {"WrapPara", "@B"}}},
      {{{"SaveFile", "^KS"}, {"UnKill", "^U"}, {"RepeatCmd", "^QQ"}}},
  });
  return lines;
}

// Packs the lines: runs of three or more blanks as FFh n, runs of four or more of another
// byte as FFh (80h + n) byte; trailing blanks are left to the unpacker's padding.
std::vector<u8> pack(const std::vector<std::string>& lines) {
  std::vector<u8> out;
  for (const std::string& full : lines) {
    // A line of blanks alone would shrink to nothing and leave a lone 0, which the unpacker takes
    // for the end of the text. So each help line needs at least one other character.
    std::string line = full.substr(0, full.find_last_not_of(' ') + 1);
    for (std::size_t i = 0; i < line.size();) {
      auto b = static_cast<u8>(line[i]);
      // A run stops at 7Fh, the most that fits beside the 80h flag in the count byte; a longer one
      // continues as a new run.
      std::size_t run = 1;
      while (i + run < line.size() && static_cast<u8>(line[i + run]) == b && run < 0x7F) ++run;
      if (b == ' ' && run >= 3) {
        out.push_back(0xFF);
        out.push_back(static_cast<u8>(run));
      } else if (run >= 4 || b == 0xFF || b == 0) {
        // FFh and 0 take this form even when single, because unescaped they would read as a marker
        // or a line end. A box rule of 20 C4h bytes becomes FFh 94h C4h.
        out.push_back(0xFF);
        out.push_back(static_cast<u8>(0x80 + run));
        out.push_back(b);
      } else {
        out.insert(out.end(), run, b);
      }
      i += run;
    }
    out.push_back(0);
  }
  // A second 0 directly behind a line's own 0 ends the whole text.
  out.push_back(0);
  return out;
}

}  // namespace

const u8* PackedHelpText(std::size_t& length) {
  // Built on the first call and kept, so the returned pointer stays valid and the caller must not
  // free it.
  static const std::vector<u8> packed = pack(helpLines());
  length = packed.size();
  return packed.data();
}

// Fills out with exactly width bytes and returns the start of the next line. At the end of the
// text it returns null and leaves out untouched.
const u8* UnpackHelpLine(const u8* p, const u8* end, u8* out, int width) {
  if (p >= end || *p == 0) return nullptr;
  int n = 0;
  auto emit = [&](u8 b, int count) {
    // Output beyond width is dropped while the input is still read up to its 0, so a narrow screen
    // cuts the line but the next one starts in the right place.
    for (int i = 0; i < count && n < width; ++i) out[n++] = b;
  };
  while (p < end && *p) {
    // A marker cut off by the end of the data finishes the line, which keeps the reads of p[1] and
    // p[2] inside the buffer.
    if (*p == 0xFF && p + 1 >= end) {
      p = end;
    } else if (*p == 0xFF) {
      u8 count = p[1];
      if (count < 0x80) {
        emit(' ', count);
        p += 2;
      } else if (p + 2 < end) {
        emit(p[2], count - 0x80);
        p += 3;
      } else {
        p = end;
      }
    } else {
      emit(*p++, 1);
    }
  }
  emit(' ', width - n);
  return p < end ? p + 1 : end;
}

s16 ShowHelp(Editor& ed) {
  SetCursorShape(ed, 0);
  u8 before = ed.screen.out.attr;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  ed.screen.out.attr = attr(ed, 13);
  std::size_t length = 0;
  const u8* p = PackedHelpText(length);
  const u8* end = p + length;
  int width = ed.screen.info.columns;
  std::vector<u8> line(static_cast<std::size_t>(width));
  // A screen with fewer rows than the text shows only the top of it; on a taller one the null
  // pointer ends the loop.
  for (int row = 1; row <= ed.screen.info.rows && p; ++row) {
    p = UnpackHelpLine(p, end, line.data(), width);
    if (!p) break;
    GotoXY(ed, 1, row);
    PutStrPad(ed, line.data(), width, width);
  }
  // In mode 4 a prefix key such as ^K counts as a key by itself, so no second key is waited for.
  GetCommand(ed, 4);
  ed.screen.out.attr = before;
  SetCursorShape(ed, 1);
  return 1;
}

s16 HelpCommand(Editor& ed) { return VideoCommand(ed, ShowHelp); }

}  // namespace tavlo
