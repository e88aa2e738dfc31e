// The built-in call parsers: each routine's arguments in the order and encoding that the
// engine's routine reads them, walked from the shared argument patterns.
#include "bytecode/builtins.h"

#include <string_view>

#include "bytecode/opcodes.h"
#include "compiler/compile.h"
#include "compiler/emit.h"
#include "compiler/lexer.h"

namespace kcc {

namespace bc = bytecode;

// A save game keeps the map's name in 13 bytes, its NUL among them.
constexpr std::size_t maxmapname = 12;

// The routines whose first argument names the map they go to.
static bool mapnamed(const bc::builtin& b) {
  return std::string_view(b.name) == "MAPSWITCH" || std::string_view(b.name) == "NEWGAME";
}

// A counted list: the count byte, the first expression, then every further one; `first`
// is 1 when the count includes the first expression.
static void compilelist(session& s, int first) {
  const std::size_t countpos = s.emitptr;
  emitbyte(s, 0);
  compileexpr(s);
  int count = first;
  while (!peektoken(s, ")")) {
    expecttoken(s, ",");
    compileexpr(s);
    if (++count > 255) compileerror(s, "error: Too many arguments.");
  }
  s.codebuf[countpos] = static_cast<std::uint8_t>(count);
}

void compilebuiltin(session& s, std::int32_t index) {
  const bc::builtin* b = bc::builtinbynumber(index + 1);
  if (!b) compileerror(s, "*error* Internal error: Unknown std function.");
  if (b->kind == bc::builtinkind::ret) {
    expecttoken(s, ";");
    emitbyte(s, bc::opend);
    return;
  }
  emitbyte(s, bc::opcall);
  emitbyte(s, b->number);
  expecttoken(s, "(");
  for (const char* a = b->args; *a; ++a) {
    if (a != b->args) expecttoken(s, ",");
    switch (*a) {
      case bc::argexpr: compileexpr(s); break;
      case bc::argstring: {
        std::string text = readstring(s);
        if (a == b->args && mapnamed(*b) && text.size() > maxmapname)
          say(s, format("warning: Map name %s is longer than %zu characters: a game saved on that map cannot be "
                        "loaded (%s) \n",
                        text.c_str(), maxmapname, currentline(s).c_str()));
        emitstring(s, text);
        break;
      }
      case bc::argcalllist: compilelist(s, 0); break;
      case bc::argitemlist: compilelist(s, 1); break;
      default: compileerror(s, "*error* Internal error: Unknown std function.");
    }
  }
  expecttoken(s, ")");
  expecttoken(s, ";");
}

}  // namespace kcc
