// Scripts, statements, conditions and expressions, compiled as they are read.
#include "compiler/compile.h"

#include "bytecode/opcodes.h"
#include "bytecode/variables.h"
#include "compiler/emit.h"
#include "compiler/lexer.h"

namespace kcc {

namespace bc = bytecode;

namespace {

// Counts one level of nesting for as long as it lives.
struct nesting {
  session& s;
  explicit nesting(session& ss) : s(ss) {
    // Level 200 still passes and level 201 is refused. The methods below call one another
    // recursively, so without a limit nested text could exhaust the stack.
    if (++s.depth > maxnesting) compileerror(s, "error: Statements or expressions nested too deeply.");
  }
  ~nesting() { --s.depth; }
};

// Labels and GOTOs both go through here, so their names are cut at the same length and still
// match; two names that differ only beyond labelnamesize - 1 characters count as one.
std::string labelname(const std::string& text) { return text.substr(0, labelnamesize - 1); }

// Emits a tag byte and what belongs to it: four bytes for a constant, the number for a variable,
// then one or two index expressions for classes 6 and 7. RANDOM(1, 6) gives 4, 0 and the code of 1
// and of 6.
void compileoperand(session& s) {
  nexttoken(s);
  const lexstate& l = s.lex;
  if (l.tokenkind == toknumber) {
    emitbyte(s, bc::valconst);
    emitdword(s, static_cast<std::uint32_t>(l.numbervalue));
    return;
  }
  if (l.tokenkind == tokkeyword && l.varclass != 0) {
    std::int32_t n = l.varnumber;
    switch (l.varclass) {
      case 5:
        emitbyte(s, bc::valvar);
        emitbyte(s, static_cast<std::uint32_t>(n));
        return;
      case 6:
        emitbyte(s, bc::valvar1);
        emitbyte(s, static_cast<std::uint32_t>(n));
        expecttoken(s, "(");
        compileexpr(s);
        expecttoken(s, ")");
        return;
      default:
        emitbyte(s, bc::valvar2);
        emitbyte(s, static_cast<std::uint32_t>(n));
        expecttoken(s, "(");
        compileexpr(s);
        expecttoken(s, ",");
        compileexpr(s);
        expecttoken(s, ")");
        return;
    }
  }
  compileerror(s, "error: Unknown identifier.");
}

// compilestatement has already read the token it turned down, so the closing brace is the current
// token here and is spent when this returns.
void bracedbody(session& s) {
  while (compilestatement(s)) {
  }
  if (!tokenequals(s, "}")) compileerror(s, "error: } expected, or unknown identifier");
}

// The caller has only peeked at the ":", so the name is still the current token. A label emits no
// code; its offset is that of whatever is emitted next.
void addlabel(session& s) {
  if (s.labeltable.size() >= labeltablesize) compileerror(s, "error: Too many labels.");
  std::string name = labelname(s.lex.tokentext);
  s.labeltable.push_back({name, codeoffset(s), s.lex.linenumber});
  trace(s, format("label %s found on line %d, cpos: %d. \n", name.c_str(), s.lex.linenumber,
                  codeoffset(s)));
  nexttoken(s);  // the ":"
}

void compileassignment(session& s) {
  const std::uint8_t cls = s.lex.varclass;
  const std::int32_t n = s.lex.varnumber;
  auto table = bc::vartable(static_cast<bc::varclass>(cls));
  emitbyte(s, cls == 5 ? bc::opsetvar : cls == 6 ? bc::opsetvar1 : bc::opsetvar2);
  emitbyte(s, static_cast<std::uint32_t>(n));
  if (table[static_cast<std::size_t>(n)].readonly) compileerror(s, "error: Variable is read-only.");
  if (cls >= 6) {
    expecttoken(s, "(");
    compileexpr(s);
    if (cls == 7) {
      expecttoken(s, ",");
      compileexpr(s);
    }
    expecttoken(s, ")");
  }
  nexttoken(s);
  // op refers to the lexer's own text, which compileexpr overwrites, so the operator byte is
  // emitted before the value is compiled. ++ and -- take no value: A--; is just 2, 0, 3.
  const std::string& op = s.lex.tokentext;
  if (op == "=" || op == "+=" || op == "-=") {
    emitbyte(s, op == "=" ? bc::asgset : op == "+=" ? bc::asgadd : bc::asgsub);
    compileexpr(s);
  } else if (op == "++" || op == "--") {
    emitbyte(s, op == "++" ? bc::asginc : bc::asgdec);
  } else {
    compileerror(s, "error: Unknown assignment operator.");
  }
  expecttoken(s, ";");
}

std::uint8_t relation(const std::string& t) {
  if (t == "=") return bc::cndeq;
  if (t == "!=") return bc::cndne;
  if (t == ">") return bc::cndgt;
  if (t == ">=") return bc::cndge;
  if (t == "<") return bc::cndlt;
  if (t == "<=") return bc::cndle;
  return 0;
}

// IF and WHILE: the opif with its conditions and body; WHILE jumps back to the opif.
void compileif(session& s, bool loop) {
  // ifpos is a jump target, while countpos and skippos are places in codebuf, filled in once the
  // number of conditions and the end of the body are known.
  const std::int32_t ifpos = codeoffset(s);
  emitbyte(s, bc::opif);
  expecttoken(s, "(");
  const std::size_t countpos = s.emitptr;
  emitbyte(s, 0);
  const std::size_t skippos = s.emitptr;
  emitdword(s, 0);
  int count = 0;
  for (;;) {
    // The count is stored in a single byte, so a 256th condition is refused.
    if (++count > 255) compileerror(s, "error: Too many conditions.");
    bool negated = false;
    if (peektoken(s, "!")) {
      nexttoken(s);
      negated = true;
    }
    compileexpr(s);
    if (negated) emitbyte(s, bc::cndzero);
    nexttoken(s);
    if (tokenequals(s, "&&") || tokenequals(s, ")")) {
      if (!negated) emitbyte(s, bc::cndnonzero);
      if (tokenequals(s, ")")) break;
      continue;
    }
    std::uint8_t kind = relation(s.lex.tokentext);
    if (kind == 0) compileerror(s, "error: Unknown IF relational operator");
    // A comparison after "!": the engine reads a negated condition as ended after its
    // cndzero byte.
    if (negated) compileerror(s, "error: &&, AND, or ) expected");
    emitbyte(s, kind);
    compileexpr(s);
    nexttoken(s);
    if (tokenequals(s, ")")) break;
    if (!tokenequals(s, "&&")) compileerror(s, "error: &&, AND, or ) expected");
  }
  s.codebuf[countpos] = static_cast<std::uint8_t>(count);
  if (peektoken(s, "{")) {
    nexttoken(s);
    bracedbody(s);
  } else {
    // A body without braces is one statement. For a lone ";" compilestatement returns false with
    // that token spent, which leaves an empty body.
    compilestatement(s);
  }
  if (loop) {
    emitbyte(s, bc::opgoto);
    emitdword(s, static_cast<std::uint32_t>(ifpos));
  }
  // Patched after the jump back, so that a failed condition leaves the loop; an offset taken
  // before it would land on the jump and test again. In A = 0; WHILE (A) A--; the opif is at 9,
  // the jump takes 22 to 26 and the skip is 27.
  patchdword(s, skippos, static_cast<std::uint32_t>(codeoffset(s)));
}

void compilefor(session& s) {
  expecttoken(s, "(");
  nexttoken(s);
  const std::uint8_t cls = s.lex.varclass;
  if (s.lex.tokenkind != tokkeyword || (cls != 5 && cls != 6))
    compileerror(s, "Parse error in FOR loop.");
  emitbyte(s, cls == 5 ? bc::opfor : bc::opfor1);
  emitbyte(s, static_cast<std::uint32_t>(s.lex.varnumber));
  if (cls == 6) {
    expecttoken(s, "(");
    compileexpr(s);
    expecttoken(s, ")");
  }
  expecttoken(s, ",");
  compileexpr(s);
  expecttoken(s, ",");
  compileexpr(s);
  expecttoken(s, ",");
  // compileoperand knows no sign, so a leading minus is taken off here and becomes the direction
  // byte: a step of -1 is stored as fordown and then 1.
  if (peektoken(s, "-")) {
    nexttoken(s);
    emitbyte(s, bc::fordown);
  } else {
    emitbyte(s, bc::forup);
  }
  compileexpr(s);
  expecttoken(s, ")");
  expecttoken(s, "{");
  bracedbody(s);
  emitbyte(s, bc::opend);
}

// Each CASE holds its value, a skip offset and a body with its own opend; one more opend closes
// the SWITCH. In SWITCH (A) { CASE 1: B = 1; CASE 2: } the first body ends at 24, so its skip is
// 25, where the second opcase stands.
void compileswitch(session& s) {
  emitbyte(s, bc::opswitch);
  expecttoken(s, "(");
  compileexpr(s);
  expecttoken(s, ")");
  expecttoken(s, "{");
  while (!peektoken(s, "}")) {
    expecttoken(s, "CASE");
    emitbyte(s, bc::opcase);
    compileexpr(s);
    expecttoken(s, ":");
    const std::size_t skippos = s.emitptr;
    emitdword(s, 0);
    // A word that starts no statement is passed over here, where a braced body would stop
    // with an error: a misspelled call vanishes, and a word before a ":" in its arguments
    // becomes a label.
    bool passing = false;
    for (;;) {
      std::string next = peektext(s);
      // A case body has no braces of its own: it runs to the next CASE or the brace of the SWITCH,
      // which are only peeked at so that the outer loop can read them.
      if (next == "CASE" || next == "}") break;
      const std::size_t labels = s.labeltable.size();
      if (!compilestatement(s)) {
        if (tokenequals(s, ";")) continue;  // a stray ";" loses nothing
        if (!passing)
          say(s, format("warning: %s starts no statement and is passed over in a CASE body, with what follows "
                        "up to the next statement (%s) \n",
                        s.lex.tokentext.c_str(), currentline(s).c_str()));
        passing = true;
      } else if (passing && s.labeltable.size() > labels) {
        say(s, format("warning: %s: in passed-over text of a CASE body is taken as a label (%s) \n",
                      s.labeltable.back().name.c_str(), currentline(s).c_str()));
      } else {
        passing = false;
      }
    }
    emitbyte(s, bc::opend);
    patchdword(s, skippos, static_cast<std::uint32_t>(codeoffset(s)));
  }
  nexttoken(s);
  emitbyte(s, bc::opend);
}

// Emits the jump with a target of 0 and notes where those four bytes are. The label may come later
// or in another script, so resolvegotos fills them in at the end.
void compilegoto(session& s) {
  nexttoken(s);
  std::string name = labelname(s.lex.tokentext);
  emitbyte(s, bc::opgoto);
  const std::size_t pos = s.emitptr;
  emitdword(s, 0);
  if (s.gototable.size() >= labeltablesize) compileerror(s, "error: Too many GOTOs.");
  s.gototable.push_back({name, static_cast<std::int32_t>(pos), s.lex.linenumber});
  trace(s, format("GOTO tagged on line %d at cpos %d, label %s. \n", s.lex.linenumber,
                  static_cast<int>(pos), name.c_str()));
  expecttoken(s, ";");
}

// The keyword statements; false for a keyword that starts none (CASE).
bool keywordstatement(session& s) {
  const std::string& k = s.lex.tokentext;
  if (k == "IF") compileif(s, false);
  else if (k == "WHILE") compileif(s, true);
  else if (k == "FOR") compilefor(s);
  else if (k == "SWITCH") compileswitch(s);
  else if (k == "GOTO") compilegoto(s);
  else return false;
  return true;
}

// The loop is stricter than compilestatement: an operator other than "}" is an error, so a stray
// ";" is refused here though a CASE body passes it over.
void compilescript(session& s) {
  expecttoken(s, "{");
  s.inscript = true;
  if (s.scriptcount >= bc::maxscripts) compileerror(s, "error: Too many scripts.");
  s.scriptofs.push_back(codeoffset(s));
  ++s.scriptcount;
  for (;;) {
    nexttoken(s);
    const lexstate& l = s.lex;
    if (l.tokenkind == tokoperator) {
      if (tokenequals(s, "}")) {
        emitbyte(s, bc::opend);
        s.inscript = false;
        return;
      }
      compileerror(s, "error: Identifier expected");
    }
    nesting level(s);
    if (l.tokenkind == tokkeyword && l.varclass == 0 && keywordstatement(s)) continue;
    if (l.tokenkind == tokkeyword && l.varclass != 0) {
      compileassignment(s);
      continue;
    }
    if (l.tokenkind == tokbuiltin) {
      compilebuiltin(s, l.builtinindex);
      continue;
    }
    if (peektoken(s, ":")) {
      addlabel(s);
      continue;
    }
    compileerror(s, "error: Function-identifier expected.");
  }
}

// One step of the top level: a script, or a token outside scripts passed over.
bool compiletoplevel(session& s) {
  s.lex.tokentext.clear();
  if (!skipblanks(s)) return false;
  nexttoken(s);
  if (s.lex.tokentext == s.scriptkeyword) compilescript(s);
  if (!skipblanks(s)) return false;
  if (peektoken(s, s.scriptkeyword.c_str())) return true;
  if (!s.warned) {
    s.warned = true;
    say(s, format("warning: Unknown token outside scripts (%s) \n", currentline(s).c_str()));
  }
  return true;
}

// Labels of the whole text share one table, searched from the front, so the first of two equal
// names wins. This must run after the last script, when the table is complete.
void resolvegotos(session& s) {
  for (std::size_t k = 0; k < s.gototable.size(); ++k) {
    const label& g = s.gototable[k];
    const label* target = nullptr;
    for (const label& l : s.labeltable)
      if (l.name == g.name) {
        target = &l;
        break;
      }
    // target is used below without another test, so this relies on compileerror not returning.
    if (!target) compileerror(s, format("Undefined label %s.", g.name.c_str()));
    trace(s, format("resolving goto %d (%s) as %d at cpos %d. \n", static_cast<int>(k),
                    g.name.c_str(), target->offset, g.offset));
    patchdword(s, static_cast<std::size_t>(g.offset), static_cast<std::uint32_t>(target->offset));
  }
}

}  // namespace

// There is no operator precedence: 2 + 3 * 4 is emitted in reading order as 2, xadd, 3, xmul, 4.
// Parentheses become valexpr and a nested expression with its own xend, so (B + 1) * 2 starts with
// 5, 2, 1, 1 and the constant 1 with its 255.
void compileexpr(session& s) {
  nesting level(s);
  for (;;) {
    if (peektoken(s, "(")) {
      emitbyte(s, bc::valexpr);
      nexttoken(s);
      compileexpr(s);
      expecttoken(s, ")");
    } else {
      compileoperand(s);
    }
    // Peeked, so that a token which is no operator stays unread for the caller, which looks for
    // its own ")", "," or ";".
    std::string op = peektext(s);
    std::uint8_t code = op == "+"   ? bc::xadd
                        : op == "-" ? bc::xsub
                        : op == "*" ? bc::xmul
                        : op == "/" ? bc::xdiv
                        : op == "%" ? bc::xmod
                                    : 0;
    if (code == 0) break;
    nexttoken(s);
    emitbyte(s, code);
  }
  emitbyte(s, bc::xend);
}

// Reads a token in any case. On false that token is spent but stays in s.lex, where bracedbody
// looks for "}" and compileswitch for ";".
bool compilestatement(session& s) {
  nexttoken(s);
  const lexstate& l = s.lex;
  nesting level(s);
  if (l.tokenkind == tokbuiltin) {
    compilebuiltin(s, l.builtinindex);
    return true;
  }
  if (l.tokenkind == tokkeyword && l.varclass == 0 && keywordstatement(s)) return true;
  if (l.tokenkind == tokkeyword && l.varclass != 0) {
    compileassignment(s);
    return true;
  }
  if (l.tokenkind != tokoperator && peektoken(s, ":")) {
    addlabel(s);
    return true;
  }
  return false;
}

// The source and code positions start afresh here, but the script, label and GOTO tables do not,
// so the session must arrive with those empty.
void compileall(session& s) {
  s.lex.srcptr = 0;
  s.emitptr = 0;
  s.codebuf.assign(codesize, 0);
  while (compiletoplevel(s)) {
  }
  resolvegotos(s);
  say(s, format("%d scripts successfully compiled. (%d lines) \n", s.scriptcount,
                s.lex.linenumber));
}

}  // namespace kcc
