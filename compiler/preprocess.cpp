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
                     const char* what, const place& where) {
  item.clear();
  while (i < text.size() && !wordchar(text[i]) && text[i] != ',' && text[i] != ')' && text[i] != '@') ++i;
  while (i < text.size() && text[i] != ',' && text[i] != ')' && text[i] != '@') item += text[i++];
  if (item.size() >= macronamesize) compileerrorat(s, format("error: Macro %s too long.", what), where);
  ends = i >= text.size() || text[i] != ',';
  return i;
}

// A region of the text spliced in from an include file, with the chain of files that
// brought it in, so that a file including itself is caught.
struct origin {
  std::size_t start, end;
  std::vector<std::string> chain;
};

// The places of a file's bytes: the line each one stands on, counted from 1.
std::vector<place> linesof(const std::string& text, std::uint16_t file) {
  std::vector<place> places(text.size());
  place p{1, file};
  for (std::size_t i = 0; i < text.size(); ++i) {
    places[i] = p;
    if (text[i] == '\n') ++p.line;
  }
  return places;
}

place placein(const std::vector<place>& places, std::size_t i) {
  if (places.empty()) return {};
  return i < places.size() ? places[i] : places.back();
}

void warn(session& s, const std::string& text, const place& where) {
  say(s, format("warning: %s (%s) \n", text.c_str(), placetext(s, where).c_str()));
}

struct preprocessor {
  session& s;
  std::string& text;
  std::vector<place>& places;  // where each byte of text came from
  std::vector<macro> macros;
  std::size_t mark = 0;  // the output start mark
  std::vector<origin> origins;
  std::vector<std::pair<std::size_t, std::size_t>> definitions;  // from the "#" to the body's end

  char at(std::size_t i) const { return i < text.size() ? text[i] : '\0'; }
  place placeof(std::size_t i) const { return placein(places, i); }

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

