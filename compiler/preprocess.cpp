// The preprocessor: directive scan, include splicing and macro expansion, byte by byte.
#include "compiler/preprocess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "compiler/lexer.h"
#include "dosfile/gamepath.h"

namespace kcc {

namespace {

// chr_tablebeta: the lexer's classes, except that the full stop is no word character.
bool wordchar(char c) {
  std::uint8_t k = chrclass(static_cast<std::uint8_t>(c));
  return (k == 1 || k == 2) && c != '.';
}

// A parameter or an argument: from its first word character to the next ",", ")" or at
// sign. Returns the terminator's position; `ends` tells whether the list is over.
std::size_t readitem(session& s, const std::string& text, std::size_t i, std::string& item, bool& ends,
                     const char* what) {
  item.clear();
  while (i < text.size() && !wordchar(text[i]) && text[i] != ',' && text[i] != ')' && text[i] != '@') ++i;
  while (i < text.size() && text[i] != ',' && text[i] != ')' && text[i] != '@') item += text[i++];
  if (item.size() >= macronamesize) compileerror(s, format("error: Macro %s too long.", what));
  ends = i >= text.size() || text[i] != ',';
  return i;
}

// A region of the text spliced in from an include file, with the chain of files that
// brought it in, so that a file including itself is caught.
struct origin {
  std::size_t start, end;
  std::vector<std::string> chain;
};

struct preprocessor {
  session& s;
  std::string& text;
  std::vector<macro> macros;
  std::size_t mark = 0;  // the output start mark
  std::vector<origin> origins;
  std::vector<std::pair<std::size_t, std::size_t>> definitions;  // from the "#" to the body's end

  char at(std::size_t i) const { return i < text.size() ? text[i] : '\0'; }

  // ppskipblanks: blanks, bytes 128-255 and comments; counts no lines.
  std::size_t skipblanks(std::size_t i) const {
    while (i < text.size()) {
      auto c = static_cast<std::uint8_t>(text[i]);
      if ((c >= 1 && c <= 32) || c >= 128) {
        ++i;
      } else if (c == '/' && at(i + 1) == '/') {
        while (i < text.size() && text[i] != '\n') ++i;
      } else if (c == '/' && at(i + 1) == '*') {
        std::size_t e = text.find("*/", i + 1);
        i = e == std::string::npos ? text.size() : e + 2;
      } else {
        break;
      }
    }
    return i;
  }

  bool directive(std::size_t i, const char* word) const {
    for (std::size_t k = 0; word[k]; ++k) {
      char c = at(i + k);
      if (c != word[k] && c != word[k] - 'a' + 'A') return false;
    }
    return true;
  }

  void tracefound(const macro& m) { trace(s, format("Found macro identifier %s\n", m.name.c_str())); }
  void tracebody(const macro& m) {
    trace(s, format("Expands to: %s\n", m.body.c_str()));
    trace(s, format("params: %s%s%s%s\n", m.params[0].c_str(), m.params[1].c_str(),
                    m.params[2].c_str(), m.params[3].c_str()));
  }

  std::size_t define(std::size_t i) {
    if (macros.size() >= maxmacros) compileerror(s, "error: Too many macros.");
    macro m;
    i = skipblanks(i);
    while (i < text.size() && wordchar(text[i])) m.name += text[i++];
    if (m.name.empty()) compileerror(s, "error: Macro name expected.");
    if (m.name.size() >= macronamesize) compileerror(s, "error: Macro name too long.");
    tracefound(m);
    i = skipblanks(i);
    while (i < text.size() && text[i] != '(' && text[i] != '@') ++i;
    if (at(i) == '(') {
      ++i;
      for (std::size_t n = 0;; ++n) {
        std::string p;
        bool ends = false;
        i = readitem(s, text, i, p, ends, "parameter");
        if (n == 0 && ends && p.empty()) break;  // "()"
        if (n >= maxmacroparams) compileerror(s, "error: Too many macro parameters.");
        m.params[n] = p;
        if (ends) break;
        ++i;  // the ","
      }
      if (at(i) == ')') ++i;
      while (i < text.size() && text[i] != '@') ++i;
    }
    if (at(i) == '@') {
      std::size_t e = text.find('@', i + 1);
      if (e == std::string::npos) e = text.size();
      m.body = text.substr(i + 1, e - i - 1);
      i = e < text.size() ? e + 1 : e;
    }
    if (m.body.size() >= macrobodysize) compileerror(s, "error: Macro body too long.");
    tracebody(m);
    macros.push_back(std::move(m));
    mark = i;
    return i;
  }

