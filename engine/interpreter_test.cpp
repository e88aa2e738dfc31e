// The interpreter's rules: expressions, conditions, FOR, SWITCH, RETURN and stops, the
// entries, and what bad byte code gets.
#include <gtest/gtest.h>

#include <string>

#include "bytecode/builtins.h"
#include "engine/builtins.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/random.h"
#include "engine/party.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "engine/variables.h"
#include "fixtures/kcemit.h"
#include "machine/machine.h"

#include <cstdlib>

namespace {

using namespace bytecode;
using namespace fixtures;
using namespace kolma;

// Scripts are assembled byte by byte with a kcblock, turned into a file image by scriptfile, read
// back into a scriptblock and run, so loading is exercised along with execution. Results are read
// from the engine's own globals: letters, callargs, the stop flags and the text of a fatal
// message. Those globals outlive a run and the fixture clears them once per test, so a test that
// runs several scripts resets the letters it depends on between them. A script must be loaded
// before it is run. The enumerators serve both as variable numbers inside the byte code and as
// indexes into letters.
enum : std::uint8_t { A, B, C, D };

struct Interpreter : ::testing::Test {
  // Start-up code and map events get separate buffers, so a test can have both blocks loaded at
  // once. The vectors keep their size, which keeps pointers into them valid until the fixture
  // goes.
  std::vector<std::uint8_t> code = std::vector<std::uint8_t>(4096);
  std::vector<std::uint8_t> events = std::vector<std::uint8_t>(4096);

  void SetUp() override {
    // Fatal errors then arrive as a FatalExit that run() can catch and turn into text to compare.
    fatalthrows = true;
    for (auto& l : letters) l = 0;
    for (auto& a : callargs) a = 0;
    leaveflag = 0;
    stopscript = 0;
    // A script that loops for ever ends with a fatal message instead of hanging the test; the FOR
    // row that jumps back to itself in BadByteCode relies on this.
    statementbudget = 100000;
  }
  // The blocks loaded here point into this fixture's buffers: nothing may keep them.
  void TearDown() override {
    statementbudget = -1;
    startupscripts = scriptblock{};
    mapscripts = scriptblock{};
    // Some tests point codebase at startupscripts themselves, so it is cleared along with the
    // blocks.
    setcodebase(nullptr, 0);
  }

