// A differential test: seeded random KolmaC programs compiled by the compiler and run by
// the engine's interpreter, against a small reference evaluator of the language.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "compiler/testing/kcctest.h"
#include "engine/buffers.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/random.h"
#include "engine/variables.h"

namespace {

// The variables a program may touch, as the reference sees them.
struct world {
  // Letters and vars are 32 bits wide, flags 16, so a value stored in a flag loses its upper half.
  // All start at zero, as the engine's own variables do before each run.
  std::int32_t letters[26] = {};
  std::int16_t flags[16] = {};
  std::int32_t vars[10] = {};
};

// What a statement list did: ran to its end, met RETURN, or a GOTO to label `target`.
enum class flow { normal, ret, jump };
// `target` counts only when `how` is `jump`. It is then a label id, a position in `wanted`, not
// the index of a statement.
struct control {
  flow how = flow::normal;
  int target = -1;
};

using evaluator = std::function<std::uint32_t(const world&)>;
using executor = std::function<control(world&)>;

// Text and meaning are built side by side and must stay in step, since the compiler sees only
// `text` and the reference only `eval`. The closures capture by value, so they stay valid after
// the generator has moved on.
struct piece {
  std::string text;
  evaluator eval;
};
struct statement {
  std::string text;
  executor run;
};

// The kit's generator, seeded per batch.
struct rng {
  kolma::randomgenerator g;
  std::uint32_t next() { return static_cast<std::uint32_t>(g.next()); }
  int below(int n) { return static_cast<int>(g.below(static_cast<std::uint32_t>(n))); }
  bool chance(int percent) { return below(100) < percent; }
};

// Widens with the sign kept: a flag holding -1 reads as 4294967295, so all later arithmetic is
// unsigned and wraps modulo 2^32.
std::uint32_t u(std::int32_t v) { return static_cast<std::uint32_t>(v); }

// Where a statement stands decides what it may be: RETURN and GOTO only outside FOR and
// CASE bodies (inside them the interpreter's block ends are those bodies'), and every
// loop nesting level has its own counter variable.
struct where {
  // Picks the counter of a loop at this level, and from 3 on `one` gives nothing but assignments.
  int depth = 0;     // nesting of statement bodies
  bool inblock = false;  // inside a FOR or CASE body
};

// Each method draws from `r` and returns source text together with a closure that does the same on
// a `world`. The order of draws decides the programs, so an extra draw changes everything
// generated after it in the batch.
struct generator {
  rng r;
  std::string prefix;          // label names are global to a file
  int labels = 0;              // labels of this program
  // The position in this list is the label's id, the value the statement it stands before. With
  // {2, 1}, label 0 stands before statement 2 and label 1 before statement 1.
  std::vector<int> wanted;     // labels some GOTO targets, with the top-level index they go to
  int toplevelindex = 0;       // the top-level statement being generated
  int toplevelcount = 0;

  std::string kw(const char* word) {
    std::string w = word;
    if (r.chance(30))
      for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return w;
  }
  // The opening bracket is drawn at random, so the caller keeps it and passes it to `close` to get
  // the matching one.
  std::string open() { return r.chance(20) ? "[" : "("; }
  std::string close(const std::string& o) { return o == "[" ? "]" : ")"; }

  piece constant() {
    std::uint32_t v;
    switch (r.below(4)) {
      case 0: v = static_cast<std::uint32_t>(r.below(10)); break;
      case 1: v = static_cast<std::uint32_t>(r.below(1000)); break;
      // 65530 to 65541 lies on both sides of the 16-bit limit, where conditions and flags start to
      // lose bits.
      case 2: v = 65530u + static_cast<std::uint32_t>(r.below(12)); break;
      // The remainder keeps the number within 0 to 2147483647, so it also fits a signed 32-bit
      // variable.
      default: v = static_cast<std::uint32_t>(r.next() % 2147483648ULL); break;
    }
    return {std::to_string(v), [v](const world&) { return v; }};
  }

