// Console output, the error reports and the file helpers of a compiler run.
#include "compiler/session.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>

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
  std::string host = typedpath(s, dosname);
  std::error_code ec;
  return std::filesystem::is_regular_file(host, ec) ? host : "";
}

std::string typedpath(const session& s, const std::string& name) {
  std::filesystem::path p(name);
  return dosfile::typedname(p.is_absolute() ? name : (std::filesystem::path(s.dir) / p).string());
}

std::optional<std::vector<std::uint8_t>> readfile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (dosfile::readhost(path, bytes) != 0) return std::nullopt;
  return bytes;
}

void removefile(const session& s, const std::string& dosname) {
  if (auto p = dosfile::find(dosname, s.dir)) std::remove(p->c_str());
}

void writeerrortxt(const session& s, const std::string& line) {
  bool written = false;
  const std::string path = hostpath(s, errorname);
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    written = std::fputs(line.c_str(), f) >= 0;
    written = std::fclose(f) == 0 && written;
    if (!written) std::remove(path.c_str());  // no half message is left to be read
  }
  // A quiet run whose message cannot reach the file (a full disk, say) shows it all the
  // same, so that no error goes unreported.
  if (!written && s.console) {
    *s.console << line;
    s.console->flush();
  }
}

void reporterror(session& s, const std::vector<std::string>& lines) {
  std::string text;
  if (!s.quietmode) {
    for (const std::string& l : lines) text += l + " \n";
    say(s, text);
  } else {
    for (const std::string& l : lines) text += l + "\n";
    writeerrortxt(s, text);
  }
  throw stop{255};
}

void compileerror(session& s, const std::string& message) {
  removefile(s, tempname);
  reporterror(s, {format("%s (%d)", message.c_str(), s.lex.linenumber)});
}

void expectederror(session& s, const std::string& expected) {
  // The report's own text has no line end; the terminal gets one, so that what follows
  // (the shell's prompt) starts a line of its own.
  if (!s.quietmode)
    say(s, format("error: %s expected, %s got (%d)\n", expected.c_str(), s.lex.tokentext.c_str(),
                  s.lex.linenumber));
  else
    writeerrortxt(s, format("error: %s expected, %s got (%d) \n", expected.c_str(),
                            s.lex.tokentext.c_str(), s.lex.linenumber));
  throw stop{255};
}

}  // namespace kcc