  const std::vector<std::string>& chainat(std::size_t pos) const {
    static const std::vector<std::string> none;
    const origin* best = nullptr;
    for (const origin& o : origins)
      if (o.start <= pos && pos < o.end && (!best || o.end - o.start <= best->end - best->start))
        best = &o;
    return best ? best->chain : none;
  }

  void include(std::size_t hash, std::size_t i) {
    i = skipblanks(i);
    std::string name;
    while (i < text.size() && (wordchar(text[i]) || text[i] == '.')) name += text[i++];
    say(s, format("Including file %s\n", name.c_str()));
    auto path = name.empty() ? std::nullopt : dosfile::find(name, s.dir);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (path) bytes = dosfile::readall(name, s.dir);
    if (!bytes) compileerror(s, format("Include File %s not found", name.c_str()));

    std::vector<std::string> chain = chainat(hash);
    if (chain.empty() && !s.sourcename.empty()) chain.push_back(s.sourcename);
    for (const std::string& f : chain)
      if (f == *path) compileerror(s, format("Include File %s includes itself", name.c_str()));
    chain.push_back(*path);

    std::string inserted(bytes->begin(), bytes->end());
    std::size_t removed = i - hash;
    text = text.substr(0, hash) + inserted + text.substr(i);
    // The text is read back through the temporary file, so a NUL byte ends it.
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    if (text.size() >= sourcesize) compileerror(s, "error: Source text too large.");

    // Regions behind the directive move; those around it grow. On a tie of sizes the
    // later region, the inner one, wins in chainat().
    auto shift = [&](std::size_t& p) {
      if (p >= i) p = p - removed + inserted.size();
      if (p > text.size()) p = text.size();
    };
    for (origin& o : origins) {
      shift(o.start);
      shift(o.end);
    }
    origins.push_back({hash, std::min(hash + inserted.size(), text.size()), std::move(chain)});
  }

  void scan() {
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == '#' && directive(i + 1, "define")) {
        std::size_t hash = i;
        i = define(i + 7);
        definitions.emplace_back(hash, i);
      } else if (text[i] == '#' && directive(i + 1, "include")) {
        // The scan begins again at the start of the new text with no macros. The text in
        // front of the directive is unchanged, so it would find the same definitions at the
        // same places and come back here: the scan goes on at the spliced text, and only
        // the traces of finding them again are repeated.
        include(i, i + 8);
        for (const macro& m : macros) {
          tracefound(m);
          tracebody(m);
        }
      } else {
        ++i;
      }
    }
  }
};

// Where a script keyword stands in the text before the output start mark, outside comments
// and definitions: a script the expansion pass leaves out. npos when there is none.
std::size_t droppedscript(const preprocessor& pp) {
  const std::string& text = pp.text;
  const std::string& key = pp.s.scriptkeyword;
  auto definition = std::begin(pp.definitions);
  for (std::size_t i = 0; i < pp.mark;) {
    if (definition != std::end(pp.definitions) && i >= definition->first) {
      // A comment skipped above may already have gone past the definition's end.
      i = std::max(i, definition++->second);
    } else if (text[i] == '/' && pp.at(i + 1) == '/') {
      while (i < pp.mark && text[i] != '\n') ++i;
    } else if (text[i] == '/' && pp.at(i + 1) == '*') {
      std::size_t e = text.find("*/", i + 2);
      i = e == std::string::npos ? pp.mark : e + 2;
    } else if (wordchar(text[i])) {
      std::size_t e = i;
      while (e < text.size() && wordchar(text[e])) ++e;
      bool same = e - i == key.size();
      for (std::size_t k = 0; same && k < key.size(); ++k)
        same = std::toupper(static_cast<unsigned char>(text[i + k])) == key[k];
      if (same) return i;
      i = e;
    } else {
      ++i;
    }
  }
  return std::string::npos;
}

