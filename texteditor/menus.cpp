// The menu bar, its pull-downs, RunMenu and the pick lists built on it.
#include "texteditor/menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "texteditor/commands.h"
#include "texteditor/files.h"
#include "texteditor/linechars.h"
#include "texteditor/linestore.h"
#include "texteditor/keyboard.h"
#include "texteditor/macros.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

namespace {

// Whether the setting an item shows as "[on ]" or "[off]" is on.
using MarkTest = bool (*)(const Settings&);
// Turns a member pointer into a plain function that fits MarkTest, so the table below can name a
// settings field directly. A nonzero value counts as on.
template <u8 Settings::*Field>
bool isOn(const Settings& s) {
  return s.*Field != 0;
}
// Both sort marks share one field: bit 0 ignores case and bit 1 reverses the order, so a value of
// 3 shows both as on.
bool sortIgnoresCase(const Settings& s) { return (s.SortFlags & 1) != 0; }
bool sortDescends(const Settings& s) { return (s.SortFlags & 2) != 0; }

struct MenuItem {
  const char* text;  // nullptr: a separator
  char hot;
  u8 command;
  // Null leaves the text as it stands. A mark is written only when this test is set and the text
  // also contains "[o".
  MarkTest mark = nullptr;  // the setting whose state the "[o" of the text shows
};

struct PullDown {
  u16 x, width;
  std::vector<MenuItem> items;
};

// An item's position here is its number everywhere: in the packed texts, in the hot-letter string
// and in PullDownCommand. Separators therefore take a full entry, with a blank hot letter and
// NoCommand. Hot letters must be upper case and unique within a menu, because typed keys are
// raised to upper case and the first match wins.
const std::vector<PullDown>& pullDowns() {
  static const std::vector<PullDown> menus = {
      {2, 12,
       {{"Load...", 'L', cmd::EditFile}, {"Next", 'N', cmd::NextFile}, {"Prev", 'P', cmd::PrevFile},
        {"Read...", 'R', cmd::ReadBlock}, {"Changename...", 'C', cmd::ChangeFilename},
        {"lisT  \x10", 'T', cmd::ListFiles}, {nullptr, ' ', cmd::NoCommand}, {"File", 'F', cmd::SaveAndQuitFile},
        {"Save", 'S', cmd::SaveFile}, {"Quitfile", 'Q', cmd::QuitFile}, {"Writeblock...", 'W', cmd::WriteBlock},
        {"Globalfile", 'G', cmd::GlobalFile}, {nullptr, ' ', cmd::NoCommand}, {"Os shell", 'O', cmd::DosShell}}},
      {9, 8,
       {{"Close", 'C', cmd::CloseWindow}, {"Split", 'S', cmd::SplitWindow}, {"Next", 'N', cmd::NextWindow},
        {"One", 'O', cmd::OneWindow}, {"Prev", 'P', cmd::PrevWindow}, {"Zoom", 'Z', cmd::ZoomWindow},
        {"Resize...", 'R', cmd::ResizeWindow}}},
      {18, 16,
       {{"mark Line", 'L', cmd::MarkLine}, {"mark cHaracter", 'H', cmd::MarkCharacter},
        {"mark Kolumn", 'K', cmd::MarkColumn}, {"mark Begin", 'B', cmd::MarkBlockBegin},
        {"mark End", 'E', cmd::MarkBlockEnd}, {"Unmark", 'U', cmd::UnmarkBlock}, {nullptr, ' ', cmd::NoCommand},
        {"Copy block", 'C', cmd::CopyBlock}, {"Move block", 'M', cmd::MoveBlock}, {"Delete", 'D', cmd::DelBlock},
        {"copyOver", 'O', cmd::CopyOverBlock}, {"Fill...", 'F', cmd::FillBlock}, {nullptr, ' ', cmd::NoCommand},
        {"Sort", 'S', cmd::Sort}, {"Ignore case [on ]", 'I', cmd::ToggleSortCase, sortIgnoresCase},
        {"desceNding  [on ]", 'N', cmd::ToggleSortOrder, sortDescends}}},
      {26, 17,
       {{"Find...", 'F', cmd::Find}, {"Replace...", 'R', cmd::Replace}, {"Again", 'A', cmd::RepeatFind},
        {nullptr, ' ', cmd::NoCommand}, {"Center finds [off]", 'C', cmd::ToggleCenterFinds,
         isOn<&Settings::CenterFinds>},
        {nullptr, ' ', cmd::NoCommand}, {"goto Line...", 'L', cmd::GotoLine},
        {"Goto column...", 'G', cmd::GotoColumn}, {"Match", 'M', cmd::MatchPair}}},
      {35, 27,
       {{"print All", 'A', cmd::PrintAll}, {"print Block", 'B', cmd::PrintBlock},
        {"send Formfeed", 'F', cmd::SendFormfeed}, {nullptr, ' ', cmd::NoCommand},
        {"set print Left margin...", 'L', cmd::SetPrintLeftMargin},
        {"set print Page length...", 'P', cmd::SetPrintPageLength},
        {"set print Top margin...", 'T', cmd::SetPrintTopMargin},
        {"set print bOttom margin...", 'O', cmd::SetPrintBottomMargin},
        {"set print line Spacing...", 'S', cmd::SetPrintSpacing},
        {"print line Numbers     [off]", 'N', cmd::TogglePrintLineNumbers,
         isOn<&Settings::PrintLineNumbers>},
        {"print paUse            [off]", 'U', cmd::TogglePrintPause, isOn<&Settings::PrintPause>},
        {"set print Device  \x10", 'D', cmd::SetPrintDevice}}},
      {43, 14,
       {{"Macro record...", 'M', cmd::MacroRecord}, {"Read macro...", 'R', cmd::MacroRead},
        {"Write macro...", 'W', cmd::MacroWrite}, {"Execute scrap", 'E', cmd::ExecuteScrap}}},
      {51, 21,
       {{"Addline", 'A', cmd::AddLine}, {"Deleteline", 'D', cmd::DelLine},
        {"delete to End of line", 'E', cmd::DelToEol}, {"Insertline", 'I', cmd::InsertLine},
        {"Joinline", 'J', cmd::JoinLine}, {"Splitline", 'S', cmd::SplitLine}, {"Undelete", 'U', cmd::UnKill},
        {"Centerline", 'C', cmd::CenterLine}, {"Wrappara", 'W', cmd::WrapPara}}},
      {53, 22,
       {{"Autoindent        [off]", 'A', cmd::ToggleIndent, isOn<&Settings::Autoindent>},
        {"Insert            [off]", 'I', cmd::ToggleInsert, isOn<&Settings::Insert>},
        {"Wordwrap          [off]", 'W', cmd::ToggleWordwrap, isOn<&Settings::Wordwrap>},
        {"Backups           [off]", 'B', cmd::ToggleBackups, isOn<&Settings::Backups>},
        {"Enter matching    [off]", 'E', cmd::ToggleEnterMatching, isOn<&Settings::EnterMatching>},
        {"sHow char value   [off]", 'H', cmd::ToggleShowChar, isOn<&Settings::ShowCharValue>},
        {"Swap              [off]", 'S', cmd::ToggleSwap, isOn<&Settings::Swap>},
        {"set Right margin...", 'R', cmd::SetRightMargin}, {"ascii charT  \x10", 'T', cmd::AsciiChart},
        {nullptr, ' ', cmd::NoCommand}, {"set Ptabwidth...", 'P', cmd::SetPTabWidth},
        {"set Ctabwidth...", 'C', cmd::SetCTabWidth}, {"set tab tYpe  \x10", 'Y', cmd::SetTabType},
        {"set Var tab stops...", 'V', cmd::SetVarTabs}, {"eXpand tabs to spaces", 'X', cmd::ExpandTabs},
        {"coMpress spaces to tabs", 'M', cmd::CompressTabs}}},
      {69, 13, {{"Quit all files", 'Q', cmd::QuitAll}, {"eXit all files", 'X', cmd::GlobalExit}}},
  };
  return menus;
}

const char BarTitles[9][8] = {"File", "Window", "Block", "Search", "Print", "Macro", "Editing", "Other", "Quit"};
// A letter's position is its menu's index, so the order must follow BarTitles.
const char BarHotLetters[] = "FWBSPMEOQ";
// These must agree with the strip MainMenu writes: one blank, then each title followed by three
// blanks. File starts at 2, so Window starts at 2 + 4 + 3 = 9 and Block at 9 + 6 + 3 = 18. A title
// of another length shifts the columns after it.
const u16 BarColumns[9] = {2, 9, 18, 26, 35, 43, 51, 61, 69};

// The pull-downs' hot letters, one text per menu.
const std::string& pullDownHotLetters(int m) {
  // Built once and kept for the whole run, because a MenuRecord stores only the c_str() pointer of
  // the text returned here.
  static const std::vector<std::string> letters = [] {
    std::vector<std::string> all;
    for (const PullDown& p : pullDowns()) {
      std::string s;
      // A separator adds its blank too, which keeps letter k of the text in step with item k.
      for (const MenuItem& i : p.items) s += i.hot;
      all.push_back(s);
    }
    return all;
  }();
  return letters[static_cast<std::size_t>(m)];
}

// Packs a menu's texts on first use and keeps them in the editor, since writeToggleMarks changes
// bytes inside them afterwards. The packed form is a length byte followed by the text.
std::vector<u8>& pullDownItems(Editor& ed, int m) {
  std::vector<u8>& items = ed.menus.pullDownItems[static_cast<std::size_t>(m)];
  if (items.empty())
    for (const MenuItem& i : pullDowns()[static_cast<std::size_t>(m)].items) {
      // A separator becomes a lone zero byte: its null text has length 0 and the insert adds
      // nothing.
      std::size_t n = i.text ? std::strlen(i.text) : 0;
      items.push_back(static_cast<u8>(n));
      items.insert(items.end(), i.text, i.text + n);
    }
  return items;
}

// "[on ]" and "[off]" are equally long, so changing two characters in place leaves the length
// bytes and the following items where they are. An offset that does not leave room for both
// characters is ignored.
void writeMark(std::vector<u8>& items, int offset, bool on) {
  if (offset < 0 || static_cast<std::size_t>(offset) + 2 > items.size()) return;
  items[static_cast<std::size_t>(offset)] = on ? 'n' : 'f';
  items[static_cast<std::size_t>(offset) + 1] = on ? ' ' : 'f';
}

// Every item that carries a mark shows its setting: the two characters after its "[o".
void writeToggleMarks(Editor& ed) {
  for (std::size_t m = 0; m < pullDowns().size(); ++m) {
    std::vector<u8>& items = pullDownItems(ed, static_cast<int>(m));
    // Offset of the current item's length byte in the packed texts.
    std::size_t at = 0;
    for (const MenuItem& i : pullDowns()[m].items) {
      const char* o = i.text ? std::strstr(i.text, "[o") : nullptr;
      if (i.mark && o) {
        // Skips the length byte, the text before the mark and the "[o" itself. For "Autoindent
        // [off]", the first item of its menu, the bracket is at 18, so the mark is at 0 + 1 + 18 +
        // 2 = 21.
        std::size_t mark = at + 1 + static_cast<std::size_t>(o - i.text) + 2;
        writeMark(items, static_cast<int>(mark), i.mark(ed.set));
      }
      // Must advance exactly as pullDownItems packs: one length byte plus the text, or the length
      // byte alone for a separator.
      at += 1 + (i.text ? std::strlen(i.text) : 0);
    }
  }
}

// A command read inside a menu; counted, so that a menu opened by a playing macro knows
// how many of the macro's entries it used.
u8 menuCommand(Editor& ed) {
  u8 c = GetCommand(ed, 2);
  // A typed character counts as two entries, another command as one: a letter, Cursor down and
  // Enter add 2 + 1 + 1 = 4. MainMenu sets the count to zero when it opens.
  ed.menus.consumed = static_cast<u16>(ed.menus.consumed + (c == cmd::SelfInsert ? 2 : 1));
  return c;
}

// Points into the record's item bytes without owning them, so that buffer must stay alive until
// RunMenu returns.
struct ItemView {
  const u8* text;
  int length;  // −1: a separator
};

// Gives RunMenu one form for both layouts. A null items pointer yields an empty list, which
// RunMenu closes at once with 0.
std::vector<ItemView> itemViews(const MenuRecord& r) {
  std::vector<ItemView> v;
  const u8* p = r.items;
  for (u16 i = 0; i < r.count && p; ++i) {
    if (r.fixedWidth) {
      // Fixed-width items have no length byte, so such a list cannot hold separators.
      v.push_back({p, r.fixedWidth});
      p += r.fixedWidth;
    } else {
      int n = *p++;
      // Length 0 is stored as −1 in the view, while the pointer still advances by the real length,
      // 0.
      v.push_back({p, n ? n : -1});
      p += n;
    }
  }
  return v;
}

// The item (1-based) whose hot letter is k, 0 when none.
int hotLetterItem(const MenuRecord& r, int count, u8 k) {
  // A blank stands for an item without a letter, so matching it would choose a separator. Callers
  // pass k in upper case.
  if (k == ' ') return 0;
  for (int i = 0; r.hotLetters[i] && i < count; ++i)
    if (static_cast<u8>(r.hotLetters[i]) == k) return i + 1;
  return 0;
}

// Typing a letter in a list without hot letters: the next item when it starts with the
// letter as the selected one does, else the first item that starts with it; sel when none.
int itemByFirstLetter(const std::vector<ItemView>& items, int sel, u8 k) {
  int count = static_cast<int>(items.size());
  auto startsWith = [&](int i) {
    const ItemView& v = items[static_cast<std::size_t>(i - 1)];
    return v.length > 0 && ToUpperChar(v.text[0]) == k;
  };
  // Repeating a key walks through a run of items and stops at its end. In the ASCII chart, typing
  // 1 at item 1 goes to item 101 (code 100) and the next 1 to item 102; at item 200 (code 199) the
  // next text starts with 2, so the selection stays. The test of sel < count comes first to keep
  // the lookup inside the list.
  if (startsWith(sel)) return sel < count && startsWith(sel + 1) ? sel + 1 : sel;
  for (int i = 1; i <= count; ++i)
    if (startsWith(i)) return i;
  return sel;
}

// A titled list with hot letters asked on the message line: "Title (one/two)", answered
// by a hot letter, Enter (the current selection) or Esc (0).
int askOnMessageLine(Editor& ed, MenuRecord& r, const std::vector<ItemView>& items) {
  // The caller must have checked that the title and hot letters are not null. Keys that mean
  // nothing here are skipped and the wait goes on; lastCommand is left as it was.
  int count = static_cast<int>(items.size());
  std::string question = r.title;
  for (int i = 0; i < count; ++i) {
    const ItemView& v = items[static_cast<std::size_t>(i)];
    // For AskYesNo this builds "question (Yes/No/Cancel)". Separators are left out.
    if (v.length > 0) question += (i ? "/" : " (") + std::string(reinterpret_cast<const char*>(v.text), static_cast<std::size_t>(v.length));
  }
  question += ")";
  ShowMessage(ed, question.c_str());
  for (;;) {
    u8 c = menuCommand(ed);
    if (c == cmd::Escape) return 0;
    // The selection may come from the caller or from an earlier opening, so it is brought into 1
    // to count before it is returned.
    if (c == cmd::CReturn) return r.selection = static_cast<u16>(std::clamp<int>(r.selection, 1, count)), r.selection;
    if (c != cmd::SelfInsert) continue;
    if (int hot = hotLetterItem(r, count, ToUpperChar(ed.loop.CurrentKey.ch))) return r.selection = static_cast<u16>(hot), hot;
  }
}

}  // namespace