  piece operand(int depth) {
    // The parenthesised choice exists only while `depth` is below 2, which ends the recursion
    // between `operand` and `expression` after two levels of parentheses.
    switch (r.below(depth < 2 ? 6 : 5)) {
      case 0: case 1: return constant();
      case 2: {
        int n = r.below(26);
        return {std::string(1, static_cast<char>('A' + n)), [n](const world& w) { return u(w.letters[n]); }};
      }
      case 3: {
        // All 16 flags can be read here, including those from 10 up that FOR loops may use as
        // counters.
        int n = r.below(16);
        std::string o = open();
        return {kw("FLAGS") + o + std::to_string(n) + close(o),
                [n](const world& w) { return u(w.flags[n]); }};
      }
      case 4: {
        int n = r.below(10);
        return {kw("VAR") + "(" + std::to_string(n) + ")", [n](const world& w) { return u(w.vars[n]); }};
      }
      default: {
        piece inner = expression(depth + 1);
        return {"(" + inner.text + ")", inner.eval};
      }
    }
  }

  // Operands joined by operators, evaluated strictly left to right; a divisor is a
  // constant that is not 0.
  piece expression(int depth = 0) {
    // `p` grows by one operator a round, and the new operator takes everything so far as its left
    // side. So 2 + 3 * 4 means (2 + 3) * 4 = 20, not 14.
    piece p = operand(depth);
    int n = r.below(4);
    for (int i = 0; i < n; ++i) {
      int op = r.below(5);
      // Operators 3 and 4 are division and remainder. Their right side is a literal from 1 to 9,
      // so neither side of the test can divide by zero. The null evaluator is filled in just
      // below.
      piece rhs = op >= 3 ? piece{std::to_string(1 + r.below(9)), nullptr} : operand(depth);
      if (op >= 3) {
        std::uint32_t d = static_cast<std::uint32_t>(std::stoul(rhs.text));
        rhs.eval = [d](const world&) { return d; };
      }
      static const char* const ops[] = {" + ", " - ", " * ", " / ", " % "};
      // Copies of both evaluators are taken before `p.eval` is replaced, because the new closure
      // has to call the old one.
      evaluator l = p.eval, rr = rhs.eval;
      p.text += ops[op] + rhs.text;
      p.eval = [l, rr, op](const world& w) -> std::uint32_t {
        std::uint32_t a = l(w), b = rr(w);
        switch (op) {
          case 0: return a + b;
          case 1: return a - b;
          case 2: return a * b;
          case 3: return a / b;
          default: return a % b;
        }
      };
    }
    return p;
  }

  // An expression whose value is below `limit`.
  piece small(int limit) {
    // The remainder can be appended without parentheses only because of the left-to-right order: 7
    // + 5 % 4 is 12 % 4 = 0.
    piece e = expression();
    evaluator inner = e.eval;
    return {e.text + " % " + std::to_string(limit),
            [inner, limit](const world& w) { return inner(w) % static_cast<std::uint32_t>(limit); }};
  }

  // Conditions look at the low 16 bits alone, unsigned. A value of 65536 therefore counts as
  // false, 65537 equals 1, and a flag of -1 compares as 65535.
  piece condition() {
    piece left = expression();
    switch (r.below(3)) {
      case 0: {
        evaluator l = left.eval;
        return {left.text, [l](const world& w) -> std::uint32_t { return (l(w) & 0xFFFF) != 0; }};
      }
      case 1: {
        evaluator l = left.eval;
        // The `!` covers the whole expression after it, not just the first operand: with A =
        // 65535, `!A + 1` tests 65536, whose low half is 0, and is true.
        return {"!" + left.text, [l](const world& w) -> std::uint32_t { return (l(w) & 0xFFFF) == 0; }};
      }
      default: {
        // A single `=` inside a condition compares, just as `==` does, and assigns nothing.
        static const char* const rel[] = {" = ", " == ", " != ", " > ", " >= ", " < ", " <= "};
        int k = r.below(7);
        piece right = expression();
        evaluator l = left.eval, rr = right.eval;
        return {left.text + rel[k] + right.text, [l, rr, k](const world& w) -> std::uint32_t {
                  std::uint32_t a = l(w) & 0xFFFF, b = rr(w) & 0xFFFF;
                  switch (k) {
                    case 0: case 1: return a == b;
                    case 2: return a != b;
                    case 3: return a > b;
                    case 4: return a >= b;
                    case 5: return a < b;
                    default: return a <= b;
                  }
                }};
      }
    }
  }