  std::size_t define(std::size_t hash, std::size_t i) {
    const place where = placeof(hash);
    if (macros.size() >= maxmacros) compileerrorat(s, "error: Too many macros.", where);
    macro m;
    i = skipblanks(i);
    while (i < text.size() && wordchar(text[i])) m.name += text[i++];
    if (m.name.empty()) compileerrorat(s, "error: Macro name expected.", where);
    if (m.name.size() >= macronamesize) compileerrorat(s, "error: Macro name too long.", where);
    tracefound(m);
    i = skipblanks(i);
    while (i < text.size() && text[i] != '(' && text[i] != '@') ++i;
    if (at(i) == '(') {
      ++i;
      for (std::size_t n = 0;; ++n) {
        std::string p;
        bool ends = false;
        i = readitem(s, text, i, p, ends, "parameter", where);
        if (n == 0 && ends && p.empty()) break;  // "()"
        if (n >= maxmacroparams) compileerrorat(s, "error: Too many macro parameters.", where);
        // The body is matched word by word, so a name with a blank or a sign in it (a blank
        // before its comma, say) is never put in for.
        if (std::any_of(p.begin(), p.end(), [](char c) { return !wordchar(c); }))
          warn(s, format("Parameter \"%s\" of macro %s is no word and never matches in its body", p.c_str(),
                         m.name.c_str()),
               where);
        m.params[n] = p;
        m.paramcount = n + 1;
        if (ends) break;
        ++i;  // the ","
      }
      if (at(i) == ')') ++i;
      while (i < text.size() && text[i] != '@') ++i;
    }
    // A body that never opens or never closes would take the rest of the source with it.
    if (at(i) != '@')
      compileerrorat(s, format("error: #define %s has no body between at signs.", m.name.c_str()), where);
    std::size_t e = text.find('@', i + 1);
    if (e == std::string::npos)
      compileerrorat(s, format("error: The body of #define %s has no closing at sign.", m.name.c_str()), where);
    m.body = text.substr(i + 1, e - i - 1);
    i = e + 1;
    if (m.body.size() >= macrobodysize) compileerrorat(s, "error: Macro body too long.", where);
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

  // What stands where an include's name should: a name in quotes or brackets is said to be
  // one, with the form that works.
  [[noreturn]] void badincludename(std::size_t i, const place& where) {
    std::string found;
    while (i < text.size() && found.size() < 40 && static_cast<std::uint8_t>(text[i]) > 32) found += text[i++];
    if (!found.empty() && (found[0] == '"' || found[0] == '<')) {
      std::string bare = found.substr(1);
      if (!bare.empty() && (bare.back() == '"' || bare.back() == '>')) bare.pop_back();
      compileerrorat(s,
                     format("Include File names are written without quotes: #include %s, not %s",
                            bare.c_str(), found.c_str()),
                     where);
    }
    compileerrorat(s, format("Include File name expected, %s found", found.empty() ? "nothing" : found.c_str()),
                   where);
  }

  void include(std::size_t hash, std::size_t i) {
    const place where = placeof(hash);
    i = skipblanks(i);
    const std::size_t namestart = i;
    std::string name;
    while (i < text.size() && (wordchar(text[i]) || text[i] == '.')) name += text[i++];
    say(s, format("Including file %s\n", name.c_str()));
    if (name.empty()) badincludename(namestart, where);
    // A link out of the game directory, a named pipe or a device is never opened.
    if (auto why = refusal(s, name))
      compileerrorat(s, format("Include File %s cannot be read (%s)", name.c_str(), why->c_str()), where);
    auto path = dosfile::find(name, s.dir);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (path) bytes = dosfile::readall(name, s.dir);
    if (!bytes) compileerrorat(s, format("Include File %s not found", name.c_str()), where);

    std::vector<std::string> chain = chainat(hash);
    if (chain.empty() && !s.sourcename.empty()) chain.push_back(s.sourcename);
    for (const std::string& f : chain)
      if (f == *path) compileerrorat(s, format("Include File %s includes itself", name.c_str()), where);
    chain.push_back(*path);

    std::string inserted(bytes->begin(), bytes->end());
    std::size_t removed = i - hash;
    text = text.substr(0, hash) + inserted + text.substr(i);
    const auto file = static_cast<std::uint16_t>(std::min<std::size_t>(s.filenames.size(), 65535));
    if (s.filenames.size() < 65535) s.filenames.push_back(name);
    std::vector<place> insertedplaces = linesof(inserted, file);
    places.erase(places.begin() + static_cast<std::ptrdiff_t>(hash), places.begin() + static_cast<std::ptrdiff_t>(i));
    places.insert(places.begin() + static_cast<std::ptrdiff_t>(hash), insertedplaces.begin(), insertedplaces.end());
    // The text is read back through the temporary file, so a NUL byte ends it.
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    places.resize(text.size());
    if (text.size() >= sourcesize) compileerrorat(s, "error: Source text too large.", where);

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
        i = define(hash, i + 7);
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

// Where a script keyword stands in the text before the output start mark, outside comments,
// string literals and definitions, with the "{" of a script after it: a script the
// expansion pass leaves out. npos when there is none.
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
    } else if (text[i] == '"') {
      std::size_t e = text.find('"', i + 1);
      i = e == std::string::npos ? pp.mark : e + 1;
    } else if (wordchar(text[i])) {
      std::size_t e = i;
      while (e < text.size() && wordchar(text[e])) ++e;
      bool same = e - i == key.size();
      for (std::size_t k = 0; same && k < key.size(); ++k)
        same = std::toupper(static_cast<unsigned char>(text[i + k])) == key[k];
      // A bare keyword outside scripts opens nothing, so nothing of it is lost.
      if (same && pp.at(pp.skipblanks(e)) == '{') return i;
      i = e;
    } else {
      ++i;
    }
  }
  return std::string::npos;
}