// Takes a 0-based item, whereas RunMenu numbers from 1. Indexes out of range give NoCommand, the
// same answer as a separator.
u8 PullDownCommand(int menu, int item) {
  if (menu < 0 || menu >= 9) return cmd::NoCommand;
  const auto& items = pullDowns()[static_cast<std::size_t>(menu)].items;
  if (item < 0 || static_cast<std::size_t>(item) >= items.size()) return cmd::NoCommand;
  return items[static_cast<std::size_t>(item)].command;
}

// Separators are counted, so each index below the result is valid for PullDownCommand.
int PullDownCount(int menu) {
  return menu < 0 || menu >= 9 ? 0 : static_cast<int>(pullDowns()[static_cast<std::size_t>(menu)].items.size());
}

// Turns the items into views, fits a box to the screen, then loops over commands until one closes
// the list. The selection and the closing command go back into the record even when nothing was
// chosen; callers rely on both to reopen at the same item and to learn how the list was left.
int RunMenu(Editor& ed, MenuRecord& r) {
  std::vector<ItemView> items = itemViews(r);
  int count = static_cast<int>(items.size());
  // Has to come first: the clamps and steps below need at least one item.
  if (count == 0) return 0;
  int columns = ed.screen.info.columns, rows = ed.screen.info.rows;
  int titleLength = r.title ? static_cast<int>(std::strlen(r.title)) : 0;
  // Columns between the borders: a leading blank, the text and spare room. The File menu has width
  // 12, so inner is 15 and the box spans columns 2 to 18.
  int inner = std::max<int>(r.width, titleLength) + 3;
  int left = r.x, top = std::max<int>(1, r.y);
  // A list longer than the screen loses rows here and scrolls instead.
  int bottom = std::min(top + count + 1, rows);
  int right = left + inner + 1;
  int edge = std::min<int>(ed.screen.out.right, columns);
  if (right > edge) {
    // Slides the box left by what sticks out. The Quit menu at x 69 with width 13 would end at 86;
    // with an edge at 80 it moves to 63.
    left -= right - edge;
    right = edge;
  }
  // A box never starts left of the screen: a list too wide for it has its texts cut.
  if (left < 1) {
    left = 1;
    // With an edge at 80 and x at 10, a width of 100 gives a left of −24. The box then takes
    // columns 1 to 80 and inner drops from 103 to 78.
    inner = right - left - 1;
  }
  int height = bottom - top - 1;
  if (inner < 2 || height < 1) return OutOfMemory(ed);
  bool titled = r.title != nullptr;
  u8 before = ed.screen.out.attr;
  if (!OpenPopup(ed, left, top, right, bottom, titled ? 2 : 5, titled ? r.title : "")) {
    // A question is never answered unseen: without memory for its box it is asked on the
    // message line, its items after it, and answered by their hot letters.
    if (!titled || !r.hotLetters) return OutOfMemory(ed);
    return askOnMessageLine(ed, r, items);
  }
  // Pull-downs leave the cursor shape alone, because MainMenu sets it for as long as the bar is
  // open.
  if (titled) SetCursorShape(ed, 0);
  auto separator = [&](int i) { return items[static_cast<std::size_t>(i - 1)].length < 0; };
  // One step of `delta` items, bounded at the ends or wrapping; a step that lands on a
  // separator is taken again with the same distance.
  auto move = [&](int from, int delta) {
    int to = from;
    // Limits the tries, so a list of nothing but separators cannot loop forever.
    for (int guard = 0; guard <= count; ++guard) {
      to += delta;
      if (to > count) to = r.wrap ? 1 : count;
      if (to < 1) to = r.wrap ? count : 1;
      if (!separator(to)) return to;
      // Without wrapping, a separator at the end would be hit again and again, so the step is
      // given up.
      if ((to == count && delta > 0 && !r.wrap) || (to == 1 && delta < 0 && !r.wrap)) break;
    }
    return from;
  };
  int sel = std::clamp<int>(r.selection, 1, count);
  if (separator(sel)) sel = move(sel, 1);
  // Item shown in the top row. If the selection lies beyond the first page it starts in the last
  // row: item 30 in a box of height 23 gives a first of 8.
  int first = std::max(1, sel - height + 1);
  auto drawRow = [&](int i) {
    int row = i - first + 1;
    if (row < 1 || row > height) return;
    const ItemView& v = items[static_cast<std::size_t>(i - 1)];
    if (v.length < 0) {
      // The line must reach the borders, which lie outside the pop-up's inner window. The window
      // is widened to the whole box, where the same row is one lower, and then put back together
      // with its attribute.
      OutputWindow inside = ed.screen.out;
      SetWindow(ed, left, top, right, bottom);
      GotoXY(ed, 1, row + 1);
      ed.screen.out.attr = attr(ed, 8);
      WriteChar(ed, 0xC3);
      PutChars(ed, 0xC4, right - left - 1);
      WriteChar(ed, 0xB4);
      ed.screen.out = inside;
      return;
    }
    GotoXY(ed, 1, row);
    ed.screen.out.attr = attr(ed, i == sel ? 11 : 10);
    WriteChar(ed, ' ');
    // The leading blank uses one column of inner, so the text may fill only inner − 1.
    PutStrPad(ed, v.text, std::min(v.length, inner - 1), inner - 1);
  };
  auto drawAll = [&] {
    for (int i = first; i < first + height && i <= count; ++i) drawRow(i);
  };
  drawAll();
  int result = 0;
  u8 closing = cmd::NoCommand;
  for (bool open = true; open;) {
    PlaceCursor(ed, 2, sel - first + 1);
    u8 c = menuCommand(ed);
    int to = sel;
    switch (c) {
      case cmd::Escape: open = false; break;
      case cmd::CReturn: result = sel, open = false; break;
      case cmd::SelfInsert: {
        u8 k = ToUpperChar(ed.loop.CurrentKey.ch);
        if (k == ' ') {
          to = move(sel, 1);
        } else if (r.hotLetters) {
          // A hot letter chooses and closes at once, without Enter. The highlight is not redrawn,
          // since the box is about to go.
          if (int hot = hotLetterItem(r, count, k)) sel = hot, result = sel, open = false;
        } else if (r.fixedWidth) {
          // Only fixed-width lists jump by first letter. In length-prefixed lists without hot
          // letters, such as the file and directory lists, letters do nothing.
          to = itemByFirstLetter(items, sel, k);
        }
        break;
      }
      // One row less than a page keeps an item of the old page in view. The minimum of 1 lets a
      // box of one row still move.
      case cmd::PageUp: to = move(sel, -std::max(1, height - 1)); break;
      case cmd::PageDown: to = move(sel, std::max(1, height - 1)); break;
      case cmd::EndScreen: case cmd::EndLine: case cmd::EndFile: to = separator(count) ? move(count, -1) : count; break;
      case cmd::BegScreen: case cmd::BegLine: case cmd::BegFile: to = separator(1) ? move(1, 1) : 1; break;
      case cmd::CursorUp: to = move(sel, -1); break;
      case cmd::CursorDown: to = move(sel, 1); break;
      case cmd::CursorRight: case cmd::CursorLeft:
        // The result stays 0, and the key reaches MainMenu as the closing command, which tells it
        // to open the neighbouring menu.
        if (!titled) open = false;
        break;
      default: break;
    }
    if (!open) {
      closing = c;
      break;
    }
    if (to != sel) {
      int old = sel;
      // Must change before the rows are redrawn: drawRow compares with sel, so only then does the
      // old row lose its highlight.
      sel = to;
      if (sel < first || sel >= first + height) {
        // Scrolls just far enough: the new selection becomes the top row when moving up and the
        // bottom row when moving down.
        first = sel < first ? sel : sel - height + 1;
        drawAll();
      } else {
        drawRow(old);
        drawRow(sel);
      }
    }
  }
  r.selection = static_cast<u16>(sel);
  r.lastCommand = closing;
  ClosePopup(ed);
  ed.screen.out.attr = before;
  if (titled) SetCursorShape(ed, 1);
  ed.windows.statusRebuild = 1;
  return result;
}