  // Joins one to three conditions, and all four spellings mean the same logical and. Evaluators
  // take a const world, so it makes no difference to the result whether the right side is skipped.
  piece conditions() {
    piece all = condition();
    int n = r.below(3);
    for (int i = 0; i < n; ++i) {
      piece next = condition();
      static const char* const joins[] = {" && ", " AND ", " and ", " & "};
      evaluator a = all.eval, b = next.eval;
      all.text += joins[r.below(4)] + next.text;
      all.eval = [a, b](const world& w) -> std::uint32_t { return a(w) && b(w); };
    }
    return all;
  }

  // A writable variable: its text, and how to read and write it.
  struct target {
    std::string text;
    std::function<std::uint32_t(const world&)> get;
    std::function<void(world&, std::uint32_t)> set;
  };
  target letter(int n) {
    return {std::string(1, static_cast<char>('A' + n)), [n](const world& w) { return u(w.letters[n]); },
            [n](world& w, std::uint32_t v) { w.letters[n] = static_cast<std::int32_t>(v); }};
  }
  target flag(int n) {
    // The cast cuts the value to 16 bits: 40000 is stored as -25536 and read back as 4294941760.
    return {"FLAGS(" + std::to_string(n) + ")", [n](const world& w) { return u(w.flags[n]); },
            [n](world& w, std::uint32_t v) { w.flags[n] = static_cast<std::int16_t>(v); }};
  }
  target anytarget() {
    switch (r.below(4)) {
      // Assignments write only flags 0 to 9. Flags from 10 up are left to FOR loops, so no body
      // can disturb a running counter.
      case 0: return flag(r.below(10));
      case 1: {
        int n = r.below(10);
        return {"VAR(" + std::to_string(n) + ")", [n](const world& w) { return u(w.vars[n]); },
                [n](world& w, std::uint32_t v) { w.vars[n] = static_cast<std::int32_t>(v); }};
      }
      default: return letter(r.below(12));  // A to L; M to Z count the loops
    }
  }

  statement assignment() {
    target t = anytarget();
    int op = r.below(5);
    if (op >= 3) {
      bool inc = op == 3;
      return {t.text + (inc ? "++;" : "--;"), [t, inc](world& w) {
                // Adding 0xFFFFFFFF subtracts one modulo 2^32: 5 + 4294967295 wraps to 4.
                t.set(w, t.get(w) + (inc ? 1u : 0xFFFFFFFFu));
                return control{};
              }};
    }
    piece e = expression();
    static const char* const ops[] = {" = ", " += ", " -= "};
    return {t.text + ops[op] + e.text + ";", [t, e, op](world& w) {
              std::uint32_t old = t.get(w);
              std::uint32_t v = e.eval(w);
              t.set(w, op == 0 ? v : op == 1 ? old + v : old - v);
              return control{};
            }};
  }

  std::vector<statement> statements(where at, int n) {
    std::vector<statement> out;
    for (int i = 0; i < n; ++i) out.push_back(one(at));
    return out;
  }

  // Stops at the first RETURN or GOTO and hands it to the caller, so it passes outward through IF
  // and WHILE bodies up to the loop in `program`.
  static control runall(const std::vector<statement>& list, world& w) {
    for (const statement& s : list) {
      control c = s.run(w);
      if (c.how != flow::normal) return c;
    }
    return {};
  }

  static std::string join(const std::vector<statement>& list) {
    std::string t;
    for (const statement& s : list) t += " " + s.text;
    return t;
  }

