// The file services over the system's calls, with the error convention of the editor.
#include "texteditor/dosfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dosfile/gamepath.h"

namespace tavlo {

// Wraps the system's file calls so that failure comes back as an error number and results come
// back through reference parameters. A handle from DosOpen or DosOpenRegular belongs to the
// caller, who passes it to DosRead or DosWrite and ends with DosClose. Reading and writing loop
// over partial transfers, so a 0 answer with done below count means the end of the file or a full
// disk, and callers must look at both.
int DosOpen(const char* name, char mode, int& handle) {
  // Setting bit 0x20 makes a letter lower case: 'W' (0x57) becomes 'w' (0x77).
  char m = static_cast<char>(mode | 0x20);
  int flags = m == 'w' ? (O_WRONLY | O_CREAT | O_TRUNC) : m == 'r' ? O_RDONLY : (O_RDWR | O_APPEND);
  handle = open(name, flags | O_CLOEXEC, 0666);
  if (handle < 0) return errno ? errno : EIO;
  return 0;
}

const char* NotRegularReason(unsigned mode) { return dosfile::notplainkind(mode); }

std::string OpenErrorText(int error, const std::string& kind) {
  if (error == ENOTSUP && !kind.empty()) return "Open error. (" + kind + ")";
  if (error) return std::string("Open error. (") + std::strerror(error) + ")";
  return "Open error.";
}

int DosOpenRegular(const char* name, char mode, int& handle, std::string& reason) {
  char m = static_cast<char>(mode | 0x20);
  int flags = m == 'w' ? (O_WRONLY | O_CREAT | O_TRUNC) : m == 'r' ? O_RDONLY : (O_RDWR | O_APPEND);
  // Not truncated before it is known to be a plain file.
  handle = open(name, (flags & ~O_TRUNC) | O_CLOEXEC | O_NONBLOCK, 0666);
  // An errno of 0 would read as success, so EIO stands in for it.
  if (handle < 0) return errno ? errno : EIO;
  struct stat st {};
  // Asks about the open handle, not the name, so the file checked is the file used even if the
  // name changes meanwhile.
  bool unknown = fstat(handle, &st) != 0;
  if (unknown || !S_ISREG(st.st_mode)) {
    reason = unknown ? std::strerror(errno) : NotRegularReason(st.st_mode);
    close(handle);
    handle = -1;
    return ENOTSUP;
  }
  // Non-blocking mode was wanted for the opening only; reads and writes then behave as after
  // DosOpen.
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  if ((flags & O_TRUNC) && ftruncate(handle, 0) != 0) {
    // Kept before close, which may overwrite errno.
    int e = errno;
    close(handle);
    handle = -1;
    return e;
  }
  return 0;
}

int DosRead(int handle, u8* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  while (done < count) {
    ssize_t n = read(handle, buffer + done, count - done);
    if (n < 0) {
      // A signal arrived before any byte was read; the same read is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int DosWrite(Editor& ed, int handle, const u8* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  while (done < count) {
    long n = ed.fileio.writeHook ? ed.fileio.writeHook(handle, buffer + done, count - done)
                                 : static_cast<long>(write(handle, buffer + done, count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno ? errno : EIO;
    }
    if (n == 0) break;  // nothing more fits: the caller sees fewer bytes written
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int DosClose(int handle) { return close(handle) == 0 ? 0 : errno; }
int DosDelete(const char* name) { return unlink(name) == 0 ? 0 : errno; }
int DosRename(const char* from, const char* to) { return rename(from, to) == 0 ? 0 : errno; }

int DosGetAttributes(const char* name, u16& attributes) {
  struct stat st {};
  attributes = 0;
  if (stat(name, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) attributes |= AttrDirectory;
  // Root may write anything; a file that no one is meant to write still counts as
  // read-only, as the attribute did.
  if ((st.st_mode & 0222) == 0 || access(name, W_OK) != 0) attributes |= AttrReadOnly;
  return 0;
}

std::vector<FoundEntry> DosFindAll(const std::string& directory, const std::string& pattern, bool directories) {
  std::vector<FoundEntry> found;
  std::string dir = directory.empty() ? "." : directory;
  // Only '*' and '?' are wildcards: a '[' in a name stands for itself.
  std::string glob;
  // "a[1]" becomes "a[[]1]", a set holding only '['.
  for (char c : pattern) glob += c == '[' ? std::string("[[]") : std::string(1, c);
  DIR* d = opendir(dir.c_str());
  if (!d) return found;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD | FNM_NOESCAPE) != 0) continue;
    struct stat st {};
    // stat follows symbolic links, so a link counts as its target and a dangling one is skipped.
    if (stat((dir + "/" + name).c_str(), &st) != 0) continue;
    bool isDir = S_ISDIR(st.st_mode);
    if (isDir ? !directories : !S_ISREG(st.st_mode)) continue;
    found.push_back({name, isDir});
  }
  closedir(d);
  // readdir promises no order.
  std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return found;
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // For "a/b.txt" this gives "a/" and BaseName gives "b.txt"; joined, they are the path again.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace tavlo