  void load(const kcblock& b) { load(scriptfile(b)); }
  // The address of the destination picks the buffer, so a second load of the same kind takes the
  // place of the first. The name passed here is the one the fatal messages in BadByteCode quote.
  void load(const bytes& file, scriptblock& into = startupscripts) {
    dosfile::Reader in(file);
    readscriptblock(in, into, &into == &mapscripts ? events : code, "TEST.KCS");
  }
  // Runs start-up script n; the fatal message, or "" when it ends normally.
  std::string run(std::uint16_t n = 0) {
    try {
      runstartupscript(n);
    } catch (const FatalExit& e) {
      return e.message;
    }
    return "";
  }
  // A = e, as a one-statement script; the value A then holds.
  std::int32_t eval(const bytes& e) {
    // The other letters keep their values, so an expression may read B, which is 0 unless the test
    // has set it.
    kcblock s;
    s.script().set(A, asgset, e).end();
    load(s);
    EXPECT_EQ(run(), "");
    return letters[A];
  }
};

// Operators have no precedence: 2 + 3 * 4 is (2 + 3) * 4 = 20 unless an operand is itself a
// parenthesised expression. Arithmetic is unsigned 32-bit: 0 - 1 is 4294967295, so halving it
// gives 2147483647 and its remainder by 10 is 5.
TEST_F(Interpreter, Expressions) {
  const struct {
    const char* what;
    bytes e;
    std::uint32_t value;
  } rows[] = {
      {"left to right: 2 + 3 * 4", expr(num(2), {{xadd, num(3)}, {xmul, num(4)}}), 20},
      {"parentheses: 2 + (3 * 4)", expr(num(2), {{xadd, paren(expr(num(3), {{xmul, num(4)}}))}}), 14},
      {"7 / 2", expr(num(7), {{xdiv, num(2)}}), 3},
      {"unsigned: (0 - 1) / 2", expr(paren(expr(num(0), {{xsub, num(1)}})), {{xdiv, num(2)}}),
       2147483647},
      {"unsigned: (0 - 1) % 10", expr(paren(expr(num(0), {{xsub, num(1)}})), {{xmod, num(10)}}),
       5},
      {"wraps: 2147483647 + 1", expr(num(2147483647), {{xadd, num(1)}}), 0x80000000u},
      {"wraps: 65536 * 65536", expr(num(65536), {{xmul, num(65536)}}), 0},
      {"divide by zero gives 0", expr(num(9), {{xdiv, num(0)}}), 0},
      {"remainder by zero gives 0", expr(num(9), {{xmod, num(0)}}), 0},
      {"a byte that is no operator ends it", cat({num(5), {9}}), 5},
      {"an unknown operand kind is 0", cat({{6}, {xend}}), 0},
      {"variables: B * B + 1 with B = 0", expr(var(B), {{xmul, var(B)}, {xadd, num(1)}}), 1},
  };
  // The comparison is made on the unsigned value because eval returns a signed one: 2147483647 + 1
  // comes back as -2147483648, whose bits are 0x80000000.
  for (const auto& r : rows)
    EXPECT_EQ(static_cast<std::uint32_t>(eval(r.e)), r.value) << r.what;
}

// The middle statement of each script is the one under test. Where e is empty the operation takes
// no expression; if the interpreter read one anyway it would swallow the start of the assignment
// to B, and B would not become 1.
TEST_F(Interpreter, AssignOpsReadTheVariableFirst) {
  const struct {
    const char* what;
    std::uint8_t op;
    bytes e;
    std::int32_t value;  // A starts at 10
  } rows[] = {
      {"=", asgset, k(3), 3},       {"++", asginc, {}, 11},    {"--", asgdec, {}, 9},
      {"+=", asgadd, k(5), 15},     {"-=", asgsub, k(15), -5},
      {"+= reads A before the expression", asgadd, v(A), 20},
      {"an unknown op writes nothing and reads no expression", 7, {}, 10},
  };
  for (const auto& r : rows) {
    kcblock s;
    s.script().set(A, asgset, k(10)).set(A, r.op, r.e).set(B, asgset, k(1)).end();
    load(s);
    letters[B] = 0;
    EXPECT_EQ(run(), "") << r.what;
    EXPECT_EQ(letters[A], r.value) << r.what;
    EXPECT_EQ(letters[B], 1) << r.what << ": the next statement still runs";
  }
}

// Operands are cut to 16 bits and compared unsigned: 65536 becomes 0, 70000 becomes 70000 - 65536
// = 4464, and -1 becomes 65535, which is not below 1. The conditions of one IF are joined by AND,
// and an empty list holds.
TEST_F(Interpreter, Conditions) {
  const struct {
    const char* what;
    std::int32_t a, b;
    std::vector<bytes> conditions;
    bool holds;
  } rows[] = {
      {"no conditions", 0, 0, {}, true},
      {"A > B compares the low 16 bits", 65536, 1, {cond(v(A), cndgt, v(B))}, false},
      {"A = B compares the low 16 bits", 70000, 4464, {cond(v(A), cndeq, v(B))}, true},
      {"A != B", 1, 2, {cond(v(A), cndne, v(B))}, true},
      {"A >= B", 2, 2, {cond(v(A), cndge, v(B))}, true},
      {"A <= B", 3, 2, {cond(v(A), cndle, v(B))}, false},
      {"unsigned: A < B with A = -1", -1, 1, {cond(v(A), cndlt, v(B))}, false},
      {"!A with A = 65536", 65536, 0, {cond(v(A), cndzero)}, true},
      {"A with A = 65536", 65536, 0, {cond(v(A), cndnonzero)}, false},
      {"a kind above 7 is true", 0, 0, {cond(v(A), 8, v(B))}, true},
      {"AND: both", 1, 2, {cond(v(A), cndeq, k(1)), cond(v(B), cndeq, k(2))}, true},
      {"AND: second false", 1, 3, {cond(v(A), cndeq, k(1)), cond(v(B), cndeq, k(2))}, false},
  };
  for (const auto& r : rows) {
    kcblock s;
    s.script();
    // The IF is laid out by hand so that the number of conditions can vary, down to none: opcode,
    // count, a four-byte skip target, the conditions, then the THEN statements.
    s.raw({opif, static_cast<std::uint8_t>(r.conditions.size())});
    std::uint32_t skip = s.here();
    s.dword(0);
    for (const bytes& c : r.conditions) s.raw(c);
    s.set(C, asgset, k(1));
    // The placeholder can be filled in only now, when the offset of the statement behind the THEN
    // part is known. A false condition lands there, so D is set either way while C tells which way
    // was taken.
    s.patch(skip, s.here());
    s.set(D, asgset, k(1)).end();
    load(s);
    letters[A] = r.a;
    letters[B] = r.b;
    letters[C] = letters[D] = 0;
    EXPECT_EQ(run(), "") << r.what;
    EXPECT_EQ(letters[C], r.holds ? 1 : 0) << r.what;
    EXPECT_EQ(letters[D], 1) << r.what << ": the statement after the IF runs";
  }
}

// IF (A = 1 && RANDOM(1, 6) = 6): the number is drawn only when the first condition holds.
// Scalars past the letters go through the variable table, read-only ones included.
TEST_F(Interpreter, OtherScalarsThroughTheTable) {
  // Variable numbers are looked up by name, so the script keeps working if the table is
  // renumbered.
  const std::uint8_t gpvar = findvariable("GP").var->number;
  const std::uint8_t numcharsvar = findvariable("NUMCHARS").var->number;
  kcblock s;
  // GP goes from 250 to 255, while the assignment to NUMCHARS is dropped and leaves it at 2, so A
  // becomes 255 + 2 = 257. The later assignment to number 200 must also pass without a fatal
  // message.
  s.script().set(gpvar, asgset, k(250)).set(gpvar, asgadd, k(5)).set(numcharsvar, asgset, k(4));
  s.set(A, asgset, expr(var(gpvar), {{xadd, var(numcharsvar)}})).set(200, asgset, k(1)).end();
  load(s);
  gp = 0;
  numchars = 2;
  EXPECT_EQ(run(), "");
  EXPECT_EQ(gp, 255);
  EXPECT_EQ(numchars, 2);
  EXPECT_EQ(letters[A], 257);
  // The fixture does not reset these two, so the test puts them back for those that follow.
  gp = 0;
  numchars = 0;
}

// HOOKTIMER: the timer's hooked event runs between two statements of the script that is
// running, which goes on undisturbed.
TEST_F(Interpreter, TimerHookRunsBetweenStatements) {
  const std::uint8_t gpvar = findvariable("GP").var->number;
  const std::uint8_t timervar = findvariable("TIMER").var->number;
  kcblock map;
  map.script().end();  // HOOKTIMER(0) is no hook: the hooked event is event 1
  map.script().set(gpvar, asginc).end();
  load(scriptfile(map), mapscripts);
  kcblock s;
  // The loop spins until the timer reaches 5, which gives the hook statement boundaries to run at.
  // How many rounds fit in depends on when the ticks come, so A and B are checked against lower
  // bounds.
  s.script().loop({cond(v(timervar), cndlt, k(5))}, [&] { s.set(A, asginc); });
  s.set(B, asgset, v(gpvar)).end();
  load(s);
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  machine::configure();
  gp = 0;
  timer = 0;
  installtimer();
  // Event 1 is the second script of the map block, the one that increments GP.
  hooktimer = 1;
  // The result is kept and checked later, so that the hook and the timer are gone before any check
  // and before TearDown clears the block the hook runs from.
  std::string result = run();
  hooktimer = 0;
  removetimer();
  EXPECT_EQ(result, "");
  EXPECT_GE(letters[A], 1);
  EXPECT_GE(letters[B], 4);
  EXPECT_EQ(letters[B], gp);
}

// Whether RANDOM was evaluated is read from the state of the generator. After the script the next
// number is taken, then the same seed is replayed with one draw thrown away if A was 1. Had the
// second condition been evaluated with A = 0, the script would have used up the first number and
// the two would differ.
TEST_F(Interpreter, ConditionsStopAtTheFirstFalseOne) {
  for (std::int32_t a : {0, 1}) {
    kcblock s;
    s.script().when({cond(v(A), cndeq, k(1)), cond(expr(var2(0, k(1), k(6))), cndeq, k(6))},
                    [] {}).end();
    load(s);
    letters[A] = a;
    seedrandom(7);
    EXPECT_EQ(run(), "");
    std::int32_t next = randomnumber();
    seedrandom(7);
    if (a == 1) randomnumber();
    EXPECT_EQ(next, randomnumber()) << "A = " << a;
  }
}

// The end is tested after a round, so a body runs at least once. Counting 0, 3, 6, 9 gives four
// rounds and leaves 12. From 5 down to 0 the counter passes 0 and becomes 4294967295, which is not
// below the end but is above the start, and that stops it. A start of 0 - 5 is 4294967291, already
// past 5, so one round runs and A ends at -4.
TEST_F(Interpreter, ForLoops) {
  const struct {
    const char* what;
    bytes start, end;
    bool up;
    // The step is stored as a magnitude and up gives its direction, so a step of -1 is written as
    // false and 1.
    std::int32_t step;
    std::int32_t rounds, last;  // B counts the rounds; A after the loop
  } rows[] = {
      {"FOR (A, 0, 10, 3)", k(0), k(10), true, 3, 4, 12},
      {"FOR (A, 1, 10, 1)", k(1), k(10), true, 1, 10, 11},
      {"FOR (A, 10, 1, -1)", k(10), k(1), false, 1, 10, 0},
      {"FOR (A, 5, 0, -1): the counter wraps above the start", k(5), k(0), false, 1, 6, -1},
      {"FOR (A, 0 - 5, 5, 1): the start is a large unsigned number",
       expr(num(0), {{xsub, num(5)}}), k(5), true, 1, 1, -4},
      {"FOR (A, 3, 1, 1): the body runs once", k(3), k(1), true, 1, 1, 4},
  };
  for (const auto& r : rows) {
    kcblock s;
    s.script().forloop(A, r.start, r.end, r.up, k(r.step), [&] { s.set(B, asginc); }).end();
    load(s);
    letters[B] = 0;
    EXPECT_EQ(run(), "") << r.what;
    EXPECT_EQ(letters[B], r.rounds) << r.what;
    EXPECT_EQ(letters[A], r.last) << r.what;
  }
}

// The body overwrites A each round, yet four rounds run because the loop counts 0 to 3 on its own.
// The step is added to the variable as well, so after the last round A goes from 100 to 101 rather
// than to the counter's 4.
TEST_F(Interpreter, ForCounterIsSeparateFromTheVariable) {
  kcblock s;
  s.script().forloop(A, k(0), k(3), true, k(1), [&] {
    s.set(A, asgset, k(100)).set(B, asginc);
  }).end();
  load(s);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[B], 4);
  EXPECT_EQ(letters[A], 101);
}