  statement ifstatement(where at) {
    piece c = conditions();
    where inner{at.depth + 1, at.inblock};
    // This unbraced form can nest past depth 3, since it calls `ifstatement` directly; chance ends
    // it, as one IF leads to another this way in about 7.5% of cases. Loops come only from `one`,
    // so their counters stay within the first three levels.
    if (r.chance(30)) {
      // One statement without braces (a WHILE comes with its counter's reset: two).
      statement body = r.chance(50) ? assignment() : r.chance(50) ? ifstatement(inner) : switchstatement(inner);
      return {kw("IF") + " (" + c.text + ") " + body.text, [c, body](world& w) {
                return c.eval(w) ? body.run(w) : control{};
              }};
    }
    auto body = statements(inner, r.below(3));
    return {kw("IF") + " (" + c.text + ") {" + join(body) + " }", [c, body](world& w) {
              return c.eval(w) ? runall(body, w) : control{};
            }};
  }

  statement whilestatement(where at) {
    // Depths 0 to 2 give the letters M, N and O. An IF in between raises the depth too, so a
    // nested loop never shares its outer loop's counter.
    target counter = letter(12 + at.depth);
    int rounds = r.below(4);
    piece c = r.chance(50) ? conditions() : piece{"1", [](const world&) { return 1u; }};
    auto body = statements({at.depth + 1, at.inblock}, r.below(3));
    // The reset is part of the text, because an outer loop may enter this one again. The increment
    // stands last in the body, and zero rounds is a valid case in which the body never runs.
    std::string text = counter.text + " = 0; " + kw("WHILE") + " (" + counter.text + " < " +
                       std::to_string(rounds) + " && " + c.text + ") {" + join(body) + " " +
                       counter.text + "++; }";
    return {text, [counter, rounds, c, body](world& w) {
              counter.set(w, 0);
              while ((counter.get(w) & 0xFFFF) < static_cast<std::uint32_t>(rounds) && c.eval(w)) {
                control k = runall(body, w);
                // Leaving by RETURN or GOTO skips the increment, and the counter's final value is
                // compared with the engine's at the end.
                if (k.how != flow::normal) return k;
                counter.set(w, counter.get(w) + 1);
              }
              return control{};
            }};
  }

  statement forstatement(where at) {
    target v = r.chance(30) ? flag(10 + at.depth) : letter(12 + at.depth);
    piece start = small(6), end = small(6), step = small(2);
    evaluator st = step.eval;
    // Read from left to right, the added 1 applies after the remainder, so the step is 1 or 2 and
    // never 0, which would loop forever.
    step.text += " + 1";
    step.eval = [st](const world& w) { return st(w) + 1; };
    bool down = r.chance(40);
    auto body = statements({at.depth + 1, true}, r.below(3));
    std::string text = kw("FOR") + " (" + v.text + ", " + start.text + ", " + end.text + ", " +
                       (down ? "-" : "") + step.text + ") {" + join(body) + " }";
    return {text, [v, start, end, step, down, body](world& w) {
              // Start, end and step are evaluated once, before the variable is set. They may read
              // that variable's old value, and changes made in the body do not move the bounds.
              std::uint32_t s = start.eval(w), e = end.eval(w), d = step.eval(w);
              v.set(w, s);
              std::uint32_t counter = s;
              for (;;) {
                // The result can be dropped because `inblock` is true for this body, which rules
                // out RETURN and GOTO.
                runall(body, w);
                std::uint32_t x = v.get(w);
                if (down) {
                  x -= d;
                  counter -= d;
                } else {
                  x += d;
                  counter += d;
                }
                v.set(w, x);
                // The test follows the body, so a loop from 5 up to 2 still runs once. Downward,
                // `counter <= s` catches the wrap below zero: from 1 to 0 by 1 it runs for 1 and
                // 0, then the counter is 4294967295 and the loop ends.
                bool more = down ? counter >= e && counter <= s : counter <= e;
                if (!more) break;
              }
              return control{};
            }};
  }