namespace {

// A list whose selection and closing command are kept in the editor between openings.
int runRemembered(Editor& ed, MenuRecord r, std::size_t slot) {
  // Slots 0 to 8 belong to the pull-downs and the PickListKind values follow from 9, so no two
  // lists share a memory. The record is a copy, so callers must read the closing command from the
  // slot.
  MenuMemory& m = ed.menus.lists[slot];
  r.selection = m.selection;
  r.lastCommand = m.lastCommand;
  int result = RunMenu(ed, r);
  m.selection = r.selection;
  m.lastCommand = r.lastCommand;
  return result;
}

// Same layout as the pull-down texts: "No" becomes 2, N, o. A length has to fit in one byte.
// Callers keep the result in a static, since the record only points at it.
std::vector<u8> packItems(std::initializer_list<const char*> texts) {
  std::vector<u8> v;
  for (const char* t : texts) {
    std::size_t n = std::strlen(t);
    v.push_back(static_cast<u8>(n));
    v.insert(v.end(), t, t + n);
  }
  return v;
}

}  // namespace

int AskYesNo(Editor& ed, const char* question) {
  static const std::vector<u8> items = packItems({"Yes", "No", "Cancel"});
  MenuRecord r;
  r.title = question;
  r.x = 10;
  r.y = static_cast<u16>(PopupRow(ed, 3));
  r.width = static_cast<u16>(std::strlen(question));
  r.items = items.data();
  r.count = 3;
  r.hotLetters = "YNC";
  // Called directly, without a memory slot, so each question opens on Yes rather than on the
  // previous answer.
  int n = RunMenu(ed, r);
  // Cancel is item 3 and gives the same 0 as Esc.
  return n == 3 ? 0 : n;
}

