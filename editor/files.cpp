// The editor's file routines.
#include "editor/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "dosfile/gamepath.h"
#include "dosfile/replace.h"

namespace kwsp {

// Splits path names and opens, reads and writes files for the editors, reporting failures through
// errno. This flag decides what happens to a file that exists: create_binary and store_file refuse
// it with EEXIST while the flag is false. Whole files go out through write_whole, which checks its
// arguments, and store_file, which chooses between replace_existing and create_new; they come in
// through read_whole, on top of open_regular.
bool overwrite_ok = false;

namespace {

std::size_t final_component(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

std::size_t extension_dot(const std::string& path) {
  std::size_t start = final_component(path);
  std::size_t dot = path.rfind('.');
  // A dot before the final component belongs to a directory: in "my.dir/hero" the dot is at 2 and
  // the component starts at 7, so there is no extension.
  return dot == std::string::npos || dot < start ? std::string::npos : dot;
}

// An existing file is replaced through the shared routine: a new file beside it, renamed
// over it last, so that a failed write leaves it as it was.
int replace_existing(const std::string& path, const dosfile::contentwriter& write) {
  dosfile::replaceresult r = dosfile::replacefile(path, write);
  return r ? 0 : (r.error != 0 ? r.error : EIO);
}

// A new name is created exclusively, so a file that appears meanwhile is never overwritten.
int create_new(const std::string& path, const dosfile::contentwriter& write) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return errno;
  int error = write(fd);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

}  // namespace

std::string file_name(const std::string& path) { return path.substr(final_component(path)); }

std::string base_name(const std::string& path) {
  std::size_t start = final_component(path), dot = extension_dot(path);
  return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string extension(const std::string& path) {
  std::size_t dot = extension_dot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string force_extension(const std::string& path, const std::string& ext) {
  std::size_t dot = extension_dot(path);
  // DOS did not tell "HERO.CHR" from "HERO.chr"; the host does, so an extension that is
  // already the kind's, in any case, stays as it is.
  if (dot != std::string::npos && dosfile::sameName(path.substr(dot + 1), ext)) return path;
  // Without a dot, substr(0, npos) is the whole path, so "hero" becomes "hero.chr".
  return path.substr(0, dot) + "." + ext;
}

FILE* create_binary(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | (overwrite_ok ? O_TRUNC : O_EXCL), 0666);
  if (fd < 0) return nullptr;
  // fdopen does not truncate, whatever its mode says; the flags given to open have already settled
  // that.
  FILE* f = ::fdopen(fd, "w+b");
  if (!f) {
    int error = errno;
    ::close(fd);
    // close may change errno, so the reason fdopen failed is put back.
    errno = error;
  }
  return f;
}

FILE* open_binary(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

FILE* open_regular(const std::string& path, std::uint64_t& size) {
  FILE* f = open_binary(path);
  if (!f) return nullptr;
  // Zeroed so that a failing fstat leaves no file type in it and the error comes out as EINVAL.
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    std::fclose(f);
    errno = error;
    return nullptr;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return f;
}

std::optional<std::vector<char>> read_whole(const std::string& path) {
  if (path.empty()) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::uint64_t size = 0;
  FILE* f = open_regular(path, size);
  if (!f) return std::nullopt;
  if (size > read_whole_limit) {
    std::fclose(f);
    errno = ENOMEM;
    return std::nullopt;
  }
  // One byte more than the file, all zero. For "abc" that is 4 bytes, of which fread may fill 3;
  // if the file has shrunk since, the resize below still ends on an untouched zero byte.
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, 0);
  std::size_t got = std::fread(buffer.data(), 1, buffer.size() - 1, f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    errno = EIO;
    return std::nullopt;
  }
  buffer.resize(got + 1);
  return buffer;
}

int store_file(const std::string& path, const dosfile::contentwriter& write) {
  struct stat st {};
  int error;
  // lstat: a dangling link names a file too, and the replacement writes through it.
  if (::lstat(path.c_str(), &st) == 0)
    error = overwrite_ok ? replace_existing(path, write) : EEXIST;
  else
    error = create_new(path, write);
  errno = error;
  return error;
}

int store_file(const std::string& path, const std::uint8_t* bytes, std::size_t length) {
  return store_file(path, [bytes, length](int fd) { return dosfile::writeall(fd, bytes, length); });
}

std::string directory_of(const std::string& path) {
  std::size_t start = final_component(path);
  if (start == 0) return ".";
  return start == 1 ? path.substr(0, 1) : path.substr(0, start - 1);
}

bool directory_writable(const std::string& path) {
  return ::access(directory_of(path).c_str(), W_OK | X_OK) == 0;
}

int write_whole(const std::string& path, const char* buffer, std::size_t length) {
  if (path.empty() || (!buffer && length > 0)) {
    errno = EINVAL;
    return EINVAL;
  }
  return store_file(path, reinterpret_cast<const std::uint8_t*>(buffer), length);
}

}  // namespace kwsp