TEST_F(Interpreter, ForOverAnElementEvaluatesItsIndexOnce) {
  // FOR (VAR(B), 1, 3, 1) { B += 1 }: the index stays the one read at the start.
  kcblock s;
  // B is 0 when the loop starts, so the loop variable is callargs[0]. If the index were read again
  // after the body raised B, later steps would go to other elements and callargs[0] would not
  // reach 4.
  s.script().forloop1(4, v(B), k(1), k(3), true, k(1), [&] { s.set(B, asginc); }).end();
  load(s);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[B], 3);
  EXPECT_EQ(callargs[0], 4);
}

TEST_F(Interpreter, ReturnAndExitEndOnlyTheRoundOfAForBody) {
  // The value 0 is not used as an opcode here; it just selects the EXIT branch below. Three rounds
  // and a final A of 4 show that the loop carries on after either kind of stop.
  for (std::uint8_t stop : {opend, std::uint8_t{0}}) {
    kcblock s;
    s.script().forloop(A, k(1), k(3), true, k(1), [&] {
      s.set(B, asginc);
      if (stop == opend)
        s.end();
      else
        s.call(biexit);
      s.set(C, asginc);
    }).end();
    load(s);
    letters[B] = letters[C] = 0;
    EXPECT_EQ(run(), "");
    EXPECT_EQ(letters[B], 3);
    EXPECT_EQ(letters[A], 4);
  }
  // The second pass, the one with EXIT, leaves this set: ending a round does not clear the flag.
  EXPECT_EQ(leaveflag, 1);
}

