// Opening files by name (wildcards, default extensions, new files), reading text files
// into line lists in chunks, and the file commands: edit, next and previous, rename,
// insert and write, save and quit.
#include "texteditor/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "texteditor/commands.h"
#include "texteditor/dosfiles.h"
#include "texteditor/editcommands.h"
#include "texteditor/filenames.h"
#include "texteditor/linestore.h"
#include "texteditor/macrofile.h"
#include "texteditor/menus.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/savefile.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

// Turns typed names into file records and reads a file's text when it is first activated.
// LoadFileList takes a list of words, openNamed makes records for each, and only the first file
// opened is activated; the others are read when ActivateFile reaches them. LoadTextFile does the
// reading, chunk by chunk, for whole files and for ReadBlock's insertions. The commands work on
// ed.files.cur, the working copy of the current record, and return 1 when done and 0 when refused
// or abandoned. Inside, −6 stands for too little memory and −2 for a file that cannot be opened.
int OpenFileRecord(Editor& ed, const char* name, char* firstName) {
  if (!FindOrCreate(ed, name, TypeFile)) return -6;
  // The first name sticks, because LoadFileList activates that file after all the words are done.
  if (firstName && !firstName[0]) std::snprintf(firstName, 80, "%s", name);
  return 0;
}

namespace {

// The name of the open file that is this file on the disk under another name (a link, a
// hard link), so that both names edit one text; else the name itself.
std::string openNameOf(Editor& ed, const std::string& name) {
  struct stat st {};
  if (!ed.files.current || stat(name.c_str(), &st) != 0) return name;
  FarPtr p = ed.files.current;
  for (u16 i = 0; i < ed.files.recordCount; ++i) {
    FileRecord r = p == ed.files.current ? ed.files.cur : readFileRecord(ed, p);
    struct stat other {};
    if (r.type == TypeFile && stat(r.name, &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino)
      return r.name;
    p = r.next;
  }
  return name;
}

// A record for a file that exists, with its read-only attribute. 1, or −6.
int openExisting(Editor& ed, const std::string& typed, char* first) {
  std::string name = openNameOf(ed, typed);
  if (OpenFileRecord(ed, name.c_str(), first) != 0) return -6;
  u16 attributes = 0;
  DosGetAttributes(name.c_str(), attributes);
  ed.files.cur.attributes = attributes & AttrReadOnly;
  return 1;
}

bool isPlainFile(const std::string& name) {
  struct stat st {};
  // stat follows links, so a link to a plain file counts; directories, pipes and devices do not.
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens what one word names: 1 when a file was opened, 0 when none was (the reason was
// shown, or the pick cancelled), −6 when a record could not be created.
int openNamed(Editor& ed, const char* word, u8 wildcardMode, char* first) {
  std::string name, directory;
  int error = 0;
  if (!NormalizeName(word, name, directory, error)) {
    ErrorBox(ed, "Open error.");
    return 0;
  }
  if (HasWildcards(name.c_str())) {
    if (wildcardMode && HasWildcards(word)) {
      std::vector<FoundEntry> found = DosFindAll(directory, BaseName(name), false);
      if (found.empty()) {
        ErrorBox(ed, "Open error.");
        return 0;
      }
      int opened = 0;
      for (const FoundEntry& e : found) {
        std::string full = directory + e.name;
        if (full.size() > MaxNameLength) {
          ErrorBox(ed, "Open error.");
          continue;
        }
        if (openExisting(ed, full, first) < 0) return -6;
        opened = 1;
      }
      return opened;
    }
    std::string picked;
    if (!DirectoryPicker(ed, name, picked)) return 0;
    return openExisting(ed, picked, first);
  }
  if (isPlainFile(name)) return openExisting(ed, name, first);
  if (ExtensionPos(name.c_str()) == 0) {
    for (const char* ext : ed.set.DefaultExts) {
      if (!ext[0]) break;
      std::string candidate = name + ext;
      if (candidate.size() <= MaxNameLength && isPlainFile(candidate)) return openExisting(ed, candidate, first);
    }
  }
  // A new file: make sure the name and the directory can take one, without touching any
  // file that might appear there meanwhile.
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A name that is there but no plain file (a device, a pipe, a directory) says what it is.
    int e = errno;
    struct stat st {};
    bool there = stat(name.c_str(), &st) == 0;
    ErrorBox(ed, there ? OpenErrorText(ENOTSUP, NotRegularReason(st.st_mode)).c_str() : OpenErrorText(e).c_str());
    return 0;
  }
  close(fd);
  unlink(name.c_str());
  if (OpenFileRecord(ed, name.c_str(), first) != 0) return -6;
  ed.files.cur.isNew = 1;
  ed.files.cur.attributes = 0;
  return 1;
}

}  // namespace

int LoadFileList(Editor& ed, char* text, u8 flags) {
  bool fromCommandLine = flags & 0x80;
  u8 wildcardMode = flags & 0x7F;
  char first[80] = {};
  bool named = false, noRecord = false;
  if (fromCommandLine) ed.fileio.LastFileNames[0] = 0;
  char* cursor = text;
  char empty[1] = {0};
  char* word = NextToken(cursor);
  if (!word) {
    if (fromCommandLine) return -1;
    word = empty;  // lists the current directory to pick from
  }
  for (; word; word = NextToken(cursor)) {
    std::size_t len = std::strlen(word);
    if (len > 2 && word[0] == '-') {
      char option = static_cast<char>(word[1] & ~0x20);
      if (option == 'N') {
        char* end = nullptr;
        long n = std::strtol(word + 2, &end, 10);
        if (end == word + 2 || *end || n < 1) {
          ErrorBox(ed, (std::string("Bad line number: ") + word).c_str());
          continue;
        }
        ed.fileio.gotoLine = static_cast<u16>(std::clamp<long>(n, 0, 0xFFFF));
        continue;
      }
      if (option == 'L') {
        ReadMacroFile(ed, word + 2);
        continue;
      }
      if (option == 'E') {
        ReadScrapFile(ed, word + 2);
        continue;
      }
    }
    if (fromCommandLine) {
      std::size_t have = std::strlen(ed.fileio.LastFileNames);
      if (have + (have ? 1 : 0) + len <= 79) {
        if (have) std::strcat(ed.fileio.LastFileNames, " ");
        std::strcat(ed.fileio.LastFileNames, word);
      }
    }
    int r = openNamed(ed, word, wildcardMode, first);
    if (r < 0) {
      noRecord = true;
      break;
    }
    if (r > 0) named = true;
    if (word == empty) break;
  }
  if (named && first[0]) {
    int r = ActivateByName(ed, first);
    if (ed.fileio.gotoLine && ed.files.current) {
      GotoLineNo(ed, ed.fileio.gotoLine);
      SetCursorRow(ed, (ed.windows.cur.rows + 1) / 2);
    }
    ed.fileio.gotoLine = 0;
    return r;
  }
  ed.fileio.gotoLine = 0;
  return noRecord ? -6 : -1;
}

int ActivateByName(Editor& ed, const char* name) {
  FindFileByName(ed, name);
  return ActivateFile(ed);
}

// Returns 0 when the file is ready, 1 when it was left unread during a global command, −2 when it
// could not be opened and its record was closed, and −6 when memory ran out. A file already loaded
// only gets its current line loaded again.
int ActivateFile(Editor& ed) {
  FileRecord& f = ed.files.cur;
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  if (f.loaded) {
    LoadLine(ed);
    return 0;
  }
  int result = 0;
  if (!f.isNew) {
    // A global command only passes through the files, and one that was not read yet has no changes
    // to save, so it is not read just to be closed.
    if (ed.loop.GlobalOp) return 1;
    result = LoadTextFile(ed, f.name);
    if (result == -2) {
      ForceQuitFile(ed);
      return -2;
    }
    // Marks the file as incomplete, so that WriteBlock can refuse to put the part in place of the
    // whole.
    if (result == -6) ed.files.cur.partial = 1;
    if (ed.files.cur.attributes & 1) {
      ShowMessage(ed, "File is READONLY");
      ed.windows.keepMessage = 1;
    }
  }
  FileRecord& g = ed.files.cur;
  g.loaded = 1;
  // An open file has at least one line; a new or empty one gets a blank line here.
  if (g.lineCount == 0 && !InsertLineAfter(ed, 0, nullptr)) result = -6;
  // Cleared after the lines were put in, so that loading does not count as a change by the user.
  g.modified = 0;
  SetLineNo(ed, 1);
  if (g.lineNo == 0) g.lineNo = 1;
  if (g.isNew) {
    std::string m = std::string("Editing new file: ") + g.name;
    ShowMessage(ed, m.c_str());
    ed.windows.keepMessage = 1;
  }
  LoadLine(ed);
  return result;
}

namespace {

// The read buffer of one chunk: a quarter of the free far memory, at most 61440 bytes
// and the largest free block; 0 when that is 1000 bytes or less. Of up to four blocks of
// that size the last one is kept, so that the lines fill memory below it.
FarPtr takeChunk(Editor& ed, std::uint32_t& size) {
  // With 200000 bytes free in one block the chunk is 50000; from 245760 on the limit of 61440
  // holds. The mask rounds down to a multiple of 16.
  std::uint32_t s = std::min<std::uint32_t>({TotalFree(ed.heap) / 4, 61440, LargestFree(ed.heap)}) & ~15u;
  size = s;
  if (s <= 1000) return 0;
  FarPtr blocks[4] = {};
  int n = 0;
  for (; n < 4; ++n)
    if (!(blocks[n] = FarAlloc(ed.heap, s))) break;
  // With four blocks the first three go back at once, which leaves their room, below the chunk, to
  // the lines about to be stored.
  for (int i = 0; i + 1 < n; ++i) FarFree(ed.heap, blocks[i], s);
  return n ? blocks[n - 1] : 0;
}

}  // namespace

int LoadTextFile(Editor& ed, const char* name) {
  int fd = -1;
  std::string kind;
  // Only plain files: opening or reading a device or a pipe could wait for ever.
  if (int e = DosOpenRegular(name, 'r', fd, kind); e != 0) {
    ErrorBox(ed, OpenErrorText(e, kind).c_str());
    return -2;
  }
  ShowMessage(ed, "Loading...");
  ed.files.cur.loaded = 1;
  int result = 0;
  bool split = false, atEnd = false, firstChunk = true, readFailed = false;
  std::vector<u8> carry;
  u16 linesBefore = ed.files.cur.lineCount;
  while (!atEnd && result == 0) {
    std::uint32_t size = 0;
    FarPtr chunk = takeChunk(ed, size);
    if (!chunk || size <= carry.size()) {
      if (chunk) FarFree(ed.heap, chunk, size);
      result = -6;
      break;
    }
    if (!firstChunk) {
      char count[8];
      NumberToText(static_cast<u16>(ed.files.cur.lineCount - linesBefore), count);
      ShowMessage(ed, (std::string(count) + " lines read...").c_str());
    }
    firstChunk = false;
    u8* buf = farBytes(ed.heap, chunk, size);
    std::copy(carry.begin(), carry.end(), buf);
    std::size_t filled = carry.size(), want = size - carry.size(), got = 0;
    carry.clear();
    if (DosRead(fd, buf + filled, want, got) != 0) {
      ErrorBox(ed, "Read error.");
      atEnd = readFailed = true;
    }
    filled += got;
    if (got < want) atEnd = true;
    std::size_t at = 0;
    while (at < filled) {
      std::size_t left = filled - at, reach = std::min<std::size_t>(left, 1001);
      const u8* p = buf + at;
      const u8* lf = static_cast<const u8*>(std::memchr(p, '\n', reach));
      std::size_t len, used;
      if (lf) {
        len = static_cast<std::size_t>(lf - p);
        used = len + 1;
        if (len && p[len - 1] == '\r') --len;
      } else if (left >= 1002 && p[1000] == '\r' && p[1001] == '\n') {
        len = 1000;  // a full line with its CR LF stays one line
        used = 1002;
      } else if (left > 1001 || (left == 1001 && (atEnd || p[1000] != '\r'))) {
        // (A full line whose CR ends the chunk waits for the next one to see its LF.)
        len = used = 1000;
        split = true;
      } else if (!atEnd) {
        carry.assign(p, p + left);
        break;
      } else {
        len = used = left;
        if (len && p[len - 1] == 0x1A) --len;
        if (len == 0) break;
      }
      if (!InsertLineAfter(ed, static_cast<u16>(len), p)) {
        result = -6;
        break;
      }
      StepNext(ed);
      at += used;
    }
    FarFree(ed.heap, chunk, size);
  }
  close(fd);
  // What came before a read error is only part of the file: saving it would put the part
  // in place of the whole, so it counts as a file not entirely loaded.
  if (readFailed && result == 0) return -6;
  if (result == -6) ErrorBox(ed, "Entire file NOT loaded");
  else if (split) ErrorBox(ed, "Long lines split");
  return result;
}

s16 EditFile(Editor& ed) {
  for (;;) {
    char answer[80];
    if (AskLine(ed, "File(s) to edit:", answer, ed.fileio.LastFileNames, 80, false) < 0) return 0;
    int r = LoadFileList(ed, answer, ed.set.PromptFlags);
    // Any other result asks again with a new prompt, but a lack of memory ends the command.
    if (r == 0) return 1;
    if (r == -6) return 0;
  }
}

s16 NextFile(Editor& ed) { return NextFileRecord(ed, false) && ActivateFile(ed) == 0; }
s16 PrevFile(Editor& ed) { return NextFileRecord(ed, true) && ActivateFile(ed) == 0; }

namespace {

// Whether two names lead to one file on the disk (links and other spellings included).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat x {}, y {};
  // Device and inode together identify a file, whatever the path. If either name cannot be looked
  // up, the answer is no.
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Whether an open file or buffer has this name, or another open file is this file on the
// disk under another name.
bool nameInUse(Editor& ed, const std::string& name) {
  FarPtr p = ed.files.current;
  for (u16 i = 0; i < ed.files.recordCount; ++i) {
    FileRecord r = p == ed.files.current ? ed.files.cur : readFileRecord(ed, p);
    if (name == r.name) return true;
    if (r.type == TypeFile && p != ed.files.current && sameFile(name, r.name)) return true;
    p = r.next;
  }
  return false;
}

}  // namespace

bool IsOpenFile(Editor& ed, const std::string& name) {
  // A name typed relative to the current directory is compared in full: a new file open
  // in the editor is on no disk yet.
  std::string full, directory;
  int error = 0;
  if (!NormalizeName(name.c_str(), full, directory, error)) full = name;
  FarPtr p = ed.files.current;
  for (u16 i = 0; i < ed.files.recordCount; ++i) {
    FileRecord r = p == ed.files.current ? ed.files.cur : readFileRecord(ed, p);
    if (r.type == TypeFile && (name == r.name || full == r.name || sameFile(name, r.name))) return true;
    p = r.next;
  }
  return false;
}

s16 ChangeFilename(Editor& ed) {
  for (;;) {
    char answer[80];
    if (AskLine(ed, "New filename:", answer, ed.fileio.LastFileNames, 80, false) < 0) return 0;
    std::string name = answer;
    int r = ResolveName(ed, name);
    // A result of 1 goes on: a name that does not exist yet is a fine target, and it is kept as
    // typed.
    if (r == 2) continue;
    if (name.empty() || name.size() > MaxNameLength) {
      ErrorBox(ed, "Open error.");
      continue;
    }
    if (nameInUse(ed, name)) {
      ErrorBox(ed, "Filename already used.");
      continue;
    }
    u16 attributes = 0;
    if (r == 0) {
      if (DosGetAttributes(name.c_str(), attributes) != 0 || (attributes & AttrReadOnly)) {
        ErrorBox(ed, "Access denied");
        continue;
      }
      if (AskYesNo(ed, "Overlay existing file?") != 1) continue;
    }
    FileRecord& f = ed.files.cur;
    std::snprintf(f.name, sizeof f.name, "%s", name.c_str());
    // Stored after the name was changed, so that the record in far memory has the new one; the
    // tabs are then set from the new extension.
    StoreFile(ed);
    SetTabsByExt(ed);
    ed.files.cur.attributes = attributes & AttrReadOnly;
    // The text is not on the disk under this name yet, so it counts as changed even if it was
    // saved before.
    ed.files.cur.modified = 1;
    ed.windows.allRows = ed.windows.statusRebuild = 1;
    return 1;
  }
}

s16 ReadBlock(Editor& ed) {
  for (;;) {
    char answer[80];
    if (AskLine(ed, "File to insert:", answer, ed.fileio.LastFileNames, 80, false) < 0) return 0;
    std::string name = answer;
    int r = ResolveName(ed, name);
    if (r == 1) {
      ErrorBox(ed, "File not found.");
      continue;
    }
    if (r == 2) continue;
    // A name that cannot be read is refused before the cursor line is split for it.
    int probe = -1;
    std::string kind;
    if (int e = DosOpenRegular(name.c_str(), 'r', probe, kind); e != 0) {
      ErrorBox(ed, OpenErrorText(e, kind).c_str());
      continue;
    }
    DosClose(probe);
    FileRecord& f = ed.files.cur;
    if (!EnsureLine(ed) || !SplitLine(ed) || !FlushLine(ed)) return 0;
    u16 line = f.lineNo, row = f.cursorRow, before = f.lineCount;
    int result = LoadTextFile(ed, name.c_str());
    u16 added = static_cast<u16>(ed.files.cur.lineCount - before);
    SetLineNo(ed, line);
    if (ed.files.cur.lineNo != line) SetLineNo(ed, line);
    LoadLine(ed);
    ed.files.cur.cursorRow = row;
    if (added) {
      BlockState& b = ed.block;
      b.fileId = ed.files.cur.id;
      b.type = 1;
      b.beginLine = static_cast<u16>(line + 1);
      b.beginColumn = 1;
      b.endLine = static_cast<u16>(line + added);
      b.endColumn = 1001;
      b.anchorDropped = 0;
    }
    JoinLine(ed);
    ed.windows.allRows = 1;
    if (result != 0) continue;
    return 1;
  }
}

s16 WriteBlock(Editor& ed) {
  const BlockState& b = ed.block;
  u8 mode = (b.fileId && b.fileId == ed.files.cur.id && b.type <= 3) ? 1 : 0;
  if (!FlushLine(ed)) return 0;
  for (;;) {
    char answer[80];
    if (AskLine(ed, "File to write:", answer, ed.fileio.LastFileNames, 80, false) < 0) return 0;
    std::string name = answer;
    int r = ResolveName(ed, name);
    if (r == 2) continue;
    bool append = false;
    if (r == 0) {
      int choice = PickFrom(ed, ListChoose);
      if (choice == 0) continue;
      append = choice == 2;
      // Written over its own disk file, a file loaded in part would lose the rest, as a save would.
      if (!append && ed.files.cur.partial && sameFile(name, ed.files.cur.name)) {
        ErrorBox(ed, "Cannot save partial files");
        continue;
      }
    }
    // Written over a file being edited, or added to it, the block would be lost to that
    // file's next save.
    if (IsOpenFile(ed, name)) {
      ErrorBox(ed, "Filename already used.");
      continue;
    }
    ShowMessage(ed, (std::string("Writing: ") + name).c_str());
    if (ed.set.TabsOut) CompressForWrite(ed, mode);
    if (!WriteLines(ed, name, append, mode)) continue;
    return 1;
  }
}

s16 ForceQuitFile(Editor& ed) {
  if (ed.files.fileCount == 1) {
    OneWindow(ed);
    if (ed.set.AskForNewFiles && !ed.loop.GlobalOp) ed.loop.RestartFlag = 1;
  }
  std::string m = std::string("Quitting ") + ed.files.cur.name;
  ShowMessage(ed, m.c_str());
  // Edits of the cursor line that no memory was left to store go with the file.
  ed.line.dirty = 0;
  u16 id = ed.files.cur.id;
  FarPtr kill = ed.files.cur.killBuffer;
  if (kill) CloseFile(ed, readFileRecord(ed, kill).id);
  CloseFile(ed, id);
  return 1;
}

namespace {

// A file is changed when its record says so, or when its cursor line holds edits that the
// heap had no room to store (the quit commands still ask then, and a save writes them).
bool changed(Editor& ed) { return ed.files.cur.modified || ed.line.dirty; }

}  // namespace

s16 QuitFile(Editor& ed) {
  StoreFile(ed);
  if (!changed(ed)) return ForceQuitFile(ed);
  ed.windows.allRows = 1;
  RedrawWindow(ed);
  if (AskYesNo(ed, "Lose changes?") == 1) return ForceQuitFile(ed);
  return 0;
}

s16 ExitFile(Editor& ed) {
  StoreFile(ed);
  if (!changed(ed)) return ForceQuitFile(ed);
  // The question is asked over the file it is about, not over the one closed before it.
  ed.windows.allRows = 1;
  RedrawWindow(ed);
  switch (AskYesNo(ed, "Save changes?")) {
    case 1: return SaveFile(ed) ? ForceQuitFile(ed) : 0;
    case 2: return ForceQuitFile(ed);
    default: return 0;
  }
}

s16 SaveAndQuitFile(Editor& ed) { return SaveFile(ed) ? ForceQuitFile(ed) : 0; }

namespace {

s16 saveOrQuit(Editor& ed) { return changed(ed) ? SaveAndQuitFile(ed) : ForceQuitFile(ed); }

s16 quitEverything(Editor& ed, s16 (*perFile)(Editor&), bool endAtOnce) {
  StoreFile(ed);
  if (endAtOnce && !AnyModified(ed)) {
    ed.files.fileCount = 0;
    return 1;
  }
  ed.loop.GlobalOp = 1;
  while (ed.files.fileCount > 0) {
    if (ed.files.cur.type != TypeFile) NextFileRecord(ed, false);
    if (!perFile(ed)) {
      ed.loop.GlobalOp = 0;
      return 0;
    }
  }
  ed.loop.GlobalOp = 0;
  return 1;
}

}  // namespace

s16 GlobalExit(Editor& ed) { return quitEverything(ed, ExitFile, true); }
s16 QuitAll(Editor& ed) { return quitEverything(ed, QuitFile, true); }
s16 GlobalFile(Editor& ed) { return quitEverything(ed, saveOrQuit, false); }

s16 GlobalSave(Editor& ed) {
  StoreFile(ed);
  if (ed.files.current == 0) return 0;
  ed.loop.GlobalOp = 1;
  u16 start = ed.files.cur.id;
  do {
    if (ed.files.cur.type == TypeFile && changed(ed) && !SaveFile(ed)) {
      ed.loop.GlobalOp = 0;
      return 0;
    }
    if (!NextFileRecord(ed, false)) break;
  } while (ed.files.cur.id != start);
  ed.loop.GlobalOp = 0;
  return 1;
}

void AddFileCommands(Editor& ed) {
  ed.commands[cmd::ChangeFilename] = ChangeFilename;
  ed.commands[cmd::EditFile] = EditFile;
  ed.commands[cmd::Exit] = ExitFile;
  ed.commands[cmd::SaveAndQuitFile] = SaveAndQuitFile;
  ed.commands[cmd::GlobalExit] = GlobalExit;
  ed.commands[cmd::GlobalFile] = GlobalFile;
  ed.commands[cmd::QuitAll] = QuitAll;
  ed.commands[cmd::GlobalSave] = GlobalSave;
  ed.commands[cmd::NextFile] = NextFile;
  ed.commands[cmd::QuitFile] = QuitFile;
  ed.commands[cmd::PrevFile] = PrevFile;
  ed.commands[cmd::ForceQuitFile] = ForceQuitFile;
  ed.commands[cmd::ReadBlock] = ReadBlock;
  ed.commands[cmd::SaveFile] = SaveFile;
  ed.commands[cmd::WriteBlock] = WriteBlock;
}

}  // namespace tavlo