  statement switchstatement(where at) {
    piece value = small(4);
    struct arm {
      piece value;
      std::vector<statement> body;
    };
    std::vector<arm> arms;
    int n = r.below(4);
    for (int i = 0; i < n; ++i) {
      // Case values are mostly plain numbers from 0 to 3, otherwise expressions, and two arms may
      // have the same value.
      piece cv = r.chance(70) ? piece{std::to_string(r.below(4)), nullptr} : small(4);
      if (!cv.eval) {
        std::uint32_t k = static_cast<std::uint32_t>(std::stoul(cv.text));
        cv.eval = [k](const world&) { return k; };
      }
      arms.push_back({cv, statements({at.depth + 1, true}, r.below(3))});
    }
    std::string text = kw("SWITCH") + " (" + value.text + ") {";
    for (const arm& a : arms) text += " " + kw("CASE") + " " + a.value.text + ":" + join(a.body);
    text += " }";
    return {text, [value, arms](world& w) {
              std::uint32_t v = value.eval(w);
              // There is no break: every arm whose value matches runs. Case values are evaluated
              // in turn, after the earlier bodies, so a body can change whether a later arm
              // matches.
              for (const arm& a : arms)
                if (a.value.eval(w) == v) runall(a.body, w);
              return control{};
            }};
  }

  statement one(where at) {
    // Below depth 3 the draw is 0 to 9, with 4 to 9 for the other kinds. From depth 3 on it is 0
    // to 3, which all fall to the default assignment, and so the nesting ends.
    int kinds = at.depth >= 3 ? 1 : 7;
    switch (r.below(kinds + 3)) {
      case 4: return ifstatement(at);
      case 5: return whilestatement(at);
      case 6: return forstatement(at);
      case 7: return switchstatement(at);
      case 8:
        if (!at.inblock && toplevelindex + 1 < toplevelcount) {
          // A forward GOTO to a label in front of a later top-level statement.
          int to = toplevelindex + 1 + r.below(toplevelcount - toplevelindex - 1);
          int id = static_cast<int>(wanted.size());
          wanted.push_back(to);
          return {kw("GOTO") + " " + prefix + std::to_string(id) + ";", [id](world&) {
                    return control{flow::jump, id};
                  }};
        }
        return assignment();
      case 9:
        if (!at.inblock && r.chance(30)) return {kw("RETURN") + ";", [](world&) { return control{flow::ret}; }};
        return assignment();
      default: return assignment();
    }
  }