// There is no fall-through and no stop at the first match: each case value is compared in turn, so
// the first and third cases add 1 + 10 = 11. The low 16 bits of 65538 are 2, so a 16-bit
// comparison like that of the IF conditions would have added 1000 too.
TEST_F(Interpreter, SwitchRunsEveryMatchingCase) {
  kcblock s;
  s.script().switchon(k(2), {
      {k(2), [&] { s.set(A, asgadd, k(1)); }},
      {k(3), [&] { s.set(A, asgadd, k(100)); }},
      {expr(num(1), {{xadd, num(1)}}), [&] { s.set(A, asgadd, k(10)); }},
      {k(65538), [&] { s.set(A, asgadd, k(1000)); }},  // all 32 bits compare
  }).set(B, asgset, k(1)).end();
  load(s);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[A], 11);
  EXPECT_EQ(letters[B], 1);
}

TEST_F(Interpreter, ExitEndsTheCallingBlockAndSetsLeaveflag) {
  kcblock s;
  s.script().set(A, asgset, k(1)).call(biexit).set(A, asgset, k(2)).end();
  load(s);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[A], 1);
  EXPECT_EQ(leaveflag, 1);
  // The stop state is used up by the block that EXIT ended, while leaveflag stays set after the
  // run.
  EXPECT_EQ(stopscript, 0);
}

