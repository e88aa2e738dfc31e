// BoxStep, ToggleBoxDraw and ToggleBoxType.
#include "texteditor/boxdraw.h"

#include <array>
#include <vector>

#include "texteditor/commands.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/records.h"
#include "texteditor/textcommands.h"
#include "texteditor/textutil.h"

namespace tavlo {

namespace {

constexpr u8 FirstBoxChar = 179, LastBoxChar = 218;
// The arms of the characters 179 to 218 in order.
constexpr std::array<u8, 40> ArmTable = {
    0x11, 0x15, 0x1D, 0x37, 0x07, 0x0D, 0x3F, 0x33, 0x0F, 0x3C, 0x34, 0x1C, 0x05, 0x50,
    0x54, 0x45, 0x51, 0x44, 0x55, 0xD1, 0x73, 0xF0, 0xC3, 0xFC, 0xCF, 0xF3, 0xCC, 0xFF,
    0xDC, 0x74, 0xCD, 0x47, 0x70, 0xD0, 0xC1, 0x43, 0x77, 0xDD, 0x14, 0x41};
// All four arms of styles 1 to 4.
constexpr std::array<u8, 5> StyleArms = {0, 0x55, 0xDD, 0x77, 0xFF};
constexpr int EraserStyle = 5;
// Per direction 1 to 4: the arm that points that way, the one pointing back, the axis.
constexpr std::array<u8, 5> Toward = {0, 0x0C, 0x30, 0x03, 0xC0};
constexpr std::array<u8, 5> Back = {0, 0xC0, 0x03, 0x30, 0x0C};
constexpr std::array<u8, 5> Axis = {0, 0xCC, 0x33, 0x33, 0xCC};

// The byte at a column of a stored line as the line buffer would hold it (a blank past
// its end).
u8 charOfNode(Editor& ed, FarPtr node, u16 column) {
  std::vector<u8> text = BufferedNodeText(ed, node);
  return column >= 1 && column <= text.size() ? text[column - 1u] : ' ';
}

u8 bufferChar(const Editor& ed, int column) {
  return column >= 1 && column <= ed.line.length ? ed.line.text[static_cast<std::size_t>(column - 1)] : ' ';
}

// The arms that the lines around the cursor hold out towards it, each in the field of
// the side it comes from.
u8 neighbourArms(Editor& ed) {
  FileRecord& f = ed.files.cur;
  u8 c = 0;
  if (f.column > 1) c |= static_cast<u8>(((BoxArms(bufferChar(ed, f.column - 1)) >> 6) & 3) << 2);
  if (f.column < LineMax) c |= static_cast<u8>(((BoxArms(bufferChar(ed, f.column + 1)) >> 2) & 3) << 6);
  if (f.lineNo > 1 && f.curNode) c |= static_cast<u8>((BoxArms(charOfNode(ed, nodePrev(ed, f.curNode), f.column)) & 3) << 4);
  if (f.lineNo < f.lineCount && f.curNode) c |= static_cast<u8>((BoxArms(charOfNode(ed, nodeNext(ed, f.curNode), f.column)) >> 4) & 3);
  return c;
}

u8 characterFor(Editor& ed, int direction) {
  u16 style = ed.text.boxStyle;
  if (style < 1 || style >= EraserStyle) return ' ';
  u8 s = StyleArms[style];
  u8 c = static_cast<u8>((neighbourArms(ed) & ~Toward[direction]) | (s & Toward[direction]));
  if (u8 ch = BoxCharacter(c)) return ch;
  c = static_cast<u8>((c & ~Back[direction]) | (s & Back[direction]));
  if (u8 ch = BoxCharacter(c)) return ch;
  if (u8 ch = BoxCharacter(static_cast<u8>(s & Axis[direction]))) return ch;
  return BoxCharacter(s);
}

s16 ToggleBoxDraw(Editor& ed) {
  ed.text.boxDraw = !ed.text.boxDraw;
  ed.windows.statusRebuild = 1;
  return 1;
}

s16 ToggleBoxType(Editor& ed) {
  int choice = ChoiceMenu(ed, ListBoxStyle, ed.text.boxStyle);
  if (choice == 0) return 0;
  ed.text.boxStyle = static_cast<u16>(choice);
  return 1;
}

}  // namespace

u8 BoxArms(u8 ch) { return ch >= FirstBoxChar && ch <= LastBoxChar ? ArmTable[ch - FirstBoxChar] : 0; }

u8 BoxCharacter(u8 arms) {
  for (std::size_t i = 0; i < ArmTable.size(); ++i)
    if (ArmTable[i] == arms) return static_cast<u8>(FirstBoxChar + i);
  return 0;
}

s16 BoxStep(Editor& ed, int direction) {
  if (direction < BoxLeft || direction > BoxRight) return 0;
  u8 wrap = ed.set.Wordwrap;
  ed.set.Wordwrap = 0;
  if (!EnsureLine(ed)) {
    ed.set.Wordwrap = wrap;
    return 0;
  }
  u8 ch = characterFor(ed, direction);
  // At column 1000 PutChar cannot step right: the cursor stays on the character.
  bool last = ed.files.cur.column >= LineMax;
  PutChar(ed, ch);
  if (!last) ColumnLeft(ed);
  // The drawn line is repainted after the move: when that leaves the line, with the rest.
  ed.windows.lineChanged = 1;
  if (direction == BoxUp || direction == BoxDown) ed.windows.allRows = 1;
  ed.set.Wordwrap = wrap;
  FileRecord& f = ed.files.cur;
  switch (direction) {
    case BoxLeft: return ColumnLeft(ed);
    case BoxUp: return LineUp(ed);
    case BoxRight: return ColumnRight(ed);
    default:
      if (f.lineNo >= f.lineCount) {
        if (!InsertLineAfter(ed, 0, nullptr)) return 0;
        ed.windows.allRows = 1;
      }
      return LineDown(ed);
  }
}

void AddBoxCommands(Editor& ed) {
  ed.commands[cmd::ToggleBoxDraw] = ToggleBoxDraw;
  ed.commands[cmd::ToggleBoxType] = ToggleBoxType;
}

}  // namespace tavlo
