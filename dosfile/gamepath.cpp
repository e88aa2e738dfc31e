/*
 * Turns DOS names into host paths in stages: split() reduces a name to components by its text
 * alone, descend() matches those against real directory entries as far as they exist, and
 * allowed() then judges the place reached by the caller's link rule. find(), target(), inside()
 * and refusal() differ mainly in what they make of components left unmatched. open() and readall()
 * build on these, while openplain() and readhost() take host paths and confine nothing. No state
 * is kept between calls, so every answer reflects the disk at that moment.
 */
#include "dosfile/gamepath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "dosfile/replace.h"

namespace dosfile {

namespace {

// The cast matters for bytes above 127: toupper() is undefined for a negative char.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// stat() follows links, so a dangling link or a loop counts as absent here; matchEntry() still
// finds such a link by listing the directory.
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// An empty dir leaves the name bare, "." gives "./name", and a dir that already ends in a slash
// gets no second one.
std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return dir.empty() ? name : "./" + name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The entry of dir that matches name: the exact one when present, else the first in
// sorted order that matches without case, so the choice does not depend on readdir order.
std::optional<std::string> matchEntry(const std::string& dir, const std::string& name) {
  std::string exact = join(dir, name);
  if (exists(exact)) return exact;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> hits;
  while (dirent* e = ::readdir(d)) {
    if (sameName(e->d_name, name)) hits.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (hits.empty()) return std::nullopt;
  // Byte order puts upper case first: of "Hero.chr" and "HERO.chr", asked for as "hero.chr", the
  // second is taken.
  std::sort(hits.begin(), hits.end());
  return join(dir, hits.front());
}

// Where a host path leads once every symbolic link on it is followed, made absolute; a
// link to nothing yet counts as the place it names. Empty when that cannot be told (a
// loop of links).
std::filesystem::path leadsto(const std::string& path) {
  std::error_code ec;
  // weakly_canonical() does not demand that the whole path exists, so a file still to be made can
  // be placed too.
  std::filesystem::path p = std::filesystem::weakly_canonical(linktarget(path), ec);
  return ec ? std::filesystem::path() : p;
}

// True when the host path, its links followed, lies in base or below it.
bool within(const std::string& path, const std::string& base) {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::canonical(base.empty() ? "." : base, ec);
  std::filesystem::path p = leadsto(path);
  if (ec || p.empty()) return false;
  // Compared component by component, not as text: with root /t/game, /t/game/IN/X.DAT uses up the
  // root and is inside, while /t/gamez/X.DAT already differs at "gamez".
  return std::mismatch(root.begin(), root.end(), p.begin(), p.end()).first == root.end();
}

// The components of a name matched one by one below base, as far as they exist.
struct descent {
  std::string path;         // the host path of the last component matched (base at first)
  std::size_t matched = 0;  // how many components were matched
};

// Stops at the first component without an entry and keeps the path reached. For SUB\NEW.DAT with
// only "sub" on disk, the result is base/sub with matched 1, which is how callers tell a missing
// file from a missing directory.
descent descend(const std::vector<std::string>& parts, const std::string& base) {
  descent d{base, 0};
  for (const auto& part : parts) {
    auto next = matchEntry(d.path, part);
    if (!next) break;
    d.path = *next;
    ++d.matched;
  }
  return d;
}

bool allowed(const std::string& path, const std::string& base, links rule) {
  return rule == links::follow || within(path, base);
}

}  // namespace

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

std::optional<std::vector<std::string>> split(const std::string& dosname) {
  if (dosname.empty()) return std::nullopt;
  if (dosname[0] == '\\' || dosname[0] == '/') return std::nullopt;
  // A colon in second place is refused before any splitting, since "C:AUTOEXEC.BAT" has no
  // separator that would set the drive apart.
  if (dosname.size() >= 2 && dosname[1] == ':') return std::nullopt;
  std::vector<std::string> parts;
  std::string cur;
  // Ends the component collected in cur. Empty ones and "." vanish, so "a//b" equals "a/b"; ".."
  // removes the component before it, or fails when there is none. "sub/a/../b.dat" thus becomes
  // sub, b.dat without the disk being asked about "a".
  auto flush = [&]() -> bool {
    if (cur.empty() || cur == ".") {
      cur.clear();
      return true;
    }
    if (cur == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else {
      parts.push_back(cur);
    }
    cur.clear();
    return true;
  };
  for (char c : dosname) {
    // A NUL ends the name, so padding behind it in a fixed-size field is ignored.
    if (c == '\0') break;
    if (c == '\\' || c == '/') {
      if (!flush()) return std::nullopt;
    } else {
      cur += c;
    }
  }
  // No separator follows the last component, so it is flushed here.
  if (!flush()) return std::nullopt;
  // Names such as "." or "a/.." come down to the base itself, which is no file name.
  if (parts.empty()) return std::nullopt;
  return parts;
}

bool inside(const std::string& dosname) { return split(dosname).has_value(); }

bool inside(const std::string& dosname, const std::string& base, links rule) {
  auto parts = split(dosname);
  if (!parts) return false;
  // When the tail is missing, the deepest existing directory is judged, so a new file behind a
  // directory link that leads out is refused as well.
  return allowed(descend(*parts, base).path, base, rule);
}

std::optional<std::string> find(const std::string& dosname, const std::string& base, links rule) {
  auto parts = split(dosname);
  if (!parts) return std::nullopt;
  descent d = descend(*parts, base);
  if (d.matched < parts->size() || !allowed(d.path, base, rule)) return std::nullopt;
  return d.path;
}

std::optional<std::string> target(const std::string& dosname, const std::string& base, links rule) {
  auto parts = split(dosname);
  if (!parts) return std::nullopt;
  descent d = descend(*parts, base);
  // An existing file, a link among them, is refused when it leads out, never made anew
  // beside itself.
  if (d.matched == parts->size()) return allowed(d.path, base, rule) ? std::optional(d.path) : std::nullopt;
  // Only the last component may be missing; directories are not created.
  if (d.matched + 1 < parts->size() || !allowed(d.path, base, rule)) return std::nullopt;
  std::string last = parts->back();
  std::transform(last.begin(), last.end(), last.begin(), upper);
  return join(d.path, last);
}

std::string typedname(const std::string& name) {
  if (name.empty() || exists(name)) return name;
  std::size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.empty()) return name;
  auto hit = matchEntry(dir.empty() ? "." : dir, last);
  if (!hit) return name;
  std::size_t cut = hit->rfind('/');
  // Only the entry's spelling is taken from the match. The directory stays as typed, so "hero.chr"
  // becomes "HERO.CHR" and not the "./HERO.CHR" that matchEntry() returns.
  return dir + hit->substr(cut == std::string::npos ? 0 : cut + 1);
}

const char* notplainkind(unsigned mode) {
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISFIFO(mode)) return "Is a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device";
  if (S_ISSOCK(mode)) return "Is a socket";
  return "Not a regular file";
}

std::optional<std::string> notplain(const std::string& path) {
  struct stat st {};
  // A failed stat() gives no reason here; openplain() then gets the system's own from open().
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
  return std::string(notplainkind(st.st_mode));
}

std::optional<std::string> refusal(const std::string& dosname, const std::string& base) {
  const std::string outside = "it leads outside the game directory";
  auto parts = split(dosname);
  if (!parts) return outside;
  descent d = descend(*parts, base);
  // Checked before the kind of file, so a pipe reached through a link out is reported as outside,
  // and a missing name below such a link is too.
  if (!within(d.path, base)) return outside;
  if (d.matched < parts->size()) return std::nullopt;
  return notplain(d.path);
}

int openplain(const std::string& path, std::string& why) {
  if (std::optional<std::string> what = notplain(path)) {
    why = *what;
    return -1;
  }
  // Without O_NONBLOCK, opening a pipe that took the name's place would wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  // Asks the descriptor, not the name, so the answer concerns the very file that was opened.
  // Should fstat() fail, the zeroed mode yields "Not a regular file".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = notplainkind(st.st_mode);
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  // The flag served only the opening; the caller gets a descriptor with ordinary blocking reads.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Reads from the descriptor's current position. A file shorter than limit is no error, and after a
// failed read the bytes gathered so far stay in the vector.
int readupto(int fd, std::uint64_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::uint8_t buf[65536];
  while (bytes.size() < limit) {
    // The minimum is taken in 64 bits before narrowing. A limit of 100000 asks for 65536 bytes
    // first and, if they all come, for 34464 next.
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buf, limit - bytes.size()));
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  return 0;
}

int readhost(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  // A directory can be opened read-only on Linux, so it has to be turned away explicitly.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  std::uint8_t buf[65536];
  int error = 0;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // Saved at once, because close() may change errno.
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  // Unlike readupto(), a failure leaves no partial contents behind.
  if (error) bytes.clear();
  return error;
}

FILE* open(const std::string& dosname, const char* mode, const std::string& base, links rule) {
  // Only the first letter counts: "r+" goes through find() and so needs an existing file.
  bool writing = mode[0] == 'w' || mode[0] == 'a';
  auto path = writing ? target(dosname, base, rule) : find(dosname, base, rule);
  if (!path) return nullptr;
  return std::fopen(path->c_str(), mode);
}

std::optional<std::vector<std::uint8_t>> readall(const std::string& dosname,
                                                 const std::string& base, links rule) {
  FILE* f = open(dosname, "rb", base, rule);
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  // fread() returns 0 both at the end and on an error; ferror() tells them apart and must be asked
  // before the stream is closed.
  bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) return std::nullopt;
  return data;
}

}  // namespace dosfile