TEST_F(Interpreter, ThenStatementsHaveNoEndOfTheirOwn) {
  // IF (1) { A = 1 } B = 1: after the THEN part execution simply goes on.
  kcblock s;
  s.script().when({cond(k(1), cndnonzero)}, [&] { s.set(A, asgset, k(1)); });
  s.set(B, asgset, k(1)).end();
  load(s);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[A], 1);
  EXPECT_EQ(letters[B], 1);
}

TEST_F(Interpreter, WhileLoop) {
  // WHILE (A < 5) { A += 1 }
  kcblock s;
  s.script().loop({cond(v(A), cndlt, k(5))}, [&] { s.set(A, asginc); }).end();
  load(s);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[A], 5);
}

// The label lies behind the first statement of script 0, so B stays 0. Execution then runs to that
// script's end and does not come back, which is why the assignment after the GOTO leaves C at 0.
TEST_F(Interpreter, GotoReachesALabelInAnotherScriptOfTheFile) {
  kcblock s;
  s.script().set(B, asgset, k(1));
  std::uint32_t label = s.here();
  s.set(A, asgset, k(7)).end();
  s.script().set(C, asgset, k(1)).end();
  s.script().jumpto(label).set(C, asgset, k(2)).end();
  load(s);
  EXPECT_EQ(run(2), "");
  EXPECT_EQ(letters[A], 7);
  EXPECT_EQ(letters[B], 0);
  EXPECT_EQ(letters[C], 0);
}

