// The byte-code interpreter: statements, expressions and conditions executed straight
// from the loaded code, one read position at a time.
#include "engine/interpreter.h"

#include <cstring>

#include "bytecode/opcodes.h"
#include "engine/builtins.h"
#include "engine/fatal.h"
#include "engine/variables.h"
#include "machine/machine.h"

namespace kolma {

using namespace bytecode;

const scriptblock* codebase = nullptr;
std::uint32_t codeptr = 0;
std::int32_t scriptnumber = 0;
std::uint8_t stopscript = 0;
std::int64_t statementbudget = -1;

namespace {

// The running block's code, kept beside codebase so that every read is one bounds test.
const std::uint8_t* code = nullptr;
std::uint32_t codesize = 0;
int blockdepth = 0;
int exprdepth = 0;

[[noreturn]] void scripterror(const char* what) {
  fatal(std::string("*error* ") + what + " in " + scriptname() + ".");
}

[[noreturn]] void pastend() { scripterror("Code runs past its end"); }

inline std::uint8_t next() {
  if (codeptr >= codesize) pastend();
  return code[codeptr++];
}

inline std::uint32_t nextdword() {
  if (codeptr > codesize || codesize - codeptr < 4) pastend();
  const std::uint8_t* p = code + codeptr;
  codeptr += 4;
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Offsets count from the start of the block; one that leaves the loaded code is refused
// before anything is read there.
inline void jump(std::uint32_t offset) {
  if (offset >= codesize) scripterror("Jump outside the code");
  codeptr = offset;
}

struct depthguard {
  int& depth;
  depthguard(int& d, int limit) : depth(d) {
    if (++depth > limit) {
      --depth;
      scripterror("Scripts nested too deep");
    }
  }
  ~depthguard() { --depth; }
};

std::uint32_t evaloperand();

std::uint32_t evaluate() {
  depthguard guard(exprdepth, maxexprdepth);
  std::uint32_t value = evaloperand();
  for (;;) {
    switch (next()) {
      case xadd: value += evaloperand(); break;
      case xsub: value -= evaloperand(); break;
      case xmul: value *= evaloperand(); break;
      // A zero divisor gives 0 for both: the engine has nothing better to offer.
      case xdiv: {
        std::uint32_t d = evaloperand();
        value = d ? value / d : 0;
        break;
      }
      case xmod: {
        std::uint32_t d = evaloperand();
        value = d ? value % d : 0;
        break;
      }
      default: return value;  // xend, and any byte that is no operator
    }
  }
}

std::uint32_t evaloperand() {
  switch (next()) {
    case valconst: return nextdword();
    case valvar: {
      std::uint8_t n = next();
      return static_cast<std::uint32_t>(readvar(n));
    }
    case valvar1: {
      std::uint8_t n = next();
      std::int32_t index = static_cast<std::int32_t>(evaluate());
      return static_cast<std::uint32_t>(readvar1(n, index));
    }
    case valvar2: {
      std::uint8_t n = next();
      std::int32_t i1 = static_cast<std::int32_t>(evaluate());
      std::int32_t i2 = static_cast<std::int32_t>(evaluate());
      return static_cast<std::uint32_t>(readvar2(n, i1, i2));
    }
    case valexpr: return evaluate();
    default: return 0;  // the compiler writes no other kind; it stands alone
  }
}

// The variable of an assignment or a FOR, with its indices already evaluated.
struct target {
  int cls;  // opsetvar, opsetvar1 or opsetvar2
  std::uint8_t n;
  std::int32_t i1 = 0, i2 = 0;

  std::uint32_t read() const {
    switch (cls) {
      case opsetvar: return static_cast<std::uint32_t>(readvar(n));
      case opsetvar1: return static_cast<std::uint32_t>(readvar1(n, i1));
      default: return static_cast<std::uint32_t>(readvar2(n, i1, i2));
    }
  }
  void write(std::uint32_t v) const {
    auto s = static_cast<std::int32_t>(v);
    switch (cls) {
      case opsetvar: writevar(n, s); break;
      case opsetvar1: writevar1(n, i1, s); break;
      default: writevar2(n, i1, i2, s); break;
    }
  }
};

target readtarget(int cls) {
  target t{cls, next()};
  if (cls != opsetvar) t.i1 = static_cast<std::int32_t>(evaluate());
  if (cls == opsetvar2) t.i2 = static_cast<std::int32_t>(evaluate());
  return t;
}

void assign(int cls) {
  target t = readtarget(cls);
  std::uint32_t value;
  switch (next()) {
    case asgset: value = evaluate(); break;
    case asginc: value = t.read() + 1; break;
    case asgdec: value = t.read() - 1; break;
    case asgadd: {
      std::uint32_t current = t.read();  // before the expression is evaluated
      value = current + evaluate();
      break;
    }
    case asgsub: {
      std::uint32_t current = t.read();
      value = current - evaluate();
      break;
    }
    default: return;  // no such op: nothing written, no expression read
  }
  t.write(value);
}

bool holds(std::uint16_t left, std::uint8_t kind, std::uint16_t right) {
  switch (kind) {
    case cndeq: return left == right;
    case cndne: return left != right;
    case cndgt: return left > right;
    case cndge: return left >= right;
    case cndlt: return left < right;
    case cndle: return left <= right;
    default: return true;
  }
}

void testcondition() {
  std::uint8_t count = next();
  std::uint32_t skip = nextdword();
  for (int i = 0; i < count; ++i) {
    auto left = static_cast<std::uint16_t>(evaluate());
    std::uint8_t kind = next();
    bool ok;
    if (kind == cndzero) {
      ok = left == 0;
    } else if (kind == cndnonzero) {
      ok = left != 0;
    } else {
      auto right = static_cast<std::uint16_t>(evaluate());
      ok = holds(left, kind, right);
    }
    if (!ok) {
      jump(skip);
      return;
    }
  }
}

// The loop counter is separate from the variable, so a body that changes the variable
// changes its value but not the number of rounds.
void execfor(int cls) {
  target t = readtarget(cls);
  std::uint32_t start = evaluate();
  std::uint32_t end = evaluate();
  bool up = next() != fordown;
  std::uint32_t step = evaluate();
  std::uint32_t body = codeptr;
  t.write(start);
  std::uint32_t counter = start;
  for (;;) {
    codeptr = body;
    execblock();
    std::uint32_t x = t.read();
    if (up) {
      x += step;
      counter += step;
    } else {
      x -= step;
      counter -= step;
    }
    t.write(x);
    bool again = up ? counter <= end : counter >= end && counter <= start;
    if (!again) return;
  }
}

void betweenstatements() {
  if (statementbudget >= 0 && statementbudget-- == 0) scripterror("Statement budget spent");
  machine::poll();
}

// Every case whose value equals the switch value runs, in order.
void execswitch() {
  std::uint32_t value = evaluate();
  for (;;) {
    betweenstatements();  // a case that jumps back to itself must still let time pass
    if (next() == opend) return;
    std::uint32_t c = evaluate();
    std::uint32_t skip = nextdword();
    if (c == value)
      execblock();
    else
      jump(skip);
  }
}

// Runs script n of block, keeping the caller's codebase.
void runscript(const scriptblock& block, std::uint16_t n) {
  if (n >= block.count) return;  // a script the file does not have runs nothing
  const scriptblock* savedbase = codebase;
  std::int32_t savednumber = scriptnumber;
  setcodebase(&block, n);
  if (block.ofs[n] >= block.codesize) scripterror("Script starts outside the code");
  codeptr = block.ofs[n];
  execblock();
  setcodebase(savedbase, savednumber);
}

}  // namespace

void setcodebase(const scriptblock* block, std::int32_t number) {
  codebase = block;
  scriptnumber = number;
  code = block ? block->code() : nullptr;
  codesize = block ? block->codesize : 0;
}

std::string scriptname() {
  return "script " + std::to_string(scriptnumber) + " of " +
         (codebase ? codebase->name : std::string("no file"));
}

std::uint8_t grabbyte() { return next(); }
std::int32_t grabdword() { return static_cast<std::int32_t>(nextdword()); }
std::uint32_t evalexpr() { return evaluate(); }

std::string_view grabcodestring() {
  if (codeptr >= codesize) pastend();
  const void* nul = std::memchr(code + codeptr, 0, codesize - codeptr);
  if (!nul) pastend();
  auto length = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - (code + codeptr));
  std::string_view s(reinterpret_cast<const char*>(code + codeptr), length);
  codeptr += length + 1;
  return s;
}

void grabstring(char* buffer, std::size_t size) {
  std::string_view s = grabcodestring();
  if (size == 0) return;
  std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
}

void execblock() {
  depthguard guard(blockdepth, maxblockdepth);
  for (;;) {
    betweenstatements();
    if (stopscript) {
      stopscript = 0;
      return;
    }
    switch (next()) {
      case opcall: callbuiltin(next()); break;
      case opsetvar: assign(opsetvar); break;
      case opsetvar1: assign(opsetvar1); break;
      case opsetvar2: assign(opsetvar2); break;
      case opif: testcondition(); break;
      case opgoto: jump(nextdword()); break;
      case opfor: execfor(opsetvar); break;
      case opfor1: execfor(opsetvar1); break;
      case opswitch: execswitch(); break;
      case opend: return;
      default: break;  // no statement: passed over
    }
  }
}

void runevent(std::uint16_t n) { runscript(mapscripts, n); }
void runeffect(std::uint16_t n) { runscript(effectscripts, n); }
void runstartupscript(std::uint16_t n) { runscript(startupscripts, n); }
void runenemyscript(std::uint16_t n) { runscript(enemyscripts, n); }

// May interrupt a script half-way through a statement: everything that says where the
// interrupted script stands is put back.
void runhookevent(std::uint16_t n) {
  const scriptblock* savedbase = codebase;
  std::int32_t savednumber = scriptnumber;
  std::uint32_t savedptr = codeptr;
  std::uint8_t savedstop = stopscript;
  runevent(n);
  setcodebase(savedbase, savednumber);
  codeptr = savedptr;
  stopscript = savedstop;
}

void runstartup() {
  setcodebase(&startupscripts, 0);
  codeptr = 0;
  execblock();
}

}  // namespace kolma