// The expansion pass over the text from `from`: macro names replaced by their bodies, the
// arguments of a call put in for its parameters.
std::string expandmacros(session& s, const std::string& text, std::size_t from,
                         const std::vector<macro>& macros) {
  std::string out;
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  std::size_t i = from;
  while (i < text.size()) {
    std::size_t e = i;
    while (e < text.size() && wordchar(text[e])) ++e;
    if (e == i) {
      out += text[i++];
      continue;
    }
    std::string_view word(text.data() + i, e - i);
    const macro* m = nullptr;
    for (const macro& c : macros)
      if (c.name == word) {
        m = &c;
        break;
      }
    if (!m) {
      out.append(word);
      i = e;
    } else if (at(e) != '(') {
      out += m->body;
      i = e;
    } else {
      std::array<std::string, maxmacroparams> args;
      std::size_t p = e + 1;
      for (std::size_t n = 0;; ++n) {
        std::string a;
        bool ends = false;
        p = readitem(s, text, p, a, ends, "argument");
        if (n >= maxmacroparams) {
          if (ends && a.empty()) break;
          compileerror(s, "error: Too many macro arguments.");
        }
        args[n] = std::move(a);
        if (ends) break;
        ++p;
      }
      for (std::size_t k = 0; k < maxmacroparams; ++k)
        if (!m->params[k].empty() && args[k].empty()) {
          say(s, format("warning: Macro %s called without its argument %s \n", m->name.c_str(),
                        m->params[k].c_str()));
          break;
        }
      std::string pending;
      auto flush = [&] {
        out += pending;
        pending.clear();
      };
      for (char c : m->body) {
        if (wordchar(c)) {
          pending += c;
        } else {
          flush();
          out += c;
        }
        if (!pending.empty())
          for (std::size_t k = 0; k < maxmacroparams; ++k)
            if (!m->params[k].empty() && pending == m->params[k]) {
              out += args[k];
              pending.clear();
              break;
            }
      }
      flush();
      i = p;  // the ")" that closes the call is copied as text
    }
    if (out.size() >= sourcesize) compileerror(s, "error: Source text too large.");
  }
  return out;
}

}  // namespace

void preprocess(session& s) {
  trace(s, "Building chr_tablebeta[] for preprocessor. \n");
  preprocessor pp{s, s.sourcebuf, {}, 0, {}, {}};
  pp.scan();
  if (std::size_t at = droppedscript(pp); at != std::string::npos) {
    auto before = pp.text.begin() + static_cast<std::ptrdiff_t>(at);
    int line = 1 + static_cast<int>(std::count(pp.text.begin(), before, '\n'));
    say(s, format("warning: Script before the last #define is not compiled (%d) \n", line));
  }
  trace(s, "Expanding macros...\n");
  std::string out = expandmacros(s, s.sourcebuf, pp.mark, pp.macros);
  std::vector<std::uint8_t> bytes(out.begin(), out.end());
  auto reason = [] { return errno ? errno : EIO; };
  errno = 0;
  FILE* f = std::fopen(hostpath(s, tempname).c_str(), "wb");
  int error = f ? 0 : reason();
  if (f) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = reason();
    if (std::fclose(f) != 0 && !error) error = reason();
  }
  if (error)
    compileerror(s, format("error: Could not write the temporary file %s (%s).", tempname, std::strerror(error)));
  trace(s, "Preprocessing completed successfully\n");
  trace(s, "Compiling scripts... \n");
}

}  // namespace kcc