TEST_F(Interpreter, NoStatementBytesArePassedOver) {
  kcblock s;
  // Each of these bytes is skipped alone. If one of them took operands, it would eat into the
  // assignment that follows and A would not become 1.
  s.script().raw({0, 6, 11, 12, 200, 254}).set(A, asgset, k(1)).end();
  load(s);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[A], 1);
}

TEST_F(Interpreter, ScriptNumbersBeyondTheCountRunNothing) {
  kcblock s;
  s.script().set(A, asgset, k(1)).end();
  load(s);
  // Scripts count from 0, so with one script in the file 1 is the first number beyond the count.
  EXPECT_EQ(run(1), "");
  EXPECT_EQ(run(65535), "");
  EXPECT_EQ(letters[A], 0);
  load(scriptfile({}, {}));
  EXPECT_EQ(run(0), "");
}

TEST_F(Interpreter, EntriesRestoreTheCallersCodebase) {
  kcblock map;
  map.script().set(A, asgset, k(5)).end();
  load(scriptfile(map), mapscripts);
  kcblock s;
  s.script().end();
  load(s);
  // This plays the part of a caller in the start-up block; runevent has to switch to the map block
  // and then back.
  setcodebase(&startupscripts, 0);
  runevent(0);
  EXPECT_EQ(letters[A], 5);
  EXPECT_EQ(codebase, &startupscripts);
}

// A hooked event may come in the middle of a statement: here between an EXIT's return
// and the stop check of the interrupted block. The event runs in full with its own stop
// state, and the interrupted script still ends where its EXIT left it.
TEST_F(Interpreter, HookEventsPutTheInterruptedScriptBack) {
  kcblock map;
  map.script().set(A, asgset, k(5)).call(biexit).set(B, asgset, k(1)).end();
  load(scriptfile(map), mapscripts);
  kcblock s;
  s.script().set(A, asgset, k(1)).end();
  load(s);
  setcodebase(&startupscripts, 0);
  // The interrupted state is set up by hand: a position inside the script and an EXIT not yet
  // acted on. The event must begin with a clear stop state of its own, or this pending stop would
  // end it before A is set.
  codeptr = 3;
  stopscript = 1;
  leaveflag = 0;
  runhookevent(0);
  EXPECT_EQ(letters[A], 5) << "the hooked event ran";
  EXPECT_EQ(letters[B], 0) << "its own EXIT ended it";
  EXPECT_EQ(codebase, &startupscripts);
  EXPECT_EQ(scriptnumber, 0);
  EXPECT_EQ(codeptr, 3u);
  EXPECT_EQ(stopscript, 1) << "the interrupted EXIT still ends its block";
  // This flag is not put back: it was 0 before the call, and the event's own EXIT leaves it at 1.
  EXPECT_EQ(leaveflag, 1);
  stopscript = 0;
  leaveflag = 0;
}

TEST_F(Interpreter, RunstartupRunsFromTheFirstByte) {
  kcblock s;
  // With a count of 0, runstartupscript(0) would run nothing, so the run() helper cannot be used
  // and the fatal error is caught here instead.
  s.set(A, asgset, k(9)).end();  // no script start recorded: the file has count 0
  load(s);
  try {
    runstartup();
  } catch (const FatalExit& e) {
    FAIL() << e.message;
  }
  EXPECT_EQ(letters[A], 9);
}

TEST_F(Interpreter, QuitEndsWithItsMessage) {
  kcblock s;
  s.script().call(biquit, str("Thanks for playing")).end();
  load(s);
  EXPECT_EQ(run(), "Thanks for playing \n");

  // As much of a long message as the token buffer holds.
  kcblock l;
  l.script().call(biquit, str(std::string(200, 'x'))).end();
  load(l);
  EXPECT_EQ(run(), std::string(119, 'x') + " \n");
}

