// The one-line prompt: a small box near the cursor line (or the status line when no box
// can be opened), its editing keys, digits-only answers and remembered answers.
#include "texteditor/prompt.h"

#include <algorithm>
#include <cstring>

#include "texteditor/commands.h"
#include "texteditor/keyboard.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"

namespace tavlo {

namespace {

// Where the answer is drawn: screen column and row of its first cell and its width.
struct Field {
  int column = 1, row = 1, width = 1;
};

// Coordinates here are screen cells, so the output window is widened to the whole screen while
// drawing. The text scrolls sideways to keep the cursor in the field: with width 78 and position
// 92 the offset is 15, and the cursor lands on the last cell.
void draw(Editor& ed, const Field& at, const char* text, int length, int position, u8 a) {
  OutputWindow saved = ed.screen.out;
  SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
  int width = std::max(1, at.width);
  int offset = std::max(0, position + 1 - width);
  GotoXY(ed, at.column, at.row);
  ed.screen.out.attr = a;
  PutStrPad(ed, reinterpret_cast<const u8*>(text) + offset, length - offset, width);
  SetCursor(ed, at.column + position - offset, at.row);
  ed.screen.out = saved;
}

// The first line of the scrap buffer, typed into the answer.
void queueScrapLine(Editor& ed) {
  // QueueText makes the line arrive through later GetCommand calls, so it passes the same digit
  // filter and capacity limit as typed keys. A missing or empty scrap buffer queues nothing.
  if (!ed.files.scrap) return;
  FileRecord scrap = readFileRecord(ed, ed.files.scrap);
  if (scrap.lineCount == 0) return;
  FarPtr first = nodeNext(ed, scrap.sentinel);
  if (first == scrap.sentinel) return;
  QueueText(ed, nodeText(ed, first), static_cast<u16>(nodeLength(ed, first) & 0x7FFF));
}

// Shows the question in a pop-up, or on the current window's status line when there is no
// memory for one (or nothing is drawn), and gives the field the answer is typed in; on the
// status line the answer's capacity shrinks to the room behind the question.
Field showQuestion(Editor& ed, const char* question, bool drawing, int& capacity, bool& opened) {
  int qlength = static_cast<int>(std::strlen(question));
  int y = PopupRow(ed, 2);
  int right = std::min(1 + 2 + std::max(qlength, capacity), static_cast<int>(ed.screen.info.columns));
  Field field;
  if (drawing) opened = OpenPopup(ed, 1, y, right, y + 3, 0, "");
  if (opened) {
    const OutputWindow& o = ed.screen.out;
    GotoXY(ed, 1, 1);
    PutStrPad(ed, reinterpret_cast<const u8*>(question), qlength, o.width);
    field = {o.left, o.top + 1, o.width};
  } else {
    const WindowRecord& w = ed.windows.cur;
    int left = 1, row = 1, width = ed.screen.info.columns;
    if (ed.windows.current && w.width) {
      left = w.left;
      row = w.statusRow;
      width = w.width;
    }
    int shown = std::min(qlength, width);
    if (drawing) {
      OutputWindow saved = ed.screen.out;
      SetWindow(ed, 1, 1, ed.screen.info.columns, ed.screen.info.rows);
      GotoXY(ed, left, row);
      PutStrPad(ed, reinterpret_cast<const u8*>(question), shown, width);
      ed.screen.out = saved;
    }
    // The answer fits behind the question, with a cell for the cursor; however narrow the
    // line, it never holds more than the buffer.
    field = {left + shown, row, width - shown};
    if (drawing) {
      capacity = std::clamp(field.width - 1, 0, capacity);
      ed.windows.statusRebuild = 1;
    }
  }
  return field;
}

// A typed character at position: inserted or laid over the answer as the insert mode says.
void typeCharacter(Editor& ed, char ch, char* input, int& length, int& position, int capacity) {
  bool inserting = ed.set.Insert != 0;
  // One cell more than the capacity holds the character that falls off at the
  // next clamp; the buffer always has it (capacity < size).
  if (inserting) {
    int keep = std::min(length, capacity - 1);
    std::memmove(input + position + 1, input + position, static_cast<std::size_t>(std::max(0, keep - position)));
  }
  if (position < capacity) input[position] = ch;
  if (inserting || position == length) length = std::min(length + 1, capacity);
  ++position;
}

}  // namespace

int AskLine(Editor& ed, const char* question, char* input, char* remembered, int size, bool digitsOnly) {
  if (size < 1) return -1;
  int capacity = size - 1;
  int length = 0;
  if (remembered) {
    length = static_cast<int>(strnlen(remembered, static_cast<std::size_t>(capacity)));
    std::memmove(input, remembered, static_cast<std::size_t>(length));
  }
  input[length] = 0;
  input[capacity] = 0;
  int position = length;
  bool handled = false;

  SetCursorShape(ed, 1);
  u8 before = ed.screen.out.attr;
  ed.screen.out.attr = attr(ed, 7);
  bool drawing = !ed.loop.ScreenUpdatesOff;
  bool opened = false;
  Field field = showQuestion(ed, question, drawing, capacity, opened);

  int result = -1;
  for (bool done = false; !done;) {
    length = std::min(length, capacity);
    position = std::clamp(position, 0, length);
    if (drawing) draw(ed, field, input, length, position, handled ? attr(ed, 7) : attr(ed, 1));
    u8 command = GetCommand(ed, 1);
    bool counts = true;
    switch (command) {
      case cmd::BegLine: position = 0; break;
      case cmd::EndLine: position = length; break;
      case cmd::CursorLeft: --position; break;
      case cmd::CursorRight: ++position; break;
      case cmd::BackSpace:
        if (position > 0) {
          --position;
          std::memmove(input + position, input + position + 1, static_cast<std::size_t>(length - position - 1));
          --length;
        }
        break;
      case cmd::DelCh:
        if (position < length) {
          std::memmove(input + position, input + position + 1, static_cast<std::size_t>(length - position - 1));
          --length;
        }
        break;
      case cmd::DelLine: length = position = 0; break;
      case cmd::DelToEol: length = position; break;
      case cmd::SelfInsert: {
        if (!handled) length = position = 0;
        char ch = static_cast<char>(ed.loop.CurrentKey.ch);
        if (digitsOnly && (ch < '0' || ch > '9')) break;
        if (capacity > 0) typeCharacter(ed, ch, input, length, position, capacity);
        break;
      }
      case cmd::ToggleInsert:
        ed.set.Insert = !ed.set.Insert;
        SetCursorShape(ed, 1);
        ed.windows.statusRebuild = 1;
        break;
      case cmd::Paste: queueScrapLine(ed); counts = false; break;
      case cmd::InsertFilename:
        if (ed.files.current)
          QueueText(ed, reinterpret_cast<const u8*>(ed.files.cur.name), static_cast<u16>(strnlen(ed.files.cur.name, 80)));
        counts = false;
        break;
      case cmd::MacroPause: Dispatch(ed, cmd::MacroPause); counts = false; break;
      case cmd::CReturn:
        input[length] = 0;
        if (remembered) std::memcpy(remembered, input, static_cast<std::size_t>(length) + 1);
        result = length;
        done = true;
        break;
      case cmd::Escape: input[length] = 0; done = true; break;
      default: counts = false; break;
    }
    if (counts) handled = true;
  }
  ed.screen.out.attr = before;
  if (opened) ClosePopup(ed);
  ed.screen.out.attr = before;
  return result;
}

}  // namespace tavlo