int PickFrom(Editor& ed, PickListKind kind) {
  static const std::vector<u8> choose = packItems({"Overlay existing file", "Append to file"});
  static const std::vector<u8> tabType = packItems({"Fixed", "Smart", "Variable"});
  static const std::vector<u8> boxStyle = packItems({"Single", "double Top", "douBle side", "Double", "Eraser"});
  // Hot letters may be digits: the three lpt items are chosen by 1, 2 and 3.
  static const std::vector<u8> device = packItems({"Prn", "lpt1", "lpt2", "lpt3", "disk File..."});
  MenuRecord r;
  r.x = 10;
  switch (kind) {
    case ListChoose: r.title = "Choose", r.y = 2, r.width = 21, r.items = choose.data(), r.count = 2, r.hotLetters = "OA"; break;
    case ListTabType: r.title = "Tab Type", r.y = 6, r.width = 12, r.items = tabType.data(), r.count = 3, r.hotLetters = "FSV"; break;
    case ListBoxStyle:
      r.title = "Box Style", r.y = static_cast<u16>(PopupRow(ed, 5)), r.width = 11, r.items = boxStyle.data(), r.count = 5;
      r.hotLetters = "STBDE";
      break;
    case ListPrintDevice: r.title = "Print Device", r.y = 6, r.width = 12, r.items = device.data(), r.count = 5, r.hotLetters = "P123F"; break;
    default: return 0;
  }
  return runRemembered(ed, r, kind);
}

