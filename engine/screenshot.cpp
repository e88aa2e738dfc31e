// The F10 screenshot: the shown frame read back from the screen, encoded as a PCX file.
#include "engine/screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dosfile/gamepath.h"
#include "engine/palette.h"
#include "engine/pcx.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

std::uint8_t shotnumber = 0;

namespace {

// The new file is written whole beside the old one under a name of its own and renamed
// over it last, so a full disk or a failed write leaves no half picture behind. It gets
// the old file's mode, or a new file's.
bool replacefile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old {};
  mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  ::fchmod(fd, mode);
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

bool screenshot() {
  std::string name = std::to_string(shotnumber) + ".PCX";
  ++shotnumber;
  std::vector<std::uint8_t> frame(64000);
  machine::readframe(frame.data());
  std::vector<std::uint8_t> file = pcxfile(frame.data(), 320, 200, activepalette);
  std::optional<std::string> path = dosfile::target(name);
  bool ok = path && replacefile(*path, file);
  if (!ok) std::fprintf(stderr, "Screenshot: could not write %s\n", name.c_str());
  // The time the writing took is not caught up.
  pendingticks = 0;
  return ok;
}

}  // namespace kolma
