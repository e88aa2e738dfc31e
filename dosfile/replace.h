// Replacing a file that a program wrote before, so that no failure can cost the old file:
// a save, a compiled output, a repaired map, a statistics file.
//
// The new contents go into a file of their own beside the old one, every write checked,
// flushed to the disk with the old file's mode, and only then renamed over it. A file the
// user may not write is refused with the system's reason; a symbolic link keeps being a
// link and its target gets the new contents. On any failure the old file is as it was and
// no new file is left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dosfile {

// Where a replacement stopped.
enum class replacestep {
  done,     // the new contents are in place
  open,     // the file may not be written, is no regular file, or no new file could be made
  write,    // the contents could not be written and flushed
  backup,   // the copy of the old contents could not be made
  rename,   // the new file could not take the old one's place
};

struct replaceresult {
  replacestep step = replacestep::done;
  int error = 0;  // the system's reason (an errno value), or what the content writer returned
  explicit operator bool() const { return step == replacestep::done; }
};

// Writes the whole new contents to the open descriptor: 0, or the reason it could not.
using contentwriter = std::function<int(int fd)>;

struct replaceoptions {
  // The new file's name starts with this, in the target's directory; empty: the target's
  // own name and a dot.
  std::string tempstem;
  // When set and the old file exists, the old contents are kept under the name it gives
  // for the target (the file a link leads to) before the new file takes its place.
  std::function<std::string(const std::string& target)> backupname;
};

// Replaces the file at name (a host path, taken as given) with what write puts out.
replaceresult replacefile(const std::string& name, const contentwriter& write,
                          const replaceoptions& options = {});
replaceresult replacefile(const std::string& name, const std::vector<std::uint8_t>& bytes);
replaceresult replacefile(const std::string& name, const std::string& bytes);

// Every byte written, through interrupted and partial writes: 0, or the reason it could
// not (a write that takes nothing more counts as a full disk). A write past the user's
// file-size limit is a failed write (EFBIG) too: it ignores the file-size signal.
int writeall(int fd, const void* data, std::size_t count);

// From now on a write past the user's file-size limit fails with EFBIG instead of the
// signal (SIGXFSZ) ending the program in the middle of the write.
void ignorefilesizesignal();

// The file a name leads to when every symbolic link on its last component is followed;
// the name itself when it is no link (or a loop of links).
std::string linktarget(const std::string& name);

}  // namespace dosfile