int PickDirectoryEntry(Editor& ed, const std::string& pattern, const std::vector<std::string>& names, int selection) {
  // Names keep their length here, so the items are as wide as the longest one (cut at the
  // screen's edge) rather than DOS's 13 characters; the pattern is the title.
  std::vector<u8> items;
  std::size_t longest = 0;
  for (const std::string& n : names) {
    // The length must fit in one byte, so a name of 300 characters is cut to 255. The item keeps
    // its number, and item n is still names[n − 1].
    std::size_t k = std::min<std::size_t>(n.size(), 255);
    items.push_back(static_cast<u8>(k));
    items.insert(items.end(), n.begin(), n.begin() + static_cast<std::ptrdiff_t>(k));
    longest = std::max(longest, k);
  }
  MenuRecord r;
  r.title = pattern.c_str();
  r.x = 10;
  r.y = 1;
  r.width = static_cast<u16>(longest);
  r.items = items.data();
  r.count = static_cast<u16>(names.size());
  r.wrap = 0;
  // Only the lower bound is needed here; RunMenu brings a selection beyond the last name back to
  // it.
  r.selection = static_cast<u16>(std::max(1, selection));
  return RunMenu(ed, r);
}

s16 EscapeCommand(Editor& ed) { return ed.set.EscapeMenu ? MainMenu(ed) : 1; }

