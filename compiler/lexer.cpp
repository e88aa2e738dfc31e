// The lexer: blanks and comments, words classified as keywords, built-ins and variables,
// decimal numbers, operators and string literals.
#include "compiler/lexer.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "bytecode/builtins.h"
#include "bytecode/variables.h"

namespace kcc {

namespace {

// Cuts the session's source text into tokens, one per call, and leaves each in the shared state
// s.lex. nexttoken passes blanks and comments through skipblanks, picks a branch by the table
// class of the first byte, looks words up in a map built on first use, and leaves srcptr just
// behind the token. The peeking functions run it on the live state and put a saved copy back,
// while expecttoken and readstring consume what they read. A quote is a token by itself;
// readstring then takes the raw bytes up to the next one.
struct chrtable {
  std::array<std::uint8_t, 256> cls{};
  chrtable() {
    for (int c = 0; c < 256; ++c) {
      std::uint8_t k = 3;
      if (c >= '0' && c <= '9') k = 2;
      // The full stop makes ENTITY.LOCX one word. Digits keep class 2, so they can continue a word
      // but not begin one.
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.') k = 1;
      if (c == 10 || c == 13 || c == 32) k = 0;
      cls[static_cast<std::size_t>(c)] = k;
    }
  }
};
const chrtable chrs;

constexpr std::array<std::string_view, 6> keywords = {"IF", "FOR", "WHILE", "SWITCH", "CASE",
                                                      "GOTO"};

// What a word is: an index over the shared built-in and variable tables, so that each word
// costs one lookup; the first entry of a name wins, as a linear search would have it.
struct wordinfo {
  std::uint8_t kind = tokident;
  std::uint8_t varclass = 0;
  std::int32_t builtinindex = 0;
  std::int32_t varnumber = 0;
};

// The keys are views, not copies, so the names in the tables must live as long as the map.
const std::unordered_map<std::string_view, wordinfo>& words() {
  static const auto table = [] {
    std::unordered_map<std::string_view, wordinfo> t;
    for (std::string_view k : keywords) t.emplace(k, wordinfo{tokkeyword, 0, 0, 0});
    // emplace leaves an existing entry alone, so a keyword wins over a built-in of the same name.
    // The stored index is the number less one.
    for (const bytecode::builtin& b : bytecode::builtins)
      t.emplace(b.name, wordinfo{tokbuiltin, 0, b.number - 1, 0});
    for (auto c : {bytecode::varclass::scalar, bytecode::varclass::index1,
                   bytecode::varclass::index2})
      for (const bytecode::variable& v : bytecode::vartable(c)) {
        wordinfo& w = t[v.name];
        // Class 0 means no variable holds the name yet. The first variable takes it, even from a
        // keyword or built-in, and shares tokkeyword with IF, so varclass tells them apart.
        if (w.varclass == 0) {
          w.kind = tokkeyword;
          w.varclass = static_cast<std::uint8_t>(c);
          w.varnumber = v.number;
        }
      }
    return t;
  }();
  return table;
}

char at(const session& s, std::size_t i) {
  return i < s.sourcebuf.size() ? s.sourcebuf[i] : '\0';
}

void settext(session& s, std::size_t from, std::size_t to) {
  // The limit counts the NUL, so the longest text is 2047 bytes.
  if (to - from >= tokensize) compileerror(s, "error: Token too long.");
  s.lex.tokentext.assign(s.sourcebuf, from, to - from);
}

}  // namespace

// The preprocessor builds its own word test on these classes, so a change to the table also
// changes what it reads as a macro name.
std::uint8_t chrclass(std::uint8_t c) { return chrs.cls[c]; }

void buildchrtable(session& s) { trace(s, "Building chr_table[]. \n"); }

bool skipblanks(session& s) {
  const std::string& t = s.sourcebuf;
  // A reference: each step moves the lexer's own position.
  std::size_t& i = s.lex.srcptr;
  for (;;) {
    if (i >= t.size()) return false;
    auto c = static_cast<std::uint8_t>(t[i]);
    // Tabs and bytes from 128 are class 3 in the table but blanks here. A zero byte is not, and
    // goes on to nexttoken.
    if ((c >= 1 && c <= 32) || c >= 128) {
      // A line comment stops on its line feed, not behind it, so that line is counted here in the
      // next round.
      if (c == 10) ++s.lex.linenumber;
      ++i;
    } else if (c == '/' && at(s, i + 1) == '/') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '/' && at(s, i + 1) == '*') {
      // The search for the end starts at the star, so "/*/" is a whole comment.
      std::size_t j = i + 1;
      for (; j < t.size(); ++j) {
        if (t[j] == '\n') ++s.lex.linenumber;
        if (t[j] == '*' && at(s, j + 1) == '/') break;
      }
      // An unclosed comment takes the rest of the text.
      i = j < t.size() ? j + 2 : t.size();
    } else {
      return true;
    }
  }
}

