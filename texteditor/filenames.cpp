// Full names from typed ones, and the directory picker.
#include "texteditor/filenames.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "texteditor/dosfiles.h"
#include "texteditor/menus.h"
#include "texteditor/popups.h"
#include "texteditor/textutil.h"

namespace tavlo {

u8 NormalizeName(const char* text, std::string& name, std::string& directory, int& error) {
  error = 0;
  directory.clear();
  name.clear();
  std::vector<char> copy(text, text + std::strlen(text) + 1);
  char* cursor = copy.data();
  const char* token = NextToken(cursor);
  std::string word = token ? token : "";
  if (word.size() > MaxNameLength) return 0;
  std::string full;
  if (!word.empty() && word[0] == '/') {
    full = word;
  } else {
    std::vector<char> cwd(4096);
    if (!getcwd(cwd.data(), cwd.size())) {
      error = errno;
      return 0;
    }
    full = std::string(cwd.data()) + "/" + word;
  }
  bool endsInDots = word == ".." || word == "." || (word.size() >= 3 && word.compare(word.size() - 3, 3, "/..") == 0) ||
                    (word.size() >= 2 && word.compare(word.size() - 2, 2, "/.") == 0);
  std::vector<char> path(full.begin(), full.end());
  path.push_back(0);
  NormalisePath(path.data());
  name = path.data();
  if (name.empty()) name.assign(1, '/');  // (a literal here trips a false -Wrestrict in GCC 12 at -O3)
  if (name.back() != '/' && endsInDots) name += '/';
  if (name.back() == '/') name += '*';
  if (name.size() > MaxNameLength) return 0;
  if (!HasWildcards(name.c_str())) {
    u16 attributes = 0;
    int e = DosGetAttributes(name.c_str(), attributes);
    if (e == 0 && (attributes & AttrDirectory)) {
      name += "/*";
      if (name.size() > MaxNameLength) return 0;
    } else if (e != 0 && e != ENOENT && e != ENOTDIR) {
      error = e;
      return 0;
    }
  }
  directory = DirName(name);
  return 1;
}

int ResolveName(Editor& ed, std::string& name) {
  // A blank ends a name: when more was typed, the user is told which name is taken.
  {
    std::vector<char> copy(name.begin(), name.end());
    copy.push_back(0);
    char* cursor = copy.data();
    const char* first = NextToken(cursor);
    if (first && NextToken(cursor)) ErrorBox(ed, (std::string("Name taken: ") + first).c_str());
  }
  std::string full, directory;
  int error = 0;
  // A name that cannot be made a full one (too long for a record) is refused, not taken
  // as a new file: the system could still open it, and an existing file there would get
  // no question before it is replaced.
  if (!NormalizeName(name.c_str(), full, directory, error)) {
    ErrorBox(ed, error ? OpenErrorText(error).c_str() : "Open error.");
    return 2;
  }
  if (HasWildcards(full.c_str())) {
    std::string picked;
    if (!DirectoryPicker(ed, full, picked)) return 2;
    name = picked;
    return 0;
  }
  name = full;
  u16 attributes = 0;
  return DosGetAttributes(full.c_str(), attributes) == 0 ? 0 : 1;
}

u8 DirectoryPicker(Editor& ed, std::string pattern, std::string& name) {
  for (;;) {
    std::string directory = DirName(pattern), mask = BaseName(pattern);
    std::vector<FoundEntry> entries = DosFindAll(directory, mask, true);
    std::stable_partition(entries.begin(), entries.end(), [](const FoundEntry& e) { return e.directory; });
    if (directory != "/" && !directory.empty()) entries.insert(entries.begin(), FoundEntry{"..", true});
    if (entries.empty()) {
      ErrorBox(ed, "File not found.");
      return 0;
    }
    std::vector<std::string> items;
    for (const FoundEntry& e : entries) items.push_back(e.directory ? e.name + "/" : e.name);
    int selection = pattern == ed.fileio.pickerPattern ? ed.fileio.pickerChoice : 1;
    ed.fileio.pickerPattern = pattern;
    int chosen = PickDirectoryEntry(ed, pattern, items, selection);
    ed.windows.allRows = ed.windows.redrawAllWindows = 1;
    if (chosen == 0) return 0;
    ed.fileio.pickerChoice = static_cast<u16>(chosen);
    const FoundEntry& e = entries[static_cast<std::size_t>(chosen - 1)];
    if (e.directory) {
      std::string next;
      if (e.name == "..") {
        std::string up = directory.substr(0, directory.size() - 1);
        next = DirName(up);
        if (next.empty()) next.assign(1, '/');
      } else {
        next = directory + e.name + "/";
      }
      pattern = next + "*";
      continue;
    }
    name = directory + e.name;
    if (name.size() > MaxNameLength) {
      ErrorBox(ed, "Open error.");
      return 0;
    }
    return 1;
  }
}

}  // namespace tavlo
