// Console output, the error reports and the file helpers of a compiler run.
#include "compiler/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dosfile/gamepath.h"

namespace kcc {

std::string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, ap2);
  va_end(ap2);
  return out;
}

void say(session& s, const std::string& text) {
  if (s.quietmode || !s.console) return;
  *s.console << text;
  s.console->flush();
}

void trace(session& s, const std::string& text) {
  if (s.verbosemode) say(s, text);
}

std::string hostpath(const session& s, const std::string& dosname) {
  if (auto p = dosfile::target(dosname, s.dir)) return *p;
  // A name that leaves the directory (typed on the command line, say) is used as it stands.
  std::filesystem::path p(dosname);
  return p.is_absolute() ? dosname : (std::filesystem::path(s.dir) / p).string();
}

std::string sourcepath(const session& s, const std::string& dosname) {
  if (auto p = dosfile::find(dosname, s.dir)) return *p;
  if (dosfile::inside(dosname)) return "";
  std::filesystem::path p(dosname);
  std::string host = p.is_absolute() ? dosname : (std::filesystem::path(s.dir) / p).string();
  std::error_code ec;
  return std::filesystem::is_regular_file(host, ec) ? host : "";
}

std::optional<std::vector<std::uint8_t>> readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

void removefile(const session& s, const std::string& dosname) {
  if (auto p = dosfile::find(dosname, s.dir)) std::remove(p->c_str());
}

void writeerrortxt(const session& s, const std::string& line) {
  if (FILE* f = std::fopen(hostpath(s, errorname).c_str(), "w")) {
    std::fputs(line.c_str(), f);
    std::fclose(f);
  }
}

void compileerror(session& s, const std::string& message) {
  if (!s.quietmode)
    say(s, format("%s (%d) \n", message.c_str(), s.lex.linenumber));
  else
    writeerrortxt(s, format("%s (%d)\n", message.c_str(), s.lex.linenumber));
  removefile(s, tempname);
  throw stop{255};
}

void expectederror(session& s, const std::string& expected) {
  if (!s.quietmode)
    say(s, format("error: %s expected, %s got (%d)", expected.c_str(), s.lex.tokentext.c_str(),
                  s.lex.linenumber));
  else
    writeerrortxt(s, format("error: %s expected, %s got (%d) \n", expected.c_str(),
                            s.lex.tokentext.c_str(), s.lex.linenumber));
  throw stop{255};
}

void inputerror(session& s) {
  say(s, "*error* Could not open input file. \n");
  throw stop{255};
}

bool replacefile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The new file is created exclusively under a name of its own: a fixed name beside the
  // output could be another file, or a link that leads elsewhere.
  std::string fresh = path + ".XXXXXX";
  int fd = mkstemp(fresh.data());
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  struct stat old {};
  // The old file's mode stays; a new one gets what the umask allows.
  mode_t mode = 0;
  if (stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  ok = ok && fchmod(fd, mode) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = std::rename(fresh.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(fresh.c_str());
  return ok;
}

}  // namespace kcc
