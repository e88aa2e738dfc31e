// A small editor for tests: a heap of a chosen size, the headless backend, the shipped
// key tables and one window, with files made from lines given in the test.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "textscreen/headless.h"
#include "texteditor/commands.h"
#include "texteditor/editor.h"
#include "texteditor/keytables.h"
#include "texteditor/linestore.h"
#include "texteditor/macros.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/windows.h"

namespace tavlo {

// Typed text as key words, then Enter: the answer to a prompt.
inline std::vector<textscreen::KeyWord> typedAnswer(const std::string& text) {
  std::vector<textscreen::KeyWord> v;
  for (char c : text) v.push_back(textscreen::typedCharWord(static_cast<u8>(c)));
  v.push_back(textscreen::keys::Enter);
  return v;
}

// A macro table entry's bytes: length, key, prefix, code.
inline std::vector<u8> macroEntry(u16 key, const std::vector<u8>& code, u16 prefix = 0) {
  auto n = static_cast<u16>(code.size());
  std::vector<u8> e = {static_cast<u8>(n & 0xFF), static_cast<u8>(n >> 8), static_cast<u8>(key & 0xFF),
                       static_cast<u8>(key >> 8),  static_cast<u8>(prefix & 0xFF), static_cast<u8>(prefix >> 8)};
  e.insert(e.end(), code.begin(), code.end());
  return e;
}

struct TestEditor {
  std::unique_ptr<Editor> owned = std::make_unique<Editor>();
  Editor& ed = *owned;
  textscreen::HeadlessTerminal term;

  explicit TestEditor(std::uint16_t paragraphs = 0x1000) {
    ed.dos.available = paragraphs;
    HeapInit(ed.heap, ed.dos, 0);
    ed.backend = textscreen::headlessBackend(term);
    ed.keys.KeyTable = DefaultKeyTable();
    ed.keys.TwoKeyTable = DefaultTwoKeyTable();
    ed.keys.EnhancedMode = 0x10;
    ed.block.tracking = 1;
    ed.block.type = 4;
    BuildCommandTable(ed);
    ScreenInit(ed);
  }

  // A loaded file of these lines, current, cursor on line 1; with a window on first use.
  u16 open(const char* name, std::initializer_list<const char*> lines) {
    u16 id = CreateFile(ed, name, TypeFile);
    FileRecord& f = ed.files.cur;
    f.loaded = 1;
    for (const char* l : lines) {
      InsertLineAfter(ed, static_cast<u16>(std::strlen(l)), reinterpret_cast<const u8*>(l));
      StepNext(ed);
    }
    f.modified = 0;
    SetLineNo(ed, 1);
    LoadLine(ed);
    if (ed.windows.count == 0) NewWindow(ed, 1, 1, 80, 25);
    else SaveWindowView(ed);
    return id;
  }

  // A file of these lines (any bytes), cursor at line and column; before, when given,
  // runs once the lines are stored and before the cursor line is loaded (settings that
  // change how a line is loaded, such as TabsExpand, take effect then).
  u16 openAt(const char* name, const std::vector<std::string>& lines, u16 lineNo = 1, u16 column = 1,
             const std::function<void(Editor&)>& before = {}) {
    u16 id = open(name, {});
    for (const std::string& l : lines) {
      InsertLineAfter(ed, static_cast<u16>(l.size()), reinterpret_cast<const u8*>(l.data()));
      StepNext(ed);
    }
    ed.files.cur.modified = 0;
    if (before) before(ed);
    GotoLineNo(ed, lineNo);
    SetColumn(ed, column);
    return id;
  }

  struct Macro {
    u16 key;  // a key without prefix, below KeyTable's size
    std::vector<u8> code;
  };
  // The macro table holds these macros alone, each played by its key.
  void setMacros(const std::vector<Macro>& macros) {
    std::vector<u8> table;
    for (const Macro& m : macros) {
      std::vector<u8> e = macroEntry(m.key, m.code);
      table.insert(table.end(), e.begin(), e.end());
      ed.keys.KeyTable[m.key] = cmd::MacroKey;
    }
    std::copy(table.begin(), table.end(), ed.macros.UserMacros.begin());
    ed.macros.MacroFree = static_cast<u16>(MacroTableSize - table.size());
  }

  std::string line() const { return std::string(ed.line.text.begin(), ed.line.text.begin() + ed.line.length); }

  // The stored text of line n (1-based) of the current file.
  std::string stored(u16 n) {
    FarPtr p = ed.files.cur.sentinel;
    for (u16 i = 0; i < n; ++i) p = nodeNext(ed, p);
    return std::string(reinterpret_cast<const char*>(nodeText(ed, p)), nodeLength(ed, p) & 0x7FFF);
  }

  void typeInto(const char* text) {
    std::size_t n = std::strlen(text);
    std::memcpy(ed.line.text.data(), text, n);
    ed.line.length = static_cast<u16>(n);
    ed.line.dirty = 1;
  }
};

}  // namespace tavlo