// The expansion pass over the text from `from`: macro names replaced by their bodies, the
// arguments of a call put in for its parameters.
std::string expandmacros(session& s, const std::string& text, const std::vector<place>& places,
                         std::size_t from, const std::vector<macro>& macros, std::vector<place>& outplaces) {
  std::string out;
  outplaces.clear();
  // Bytes copied keep their places; a body written for a macro takes the place of its name.
  auto placed = [&](const place& where) { outplaces.resize(out.size(), where); };
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  std::size_t i = from;
  while (i < text.size()) {
    std::size_t e = i;
    while (e < text.size() && wordchar(text[e])) ++e;
    const place where = placein(places, i);
    if (e == i) {
      out += text[i++];
      placed(where);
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
      placed(where);
      i = e;
    } else if (at(e) != '(') {
      out += m->body;
      placed(where);
      i = e;
    } else {
      std::array<std::string, maxmacroparams> args;
      std::size_t p = e + 1;
      std::size_t given = 0;
      for (std::size_t n = 0;; ++n) {
        std::string a;
        bool ends = false;
        p = readitem(s, text, p, a, ends, "argument", where);
        if (n >= maxmacroparams) {
          if (ends && a.empty()) break;
          compileerrorat(s, "error: Too many macro arguments.", where);
        }
        given = n == 0 && ends && a.empty() ? 0 : n + 1;  // "()" gives none
        args[n] = std::move(a);
        if (ends) break;
        ++p;
      }
      // The call's text up to its ")" is replaced, so arguments no parameter takes are lost.
      if (given > m->paramcount && m->paramcount == 0)
        warn(s,
             format("Call of macro %s, which has no parameters: \"%s\" is dropped", m->name.c_str(),
                    text.substr(e, std::min<std::size_t>(p - e, 30)).c_str()),
             where);
      else if (given > m->paramcount)
        warn(s,
             format("Call of macro %s with %zu arguments for its %zu parameter%s: the rest are dropped",
                    m->name.c_str(), given, m->paramcount, m->paramcount == 1 ? "" : "s"),
             where);
      for (std::size_t k = 0; k < maxmacroparams; ++k)
        if (!m->params[k].empty() && args[k].empty()) {
          warn(s, format("Macro %s called without its argument %s", m->name.c_str(), m->params[k].c_str()), where);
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
      placed(where);
      i = p;  // the ")" that closes the call is copied as text
    }
    if (out.size() >= sourcesize) compileerrorat(s, "error: Source text too large.", where);
  }
  return out;
}

}  // namespace

void preprocess(session& s) {
  trace(s, "Building chr_tablebeta[] for preprocessor. \n");
  s.filenames = {s.typedname + ".kc"};
  std::vector<place> places = linesof(s.sourcebuf, 0);
  preprocessor pp{s, s.sourcebuf, places, {}, 0, {}, {}};
  pp.scan();
  if (std::size_t at = droppedscript(pp); at != std::string::npos)
    warn(s, "Script before the last #define is not compiled", pp.placeof(at));
  trace(s, "Expanding macros...\n");
  std::vector<place> outplaces;
  std::string out = expandmacros(s, s.sourcebuf, places, pp.mark, pp.macros, outplaces);
  std::vector<std::uint8_t> bytes(out.begin(), out.end());
  auto reason = [] { return errno ? errno : EIO; };
  // A link out of the game directory, a named pipe or a device is never written.
  if (auto why = refusal(s, tempname))
    compileerror(s, format("error: Could not write the temporary file %s (%s).", tempname, why->c_str()));
  errno = 0;
  FILE* f = std::fopen(hostpath(s, tempname).c_str(), "wb");
  int error = f ? 0 : reason();
  if (f) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = reason();
    if (std::fclose(f) != 0 && !error) error = reason();
  }
  if (error)
    compileerror(s, format("error: Could not write the temporary file %s (%s).", tempname, std::strerror(error)));
  s.places = std::move(outplaces);
  trace(s, "Preprocessing completed successfully\n");
  trace(s, "Compiling scripts... \n");
}

}  // namespace kcc
