// Keyboard macros: the tables, recording with its limit, assignment to a key, playback
// with its jumps, the scrap macro and the pause.
#include "texteditor/macros.h"

#include <cstring>
#include <vector>

#include "texteditor/commands.h"
#include "texteditor/keyboard.h"
#include "texteditor/keytables.h"
#include "texteditor/macrofile.h"
#include "texteditor/menus.h"
#include "texteditor/popups.h"

namespace tavlo {

namespace {

u16 get16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
void put16(u8* p, u16 v) {
  p[0] = static_cast<u8>(v & 0xFF);
  p[1] = static_cast<u8>(v >> 8);
}

bool takesCharacter(u8 command) { return command == cmd::SelfInsert || command == cmd::IsCursorChar; }
bool isJump(u8 command) { return command >= cmd::JFalse && command <= cmd::Jump; }

// The offset of the entry for (key, prefix) among the first `used` bytes of a table, or
// −1. The walk ends at an end mark or at an entry that would run past the used bytes.
long findEntry(const u8* table, std::size_t used, u16 key, u16 prefix) {
  std::size_t at = 0;
  while (at + MacroEntryHeader <= used) {
    u16 length = get16(table + at);
    if (length & 0x8000) break;
    if (at + MacroEntryHeader + length > used) break;
    if (get16(table + at + 2) == key && get16(table + at + 4) == prefix) return static_cast<long>(at);
    at += MacroEntryHeader + length;
  }
  return -1;
}

std::size_t usedBytes(const Editor& ed) { return MacroTableSize - ed.macros.MacroFree; }

void startPlayback(Editor& ed, const u8* code, u16 length) {
  MacroState& m = ed.macros;
  std::memcpy(m.playCode.data(), code, length);
  m.MacroLen = length;
  m.MacroPos = 0;
  m.playing = 1;
}

// The recording abandoned: a cut-off sequence of commands is not kept as the scrap macro.
void abandonRecording(Editor& ed) {
  ed.macros.recording = 0;
  ed.macros.recordLength = 0;
  ed.windows.statusRebuild = 1;
}

// The key a new recording is assigned to: the key index, ScrapKey for the scrap macro,
// or −1 when the assignment was cancelled.
long askRecordingKey(Editor& ed) {
  ShowMessage(ed, "Assign to what key: (<Enter> for scrap, <Esc> to cancel)");
  for (;;) {
    u16 index = TranslateKey(ed, 2);
    if (index == OrdinaryKey) continue;
    u8 command = ed.loop.CurrentKey.command;
    if (command == cmd::CReturn) return ScrapKey;
    if (command == cmd::Escape) break;
    if (index >= ed.keys.KeyTable.size()) continue;
    if (command == cmd::SelfInsert || command == cmd::NoCommand) return index;
    int answer = AskYesNo(ed, "Overlay existing command");
    if (answer == 1) return index;
    if (answer == 2) {
      ShowMessage(ed, "Assign to what key: (<Enter> for scrap, <Esc> to cancel)");
      continue;
    }
    break;
  }
  ShowMessage(ed, "Macro assignment cancelled");
  ed.windows.keepMessage = 1;
  return -1;
}

}  // namespace

const u8 BuiltinMacros[] = {
    // ^]: opens the file whose name is under the cursor.
    10, 0, 0x1C, 0x01, 0, 0, 149, 58, 156, 6, 0, 48, 67, 60, 44, 150,
    // Alt-F, Alt-P, Alt-Q: the File, Print and Quit menus.
    3, 0, 0x21, 0, 0, 0, 120, 40, 'f',
    3, 0, 0x19, 0, 0, 0, 120, 40, 'p',
    3, 0, 0x10, 0, 0, 0, 120, 40, 'q',
    // Alt-=: searches for the word under the cursor.
    7, 0, 0x83, 0, 0, 0, 58, 192, 48, 107, 60, 44, 44,
    // An entry no key selects, then the end mark.
    1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x10,
    0xFF, 0xFF,
};
const std::size_t BuiltinMacrosSize = sizeof BuiltinMacros;

void ClearMacros(Editor& ed) {
  ed.macros.UserMacros.fill(0xFF);
  ed.macros.MacroFree = MacroTableSize;
  ed.macros.playing = 0;
  ed.macros.paused = 0;
}

void MacroStop(Editor& ed) {
  ed.macros.playing = 0;
  ed.macros.recording = 0;
  ed.macros.paused = 0;
}

int LookupMacro(const Editor& ed, u16 key) {
  u16 prefix = ed.keys.MacroPrefix;
  if (findEntry(ed.macros.UserMacros.data(), usedBytes(ed), key, prefix) >= 0) return 0;
  if (findEntry(BuiltinMacros, BuiltinMacrosSize, key, prefix) >= 0) return 1;
  return 2;
}

bool MacroCodeSound(const u8* code, std::size_t length) {
  // First the commands' starts, then every jump against them.
  std::vector<bool> starts(length + 1, false);
  starts[length] = true;
  for (std::size_t at = 0; at < length;) {
    u8 c = code[at];
    if (c >= CommandCount) return false;
    starts[at] = true;
    std::size_t size = takesCharacter(c) ? 2 : isJump(c) ? 3 : 1;
    if (at + size > length) return false;
    at += size;
  }
  for (std::size_t at = 0; at < length;) {
    u8 c = code[at];
    if (isJump(c)) {
      long target = static_cast<long>(at + 1) + static_cast<s16>(get16(code + at + 1));
      if (target < 0 || target > static_cast<long>(length) || !starts[static_cast<std::size_t>(target)]) return false;
    }
    at += takesCharacter(c) ? 2 : isJump(c) ? 3 : 1;
  }
  return true;
}

bool MacroFetch(Editor& ed, u8 mode, u8& command, u8& ch) {
  MacroState& m = ed.macros;
  m.jumpFetched = 0;
  for (;;) {
    if (!m.playing) return false;
    if (m.MacroPos >= m.MacroLen) {
      m.playing = 0;
      return false;
    }
    u16 start = m.MacroPos;
    u8 c = m.playCode[m.MacroPos++];
    std::size_t operands = takesCharacter(c) ? 1 : isJump(c) ? 2 : 0;
    if (m.MacroPos + operands > m.MacroLen) {  // an operand cut off: nothing to run
      m.playing = 0;
      return false;
    }
    if (takesCharacter(c)) ch = m.playCode[m.MacroPos++];
    if (isJump(c)) {
      if (mode != 0) {
        m.MacroPos = static_cast<u16>(m.MacroPos + 2);
        continue;
      }
      m.jumpFetched = 1;
    }
    command = c;
    if (mode == 0) m.fetchedAt = start;
    if (m.MacroPos >= m.MacroLen && !m.jumpFetched) {
      m.playing = 0;
      m.justEnded = 1;
    }
    return true;
  }
}

bool CheckRecordLength(Editor& ed) {
  if (ed.macros.recordLength < RecordLimit) return true;
  abandonRecording(ed);
  ErrorBox(ed, "Macro too long");
  return false;
}

bool RecordByte(Editor& ed, u8 b) {
  if (ed.macros.skipNext) {
    ed.macros.skipNext = 0;
    return true;
  }
  if (!CheckRecordLength(ed)) return false;
  ed.macros.recordCode[ed.macros.recordLength++] = b;
  return true;
}

bool MacroAppend(Editor& ed, u8 command, u8 ch) {
  // A jump pressed as a key has no offset to record: it does nothing outside a macro.
  if (isJump(command)) return true;
  if (!RecordByte(ed, command)) return false;
  if (takesCharacter(command) && !RecordByte(ed, ch)) return false;
  return true;
}

bool MacroStart(Editor& ed, u16 keyIndex, u16 prefix) {
  const u8* table = nullptr;
  long at = findEntry(ed.macros.UserMacros.data(), usedBytes(ed), keyIndex, prefix);
  if (at >= 0) {
    table = ed.macros.UserMacros.data();
  } else {
    at = findEntry(BuiltinMacros, BuiltinMacrosSize, keyIndex, prefix);
    if (at < 0) return false;
    table = BuiltinMacros;
  }
  const u8* entry = table + at;
  u16 length = get16(entry);
  if (length == 0) return false;
  MacroState& m = ed.macros;
  if (m.recording && !m.paused) {
    if (m.recordLength + length > RecordLimit) {
      abandonRecording(ed);
      ErrorBox(ed, "Macro too long");
      return false;
    }
    std::memcpy(m.recordCode.data() + m.recordLength, entry + MacroEntryHeader, length);
    m.recordLength = static_cast<u16>(m.recordLength + length);
  }
  startPlayback(ed, entry + MacroEntryHeader, length);
  return true;
}

s16 StoreRecording(Editor& ed) {
  MacroState& m = ed.macros;
  if (m.recordKey == ScrapKey) return 0;
  u8* table = m.UserMacros.data();
  std::size_t used = usedBytes(ed);
  long at = findEntry(table, used, m.recordKey, ed.keys.MacroPrefix);
  std::size_t old = at >= 0 ? MacroEntryHeader + get16(table + at) : 0;
  // The macro it replaces stays when the new one does not fit even in its room.
  if (m.recordLength + MacroEntryHeader + 2u > m.MacroFree + old) {
    ErrorBox(ed, "Macro table full");
    return 0;
  }
  if (at >= 0) {
    auto from = static_cast<std::size_t>(at);
    std::memmove(table + from, table + from + old, used - from - old);
    used -= old;
    std::memset(table + used, 0xFF, MacroTableSize - used);
  }
  put16(table + used, m.recordLength);
  put16(table + used + 2, m.recordKey);
  put16(table + used + 4, 0);
  std::memcpy(table + used + MacroEntryHeader, m.recordCode.data(), m.recordLength);
  m.MacroFree = static_cast<u16>(MacroTableSize - (used + MacroEntryHeader + m.recordLength));
  return 1;
}

s16 MacroRecord(Editor& ed) {
  MacroState& m = ed.macros;
  if (m.recording) {
    m.recording = 0;
    m.paused = 0;
    ed.windows.statusRebuild = 1;
    return StoreRecording(ed);
  }
  long key = askRecordingKey(ed);
  if (key < 0) return 0;
  if (key != ScrapKey) ed.keys.KeyTable[static_cast<std::size_t>(key)] = cmd::MacroKey;
  m.recordKey = static_cast<u16>(key);
  m.recordLength = 0;
  m.skipNext = 0;
  m.recording = 1;
  ed.windows.statusRebuild = 1;
  return 1;
}

void MacroRecordKey(Editor& ed) { MacroRecord(ed); }

s16 ExecuteScrap(Editor& ed) {
  MacroState& m = ed.macros;
  if (m.recording || m.playing) return ErrorBox(ed, "Macro recording on or macro already active");
  ed.loop.MacroStartKey = ed.loop.CurrentKey;
  ed.loop.MacroStartKey.command = cmd::ExecuteScrap;
  if (m.recordLength >= 1 && m.recordLength <= RecordLimit) startPlayback(ed, m.recordCode.data(), m.recordLength);
  return m.playing;
}

s16 MacroPause(Editor& ed) {
  MacroState& m = ed.macros;
  if ((!m.playing && !m.recording) || m.paused) return 0;
  ed.windows.statusRebuild = 1;
  m.paused = 1;
  return 1;
}

namespace {

// Takes or steps over the jump just fetched; a key bound to a jump does nothing.
s16 jump(Editor& ed, bool taken) {
  MacroState& m = ed.macros;
  s16 result = ed.loop.LastResult;
  if (!m.jumpFetched || !m.playing) return result;
  m.jumpFetched = 0;
  long at = m.MacroPos;
  long next = taken ? at + static_cast<s16>(get16(m.playCode.data() + at)) : at + 2;
  if (next < 0 || next >= m.MacroLen) {
    // Off either end of the code: the macro is over, and RepeatCmd repeats the macro.
    m.playing = 0;
    ed.loop.LastCommand = ed.loop.MacroStartKey;
    return result;
  }
  m.MacroPos = static_cast<u16>(next);
  return result;
}

}  // namespace

s16 JFalse(Editor& ed) { return jump(ed, ed.loop.LastResult == 0); }
s16 JTrue(Editor& ed) { return jump(ed, ed.loop.LastResult != 0); }
s16 Jump(Editor& ed) { return jump(ed, true); }

void AddMacroCommands(Editor& ed) {
  ed.commands[cmd::MacroRead] = MacroRead;
  ed.commands[cmd::MacroWrite] = MacroWrite;
  ed.commands[cmd::ExecuteScrap] = ExecuteScrap;
  ed.commands[cmd::MacroPause] = MacroPause;
  ed.commands[cmd::JFalse] = JFalse;
  ed.commands[cmd::JTrue] = JTrue;
  ed.commands[cmd::Jump] = Jump;
}

void MacroDropLast(Editor& ed) {
  // The menu's own command, recorded just before it ran.
  MacroState& m = ed.macros;
  if (m.recordLength > 0 && m.recordCode[m.recordLength - 1] == ed.loop.CommandByte) --m.recordLength;
}

long MacroMenuStart(const Editor& ed) {
  // The played macro's code lies at the end of the recording (nothing is recorded while
  // it plays).
  const MacroState& m = ed.macros;
  if (!m.recording || !m.playing || m.paused || m.recordLength < m.MacroLen || m.fetchedAt >= m.MacroLen) return -1;
  long at = m.recordLength - m.MacroLen + m.fetchedAt;
  u8 c = m.recordCode[static_cast<std::size_t>(at)];
  return c == cmd::MainMenu || c == cmd::Escape ? at : -1;
}

void MacroMenuFixup(Editor& ed, u8 chosen, long start) {
  MacroState& m = ed.macros;
  if (start < 0) return;
  if (m.recording && !m.playing) {
    // The menu read the rest of the macro and then keys: neither is the command chosen.
    if (start <= m.recordLength) m.recordLength = static_cast<u16>(start);
    return;
  }
  // From the menu command to where playback stands now is what the menu used (skipped
  // jumps included): it becomes the chosen command, and the recording goes on with the
  // part not yet played.
  if (m.recordLength < m.MacroLen || m.fetchedAt > m.MacroPos) return;
  std::size_t base = m.recordLength - m.MacroLen;
  std::size_t from = base + m.fetchedAt, to = base + m.MacroPos;
  if (to > m.recordLength || (m.recordCode[from] != cmd::MainMenu && m.recordCode[from] != cmd::Escape)) return;
  std::size_t keep = chosen == cmd::NoCommand || chosen == cmd::MacroRecord ? 0 : 1;
  if (keep) m.recordCode[from] = chosen;
  std::memmove(m.recordCode.data() + from + keep, m.recordCode.data() + to, m.recordLength - to);
  m.recordLength = static_cast<u16>(m.recordLength - (to - from - keep));
}

}  // namespace tavlo