// Only varclass is reset on each call. builtinindex, varnumber and numbervalue keep old values
// unless the token sets them, so check the kind and class first.
void nexttoken(session& s) {
  lexstate& l = s.lex;
  bool more = skipblanks(s);
  l.varclass = 0;
  if (!more) {
    // Outside a script the end is no error, and the previous token's text and kind stay in place.
    if (s.inscript) compileerror(s, "Unexpected end of file");
    return;
  }
  const std::string& t = s.sourcebuf;
  std::size_t start = l.srcptr;
  auto c = static_cast<std::uint8_t>(t[start]);
  switch (chrs.cls[c]) {
    case 1: {
      std::size_t e = start;
      while (e < t.size()) {
        std::uint8_t k = chrs.cls[static_cast<std::uint8_t>(t[e])];
        if (k != 1 && k != 2) break;
        ++e;
      }
      settext(s, start, e);
      l.srcptr = e;
      for (char& ch : l.tokentext)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      l.tokenkind = tokident;
      // Done before the lookup, so both spellings reach the callers as one operator.
      if (l.tokentext == "AND") {
        l.tokenkind = tokoperator;
        l.tokentext = "&&";
        return;
      }
      auto w = words().find(l.tokentext);
      if (w != words().end()) {
        l.tokenkind = w->second.kind;
        l.varclass = w->second.varclass;
        l.builtinindex = w->second.builtinindex;
        l.varnumber = w->second.varnumber;
      }
      return;
    }
    case 2: {
      std::size_t e = start;
      std::int64_t v = 0;
      while (e < t.size() && chrs.cls[static_cast<std::uint8_t>(t[e])] == 2) {
        v = v * 10 + (t[e] - '0');
        // Clamping after each digit keeps v far inside 64 bits: 9999999999 becomes 2147483647, and
        // one more 9 gives 21474836479, clamped again.
        if (v > 2147483647) v = 2147483647;
        ++e;
      }
      settext(s, start, e);
      l.srcptr = e;
      l.tokenkind = toknumber;
      l.numbervalue = static_cast<std::int32_t>(v);
      return;
    }
    default:
      break;
  }
  l.tokenkind = tokoperator;
  char ch = static_cast<char>(c);
  char next = at(s, start + 1);
  std::size_t len = 1;
  switch (ch) {
    // Square brackets become round ones, so a[3] and a(3) give the same tokens.
    case '(': case '[': l.tokentext = "("; break;
    case ')': case ']': l.tokentext = ")"; break;
    case '{': case '}': case ',': case ':': case ';': case '/': case '*': case '%': case '"':
    case '\'':
      l.tokentext.assign(1, ch);
      break;
    case '+': case '-':
      if (next == ch || next == '=') {
        l.tokentext = {ch, next};
        len = 2;
      } else {
        l.tokentext.assign(1, ch);
      }
      break;
    case '>': case '<': case '!':
      if (next == '=') {
        l.tokentext = {ch, '='};
        len = 2;
      } else {
        l.tokentext.assign(1, ch);
      }
      break;
    case '=':
      // Both = and == give the text "="; just the length passed differs.
      l.tokentext = "=";
      if (next == '=') len = 2;
      break;
    case '&':
      l.tokentext = "&&";
      len = start + 1 < t.size() ? 2 : 1;
      // The engine's && is written with one & as well, so the byte after it goes unread.
      if (len == 2 && next != '&') {
        char shown[8] = "";
        if (next > 32 && next < 127) std::snprintf(shown, sizeof shown, ": &%c", next);
        warnat(s, start,
               format("A single & is read as && and takes the next character with it%s (%s)", shown,
                      lineat(s, start).c_str()));
      }
      break;
    default:
      break;  // any other byte keeps the text of the token before
  }
  // An unknown byte has length 1, so the position still moves on.
  l.srcptr = start + len;
}

// The end-of-file error inside a script can also come from a peek.
bool peektoken(session& s, const char* text) {
  lexstate saved = s.lex;
  nexttoken(s);
  bool equal = s.lex.tokentext == text;
  s.lex = std::move(saved);
  return equal;
}

std::string peektext(session& s) {
  lexstate saved = s.lex;
  nexttoken(s);
  // The text must be taken out before the saved state overwrites it.
  std::string text = std::move(s.lex.tokentext);
  s.lex = std::move(saved);
  return text;
}

// Compares the text, not the kind. Words arrive in upper case, so a lower-case text matches none.
void expecttoken(session& s, const char* text) {
  nexttoken(s);
  if (s.lex.tokentext != text) expectederror(s, text);
}

bool tokenequals(const session& s, const char* text) { return s.lex.tokentext == text; }

std::string readstring(session& s) {
  expecttoken(s, "\"");
  const std::string& t = s.sourcebuf;
  // Reading starts right behind the opening quote without skipblanks, so leading blanks and
  // comment signs belong to the string. There are no escapes.
  std::size_t start = s.lex.srcptr;
  std::size_t e = t.find('"', start);
  if (e == std::string::npos) compileerror(s, "error: String without its closing quote.");
  settext(s, start, e);
  s.lex.srcptr = e + 1;
  return s.lex.tokentext;
}

}  // namespace kcc