// Besides 0 and the numbers past the last builtin, 56 is refused although it lies inside the
// range. RETURN is accepted but does not end the script: the assignment after it still runs.
TEST_F(Interpreter, BuiltinRefusals) {
  for (int n : {0, 56, bytecode::numbuiltins + 1, 255}) {
    kcblock s;
    s.script().call(static_cast<std::uint8_t>(n), str("X.FLI")).end();
    load(s);
    EXPECT_EQ(run(), "*error* Unknown library function in KC code \n") << n;
  }
  kcblock r;
  r.script().call(bireturn).set(A, asgset, k(1)).end();
  load(r);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(letters[A], 1);
}

TEST_F(Interpreter, BadByteCode) {
  const std::string where = " in script 0 of TEST.KCS. \n";
  bytes deep;
  // Each of these bytes opens another parenthesised expression and none is closed, so the nesting
  // limit must strike before the code runs out.
  for (int i = 0; i < 300; ++i) deep.push_back(valexpr);
  bytes nestedfors;
  // A FOR body begins right after the step, so each FOR appended here is the first statement of
  // the one before it, 250 levels deep.
  for (int i = 0; i < 250; ++i) nestedfors = cat({nestedfors, {opfor, B}, v(A), v(A), {forup}, v(A)});
  const struct {
    const char* what;
    std::vector<std::uint32_t> offsets;
    bytes code;
    std::string message;
  } rows[] = {
      {"a script without its end", {0}, {opsetvar, A, asgset, valconst, 1, 0},
       "*error* Code runs past its end" + where},
      {"a string without its NUL", {0}, cat({{opcall, biquit}, {'h', 'i'}}),
       "*error* Code runs past its end" + where},
      {"a GOTO outside the code", {0}, cat({{opgoto}, {0xE8, 3, 0, 0}}),
       "*error* Jump outside the code" + where},
      {"a negative GOTO", {0}, cat({{opgoto}, {0xFF, 0xFF, 0xFF, 0xFF}}),
       "*error* Jump outside the code" + where},
      {"an IF skip outside the code", {0},
       cat({{opif, 1, 100, 0, 0, 0}, cond(k(0), cndnonzero), {opend}}),
       "*error* Jump outside the code" + where},
      {"a CASE skip outside the code", {0},
       cat({{opswitch}, k(1), {opcase}, k(2), {100, 0, 0, 0}, {opend, opend, opend}}),
       "*error* Jump outside the code" + where},
      {"a script start outside the code", {50}, {opend},
       "*error* Script starts outside the code" + where},
      {"expressions nested too deep", {0}, cat({{opsetvar, A, asgset}, deep}),
       "*error* Scripts nested too deep" + where},
      {"FOR bodies nested too deep", {0}, nestedfors,
       "*error* Scripts nested too deep" + where},
      // The GOTO leaves the body for its label: the FOR starts again, one level deep, for
      // ever, as a WHILE (1) does.
      {"a FOR body that jumps back to its FOR", {0},
       cat({{opfor, A}, k(0), k(1), {forup}, k(1), {opgoto, 0, 0, 0, 0}}),
       "*error* Statement budget spent" + where},
  };
  for (const auto& r : rows) {
    load(scriptfile(r.offsets, r.code));
    EXPECT_EQ(run(), r.message) << r.what;
  }
}

TEST_F(Interpreter, ACaseThatJumpsToItselfStillCountsAsStatements) {
  // SWITCH (1) with a case of value 2 whose skip points back at its own marker.
  bytes code = cat({{opswitch}, k(1), {opcase}, k(2), {7, 0, 0, 0}, {opend, opend}});
  load(scriptfile({0}, code));
  statementbudget = 50;
  EXPECT_EQ(run(), "*error* Statement budget spent in script 0 of TEST.KCS. \n");
}

}  // namespace
