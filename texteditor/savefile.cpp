// Writing lines to disk, and the save through a temporary file that takes the old file's
// place only when the whole new text is on the disk.
#include "texteditor/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "texteditor/dosfiles.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/textcommands.h"
#include "texteditor/textutil.h"

namespace tavlo {

namespace {

constexpr std::size_t WriteBufferSize = 61440;

// The message of the failure followed by the system's reason for it.
u8 failWith(Editor& ed, const char* message, int error) {
  std::string text = message;
  if (error) text += std::string(" (") + std::strerror(error) + ")";
  ErrorBox(ed, text.c_str());
  return 0;
}

bool diskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

bool LineRange(Editor& ed, u8 mode, u16& first, u16& last) {
  const FileRecord& f = ed.files.cur;
  if (mode == 0) {
    first = 1;
    last = f.lineCount;
    return true;
  }
  const BlockState& b = ed.block;
  if (!b.fileId || b.fileId != f.id || b.type > 3) return false;
  first = b.beginLine;
  last = std::min(b.endLine, f.lineCount);
  if ((b.type == 0 || b.type == 1) && b.endColumn == 1 && last > first) --last;
  return first >= 1 && first <= last;
}

namespace {

std::string tempTemplate(const Editor& ed, const std::string& directory) {
  std::string stem = ed.loop.TempName[0] ? ed.loop.TempName : "tavlo.ttt";
  return (directory.empty() ? std::string("./") : directory) + stem + "XXXXXX";
}

// A file of our own beside the others, created exclusively under a name nobody can guess.
int makeTemp(const Editor& ed, const std::string& directory, std::string& name) {
  std::string t = tempTemplate(ed, directory);
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back(0);
  int fd = mkstemp(buf.data());
  if (fd >= 0) name = buf.data();
  return fd;
}

mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The name with its extension replaced; a name that starts with a dot has no extension.
std::string backupName(const Editor& ed, const std::string& name) {
  std::string base = BaseName(name);
  std::size_t dot = base.rfind('.');
  std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, name.size() - (base.size() - dot));
  return stem + ed.set.BackupExt;
}

void syncDirectory(const std::string& directory) {
  int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (fsync(fd) != 0) {
    // The rename is done; a directory that cannot be synced is no reason to report failure.
  }
  close(fd);
}

// A copy of the old file under the backup name, put in place by a rename of its own.
u8 makeBackup(Editor& ed, const std::string& file, const std::string& backup, const struct stat& old) {
  const char* cannot = "Cannot erase or rename original file";
  int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failWith(ed, cannot, errno);
  std::string temp;
  int out = makeTemp(ed, DirName(backup), temp);
  if (out < 0) {
    int e = errno;
    close(in);
    return failWith(ed, cannot, e);
  }
  std::vector<u8> buf(WriteBufferSize);
  int error = 0;
  for (;;) {
    std::size_t got = 0, put = 0;
    if ((error = DosRead(in, buf.data(), buf.size(), got)) != 0) break;
    if (got == 0) break;
    if ((error = DosWrite(ed, out, buf.data(), got, put)) != 0) break;
    if (put < got) {
      error = ENOSPC;
      break;
    }
  }
  close(in);
  if (!error && fchmod(out, old.st_mode & 07777) != 0) error = errno;
  if (!error && fsync(out) != 0) error = errno;
  if (close(out) != 0 && !error) error = errno;
  if (!error && rename(temp.c_str(), backup.c_str()) != 0) error = errno;
  if (error) {
    unlink(temp.c_str());
    return failWith(ed, cannot, error);
  }
  return 1;
}

}  // namespace

u8 WriteLinesTo(Editor& ed, int handle, u8 mode) {
  if (!FlushLine(ed)) return 0;
  u16 first = 1, last = 0;
  if (!LineRange(ed, mode, first, last)) first = 1, last = 0;
  std::vector<u8> buf;
  buf.reserve(WriteBufferSize);
  bool ok = true;
  auto writeOut = [&]() {
    if (!ok || buf.empty()) return;
    std::size_t done = 0;
    int e = DosWrite(ed, handle, buf.data(), buf.size(), done);
    if (e) ok = diskFull(e) ? failWith(ed, "Disk full.", 0) : failWith(ed, "Write error.", e);
    else if (done < buf.size()) ok = failWith(ed, "Disk full.", 0);
    buf.clear();
  };
  auto add = [&](const u8* text, std::size_t n, bool lineEnd) {
    if (buf.size() + n + 2 > WriteBufferSize) writeOut();
    buf.insert(buf.end(), text, text + n);
    if (lineEnd) buf.insert(buf.end(), ed.set.LineEnd, ed.set.LineEnd + 2);
  };
  FileRecord& f = ed.files.cur;
  if (mode == 0) {
    FarPtr node = nodeNext(ed, f.sentinel);
    for (u16 i = 0; i < f.lineCount && node != f.sentinel && ok; ++i, node = nodeNext(ed, node))
      add(nodeText(ed, node), nodeLength(ed, node) & 0x7FFF, true);
  } else if (last >= first) {
    u16 line = f.lineNo, row = f.cursorRow;
    for (u16 n = first; n <= last && ok; ++n) {
      GotoLineNo(ed, n);
      u16 length = 0;
      const u8* text = LineOrBlockText(ed, 1, length);
      std::vector<u8> copy(text, text + length);
      add(copy.data(), copy.size(), true);
    }
    GotoLineNo(ed, line);
    f.cursorRow = row;
  }
  if (ed.set.WriteEofByte) add(&ed.set.EofByte, 1, false);
  writeOut();
  return ok ? 1 : 0;
}

u8 ReplaceFileSafely(Editor& ed, const std::string& name, u8 mode, bool backup) {
  return ReplaceFileWith(ed, name, [&](int fd) { return WriteLinesTo(ed, fd, mode); }, backup);
}

u8 ReplaceFileWith(Editor& ed, const std::string& name, const std::function<u8(int handle)>& write, bool backup,
                   bool* openFailed) {
  if (openFailed) *openFailed = false;
  // A link stays a link: the file it points to gets the new text.
  std::string target = name;
  struct stat link {};
  if (lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = realpath(name.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  struct stat old {};
  bool exists = stat(target.c_str(), &old) == 0;
  if (openFailed) *openFailed = true;
  if (exists && !S_ISREG(old.st_mode))
    return ErrorBox(ed, (std::string("Open error. (") + NotRegularReason(old.st_mode) + ")").c_str()), 0;
  // The rename would replace a file its user may not write (and give it to a new owner):
  // refused as opening it for writing would be.
  if (exists && access(target.c_str(), W_OK) != 0) return failWith(ed, "Open error.", errno);
  std::string temp;
  int fd = makeTemp(ed, DirName(target), temp);
  if (fd < 0) return failWith(ed, "Open error.", errno);
  if (openFailed) *openFailed = false;
  auto giveUp = [&](const char* message, int error) {
    close(fd);
    unlink(temp.c_str());
    return error >= 0 ? failWith(ed, message, error) : static_cast<u8>(0);
  };
  if (fchmod(fd, exists ? (old.st_mode & 07777) : newFileMode()) != 0) return giveUp("Write error.", errno);
  if (exists && fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only root may give a file to another owner; the permissions are kept all the same.
  }
  if (!write(fd)) return giveUp("", -1);
  if (fsync(fd) != 0) return giveUp("Write error.", errno);
  if (close(fd) != 0) {
    int e = errno;
    unlink(temp.c_str());
    return failWith(ed, "Write error.", e);
  }
  if (backup && exists) {
    std::string bak = backupName(ed, target);
    if (bak != target && !makeBackup(ed, target, bak, old)) {
      unlink(temp.c_str());
      return 0;
    }
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    int e = errno;
    unlink(temp.c_str());
    return failWith(ed, "Rename error.", e);
  }
  syncDirectory(DirName(target));
  return 1;
}

u8 AppendLines(Editor& ed, const std::string& name, u8 mode) {
  int fd = -1;
  std::string kind;
  int e = DosOpenRegular(name.c_str(), 'a', fd, kind);
  if (e == ENOTSUP) return ErrorBox(ed, (std::string("Open error. (") + kind + ")").c_str()), 0;
  if (e) return failWith(ed, "Open error.", e);
  off_t size = lseek(fd, 0, SEEK_END);
  bool ok = WriteLinesTo(ed, fd, mode) && fsync(fd) == 0;
  if (!ok && size >= 0 && ftruncate(fd, size) != 0) {
    // The file keeps what could be appended; the error box has said why.
  }
  if (close(fd) != 0 && ok) return failWith(ed, "Write error.", errno);
  return ok ? 1 : 0;
}

u8 WriteLines(Editor& ed, const std::string& name, bool append, u8 mode) {
  return append ? AppendLines(ed, name, mode) : ReplaceFileSafely(ed, name, mode, false);
}

void CompressForWrite(Editor& ed, u8 mode) {
  u16 first = 1, last = 0;
  if (LineRange(ed, mode, first, last)) ConvertLines(ed, first, last, true);
}

s16 SaveFile(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.partial) return ErrorBox(ed, "Cannot save partial files");
  if (f.attributes & 1) return ErrorBox(ed, "Cannot save READONLY files");
  if (!FlushLine(ed)) return 0;
  if (ed.set.TabsOut) CompressForWrite(ed, 0);
  std::string message = std::string("Writing: ") + f.name;
  ShowMessage(ed, message.c_str());
  if (!ReplaceFileSafely(ed, f.name, 0, ed.set.Backups)) return 0;
  ed.files.cur.modified = 0;
  ed.files.cur.isNew = 0;
  ed.windows.statusRebuild = 1;
  return 1;
}

}  // namespace tavlo
