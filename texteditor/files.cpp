// Opening files by name, reading text files into line lists, and quitting files.
#include "texteditor/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "texteditor/commands.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/prompt.h"
#include "texteditor/records.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

int OpenFileRecord(Editor& ed, const char* name, char* firstName) {
  if (!FindOrCreate(ed, name, TypeFile)) return -6;
  if (firstName && !firstName[0]) std::snprintf(firstName, 80, "%s", name);
  return 0;
}

int LoadFileList(Editor& ed, char* text, u8 flags) {
  char first[80] = {};
  bool named = false, outOfMemory = false;
  char* cursor = text;
  if (flags & 0x80) ed.fileio.LastFileNames[0] = 0;
  while (char* word = NextToken(cursor)) {
    std::size_t len = std::strlen(word);
    if (len > 2 && word[0] == '-') {
      char option = static_cast<char>(word[1] & ~0x20);
      if (option == 'N') {
        ed.fileio.gotoLine = static_cast<u16>(ParseNumber(word + 2));
        continue;
      }
      if (option == 'L' || option == 'E') continue;  // macro files come with the macros
    }
    if (flags & 0x80) {
      std::size_t have = std::strlen(ed.fileio.LastFileNames);
      if (have + (have ? 1 : 0) + len <= 79) {
        if (have) std::strcat(ed.fileio.LastFileNames, " ");
        std::strcat(ed.fileio.LastFileNames, word);
      }
    }
    if (len >= 80) {
      ErrorBox(ed, "Open error.");
      continue;
    }
    struct stat st {};
    bool exists = stat(word, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
      ErrorBox(ed, "Open error.");
      continue;
    }
    if (OpenFileRecord(ed, word, first) != 0) {
      outOfMemory = true;
      break;
    }
    named = true;
    if (!exists) {
      ed.files.cur.isNew = 1;
      ed.files.cur.attributes = 0;
    } else if (access(word, W_OK) != 0) {
      ed.files.cur.attributes = 1;
    }
  }
  if (named) {
    int r = ActivateByName(ed, first);
    if (ed.fileio.gotoLine) {
      GotoLineNo(ed, ed.fileio.gotoLine);
      ed.fileio.gotoLine = 0;
    }
    return r;
  }
  return outOfMemory ? -6 : -1;
}

int ActivateByName(Editor& ed, const char* name) {
  FindFileByName(ed, name);
  return ActivateFile(ed);
}

int ActivateFile(Editor& ed) {
  FileRecord& f = ed.files.cur;
  ed.windows.allRows = ed.windows.statusRebuild = 1;
  if (f.loaded) {
    LoadLine(ed);
    return 0;
  }
  int result = 0;
  if (!f.isNew) {
    if (ed.loop.GlobalOp) return 1;
    result = LoadTextFile(ed, f.name);
    if (result == -2) {
      ForceQuitFile(ed);
      return -2;
    }
    if (result == -6) ed.files.cur.partial = 1;
    if (ed.files.cur.attributes & 1) ShowMessage(ed, "File is READONLY");
  }
  FileRecord& g = ed.files.cur;
  if (g.lineCount == 0) {
    g.loaded = 1;
    if (!InsertLineAfter(ed, 0, nullptr)) result = -6;
  }
  g.modified = 0;
  g.loaded = 1;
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

int LoadTextFile(Editor& ed, const char* name) {
  std::FILE* in = std::fopen(name, "rb");
  if (!in) {
    ErrorBox(ed, "Open error.");
    return -2;
  }
  ShowMessage(ed, "Loading...");
  std::vector<u8> data;
  u8 buf[65536];
  bool readError = false;
  for (;;) {
    std::size_t n = std::fread(buf, 1, sizeof buf, in);
    data.insert(data.end(), buf, buf + n);
    if (n < sizeof buf) {
      readError = std::ferror(in) != 0;
      break;
    }
  }
  std::fclose(in);
  if (readError) ErrorBox(ed, "Read error.");
  ed.files.cur.loaded = 1;
  int result = 0;
  bool split = false;
  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t reach = std::min<std::size_t>(data.size() - at, 1001);
    std::size_t lf = 0;
    bool found = false;
    for (; lf < reach; ++lf)
      if (data[at + lf] == '\n') {
        found = true;
        break;
      }
    std::size_t len, next;
    if (found) {
      len = lf;
      if (len > 0 && data[at + len - 1] == '\r') --len;
      next = at + lf + 1;
    } else if (data.size() - at > 1000) {
      len = 1000;
      next = at + 1000;
      split = true;
    } else {
      len = data.size() - at;
      next = data.size();
      if (len > 0 && data[at + len - 1] == 0x1A) --len;
      if (len == 0) break;
    }
    if (!InsertLineAfter(ed, static_cast<u16>(len), data.data() + at)) {
      result = -6;
      break;
    }
    StepNext(ed);
    at = next;
  }
  if (result == -6) ErrorBox(ed, "Entire file NOT loaded");
  else if (split) ErrorBox(ed, "Long lines split");
  return result;
}

s16 EditFile(Editor& ed) {
  for (;;) {
    char answer[80];
    if (AskLine(ed, "File(s) to edit:", answer, ed.fileio.LastFileNames, 80, false) < 0) return 0;
    int r = LoadFileList(ed, answer, ed.set.PromptFlags);
    if (r == 0) return 1;
    if (r == -6) return 0;
  }
}

s16 NextFile(Editor& ed) { return NextFileRecord(ed, false) && ActivateFile(ed) == 0; }
s16 PrevFile(Editor& ed) { return NextFileRecord(ed, true) && ActivateFile(ed) == 0; }

s16 ForceQuitFile(Editor& ed) {
  if (ed.files.fileCount == 1) {
    OneWindow(ed);
    if (ed.set.AskForNewFiles && !ed.loop.GlobalOp) ed.loop.RestartFlag = 1;
  }
  std::string m = std::string("Quitting ") + ed.files.cur.name;
  ShowMessage(ed, m.c_str());
  u16 id = ed.files.cur.id;
  FarPtr kill = ed.files.cur.killBuffer;
  if (kill) CloseFile(ed, readFileRecord(ed, kill).id);
  CloseFile(ed, id);
  return 1;
}

// The questions about unsaved changes come with the save commands; until then a modified
// file is not quit.
s16 QuitFile(Editor& ed) {
  if (!StoreFile(ed)) return 0;
  if (!ed.files.cur.modified) return ForceQuitFile(ed);
  return 0;
}

s16 ExitFile(Editor& ed) { return QuitFile(ed); }

static s16 quitEverything(Editor& ed, s16 (*perFile)(Editor&)) {
  if (!StoreFile(ed)) return 0;
  if (!AnyModified(ed)) {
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

s16 GlobalExit(Editor& ed) { return quitEverything(ed, ExitFile); }
s16 QuitAll(Editor& ed) { return quitEverything(ed, QuitFile); }

void AddFileCommands(Editor& ed) {
  ed.commands[67] = EditFile;
  ed.commands[68] = ExitFile;
  ed.commands[71] = GlobalExit;
  ed.commands[73] = QuitAll;
  ed.commands[76] = NextFile;
  ed.commands[77] = QuitFile;
  ed.commands[78] = PrevFile;
  ed.commands[79] = ForceQuitFile;
}

}  // namespace tavlo
