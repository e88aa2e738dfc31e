// Macro files: the header check, the check of every entry before any of it is taken, the
// key bindings a file brings, and the write through a new file renamed over the old.
#include "texteditor/macrofile.h"

#include <array>
#include <cstring>
#include <string>

#include "texteditor/dosfiles.h"
#include "texteditor/filenames.h"
#include "texteditor/files.h"
#include "texteditor/keytables.h"
#include "texteditor/macros.h"
#include "texteditor/menus.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/savefile.h"

namespace tavlo {

namespace {

const char BadMacro[] = "Bad macro or incorrect macro version.";
const u8 Header[MacroHeaderSize] = {0xFF, 0xFF, 'J', 'U', 'B', MacroFileVersion & 0xFF, MacroFileVersion >> 8};

u16 get16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

// 1 a good header was read; 0 the file is empty (nothing is said); −1 an error box.
int readHeader(Editor& ed, int fd) {
  u8 header[MacroHeaderSize];
  std::size_t got = 0;
  if (DosRead(fd, header, sizeof header, got) != 0) {
    ErrorBox(ed, "Read error.");
    return -1;
  }
  if (got == 0) return 0;
  if (got < sizeof header || std::memcmp(header, Header, sizeof header) != 0) {
    ErrorBox(ed, BadMacro);
    return -1;
  }
  return 1;
}

// Reads up to room bytes behind a good header; −1 when the header or the read failed
// (after its message), else the count read.
long readBody(Editor& ed, const char* name, u8* buffer, std::size_t room) {
  int fd = -1;
  std::string kind;
  // Only a plain file: a named pipe would wait for ever, a device never ends.
  if (int e = DosOpenRegular(name, 'r', fd, kind); e != 0) {
    ErrorBoxNaming(ed, OpenErrorText(e, kind), name);
    return -1;
  }
  long result = -1;
  int header = readHeader(ed, fd);
  if (header > 0) {
    std::size_t got = 0;
    if (DosRead(fd, buffer, room, got) != 0) ErrorBox(ed, "Read error.");
    else result = static_cast<long>(got);
  }
  DosClose(fd);
  return result;
}

// Asks for a macro file's name until one is given: −1 on Esc, else what ResolveName
// says of it (0 an existing file, 1 none of that name).
int askMacroFile(Editor& ed, const char* question, std::string& name) {
  for (;;) {
    char answer[80];
    if (AskLine(ed, question, answer, ed.fileio.LastFileNames, 80, false) < 0) return -1;
    name = answer;
    int r = ResolveName(ed, name);
    if (r != 2) return r;
  }
}

}  // namespace

bool MacroDataSound(const u8* data, std::size_t length, std::size_t& used) {
  std::size_t at = 0;
  while (at < length) {
    if (at + 2 <= length && (get16(data + at) & 0x8000)) break;  // an end mark
    if (at + MacroEntryHeader > length) return false;
    std::size_t size = get16(data + at);
    const u8* code = data + at + MacroEntryHeader;
    if (at + MacroEntryHeader + size > length) return false;
    // A one-byte entry binds its key to that command: only the byte itself must be one.
    if (size == 1 ? code[0] >= CommandCount : !MacroCodeSound(code, size)) return false;
    at += MacroEntryHeader + size;
  }
  used = at;
  return true;
}

s16 ReadMacroFile(Editor& ed, const char* name) {
  std::array<u8, MacroTableSize> data;
  long got = readBody(ed, name, data.data(), data.size());
  if (got <= 0) return 0;
  if (MacroTableSize - got < 2) {
    ErrorBox(ed, "Invalid macro filesize.");
    return 0;
  }
  std::size_t used = 0;
  if (!MacroDataSound(data.data(), static_cast<std::size_t>(got), used)) {
    ErrorBox(ed, BadMacro);
    return 0;
  }
  // Only a file that is taken empties the table: a refused one leaves the macros as they were.
  ClearMacros(ed);
  MacroState& m = ed.macros;
  std::memcpy(m.UserMacros.data(), data.data(), used);
  m.MacroFree = static_cast<u16>(MacroTableSize - used);
  for (std::size_t at = 0; at < used;) {
    u16 length = get16(m.UserMacros.data() + at);
    u16 key = get16(m.UserMacros.data() + at + 2);
    if (key < ed.keys.KeyTable.size())
      ed.keys.KeyTable[key] = length == 1 ? m.UserMacros[at + MacroEntryHeader] : u8{cmd::MacroKey};
    at += MacroEntryHeader + length;
  }
  return 1;
}

s16 ReadScrapFile(Editor& ed, const char* name) {
  std::array<u8, MacroEntryHeader + RecordLimit> data;
  long got = readBody(ed, name, data.data(), data.size());
  if (got <= 0) return 0;
  auto n = static_cast<std::size_t>(got);
  std::size_t length = n >= MacroEntryHeader ? get16(data.data()) : 0;
  // The entry's length must be covered by what was read, and its code whole.
  if (n < MacroEntryHeader || MacroEntryHeader + length > n || !MacroCodeSound(data.data() + MacroEntryHeader, length)) {
    ErrorBox(ed, BadMacro);
    return 0;
  }
  MacroState& m = ed.macros;
  m.recordLength = static_cast<u16>(length);
  m.recordKey = get16(data.data() + 2);
  std::memcpy(m.recordCode.data(), data.data() + MacroEntryHeader, length);
  if (length) ed.keys.RunScrapAtStart = 1;
  return 1;
}

s16 MacroRead(Editor& ed) {
  for (;;) {
    std::string name;
    int r = askMacroFile(ed, "Macro file to read:", name);
    if (r < 0) return 0;
    if (r == 1) {
      ErrorBox(ed, "File not found.");
      continue;
    }
    return ReadMacroFile(ed, name.c_str());
  }
}

s16 MacroWrite(Editor& ed) {
  MacroState& m = ed.macros;
  if (m.MacroFree >= MacroTableSize) return ErrorBox(ed, "No macros defined.");
  for (;;) {
    std::string name;
    int r = askMacroFile(ed, "Macro file to write:", name);
    if (r < 0) return 0;
    // The prompt offers the edited file's own name: macro code written over a file open
    // here would take its text from the disk behind a buffer that counts as unchanged.
    if (r == 0 && IsOpenFile(ed, name)) {
      ErrorBox(ed, "Filename already used.");
      continue;
    }
    if (r == 0 && AskYesNo(ed, "Overlay existing file?") != 1) continue;
    std::size_t used = MacroTableSize - m.MacroFree;
    auto write = [&](int fd) -> u8 {
      std::size_t done = 0;
      if (DosWrite(ed, fd, Header, sizeof Header, done) != 0 || done != sizeof Header ||
          DosWrite(ed, fd, m.UserMacros.data(), used, done) != 0 || done != used) {
        ErrorBox(ed, "Write error.");
        return 0;
      }
      return 1;
    };
    bool openFailed = false;
    if (ReplaceFileWith(ed, name, write, false, &openFailed)) return 1;
    if (!openFailed) return 0;
  }
}

}  // namespace tavlo
