// Console output, the error reports and the file helpers of a compiler run.
#include "compiler/session.h"

#include <algorithm>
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
  // What the run refused to use is not its own to remove: a link that leads out stays for
  // the user to see, and so does a named pipe or a device of that name.
  if (refusal(s, dosname)) return;
  if (auto p = dosfile::find(dosname, s.dir)) std::remove(p->c_str());
}

std::optional<std::string> refusal(const session& s, const std::string& dosname) {
  return dosfile::refusal(dosname, s.dir);
}

void writeerrortxt(const session& s, const std::string& line) {
  bool written = false;
  const std::string path = hostpath(s, errorname);
  const auto refused = refusal(s, errorname);
  if (refused && s.console) *s.console << format("*error* Could not write %s (%s). \n", errorname, refused->c_str());
  if (FILE* f = refused ? nullptr : std::fopen(path.c_str(), "w")) {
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

std::string placetext(const session& s, const place& at) {
  std::string text = std::to_string(at.line);
  if (at.file != 0 && at.file < s.filenames.size()) {
    text += " in ";
    text += s.filenames[at.file];
  }
  return text;
}

std::string currentline(const session& s) {
  if (s.places.empty()) return std::to_string(s.lex.linenumber);
  // The lexer stands behind its token, or behind the blanks before the next one: the line
  // is that of the last byte passed, or of the byte after it when that was a line end.
  const std::size_t p = std::min(s.lex.srcptr, s.places.size());
  if (p == 0) return placetext(s, s.places[0]);
  const bool lineend = p - 1 < s.sourcebuf.size() && s.sourcebuf[p - 1] == '\n';
  if (!lineend) return placetext(s, s.places[p - 1]);
  if (p < s.places.size()) return placetext(s, s.places[p]);
  place after = s.places[p - 1];
  ++after.line;
  return placetext(s, after);
}

std::string lineat(const session& s, std::size_t pos) {
  if (s.places.empty()) return std::to_string(s.lex.linenumber);
  return placetext(s, s.places[std::min(pos, s.places.size() - 1)]);
}

void compileerror(session& s, const std::string& message) {
  removefile(s, tempname);
  reporterror(s, {format("%s (%s)", message.c_str(), currentline(s).c_str())});
}

void compileerrorat(session& s, const std::string& message, const place& at) {
  removefile(s, tempname);
  reporterror(s, {format("%s (%s)", message.c_str(), placetext(s, at).c_str())});
}

void warnat(session& s, std::size_t pos, const std::string& text) {
  if (std::find(s.warnedat.begin(), s.warnedat.end(), pos) != s.warnedat.end()) return;
  s.warnedat.push_back(pos);
  say(s, format("warning: %s \n", text.c_str()));
}

void expectederror(session& s, const std::string& expected) {
  // The report's own text has no line end; the terminal gets one, so that what follows
  // (the shell's prompt) starts a line of its own.
  const std::string line = currentline(s);
  if (!s.quietmode)
    say(s, format("error: %s expected, %s got (%s)\n", expected.c_str(), s.lex.tokentext.c_str(),
                  line.c_str()));
  else
    writeerrortxt(s, format("error: %s expected, %s got (%s) \n", expected.c_str(),
                            s.lex.tokentext.c_str(), line.c_str()));
  throw stop{255};
}

}  // namespace kcc
