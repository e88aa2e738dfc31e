// The byte-code interpreter: statements, expressions and conditions executed straight
// from the loaded code, one read position at a time.
//
// Inside the statement loop the read position travels as a pointer passed to and
// returned from each reader, so that it stays in a register; `codeptr` is brought up to
// date whenever code outside the loop may look at it (the built-ins, the entries).
#include "engine/interpreter.h"

#include <cstring>

#include "bytecode/builtins.h"
#include "bytecode/opcodes.h"
#include "dosfile/lebytes.h"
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
std::uint32_t mapcodeepoch = 0;
std::int64_t statementbudget = -1;
argrecorder recordargument = nullptr;

namespace {

using cursor = const std::uint8_t*;

// The running block's loaded code: [codestart, codeend).
cursor codestart = nullptr;
cursor codeend = nullptr;
int blockdepth = 0;
int exprdepth = 0;
// The map code's epoch when the running script started.
std::uint32_t runningepoch = 0;

// The running script is a map event whose code has since been replaced.
inline bool abandoned() { return codebase == &mapscripts && runningepoch != mapcodeepoch; }

// The depth of the running script's own top block.
int topdepth = 1;
// A CHAINEVENT made inside a FOR or CASE body: the script's blocks end one by one, as
// those of an abandoned script do, and its top block goes on with the chained event.
struct chain {
  const scriptblock* block = nullptr;
  std::uint16_t n = 0;
} pendingchain;

// The stop ends every block of the running script, not only the innermost.
inline bool unwinding() { return pendingchain.block != nullptr || abandoned(); }

[[noreturn]] void scripterror(const char* what) {
  fatal(std::string("*error* ") + what + " in " + scriptname() + ".");
}

[[noreturn]] void pastend() { scripterror("Code runs past its end"); }

inline std::uint8_t next(cursor& p) {
  if (p >= codeend) pastend();
  return *p++;
}

inline std::uint32_t nextdword(cursor& p) {
  if (codeend - p < 4) pastend();
  std::uint32_t v = dosfile::le32(p);
  p += 4;
  return v;
}

// Offsets count from the start of the block; one that leaves the loaded code is refused
// before anything is read there.
inline cursor jump(std::uint32_t offset) {
  if (offset >= static_cast<std::uint32_t>(codeend - codestart))
    scripterror("Jump outside the code");
  return codestart + offset;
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

// A to Z are most of what scripts compute with: they skip the variable table.
inline std::uint32_t scalar(std::uint8_t n) {
  return static_cast<std::uint32_t>(n < 26 ? letters[n] : readvar(n));
}
inline void setscalar(std::uint8_t n, std::uint32_t v) {
  if (n < 26)
    letters[n] = static_cast<std::int32_t>(v);
  else
    writevar(n, static_cast<std::int32_t>(v));
}

cursor evaluate(cursor p, std::uint32_t& value);

// An expression inside an operand: the one place where expressions nest.
inline cursor nested(cursor p, std::uint32_t& value) {
  depthguard guard(exprdepth, maxexprdepth);
  return evaluate(p, value);
}

inline cursor operand(cursor p, std::uint32_t& value) {
  std::uint8_t kind = next(p);
  // The two common kinds are tested first: plain branches predict better than the jump.
  if (kind == valvar) {
    value = scalar(next(p));
    return p;
  }
  if (kind == valconst) {
    value = nextdword(p);
    return p;
  }
  switch (kind) {
    case valvar1: {
      std::uint8_t n = next(p);
      std::uint32_t index;
      p = nested(p, index);
      value = static_cast<std::uint32_t>(readvar1(n, static_cast<std::int32_t>(index)));
      return p;
    }
    case valvar2: {
      std::uint8_t n = next(p);
      std::uint32_t i1, i2;
      p = nested(p, i1);
      p = nested(p, i2);
      value = static_cast<std::uint32_t>(
          readvar2(n, static_cast<std::int32_t>(i1), static_cast<std::int32_t>(i2)));
      return p;
    }
    case valexpr: return nested(p, value);
    default: value = 0; return p;  // the compiler writes no other kind; it stands alone
  }
}

// An expression, inlined where statements read theirs; evaluate is its out-of-line copy
// for the nested ones.
inline cursor expression(cursor p, std::uint32_t& result) {
  std::uint32_t value, d;
  p = operand(p, value);
  for (;;) {
    std::uint8_t op = next(p);
    if (op == xend) break;
    switch (op) {
      case xadd: p = operand(p, d); value += d; break;
      case xsub: p = operand(p, d); value -= d; break;
      case xmul: p = operand(p, d); value *= d; break;
      // A zero divisor gives 0 for both: the engine has nothing better to offer.
      case xdiv: p = operand(p, d); value = d ? value / d : 0; break;
      case xmod: p = operand(p, d); value = d ? value % d : 0; break;
      default: result = value; return p;  // any byte that is no operator ends it too
    }
  }
  result = value;
  return p;
}

[[gnu::noinline]] cursor evaluate(cursor p, std::uint32_t& result) { return expression(p, result); }

// The variable of an assignment or a FOR, with its indices already evaluated.
struct target {
  std::uint8_t cls;  // opsetvar, opsetvar1 or opsetvar2
  std::uint8_t n;
  std::int32_t i1 = 0, i2 = 0;

  std::uint32_t read() const {
    switch (cls) {
      case opsetvar: return scalar(n);
      case opsetvar1: return static_cast<std::uint32_t>(readvar1(n, i1));
      default: return static_cast<std::uint32_t>(readvar2(n, i1, i2));
    }
  }
  void write(std::uint32_t v) const {
    switch (cls) {
      case opsetvar: setscalar(n, v); break;
      case opsetvar1: writevar1(n, i1, static_cast<std::int32_t>(v)); break;
      default: writevar2(n, i1, i2, static_cast<std::int32_t>(v)); break;
    }
  }
};

cursor readtarget(cursor p, std::uint8_t cls, target& t) {
  t.cls = cls;
  t.n = next(p);
  std::uint32_t i;
  if (cls != opsetvar) {
    p = evaluate(p, i);
    t.i1 = static_cast<std::int32_t>(i);
  }
  if (cls == opsetvar2) {
    p = evaluate(p, i);
    t.i2 = static_cast<std::int32_t>(i);
  }
  return p;
}

cursor assign(cursor p, std::uint8_t cls) {
  target t;
  p = readtarget(p, cls, t);
  std::uint32_t value, e;
  switch (next(p)) {
    case asgset: p = evaluate(p, value); break;
    case asginc: value = t.read() + 1; break;
    case asgdec: value = t.read() - 1; break;
    case asgadd:
      value = t.read();  // before the expression is evaluated
      p = evaluate(p, e);
      value += e;
      break;
    case asgsub:
      value = t.read();
      p = evaluate(p, e);
      value -= e;
      break;
    default: return p;  // no such op: nothing written, no expression read
  }
  t.write(value);
  return p;
}

// A FOR or CASE body being run. Its end is needed only when a script leaves the body
// early (a GOTO to a label outside it, a RETURN in its last round): it is found then, by
// walking the body's statements, so that the ordinary path prepares nothing.
struct body {
  std::uint32_t start;      // offset of its first statement
  std::uint32_t close = 0;  // offset of the opend that closes it; 0: not looked for yet
  bool noclose = false;     // looked for, and the bytes are no body that ends
  bool leftearly = false;   // the last run of it ended at a RETURN or a stop
};

// The label a GOTO leaves its bodies for, while the bodies it stands in end one by one
// until one holds the label.
bool leaving = false;
std::uint32_t leavingto = 0;

// Walks statements without running them; every read is checked, and a byte stream that is
// no well-formed body makes the walk fail rather than end the engine.
struct walker {
  cursor p;
  bool ok = true;
  int depth = 0;

  std::uint8_t byte() {
    if (p >= codeend) {
      ok = false;
      return opend;
    }
    return *p++;
  }
  void skip(std::ptrdiff_t n) {
    if (codeend - p < n) ok = false;
    else p += n;
  }
  std::uint32_t dword() {
    if (codeend - p < 4) {
      ok = false;
      return 0;
    }
    std::uint32_t v = dosfile::le32(p);
    p += 4;
    return v;
  }
  // Only forward: a skip that points back would walk in a circle.
  void skipto(std::uint32_t offset, cursor from) {
    if (offset > static_cast<std::uint32_t>(codeend - codestart) || codestart + offset <= from) ok = false;
    else p = codestart + offset;
  }
  bool deeper() {
    if (++depth > maxexprdepth + maxblockdepth) ok = false;
    return ok;
  }
  void operand() {
    switch (byte()) {
      case valconst: skip(4); break;
      case valvar: skip(1); break;
      case valvar1: skip(1); expr(); break;
      case valvar2: skip(1); expr(); expr(); break;
      case valexpr: expr(); break;
      default: break;
    }
  }
  void expr() {
    if (!deeper()) return;
    operand();
    while (ok) {
      std::uint8_t op = byte();
      if (op < xadd || op > xmod) break;
      operand();
    }
    --depth;
  }
  void arguments(std::uint8_t n) {
    const builtin* b = builtinbynumber(n);
    if (!b) {
      ok = false;
      return;
    }
    for (const char* a = b->args; *a && ok; ++a) {
      switch (*a) {
        case argexpr: expr(); break;
        case argstring:
          while (ok && byte() != 0) {}
          break;
        case argcalllist: {
          int count = byte();
          for (int i = 0; i <= count && ok; ++i) expr();
          break;
        }
        case argitemlist: {
          int count = byte();
          for (int i = 0; i < count && ok; ++i) expr();
          break;
        }
      }
    }
  }
  void assignment() {
    std::uint8_t op = byte();
    if (op == asgset || op == asgadd || op == asgsub) expr();
  }
  // The statements up to the opend that closes them; p then stands on that opend.
  void block() {
    if (!deeper()) return;
    while (ok) {
      cursor at = p;
      switch (byte()) {
        case opcall: arguments(byte()); break;
        case opsetvar: skip(1); assignment(); break;
        case opsetvar1: skip(1); expr(); assignment(); break;
        case opsetvar2: skip(1); expr(); expr(); assignment(); break;
        case opif: {
          skip(1);
          std::uint32_t to = dword();
          if (ok) skipto(to, at);  // the conditions and the THEN statements
          break;
        }
        case opgoto: skip(4); break;
        case opfor:
        case opfor1: {
          bool element = *at == opfor1;
          skip(1);
          if (element) expr();
          expr();
          expr();
          skip(1);
          expr();
          block();
          skip(1);  // the nested body's opend
          break;
        }
        case opswitch:
          expr();
          while (ok) {
            cursor marker = p;
            if (byte() == opend) break;
            expr();
            std::uint32_t to = dword();
            if (ok) skipto(to, marker);
          }
          break;
        case opend:
          if (ok) p = at;
          --depth;
          return;
        default: break;
      }
    }
  }
};

// The offset of the opend that closes b; false when its bytes are no body that ends.
bool findclose(body& b) {
  if (b.close == 0 && !b.noclose) {
    walker w{codestart + b.start};
    if (b.start < static_cast<std::uint32_t>(codeend - codestart)) w.block();
    else w.ok = false;
    if (w.ok) b.close = static_cast<std::uint32_t>(w.p - codestart);
    else b.noclose = true;
  }
  return !b.noclose;
}

// Whether a jump from `from` (inside b) to `to` stays inside b. A jump back to b's
// statements needs no walk; one forward needs b's end. Bytes that are no body keep every
// jump inside, as before.
bool holdsjump(body& b, std::uint32_t to, cursor from) {
  if (to < b.start) return false;
  if (codestart + to < from) return true;
  return !findclose(b) || to <= b.close;
}

inline bool holds(std::uint16_t left, std::uint8_t kind, std::uint16_t right) {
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

// `reach`: the furthest end of the THEN statements entered in this block, so that an
// opend before it is known to be a RETURN and not the block's own end.
inline cursor testcondition(cursor p, std::uint32_t& reach) {
  std::uint8_t count = next(p);
  std::uint32_t skip = nextdword(p);
  for (int i = 0; i < count; ++i) {
    std::uint32_t left, right;
    p = expression(p, left);
    std::uint8_t kind = next(p);
    bool ok;
    if (kind == cndzero) {
      ok = static_cast<std::uint16_t>(left) == 0;
    } else if (kind == cndnonzero) {
      ok = static_cast<std::uint16_t>(left) != 0;
    } else {
      p = expression(p, right);
      ok = holds(static_cast<std::uint16_t>(left), kind, static_cast<std::uint16_t>(right));
    }
    if (!ok) return jump(skip);
  }
  if (skip > reach) reach = skip;
  return p;
}

cursor runblock(cursor p, body* in);

// The loop counter is separate from the variable, so a body that changes the variable
// changes its value but not the number of rounds.
cursor execfor(cursor p, std::uint8_t cls) {
  target t;
  p = readtarget(p, cls, t);
  std::uint32_t start, end, step;
  p = evaluate(p, start);
  p = evaluate(p, end);
  bool up = next(p) != fordown;
  p = evaluate(p, step);
  // Kept as an offset: a built-in in the body may change the running block.
  body b{static_cast<std::uint32_t>(p - codestart)};
  t.write(start);
  std::uint32_t counter = start;
  for (;;) {
    if (b.start >= static_cast<std::uint32_t>(codeend - codestart)) pastend();
    b.leftearly = false;
    p = runblock(codestart + b.start, &b);
    if (leaving || (stopscript && unwinding())) [[unlikely]]
      return p;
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
    if (!again) {
      // A last round that ended early goes on behind the body, not in its middle.
      if (b.leftearly && findclose(b)) [[unlikely]]
        return codestart + b.close + 1;
      return p;
    }
  }
}

inline void betweenstatements() {
  if (statementbudget >= 0 && statementbudget-- == 0) scripterror("Statement budget spent");
  machine::poll();
}

// Every case whose value equals the switch value runs, in order.
cursor execswitch(cursor p) {
  std::uint32_t value;
  p = evaluate(p, value);
  for (;;) {
    betweenstatements();  // a case that jumps back to itself must still let time pass
    if (next(p) == opend) return p;
    std::uint32_t c;
    p = evaluate(p, c);
    std::uint32_t skip = nextdword(p);
    if (c == value) {
      // The case's own skip, not the byte its body ended at: a RETURN or a stop inside it
      // ends that case only, and the next marker stands at the skip.
      body b{static_cast<std::uint32_t>(p - codestart), skip - 1};
      p = runblock(p, &b);
      if (leaving || (stopscript && unwinding())) [[unlikely]]
        return p;
    }
    p = jump(skip);
  }
}

// The built-ins read through codeptr and may move it or change the running block.
cursor call(cursor p) {
  std::uint8_t n = next(p);
  codeptr = static_cast<std::uint32_t>(p - codestart);
  callbuiltin(n);
  return codestart + codeptr;
}

// A GOTO's label outside the bodies it left: the first body that holds it (or the
// script's own block) goes on there.
inline bool arrive(cursor& p, body* in) {
  if (in && !holdsjump(*in, leavingto, p)) return false;
  leaving = false;
  p = codestart + leavingto;
  return true;
}

// The statement loop: returns the position after the byte that ended it. `in` is the FOR
// or CASE body it runs, nullptr for a script's own block.
cursor runblock(cursor p, body* in) {
  depthguard guard(blockdepth, maxblockdepth);
  std::uint32_t reach = 0;
  for (;;) {
    betweenstatements();
    if (stopscript) [[unlikely]] {
      if (pendingchain.block && blockdepth == topdepth) {
        stopscript = 0;
        chain c = pendingchain;
        pendingchain = chain{};
        continueat(*c.block, c.n);
        p = codestart + codeptr;
        continue;
      }
      // An abandoned script keeps the stop, so that each of its blocks ends in turn.
      if (!unwinding()) stopscript = 0;
      if (in) in->leftearly = true;
      return p;
    }
    switch (next(p)) {
      case opcall: p = call(p); break;
      case opsetvar:
        // The commonest statement, a letter = expression, without the general path.
        if (codeend - p >= 2 && p[0] < 26 && p[1] == asgset) {
          std::uint8_t n = p[0];
          std::uint32_t value;
          p = expression(p + 2, value);
          letters[n] = static_cast<std::int32_t>(value);
        } else {
          p = assign(p, opsetvar);
        }
        break;
      case opsetvar1: p = assign(p, opsetvar1); break;
      case opsetvar2: p = assign(p, opsetvar2); break;
      case opif: p = testcondition(p, reach); break;
      case opgoto: {
        cursor to = jump(nextdword(p));
        // A label outside this body ends it (and the bodies around it that do not hold
        // the label either); the GOTO goes on there once.
        if (in && !holdsjump(*in, static_cast<std::uint32_t>(to - codestart), p)) [[unlikely]] {
          leaving = true;
          leavingto = static_cast<std::uint32_t>(to - codestart);
          return p;
        }
        p = to;
        break;
      }
      case opfor:
        p = execfor(p, opsetvar);
        if (leaving && !arrive(p, in)) [[unlikely]]
          return p;
        break;
      case opfor1:
        p = execfor(p, opsetvar1);
        if (leaving && !arrive(p, in)) [[unlikely]]
          return p;
        break;
      case opswitch:
        p = execswitch(p);
        if (leaving && !arrive(p, in)) [[unlikely]]
          return p;
        break;
      case opend:
        if (in && static_cast<std::uint32_t>(p - 1 - codestart) < reach) in->leftearly = true;
        return p;
      default: break;  // no statement: passed over
    }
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
  std::uint32_t savedepoch = runningepoch;
  runningepoch = mapcodeepoch;
  int savedtop = topdepth;
  chain savedchain = pendingchain;  // only a hooked event can come in while one is pending
  topdepth = blockdepth + 1;
  pendingchain = chain{};
  execblock();
  topdepth = savedtop;
  pendingchain = savedchain;
  bool wasabandoned = abandoned();
  runningepoch = savedepoch;
  setcodebase(savedbase, savednumber);
  // The caller goes on, unless it is a map event whose code went with the same switch.
  if (abandoned())
    stopscript = 1;
  else if (wasabandoned)
    stopscript = 0;
}

}  // namespace

void setcodebase(const scriptblock* block, std::int32_t number) {
  codebase = block;
  scriptnumber = number;
  codestart = block ? block->code() : nullptr;
  codeend = block ? codestart + block->codesize : nullptr;
}

bool continueat(const scriptblock& block, std::uint16_t n) {
  if (n >= block.count || block.ofs[n] >= block.codesize) return false;
  if (blockdepth > topdepth) {
    // Inside a FOR or CASE body: ending only that body would go on with the loop or the
    // next case in the chained event's code.
    pendingchain = chain{&block, n};
    stopscript = 1;
    return true;
  }
  setcodebase(&block, n);
  codeptr = block.ofs[n];
  runningepoch = mapcodeepoch;
  return true;
}

std::string scriptname() {
  return "script " + std::to_string(scriptnumber) + " of " +
         (codebase ? codebase->name : std::string("no file"));
}

// The readers the built-ins use, over codeptr.
namespace {
template <typename F>
auto atcodeptr(F f) {
  if (codeptr > static_cast<std::uint32_t>(codeend - codestart)) pastend();
  cursor p = codestart + codeptr;
  auto result = f(p);
  codeptr = static_cast<std::uint32_t>(p - codestart);
  return result;
}

// The statement loop reads through its own cursor: only the built-ins' reads pass here.
inline void record(argread kind, std::uint32_t value, std::string_view text = {}) {
  if (recordargument) [[unlikely]]
    recordargument(kind, value, text);
}
}  // namespace

std::uint8_t grabbyte() {
  std::uint8_t b = atcodeptr([](cursor& p) { return next(p); });
  record(argread::byte, b);
  return b;
}
std::int32_t grabdword() {
  std::int32_t d = atcodeptr([](cursor& p) { return static_cast<std::int32_t>(nextdword(p)); });
  record(argread::dword, static_cast<std::uint32_t>(d));
  return d;
}
std::uint32_t evalexpr() {
  std::uint32_t v = atcodeptr([](cursor& p) {
    std::uint32_t v;
    p = evaluate(p, v);
    return v;
  });
  record(argread::expr, v);
  return v;
}

std::string_view grabcodestring() {
  std::string_view text = atcodeptr([](cursor& p) {
    if (p >= codeend) pastend();
    const void* nul = std::memchr(p, 0, static_cast<std::size_t>(codeend - p));
    if (!nul) pastend();
    std::string_view s(reinterpret_cast<const char*>(p),
                       static_cast<std::size_t>(static_cast<cursor>(nul) - p));
    p = static_cast<cursor>(nul) + 1;
    return s;
  });
  record(argread::string, static_cast<std::uint32_t>(text.size()), text);
  return text;
}

void grabstring(char* buffer, std::size_t size) {
  std::string_view s = grabcodestring();
  if (size == 0) return;
  std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
}

void execblock() {
  atcodeptr([](cursor& p) {
    p = runblock(p, nullptr);
    return 0;
  });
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
  stopscript = 0;  // a stop pending in the interrupted block is not the event's
  runevent(n);
  setcodebase(savedbase, savednumber);
  codeptr = savedptr;
  stopscript = abandoned() ? 1 : savedstop;
}

void runstartup() {
  setcodebase(&startupscripts, 0);
  codeptr = 0;
  topdepth = blockdepth + 1;
  pendingchain = chain{};
  execblock();
}

}  // namespace kolma
