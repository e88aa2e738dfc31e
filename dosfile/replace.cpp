// The replacement through a new file beside the old one, renamed into place last.
#include "dosfile/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace dosfile {

namespace {

std::string directoryof(const std::string& name) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return "";
  return name.substr(0, slash + 1);
}

std::string lastcomponent(const std::string& name) {
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

mode_t newfilemode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A file of our own in directory, created exclusively under a name nobody can guess.
int maketemp(const std::string& directory, const std::string& stem, std::string& name) {
  std::string pattern = directory + stem + "XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd >= 0) name = pattern;
  return fd;
}

void syncdirectory(const std::string& directory) {
  int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (fsync(fd) != 0) {
    // The rename is done; a directory that cannot be synced is no reason to report failure.
  }
  close(fd);
}

// Mode and, where the system lets us, owner of the old file; then the contents on the disk.
int finish(int fd, bool exists, const struct stat& old) {
  if (fchmod(fd, exists ? (old.st_mode & 07777) : newfilemode()) != 0) return errno;
  if (exists && fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only root may give a file to another owner; the mode is kept all the same.
  }
  if (fsync(fd) != 0) return errno;
  return 0;
}

// A copy of the old file under the backup name, put in place by a rename of its own.
int makebackup(const std::string& file, const std::string& backup, const struct stat& old) {
  int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  std::string temp;
  int out = maketemp(directoryof(backup), lastcomponent(backup) + ".", temp);
  if (out < 0) {
    int e = errno;
    close(in);
    return e;
  }
  int error = 0;
  char buf[65536];
  for (;;) {
    ssize_t got = read(in, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    if ((error = writeall(out, buf, static_cast<std::size_t>(got))) != 0) break;
  }
  close(in);
  if (!error) error = finish(out, true, old);
  if (close(out) != 0 && !error) error = errno;
  if (!error && rename(temp.c_str(), backup.c_str()) != 0) error = errno;
  if (error) unlink(temp.c_str());
  return error;
}

}  // namespace

void ignorefilesizesignal() { std::signal(SIGXFSZ, SIG_IGN); }

int writeall(int fd, const void* data, std::size_t count) {
  // Asked on every call: one more system call beside the writes, and nothing that set the
  // signal back meanwhile can end the program in the middle of a file.
  ignorefilesizesignal();
  const char* p = static_cast<const char*>(data);
  for (std::size_t done = 0; done < count;) {
    ssize_t n = write(fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno ? errno : EIO;
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string linktarget(const std::string& name) {
  std::string current = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return name;
    link.resize(static_cast<std::size_t>(n));
    current = (!link.empty() && link[0] == '/') ? link : directoryof(current) + link;
  }
  return name;
}

replaceresult replacefile(const std::string& name, const contentwriter& write,
                          const replaceoptions& options) {
  auto fail = [](replacestep step, int error) { return replaceresult{step, error}; };
  const std::string target = linktarget(name);
  struct stat old {};
  bool exists = stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return fail(replacestep::open, EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return fail(replacestep::open, EINVAL);
  // The rename needs only the directory's permission: the file's own is asked for here.
  if (exists && access(target.c_str(), W_OK) != 0) return fail(replacestep::open, errno);

  const std::string directory = directoryof(target);
  std::string temp;
  int fd = maketemp(directory, options.tempstem.empty() ? lastcomponent(target) + "." : options.tempstem, temp);
  if (fd < 0) return fail(replacestep::open, errno);
  int error = write(fd);
  if (!error) error = finish(fd, exists, old);
  if (close(fd) != 0 && !error) error = errno;
  if (error) {
    unlink(temp.c_str());
    return fail(replacestep::write, error);
  }
  if (exists && options.backupname) {
    std::string backup = options.backupname(target);
    if (!backup.empty() && backup != target) {
      if (int e = makebackup(target, backup, old)) {
        unlink(temp.c_str());
        return fail(replacestep::backup, e);
      }
    }
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    int e = errno;
    unlink(temp.c_str());
    return fail(replacestep::rename, e);
  }
  syncdirectory(directory);
  return {};
}

replaceresult replacefile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  return replacefile(name, [&](int fd) { return writeall(fd, bytes.data(), bytes.size()); });
}

replaceresult replacefile(const std::string& name, const std::string& bytes) {
  return replacefile(name, [&](int fd) { return writeall(fd, bytes.data(), bytes.size()); });
}

}  // namespace dosfile