s16 MainMenu(Editor& ed) {
  u8 before = ed.screen.out.attr;
  if (!OpenPopup(ed, 1, 2, 80, 4, 0, "")) {
    OutOfMemory(ed);
    return 0x80;
  }
  // Taken before recording is suspended and the last entry dropped, and handed to MacroMenuFixup
  // at the end.
  long recordedAt = MacroMenuStart(ed);
  // Recording is switched off while the menu is open so that the keys used to move around in it
  // stay out of the macro. It is resumed after the choice has been posted.
  bool suspended = ed.macros.recording && !ed.macros.playing;
  if (suspended) {
    ed.macros.recording = 0;
    MacroDropLast(ed);
  }
  ed.menus.consumed = 0;
  SetCursorShape(ed, 0);
  // lastMenu is kept 1-based, current is 0-based: 3 opens on index 2, Block. A value of 0 opens on
  // File.
  int current = std::clamp<int>(ed.menus.lastMenu, 1, 9) - 1;
  auto drawTitle = [&](int m, bool selected) {
    GotoXY(ed, BarColumns[m], 1);
    ed.screen.out.attr = attr(ed, selected ? 11 : 10);
    PutStr(ed, BarTitles[m]);
  };
  GotoXY(ed, 1, 1);
  ed.screen.out.attr = attr(ed, 10);
  WriteChar(ed, ' ');
  for (const char* t : BarTitles) {
    PutStr(ed, t);
    PutChars(ed, ' ', 3);
  }
  ClearToEnd(ed);
  drawTitle(current, true);
  auto moveTo = [&](int m) {
    drawTitle(current, false);
    // Adding 9 keeps the remainder from going negative: left from File gives −1 + 9 = 8, Quit, and
    // right from Quit gives 18 % 9 = 0, File.
    current = (m + 9) % 9;
    drawTitle(current, true);
    PlaceCursor(ed, BarColumns[current], 1);
  };
  u8 chosen = cmd::NoCommand;
  bool openMenu = false, leave = false;
  while (!leave) {
    // Has to run before a pull-down opens, because RunMenu draws straight from the bytes changed
    // here.
    writeToggleMarks(ed);
    // Stays set across Left and Right, so the neighbouring pull-down opens in the next round
    // without another key.
    if (openMenu) {
      std::vector<u8>& items = pullDownItems(ed, current);
      const PullDown& p = pullDowns()[static_cast<std::size_t>(current)];
      MenuRecord r;
      r.x = p.x;
      // The bar's box covers rows 2 to 4, so the pull-down's top border lies on the bar's bottom
      // border.
      r.y = 4;
      r.width = p.width;
      r.items = items.data();
      r.count = static_cast<u16>(p.items.size());
      r.hotLetters = pullDownHotLetters(current).c_str();
      int n = runRemembered(ed, r, static_cast<std::size_t>(current));
      u8 closing = ed.menus.lists[static_cast<std::size_t>(current)].lastCommand;
      if (n > 0) {
        chosen = PullDownCommand(current, n - 1);
        leave = true;
      } else if (closing == cmd::CursorRight) {
        moveTo(current + 1);
      } else if (closing == cmd::CursorLeft) {
        moveTo(current - 1);
      } else if (closing == cmd::Escape) {
        // The first Esc only returns to the bar; a second one leaves it.
        openMenu = false;
      } else {
        leave = true;  // no memory for the pull-down
      }
      continue;
    }
    PlaceCursor(ed, BarColumns[current], 1);
    u8 c = menuCommand(ed);
    switch (c) {
      case cmd::BegFile: case cmd::BegLine: case cmd::BegScreen: case cmd::PageUp: moveTo(0); break;
      case cmd::EndFile: case cmd::EndLine: case cmd::EndScreen: case cmd::PageDown: moveTo(8); break;
      case cmd::CursorLeft: moveTo(current - 1); break;
      case cmd::CursorRight: moveTo(current + 1); break;
      case cmd::CursorDown: case cmd::CursorUp: case cmd::CReturn: openMenu = true; break;
      case cmd::SelfInsert: {
        u8 k = ToUpperChar(ed.loop.CurrentKey.ch);
        if (k == ' ') {
          moveTo(current + 1);
        } else if (const char* h = std::strchr(BarHotLetters, k); h && k) {
          // strchr also finds the terminating zero, at position 9, which is no title; the test of
          // k keeps a zero character out.
          moveTo(static_cast<int>(h - BarHotLetters));
          openMenu = true;
        }
        break;
      }
      case cmd::Escape: case cmd::MainMenu: leave = true; break;
      default: break;
    }
  }
  ClosePopup(ed);
  ed.screen.out.attr = before;
  ed.menus.lastMenu = static_cast<u8>(current + 1);
  SetCursorShape(ed, 1);
  ed.windows.statusRebuild = 1;
  // Without a choice the current key and the pending flag are left as they were.
  if (chosen != cmd::NoCommand) {
    ed.loop.CurrentKey.command = chosen;
    ed.loop.PendingCommand = 1;
  }
  if (suspended) ed.macros.recording = 1;
  else MacroMenuFixup(ed, chosen, recordedAt);
  return chosen;
}