  // One script: its source, and its effect on a world.
  std::pair<std::string, std::function<void(world&)>> program() {
    wanted.clear();
    // Set before any statement is generated, because `one` needs the count to know whether a later
    // statement is left for a GOTO.
    toplevelcount = 1 + r.below(6);
    std::vector<statement> top;
    // The loop variable is a member so that a GOTO deep inside nested bodies still knows which
    // top-level statement it belongs to.
    for (toplevelindex = 0; toplevelindex < toplevelcount; ++toplevelindex)
      top.push_back(one({0, false}));
    std::string text = kw("SCRIPT") + " {\n";
    for (int i = 0; i < toplevelcount; ++i) {
      for (std::size_t id = 0; id < wanted.size(); ++id)
        if (wanted[id] == i) text += prefix + std::to_string(id) + ":\n";
      text += "  " + top[static_cast<std::size_t>(i)].text + "\n";
    }
    text += "}\n";
    // The closure needs its own copy, since `wanted` is cleared for the next program while this
    // one runs only after the whole batch has been compiled.
    std::vector<int> targets = wanted;
    auto run = [top, targets](world& w) {
      for (std::size_t i = 0; i < top.size();) {
        control c = top[i].run(w);
        if (c.how == flow::ret) return;
        if (c.how == flow::jump) {
          i = static_cast<std::size_t>(targets[static_cast<std::size_t>(c.target)]);
          continue;
        }
        ++i;
      }
    };
    return {text, run};
  }
};

TEST(Differential, CompiledProgramsRunAsTheReferenceSays) {
  // Makes a fatal error of the engine arrive as a `FatalExit` exception, which the catch below
  // turns into a test failure with the program's text.
  kolma::fatalthrows = true;
  constexpr int batches = 50, perbatch = 60;
  // The engine keeps pointing at the loaded block's buffer after the test: it lives on.
  static std::vector<std::uint8_t> code(200000);
  int programs = 0;
  for (int batch = 0; batch < batches; ++batch) {
    // The seed depends on the batch number alone, so a failing batch comes out the same on the
    // next run. The values follow the order of the struct's fields.
    generator g{rng{0x1234567ULL + static_cast<std::uint64_t>(batch) * 7919}, "", 0, {}, 0, 0};
    std::string source;
    std::vector<std::function<void(world&)>> expected;
    std::vector<std::string> texts;
    for (int p = 0; p < perbatch; ++p) {
      // All 60 programs go into one source file, so label 0 of program 3 becomes P3_0 and cannot
      // clash with another program's.
      g.prefix = "P" + std::to_string(p) + "_";
      auto [text, run] = g.program();
      source += text;
      texts.push_back(text);
      expected.push_back(run);
    }
    fixtures::gamedir dir("kccdiff");
    dir.write("startup.kc", source);
    auto res = kcctest::kcc(dir, {"startup", "q"});
    ASSERT_EQ(res.status, 0) << kcctest::readbytes(dir.file("ERROR.TXT")).size() << "\n" << source;
    auto file = kcctest::readbytes(dir.file("STARTUP.KCS"));
    dosfile::Reader in(file);
    kolma::readscriptblock(in, kolma::startupscripts, code, "STARTUP.KCS");
    // Programs are run by their position in the file, so the count has to match before an index
    // can stand for the same program on both sides.
    ASSERT_EQ(kolma::startupscripts.count, static_cast<std::uint32_t>(perbatch));
    for (int p = 0; p < perbatch; ++p, ++programs) {
      world want;
      expected[static_cast<std::size_t>(p)](want);
      // The engine's variables are globals that keep what the last program left, so they are
      // cleared to match the zeros of a new `world`.
      for (auto& l : kolma::letters) l = 0;
      for (int i = 0; i < 16; ++i) kolma::flags[i] = 0;
      for (auto& v : kolma::callargs) v = 0;
      kolma::stopscript = 0;
      kolma::statementbudget = 1000000;
      try {
        kolma::runstartupscript(static_cast<std::uint16_t>(p));
      } catch (const kolma::FatalExit& e) {
        FAIL() << e.message << texts[static_cast<std::size_t>(p)];
      }
      kolma::statementbudget = -1;
      bool same = true;
      // All 26 letters are compared, loop counters included, so a loop that ends one step early or
      // late shows even if its body did nothing.
      for (int i = 0; i < 26; ++i) same = same && want.letters[i] == kolma::letters[i];
      for (int i = 0; i < 16; ++i) same = same && want.flags[i] == kolma::flags[i];
      for (int i = 0; i < 10; ++i) same = same && want.vars[i] == kolma::callargs[i];
      if (!same) {
        std::string diff;
        for (int i = 0; i < 26; ++i)
          if (want.letters[i] != kolma::letters[i])
            diff += std::string(1, static_cast<char>('A' + i)) + ": want " + std::to_string(want.letters[i]) +
                    " got " + std::to_string(kolma::letters[i]) + "\n";
        for (int i = 0; i < 16; ++i)
          if (want.flags[i] != kolma::flags[i])
            diff += "FLAGS(" + std::to_string(i) + "): want " + std::to_string(want.flags[i]) + " got " +
                    std::to_string(kolma::flags[i]) + "\n";
        for (int i = 0; i < 10; ++i)
          if (want.vars[i] != kolma::callargs[i])
            diff += "VAR(" + std::to_string(i) + "): want " + std::to_string(want.vars[i]) + " got " +
                    std::to_string(kolma::callargs[i]) + "\n";
        // FAIL leaves the test at the first difference. It prints the program's source and just
        // the variables that differ.
        FAIL() << "program " << programs << "\n" << texts[static_cast<std::size_t>(p)] << diff;
      }
    }
  }
  // Confirms that all 50 * 60 = 3000 programs were really run and compared.
  EXPECT_EQ(programs, batches * perbatch);
}

}  // namespace
