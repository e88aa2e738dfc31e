// Writing lines to disk, and the save through the shared replacement, which puts the new
// file in the old one's place only when the whole new text is on the disk.
#include "texteditor/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dosfile/replace.h"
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

}  // namespace

bool DiskFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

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

// The name with its extension replaced; a name that starts with a dot has no extension.
std::string backupName(const Editor& ed, const std::string& name) {
  std::string base = BaseName(name);
  std::size_t dot = base.rfind('.');
  std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, name.size() - (base.size() - dot));
  return stem + ed.set.BackupExt;
}

}  // namespace

u8 WriteLinesTo(Editor& ed, int handle, u8 mode) {
  // With the heap full the cursor line's edits may stay in the buffer: the whole file is
  // then written with the cursor line as the buffer holds it.
  if (!FlushLine(ed) && mode != 0) return 0;
  bool unstored = ed.line.dirty;
  u16 first = 1, last = 0;
  if (!LineRange(ed, mode, first, last)) first = 1, last = 0;
  std::vector<u8> buf;
  buf.reserve(WriteBufferSize);
  bool ok = true;
  auto writeOut = [&]() {
    if (!ok || buf.empty()) return;
    std::size_t done = 0;
    int e = DosWrite(ed, handle, buf.data(), buf.size(), done);
    if (e) ok = DiskFull(e) ? failWith(ed, "Disk full.", 0) : failWith(ed, "Write error.", e);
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
    bool onLine = unstored && f.lineNo >= 1 && f.lineNo <= f.lineCount;
    FarPtr node = nodeNext(ed, f.sentinel);
    for (u16 i = 0; i < f.lineCount && node != f.sentinel && ok; ++i, node = nodeNext(ed, node)) {
      if (onLine && node == f.curNode) add(ed.line.text.data(), ed.line.length, true);
      else add(nodeText(ed, node), nodeLength(ed, node) & 0x7FFF, true);
    }
    if (unstored && !onLine && ok) add(ed.line.text.data(), ed.line.length, true);  // a new last line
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
  // Anything but a plain file is refused before it is opened (a named pipe would wait for
  // ever), with what it is as the reason.
  struct stat old {};
  if (stat(name.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
    if (openFailed) *openFailed = true;
    return ErrorBox(ed, OpenErrorText(ENOTSUP, NotRegularReason(old.st_mode)).c_str()), 0;
  }
  // The writer shows its own error box; this value says it has.
  constexpr int reported = -1;
  dosfile::replaceoptions options;
  options.tempstem = ed.loop.TempName[0] ? ed.loop.TempName : "tavlo.ttt";
  if (backup) options.backupname = [&ed](const std::string& target) { return backupName(ed, target); };
  dosfile::replaceresult r =
      dosfile::replacefile(name, [&](int fd) { return write(fd) ? 0 : reported; }, options);
  switch (r.step) {
    case dosfile::replacestep::done: return 1;
    case dosfile::replacestep::open:
      if (openFailed) *openFailed = true;
      return failWith(ed, "Open error.", r.error);
    case dosfile::replacestep::write: return r.error == reported ? 0 : failWith(ed, "Write error.", r.error);
    case dosfile::replacestep::backup:
      // The backup is a copy of the original, which stays whole: a full disk is told as such.
      if (DiskFull(r.error)) return failWith(ed, "Disk full.", 0);
      return failWith(ed, "Cannot erase or rename original file", r.error);
    case dosfile::replacestep::rename: return failWith(ed, "Rename error.", r.error);
  }
  return 0;
}

u8 AppendLines(Editor& ed, const std::string& name, u8 mode) {
  int fd = -1;
  std::string kind;
  int e = DosOpenRegular(name.c_str(), 'a', fd, kind);
  if (e) return ErrorBox(ed, OpenErrorText(e, kind).c_str()), 0;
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
  // A cursor line that cannot be stored for want of memory is saved as it is shown.
  bool stored = FlushLine(ed);
  if (ed.set.TabsOut && stored) CompressForWrite(ed, 0);
  std::string message = std::string("Writing: ") + f.name;
  ShowMessage(ed, message.c_str());
  if (!ReplaceFileSafely(ed, f.name, 0, ed.set.Backups)) return 0;
  ed.files.cur.modified = 0;
  ed.files.cur.isNew = 0;
  ed.windows.statusRebuild = 1;
  if (!stored) ErrorBox(ed, "Out of memory: the cursor line is saved, not stored (^Q L undoes it)");
  return 1;
}

}  // namespace tavlo