int BuildFileList(Editor& ed, MenuRecord& r, FarPtr buffer, u16 size, FileListKind kind, char* chosenName) {
  StoreFile(ed);
  std::uint32_t used = 0;
  u16 count = 0, longest = 0;
  std::vector<std::string> names;
  FarPtr p = ed.files.current;
  for (u16 i = 0; i < ed.files.recordCount && p; ++i) {
    // The current file's record is taken from the working copy, the others from the far heap.
    FileRecord f = p == ed.files.current ? ed.files.cur : readFileRecord(ed, p);
    // The walk starts at the current file, so ListFiles can find an entry by counting steps. The
    // loop's limit of recordCount ends it after one round even if the records form a ring.
    p = f.next;
    bool take = kind == ListOfFiles ? f.type == TypeFile
                                    : f.type == TypeScratch && f.scratchFlag && f.lineCount > 0;
    if (!take) continue;
    std::size_t n = std::strlen(f.name);
    // A file item is a length byte, a modified mark, the name and a zero; a scratch item has no
    // mark. A five-letter file name takes 8 bytes, and its length byte holds 7.
    std::uint32_t itemSize = static_cast<std::uint32_t>(1 + n + (kind == ListOfFiles ? 2 : 1));
    // The list ends at the first name that does not fit; those already packed are still offered.
    if (used + itemSize > size || n + 2 > 255) break;
    u8* out = farBytes(ed.heap, buffer + used, itemSize);
    std::size_t at = 0;
    out[at++] = static_cast<u8>(n + (kind == ListOfFiles ? 2 : 1));
    if (kind == ListOfFiles) out[at++] = f.modified ? '*' : ' ';
    std::memcpy(out + at, f.name, n);
    out[at + n] = 0;
    used += itemSize;
    names.emplace_back(f.name);
    longest = std::max<u16>(longest, static_cast<u16>(n));
    count++;
  }
  // No box is opened for an empty list. Callers treat −1 like a list left without a choice.
  if (count == 0) return -1;
  r.items = farBytes(ed.heap, buffer, used);
  r.width = static_cast<u16>(longest + 1);
  r.count = count;
  r.selection = 1;
  int n = RunMenu(ed, r);
  if (n > 0 && chosenName) {
    std::snprintf(chosenName, 80, "%s", names[static_cast<std::size_t>(n - 1)].c_str());
  }
  return n;
}

namespace {

// What the far heap can spare beside a full-screen pop-up, at most 65520 bytes.
std::uint32_t spareForList(Editor& ed) {
  std::uint32_t largest = LargestFree(ed.heap);
  // Room held back for the pop-up itself: 25 rows need 25 * 82 * 2 = 4100 bytes, so a largest
  // block of 60000 leaves 55900 for the list.
  std::uint32_t box = static_cast<std::uint32_t>(ed.screen.info.rows) * 82 * 2;
  if (largest <= box) return 0;
  // The cap keeps the size within the u16 that BuildFileList takes.
  return std::min<std::uint32_t>(largest - box, 65520);
}

// The list of files or of scratch buffers in a pop-up, built in what the far heap can
// spare: the chosen entry's number; 0 or less when none was chosen, none was there to
// list or the heap had no room.
int runFileList(Editor& ed, const char* title, FileListKind kind, char* name) {
  std::uint32_t size = spareForList(ed);
  if (!size) return 0;
  FarPtr buffer = FarAlloc(ed.heap, size);
  if (!buffer) return 0;
  MenuRecord r;
  r.title = title;
  r.x = 10;
  r.y = 1;
  r.wrap = 0;
  int n = BuildFileList(ed, r, buffer, static_cast<u16>(size), kind, name);
  // Freed only now because RunMenu reads the items from this buffer, and with the same size that
  // was allocated. The chosen name has already been copied out.
  FarFree(ed.heap, buffer, size);
  return n;
}

}  // namespace

bool PickScratchBuffer(Editor& ed, char* name) {
  return runFileList(ed, "Scratch Buffers", ListOfScratchBuffers, name) > 0;
}

s16 ListFiles(Editor& ed) {
  int n = runFileList(ed, "File List", ListOfFiles, nullptr);
  if (n <= 0) return 0;
  if (n == 1) return 1;
  // Item n lies n − 1 steps from the current file: item 3 takes two. A failed step gives up before
  // anything is activated.
  for (int i = 1; i < n; ++i)
    if (!NextFileRecord(ed, false)) return 0;
  return ActivateFile(ed) == 0;
}

s16 AsciiChart(Editor& ed) {
  // 2816 is 256 items of 11 bytes.
  std::uint32_t need = 2816 + granule(static_cast<std::uint32_t>(ed.screen.info.rows) * 13 * 2);
  if (LargestFree(ed.heap) < need) return 0;
  std::vector<u8> items(2816);
  for (int c = 0; c < 256; ++c) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d  %02X   ", c, c);
    std::memcpy(items.data() + c * 11, text, 10);
    // The character is stored apart from the formatted text, because code 0 would end a string.
    // The format fills 10 bytes, so code 65 gives " 65  41   A".
    items[static_cast<std::size_t>(c * 11 + 10)] = static_cast<u8>(c);
  }
  MenuRecord r;
  r.title = "Dec Hex Chr";
  r.x = 10;
  r.y = 1;
  r.width = 11;
  r.fixedWidth = 11;
  r.items = items.data();
  r.count = 256;
  r.wrap = 0;
  r.selection = 1;
  int n = RunMenu(ed, r);
  if (n > 0) {
    // Items count from 1 and codes from 0: item 66 is code 65.
    u8 c = static_cast<u8>(n - 1);
    // Nothing is entered when EnsureLine fails. The Insert setting decides between InsertChar and
    // PutChar.
    if (EnsureLine(ed)) ed.set.Insert ? InsertChar(ed, c) : PutChar(ed, c);
  }
  return 1;
}

// Two pull-down items post cmd::ListFiles and cmd::AsciiChart, so these entries serve the menu as
// well as the keys.
void AddMenuCommands(Editor& ed) {
  ed.commands[cmd::AsciiChart] = AsciiChart;
  ed.commands[cmd::Escape] = EscapeCommand;
  ed.commands[cmd::MainMenu] = MainMenu;
  ed.commands[cmd::Help] = HelpCommand;
  ed.commands[cmd::ListFiles] = ListFiles;
}

}  // namespace tavlo
