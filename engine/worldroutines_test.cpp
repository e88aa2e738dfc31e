/*
 * Builds small event scripts as bytecode, plays them on a headless machine and checks the letters,
 * figures, palette, ticks and messages they leave behind. A world writes a minimal game, resets
 * the engine's globals and loads TEST.MAP; its destructor takes the machine down again. The helper
 * event then runs one map event and returns the fatal message, or an empty string if the event
 * ended normally. Engine state is global, so a test creates its world first, pokes hooks, figures
 * or keys after that, and keeps one world alive at a time. Results come back mainly through
 * letters, where index 0 is A and 25 is Z.
 */
#include "engine/worldroutines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bytecode/builtins.h"
#include "bytecode/opcodes.h"
#include "engine/buffers.h"
#include "engine/display.h"
#include "engine/entity.h"
#include "engine/fatal.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/interpreter.h"
#include "engine/keyboard.h"
#include "engine/testing/keyscript.h"
#include "engine/loadmap.h"
#include "engine/mapcells.h"
#include "engine/mapentities.h"
#include "engine/mapfile.h"
#include "engine/maploop.h"
#include "engine/mapstate.h"
#include "engine/menus.h"
#include "engine/palette.h"
#include "engine/party.h"
#include "engine/playermove.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/scriptfile.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "engine/variables.h"
#include "engine/viewstate.h"
#include "fixtures/kcemit.h"
#include "fixtures/minimalgame.h"
#include "fixtures/sampleworld.h"
#include "machine/machine.h"

namespace kolma {
namespace {

using namespace fixtures;
namespace bc = bytecode;

constexpr std::uint8_t vararg = 4;  // VAR, an indexed variable

// A routine's call: its number and its arguments already encoded.
bytes e(std::int32_t v) { return k(v); }
bytes args(std::initializer_list<bytes> parts) { return cat(parts); }
// The N list of the call built-ins: the count of the further arguments, the first one,
// then the others.
bytes calllist(std::initializer_list<std::int32_t> values) {
  // The count leaves out the first value, which callarguments reads separately as the event or
  // script number: {2, 5} becomes the count 1, then 2, then 5. The list needs at least that first
  // value, since an empty one would wrap the count to 255.
  bytes b{static_cast<std::uint8_t>(values.size() - 1)};
  for (std::int32_t v : values) b = cat({b, k(v)});
  return b;
}

// The sample world headless, with two maps: TEST.MAP with the given event block and
// TWO.MAP (the same meadow, start (7, 8)) whose event 0 adds 1 to Z. Keys, when given,
// are the input script.
struct world {
  // As a member it is destroyed after the destructor's body has run, so the game directory still
  // exists while the machine closes.
  ingamedir game{"worldroutines"};
  // The order matters: the game files and environment variables are in place before the machine is
  // configured, and the script state is reset before loadmap, because loading a map runs its event
  // 0.
  explicit world(const kcblock& events, const std::string& keys = "", bool withtrace = false) {
    freshengine();
    writeminimalgame(game.dir.path);
    writesampleworld(game.dir.path);
    mapspec m = samplemap();
    m.musicname.clear();
    m.events = scriptfile(events);
    game.dir.write("TEST.MAP", mapfile(m));
    mapspec two = samplemap();
    two.musicname.clear();
    // A start tile of its own lets a test tell a switch that fell back to the map's start from one
    // that used the given target.
    two.startx = 7, two.starty = 8;
    kcblock twoevents;
    twoevents.script().set(25, bc::asginc).end();
    two.events = scriptfile(twoevents);
    game.dir.write("TWO.MAP", mapfile(two));
    ::setenv("KOLMA_PLATFORM", "headless", 1);
    // Environment variables belong to the process and outlive a world, so each one is either set
    // or removed here; otherwise the keys or trace of an earlier test would carry over.
    if (keys.empty()) {
      ::unsetenv("KOLMA_INPUT");
    } else {
      game.dir.write("keys.txt", keys);
      ::setenv("KOLMA_INPUT", "keys.txt", 1);
    }
    if (withtrace)
      ::setenv("KOLMA_TRACE", "trace.txt", 1);
    else
      ::unsetenv("KOLMA_TRACE");
    machine::configure();
    machine::open();
    // The end of the key script ends what runs, as in the engine, instead of the tests.
    machine::setquithandler([] { fatal("Exiting: input ended."); });
    machine::setmode(0x13);
    loadpalette();
    installkeyboard();
    installtimer();
    // The letters, keys, hooks and view switches are globals that an earlier test may have
    // changed.
    std::memset(letters, 0, sizeof letters);
    std::memset(keystate, 0, sizeof keystate);
    stopscript = 0;
    view = viewswitches{};
    hooktimer = 0;
    targettile = targettilestate{};
    numchars = 1;
    fade = 1;
    cancelfade = 0;
    // No script is running yet, so no read position from an earlier world may pass for a caller's.
    setcodebase(nullptr, 0);
    loadmap("TEST.MAP");
  }
  // The hooks go first, so that no tick or frame during the teardown can start an event of a map
  // that is on its way out.
  ~world() {
    hooktimer = 0;
    view.hookretrace = 0;
    removetimer();
    removekeyboard();
    machine::setquithandler(nullptr);
    machine::close();
    ::unsetenv("KOLMA_INPUT");
    ::unsetenv("KOLMA_TRACE");
    std::memset(keystate, 0, sizeof keystate);
  }
  // Counts the lines of the trace, which grows by one for a shown frame. It needs a world made
  // with withtrace; if the file cannot be opened the loop reads nothing and the result is 0.
  int frames() const {
    std::ifstream in(game.dir.file("trace.txt"));
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
};

// Runs map event n as the map loop would, with no script running.
std::string event(std::uint16_t n) {
  // Clears the code base so that the event starts without a caller, even when an earlier call in
  // the same test left a read position behind.
  setcodebase(nullptr, 0);
  return fatalmessage([n] { runevent(n); });
}

TEST(MapSwitch, TheTargetTileOrTheNewMapsStart) {
  struct row {
    const char* what;
    int x, y, wantx, wanty;
  };
  // mapswitchroutine takes the target only if both coordinates are nonzero. With x 0 and y 4,
  // targettile.set stays false and the party lands on TWO.MAP's start (7, 8); the 4 is not used on
  // its own.
  const row rows[] = {
      {"both given", 3, 4, 3, 4},
      {"x 0: the map's start", 0, 4, 7, 8},
      {"y 0: the map's start", 3, 0, 7, 8},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    // The assignment to A behind the call shows whether the caller was stopped. The final argument
    // 1 is nofade, so the switch spends no ticks on fading.
    b.script().call(bytecode::builtinnumber("MAPSWITCH"), args({str("TWO.MAP"), e(r.x), e(r.y), e(1)})).set(0, bc::asgset, k(1)).end();
    world w(b);
    // Both hooks get a nonzero number first, so the zeros checked below can only come from the
    // switch.
    view.hookretrace = 5;
    hooktimer = 6;
    EXPECT_EQ(event(1), "");
    EXPECT_STREQ(maptables.mapname, "TWO.MAP");
    EXPECT_EQ(entityslots[0].locx, r.wantx);
    EXPECT_EQ(entityslots[0].locy, r.wanty);
    EXPECT_EQ(letters[25], 1) << "the new map's event 0 ran";
    EXPECT_EQ(letters[0], 0) << "the calling block ended";
    EXPECT_EQ(view.hookretrace, 0);
    EXPECT_EQ(hooktimer, 0);
    EXPECT_EQ(pendingticks, 0u);
  }
}

TEST(MapSwitch, ACallerInTheReplacedMapsCodeEndsAtOnce) {
  // Event 1 calls event 2, which switches maps: event 1's code is gone, so it must not go
  // on reading the new map's bytes. Event 3 does the same from inside a FOR body.
  kcblock b;
  b.script().end();
  // callwith puts codeptr back to where event 1 stood once event 2 returns. After the switch that
  // position belongs to code that has been replaced, so the stop has to end event 1 too, before B
  // is set.
  b.script().call(bytecode::builtinnumber("CALLEVENT"), calllist({2})).set(1, bc::asgset, k(1)).end();
  b.script().call(bytecode::builtinnumber("MAPSWITCH"), args({str("TWO.MAP"), e(0), e(0), e(1)})).end();
  b.script()
      .forloop(8, k(1), k(3), true, k(1), [&] { b.call(bytecode::builtinnumber("CALLEVENT"), calllist({2})).set(2, bc::asginc); })
      .set(3, bc::asgset, k(1))
      .end();
  // Event 1 has the call at its top level, event 3 inside a loop that would run three times; a
  // stop that left only the loop body would show up in C or D.
  for (std::uint16_t n : {1, 3}) {
    SCOPED_TRACE(n);
    world w(b);
    EXPECT_EQ(event(n), "");
    EXPECT_STREQ(maptables.mapname, "TWO.MAP");
    EXPECT_EQ(letters[1], 0);
    EXPECT_EQ(letters[2], 0);
    EXPECT_EQ(letters[3], 0);
    EXPECT_EQ(stopscript, 0) << "the stop ends with the abandoned script";
  }
}

// Contrast to the test above: the start-up script's code lies in a buffer of its own that the map
// switch does not replace, so its position is still good after the call and B must be set.
TEST(MapSwitch, AStartUpScriptGoesOnAfterItsCalledEventSwitched) {
  kcblock b;
  b.script().end();
  b.script().end();
  b.script().call(bytecode::builtinnumber("MAPSWITCH"), args({str("TWO.MAP"), e(0), e(0), e(1)})).end();
  world w(b);
  kcblock s;
  s.script().call(bytecode::builtinnumber("CALLEVENT"), calllist({2})).set(1, bc::asgset, k(1)).end();
  // Static, so the code that startupscripts was filled from outlives the test body.
  static std::vector<std::uint8_t> code(1000);
  bytes file = scriptfile(s);
  dosfile::Reader in(file);
  readscriptblock(in, startupscripts, code, "STARTUP.KCS");
  EXPECT_EQ(fatalmessage([] { runstartup(); }), "");
  EXPECT_EQ(letters[1], 1);
}

TEST(CallEvent, ThreeDeepReturnsIntoEachCallerWithTheLastVar) {
  kcblock b;
  b.script().end();
  // Event n calls n + 1 with 10 n, then records VAR(0) and the order of the returns.
  for (int n = 1; n <= 3; ++n) {
    b.script();
    // Event 1 passes 10 to event 2, which passes 20 to event 3. VAR is one shared array that
    // callwith does not restore, so all three events read 20 after the calls, not the value they
    // were given.
    if (n < 3) b.call(bytecode::builtinnumber("CALLEVENT"), calllist({n + 1, 10 * n}));
    b.set(static_cast<std::uint8_t>(n), bc::asgset, expr(var1(vararg, k(0))));
    // Appends the digit n to E: 0 becomes 3, then 32, then 321. The 4 here is the letter E; vararg
    // is also 4 but names VAR through var1.
    b.set(4, bc::asgset, expr(var(4), {{bc::xmul, num(10)}, {bc::xadd, num(n)}}));
    b.end();
  }
  world w(b);
  callargs[0] = 0;
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(letters[3], 20);
  EXPECT_EQ(letters[2], 20);
  EXPECT_EQ(letters[1], 20);
  EXPECT_EQ(letters[4], 321) << "3 returned first, then 2, then 1";
}

TEST(CallEvent, ArgumentsBeyondTenAreEvaluatedButNotStored) {
  kcblock b;
  b.script().end();
  // Eleven further arguments follow the event number. The loop writes the number 2 and then 101 to
  // 110, which fill VAR(0) to VAR(9); the RANDOM added below is the eleventh and has no place
  // left.
  bytes list{11};
  for (int i = 0; i < 11; ++i) list = cat({list, k(i == 0 ? 2 : 100 + i)});
  list = cat({list, expr(var2(0, k(1), k(1000)))});  // the twelfth: RANDOM(1, 1000)
  b.script().call(bytecode::builtinnumber("CALLEVENT"), list).set(0, bc::asgset, k(1)).end();
  b.script().end();
  world w(b);
  for (std::int32_t& a : callargs) a = -1;
  // Draws twice to learn the second number of this seed, then seeds again. If the dropped RANDOM
  // takes the first number during the event, the next draw afterwards has to be that second one.
  seedrandom(5);
  randomnumber();
  std::int32_t second = randomnumber();
  seedrandom(5);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(callargs[0], 101);
  EXPECT_EQ(callargs[9], 110);
  EXPECT_EQ(randomnumber(), second) << "the dropped RANDOM drew its number";
  EXPECT_EQ(letters[0], 1) << "the statement after the call is intact";
}

TEST(CallEvent, EndlessRecursionEndsWithAMessage) {
  kcblock b;
  b.script().end();
  // Event 1 calls itself. Each level goes through callwith and so takes native stack, which is why
  // the nesting must end in a message and not in a crash.
  b.script().call(bytecode::builtinnumber("CALLEVENT"), calllist({1})).end();
  world w(b);
  EXPECT_NE(event(1).find("nested too deep"), std::string::npos);
}

TEST(ChainEvent, TheEventRunsInPlaceOfTheRestOfTheCaller) {
  kcblock b;
  b.script().end();
  // The event number is 2 and VAR(0) becomes 5. Unlike CALLEVENT, the chain saves no position to
  // return to, so the assignment to A is never reached.
  b.script().call(bytecode::builtinnumber("CHAINEVENT"), calllist({2, 5})).set(0, bc::asgset, k(1)).end();
  b.script().set(1, bc::asgset, expr(var1(vararg, k(0)))).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(letters[0], 0);
  EXPECT_EQ(letters[1], 5);
  // From a start-up script the event runs in the map's code just the same.
  letters[1] = 0;
  kcblock s;
  s.script().call(bytecode::builtinnumber("CHAINEVENT"), calllist({2, 6})).set(0, bc::asgset, k(1)).end();
  static std::vector<std::uint8_t> code(1000);
  bytes file = scriptfile(s);
  dosfile::Reader in(file);
  readscriptblock(in, startupscripts, code, "STARTUP.KCS");
  EXPECT_EQ(fatalmessage([] { runstartup(); }), "");
  EXPECT_EQ(letters[1], 6);
  EXPECT_EQ(letters[0], 0);
}

// The arguments are read before the number is looked up, so with event 900 absent the read
// position already stands on the next statement and the caller simply goes on.
TEST(ChainEvent, AnEventTheMapDoesNotHaveIsIgnored) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("CHAINEVENT"), calllist({900})).set(0, bc::asgset, k(1)).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(letters[0], 1);
}

TEST(Delay, LeavesItsTicksForTheMapLoopToCatchUp) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("DELAY"), e(100)).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  // delayroutine does not zero pendingticks as waitroutine does, so the whole delay is still owed
  // to the map loop. The upper bound leaves room for one more tick falling due at the end.
  EXPECT_GE(pendingticks, 100u);
  EXPECT_LE(pendingticks, 101u);
}

TEST(Delay, EndsTheProgramOnCtrlAltDelAndOnAltX) {
  struct row {
    const char* what;
    std::string keys;
    const char* message;
  };
  const row rows[] = {
      {"Ctrl+Alt+Del", keydown(5, scan::ctrl) + keydown(5, scan::alt) + keydown(5, scan::del),
       "Exiting: CTRL-ALT-DEL pressed."},
      {"Alt+X", keydown(5, scan::alt) + keydown(5, scan::x), "Exiting: ALT-X pressed."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    // The delay is far longer than the key script, so only the key check inside the loop can end
    // it with the expected text.
    b.script().call(bytecode::builtinnumber("DELAY"), e(1000000)).end();
    world w(b, r.keys);
    EXPECT_EQ(event(1), r.message);
  }
}

TEST(Earthquake, AltXEndsEvenAHugeOne) {
  kcblock b;
  b.script().end();
  // The ticks are cast to unsigned, so -1 becomes 4294967295, and the loop's test against the
  // elapsed ticks holds for any 32-bit value. Only checkaltx can end this one.
  b.script().call(bytecode::builtinnumber("EARTHQUAKE"), args({e(3), e(2), e(-1)})).end();
  world w(b, keydown(5, scan::alt) + keydown(5, scan::x));
  EXPECT_EQ(event(1), "Exiting: ALT-X pressed.");
}

TEST(Fades, AltXEndsALongOne) {
  struct row {
    const char* what;
    std::uint8_t routine;
  };
  const row rows[] = {{"FADEIN", 15}, {"FADEOUT", 16}, {"BOXFADEOUT", 39}, {"BOXFADEIN", 40}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    b.script().call(r.routine, e(1000000)).end();
    // The end line at 3000 is a backstop: should a fade ignore Alt+X, the quit handler's message
    // comes back and the comparison fails, where the test would otherwise run on.
    world w(b, keydown(5, scan::alt) + keydown(5, scan::x) + "3000 end\n");
    EXPECT_EQ(event(1), "Exiting: ALT-X pressed.");
  }
}

TEST(ChainEvent, FromACaseOrAForBodyTheCallerEndsWithTheChainedEvent) {
  // Event 2 counts its runs in C; event 3, which follows it in the code, must never run.
  // After the chain nothing more of event 1 or 4 runs: neither the rest of the case or
  // the loop nor the statements behind them.
  kcblock b;
  b.script().end();
  // Both cases carry the value 1, so if the selection went on after the chain, the second case
  // would match as well and set A to 2.
  b.script()
      .switchon(k(1), {{k(1), [&] { b.call(bytecode::builtinnumber("CHAINEVENT"), calllist({2})).set(0, bc::asgset, k(1)); }},
                       {k(1), [&] { b.set(0, bc::asgset, k(2)); }}})
      .set(1, bc::asgset, k(1))
      .end();
  b.script().set(2, bc::asginc).end();
  b.script().set(3, bc::asgset, k(1)).end();
  // The loop would make three passes, so a chain that ended only the current pass would leave C at
  // 3, not 1.
  b.script()
      .forloop(4, k(1), k(3), true, k(1), [&] { b.call(bytecode::builtinnumber("CHAINEVENT"), calllist({2})).set(0, bc::asgset, k(1)); })
      .set(1, bc::asgset, k(1))
      .end();
  // Here the chain sits in a case within a loop, so two nested constructs have to be abandoned at
  // once.
  b.script()
      .forloop(4, k(1), k(2), true, k(1), [&] {
        b.switchon(k(7), {{k(7), [&] { b.call(bytecode::builtinnumber("CHAINEVENT"), calllist({2})); }}});
        b.set(0, bc::asgset, k(1));
      })
      .end();
  for (std::uint16_t n : {1, 4, 5}) {
    SCOPED_TRACE(n);
    world w(b);
    EXPECT_EQ(event(n), "");
    EXPECT_EQ(letters[2], 1) << "the chained event ran once";
    EXPECT_EQ(letters[0], 0);
    EXPECT_EQ(letters[1], 0);
    EXPECT_EQ(letters[3], 0) << "no event after the chained one ran";
    EXPECT_EQ(stopscript, 0);
    // A second run proves that the abandoned caller left no stop or pending chain behind that
    // would swallow the next event.
    EXPECT_EQ(event(2), "") << "the next event runs as usual";
    EXPECT_EQ(letters[2], 2);
  }
}

TEST(MoveScript, AnEventOfTheCCommandKeepsTheWaitingScriptsPlace) {
  // Event 1 (or the timer's event 3) starts figure 5 on "C2" and waits; event 2 runs
  // meanwhile, and the waiting script then goes on with its next statement.
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("ENTITYMOVE"), args({e(5), str("C2")})).call(bytecode::builtinnumber("WAIT"), e(20)).set(0, bc::asgset, k(1)).end();
  // The assignment with its own expression makes event 2 read code and evaluate while the other
  // script is still inside WAIT, so a position that was not put back would show up as A staying 0.
  b.script().set(1, bc::asginc).set(2, bc::asgset, expr(num(3), {{bc::xmul, num(4)}})).end();
  // HOOKTIMER(0) comes first, since the hook would otherwise ask for this event again on later
  // ticks.
  b.script().call(bytecode::builtinnumber("HOOKTIMER"), e(0)).call(bytecode::builtinnumber("ENTITYMOVE"), args({e(5), str("C2")})).call(bytecode::builtinnumber("WAIT"), e(20)).set(0, bc::asgset, k(1)).end();
  {
    world w(b, "3000 end\n");
    entityslots[5].speed = 4;
    EXPECT_EQ(event(1), "");
    EXPECT_EQ(letters[1], 1);
    EXPECT_EQ(letters[0], 1);
  }
  {
    world w(b, "3000 end\n");
    entityslots[5].speed = 4;
    hooktimer = 3;
    EXPECT_EQ(fatalmessage([] {
                // Idling lets the ticks fall due that start the hooked event. The bound of 200
                // turns a script that never reaches its last statement into a failed check instead
                // of a hang.
                for (int i = 0; i < 200 && letters[0] == 0; ++i) machine::idle();
              }),
              "");
    EXPECT_EQ(letters[1], 1);
    EXPECT_EQ(letters[0], 1) << "the timer's event reached the statement after its WAIT";
  }
}

TEST(PartyMove, InsideTheTimersEventItEndsAndAltXEndsIt) {
  struct row {
    const char* what;
    const char* text;
    std::string keys;
    const char* message;
    int a;
  };
  const row rows[] = {
      {"a step right", "R1", "3000 end\n", "", 1},
      {"Alt+X during a long walk", "R200", keydown(5, scan::alt) + keydown(5, scan::x) + "3000 end\n",
       "Exiting: ALT-X pressed.", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    b.script().call(bytecode::builtinnumber("HOOKTIMER"), e(0)).call(bytecode::builtinnumber("PARTYMOVE"), str(r.text)).set(0, bc::asgset, k(1)).end();
    world w(b, r.keys);
    hooktimer = 1;
    // Taken before any tick has run, so that the step of one tile can be checked as 16 pixels from
    // here.
    std::uint16_t x = entityslots[0].x;
    EXPECT_EQ(fatalmessage([] {
                for (int i = 0; i < 200 && letters[0] == 0; ++i) machine::idle();
              }),
              r.message);
    EXPECT_EQ(letters[0], r.a);
    if (r.a) {
      EXPECT_EQ(entityslots[0].x, x + 16);
    }
  }
}

TEST(EntityMove, AFigureCaughtInAStepEndsItOnItsTile) {
  // Figure 5 (standing at 15, 12) is four updates into a step right when a new walk
  // takes it back left.
  kcblock b;
  b.script().end();
  // WAIT calls entitiestick once a tick, which is what moves the figure: four ticks leave it
  // partway through the first step, and sixty leave ample time for the second walk to finish.
  b.script()
      .call(bytecode::builtinnumber("ENTITYMOVE"), args({e(5), str("R1")}))
      .call(bytecode::builtinnumber("WAIT"), e(4))
      .call(bytecode::builtinnumber("ENTITYMOVE"), args({e(5), str("L1")}))
      .call(bytecode::builtinnumber("WAIT"), e(60))
      .end();
  world w(b, "3000 end\n");
  entity& f = entityslots[5];
  f.speed = 4;
  ASSERT_EQ(f.locx, 15);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(f.locx, 15);
  // The pixel position has to match the tile again. If the half-done step were just dropped, x
  // would stay between two tiles and later steps would carry the offset along.
  EXPECT_EQ(f.x, 16 * f.locx);
  EXPECT_EQ(f.y, 16 * f.locy);
  EXPECT_EQ(f.moving, 0);
}

// Rules of the world as the game reaches them, each through the routine that plays it.
TEST(WorldRules, AZoneFiresAtTheEndOfALeaderStep) {
  kcblock b;
  b.script().end();
  b.script().set(0, bc::asgset, k(1)).end();
  world w(b);
  // Bit 0 of an info cell is the obstruction and the zone sits above it, so 5 << 1 is zone 5 on a
  // free tile.
  setinfocell(21, 15, 5 << 1);
  maptables.zones[5] = zoneinfo{};
  maptables.zones[5].event = 1;
  maptables.zones[5].chance = 255;
  entityslots[0].speed = 4;
  // The key is set directly and stays down, so the leader may already be walking on past tile 21
  // when the loop ends; hence the lower bound on locx below.
  keystate[scan::right] = 1;
  EXPECT_EQ(fatalmessage([] {
              for (int i = 0; i < 20; ++i) logictick();
            }),
            "");
  EXPECT_GE(entityslots[0].locx, 21);
  EXPECT_EQ(letters[0], 1) << "the zone's event ran when the step ended";
}

TEST(WorldRules, ANearnessEventKeepsTheWaitingScriptsPlace) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("WAIT"), e(20)).set(0, bc::asgset, k(1)).end();
  b.script().set(1, bc::asginc).set(2, bc::asgset, expr(num(6), {{bc::xmul, num(7)}})).end();
  world w(b, "3000 end\n");
  entity& f = entityslots[5];
  // The figure has no movement of its own and stands beside the leader for the whole WAIT, yet its
  // event may run only once, as the check on B shows.
  f.movecode = 0, f.activemode = 1, f.event = 2, f.speed = 4;
  f.locx = entityslots[0].locx + 1, f.locy = entityslots[0].locy;
  // Tile and pixel positions are stored separately and must agree, with 16 pixels to a tile.
  f.x = static_cast<std::uint16_t>(16 * f.locx), f.y = static_cast<std::uint16_t>(16 * f.locy);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(letters[1], 1);
  EXPECT_EQ(letters[0], 1) << "WAIT went on with its next statement";
}

TEST(WorldRules, TheAutoPartyWalksEveryTick) {
  kcblock b;
  b.script().end();
  b.script()
      .call(bytecode::builtinnumber("WARP"), args({e(5), e(15), e(1)}))  // WARP
      .call(bytecode::builtinnumber("AUTOON"))                             // AUTOON
      .call(bytecode::builtinnumber("ENTITYMOVE"), args({e(95), str("R2")}))
      .call(bytecode::builtinnumber("WAIT"), e(60))
      .end();
  world w(b, "3000 end\n");
  // Set before the event because AUTOON copies the leader's speed into the auto slots. Slot 95 is
  // the leader's copy: it starts on tile 5, where WARP put the party, and R2 takes it to tile 7.
  entityslots[0].speed = 4;
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(entityslots[95].locx, 7);
  EXPECT_EQ(entityslots[95].x, 16 * 7);
}

TEST(WorldRules, EntityMoveEndsAChase) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("ENTITYMOVE"), args({e(5), str("W1")})).call(bytecode::builtinnumber("WAIT"), e(20)).end();
  world w(b, "3000 end\n");
  entity& f = entityslots[5];
  // The chase is switched on directly; the W1 walk then has to replace it for good, not merely
  // interrupt it.
  f.chasing = 1, f.chasedist = 100, f.chasespeed = 4, f.speed = 4;
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(f.chasing, 0);
  EXPECT_EQ(f.movecode, 0) << "the walk ended and no chase took over";
}

TEST(WorldRules, AnEarthquakeLastsItsTicks) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("EARTHQUAKE"), args({e(2), e(2), e(50)})).end();
  world w(b, "3000 end\n");
  std::uint32_t start = machine::dueticks();
  EXPECT_EQ(event(1), "");
  unsigned took = machine::dueticks() - start;
  // The loop still draws when exactly 50 ticks have passed and leaves at 51, so the range allows
  // one tick to either side.
  EXPECT_GE(took, 50u);
  EXPECT_LE(took, 52u);
}

TEST(WorldRules, PlayMusicAndWarpClearThePendingTicks) {
  struct row {
    const char* what;
    std::uint8_t routine;
    bytes arguments;
  };
  const row rows[] = {{"PLAYMUSIC", 11, str("NONE.MOD")}, {"WARP", 2, args({e(6), e(15), e(1)})}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    // DELAY leaves about 40 pending ticks, so a zero at the end can only come from the routine
    // called after it.
    b.script().call(bytecode::builtinnumber("DELAY"), e(40)).call(r.routine, r.arguments).end();  // DELAY leaves its ticks
    world w(b, "3000 end\n");
    EXPECT_EQ(event(1), "");
    EXPECT_EQ(pendingticks, 0u);
  }
}

TEST(Wait, ZeroShowsOneFrameAndTicksRunTheFiguresNotTheParty) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("WAIT"), e(0)).end();
  b.script().call(bytecode::builtinnumber("WAIT"), e(20)).end();
  world w(b, "", true);
  int before = w.frames();
  EXPECT_EQ(event(1), "");
  // waitroutine draws its frame before it compares the ticks, so WAIT(0) shows one frame and not
  // none.
  EXPECT_EQ(w.frames() - before, 1);
  // The held key is read during the wait, but waitroutine only moves tiles and figures, so the
  // leader must not react to it.
  keystate[scan::right] = 1;
  std::uint16_t x = entityslots[0].x;
  std::uint32_t start = machine::dueticks();
  EXPECT_EQ(event(2), "");
  EXPECT_GE(machine::dueticks() - start, 20u);
  EXPECT_EQ(entityslots[0].x, x) << "the party does not move during WAIT";
  EXPECT_EQ(pendingticks, 0u);
}

TEST(HookTimer, AWaitInsideTheHookedEventStillEnds) {
  // Inside the timer's event no tick is delivered: the wait counts the ticks that fall due.
  kcblock b;
  b.script().end();
  b.script()
      .call(bytecode::builtinnumber("HOOKTIMER"), e(0))  // HOOKTIMER(0): once is enough
      .call(bytecode::builtinnumber("WAIT"), e(5))
      .call(bytecode::builtinnumber("DELAY"), e(5))
      .call(bytecode::builtinnumber("FADEOUT"), e(3))
      .set(0, bc::asginc)
      .end();
  world w(b);
  hooktimer = 1;
  // The waits inside the event idle on their own, so the 40 limits only the idles out here that
  // bring the first tick.
  for (int i = 0; i < 40 && letters[0] == 0; ++i) machine::idle();
  EXPECT_EQ(letters[0], 1);
}

TEST(HookRetrace, TheLowByteHooksAndTheEventIsNotEnteredAgain) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("HOOKRETRACE"), e(300)).end();
  b.script().set(0, bc::asginc).call(bytecode::builtinnumber("REDRAW")).end();  // the hooked event draws a frame itself
  world w(b);
  EXPECT_EQ(event(1), "");
  // Only the low byte is kept: 300 & 0xFF is 44.
  EXPECT_EQ(view.hookretrace, 44);
  view.hookretrace = 2;
  // Rendering starts event 2, whose REDRAW renders again. Without a guard against entering the
  // hook twice this would recurse; A at 1 shows a single run.
  renderframe();
  EXPECT_EQ(letters[0], 1);
}

TEST(Warp, PlacesTheWholePartyAndOnlyTheLowByteOfNofadeCounts) {
  struct row {
    const char* what;
    int nofade;
    bool fades;
  };
  // nofade is cut to its low byte, so 256 counts as 0 and the warp fades.
  const row rows[] = {{"nofade 1", 1, false}, {"nofade 0", 0, true}, {"nofade 256", 256, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    b.script().call(bytecode::builtinnumber("WARP"), args({e(9), e(11), e(r.nofade)})).end();
    world w(b);
    // Three members are fewer than the five slots WARP moves, so the loop below also covers slots
    // beyond the party.
    numchars = 3;
    trail[0] = 3;
    entityslots[1].moving = 2;
    std::uint32_t start = machine::dueticks();
    EXPECT_EQ(event(1), "");
    for (int slot = 0; slot < 5; ++slot) {
      EXPECT_EQ(entityslots[slot].x, 144);
      EXPECT_EQ(entityslots[slot].locy, 11);
      EXPECT_EQ(entityslots[slot].moving, 0);
    }
    EXPECT_EQ(trail[0], 0);
    // Fading out and in takes at least 60 ticks together, while a warp without fades waits for
    // nothing; the elapsed time therefore tells whether it faded.
    EXPECT_EQ(machine::dueticks() - start >= 60, r.fades);
  }
}

TEST(AlterTile, TilesAndTheObstructionBit) {
  struct row {
    const char* what;
    std::uint8_t routine;
    int obs;
    bool blockedbefore, blockedafter;
  };
  const row rows[] = {
      {"ALTERBTILE obs 0 clears", 8, 0, true, false},
      {"ALTERBTILE obs 1 sets", 8, 1, false, true},
      {"ALTERFTILE obs 2 keeps a set bit", 7, 2, true, true},
      {"ALTERFTILE obs 258 keeps a clear bit", 7, 258, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    b.script().call(r.routine, args({e(3), e(3), e(0x1234), e(r.obs)})).end();
    world w(b);
    // 5 is zone 2 with the obstruction bit set and 4 is zone 2 without it. An obs of 258 has the
    // low byte 2, which is neither 0 nor 1, so the bit stays as it was.
    setinfocell(3, 3, r.blockedbefore ? 5 : 4);
    EXPECT_EQ(event(1), "");
    const auto& layer = r.routine == 8 ? buffers.tilelayer0 : buffers.tilelayer1;
    EXPECT_EQ(layer[3 * map.width + 3], 0x1234);
    EXPECT_EQ(obstructed(3, 3), r.blockedafter);
    EXPECT_EQ(zoneat(3, 3), 2) << "the zone stays";
  }
}

TEST(AlterTile, CellsOutsideTheMapAreIgnored) {
  kcblock b;
  b.script().end();
  b.script()
      .call(bytecode::builtinnumber("ALTERBTILE"), args({e(-1), e(0), e(1), e(1)}))
      .call(bytecode::builtinnumber("ALTERFTILE"), args({e(40), e(0), e(1), e(1)}))
      .call(bytecode::builtinnumber("CHANGEZONE"), args({e(0), e(30), e(5)}))
      .set(0, bc::asgset, k(1))
      .end();
  world w(b);
  // A full copy is compared because a write past the edge of a row-major layer need not fail: it
  // could quietly change a cell of the neighbouring row.
  std::vector<std::uint8_t> info = buffers.infolayer;
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(buffers.infolayer, info);
  EXPECT_EQ(letters[0], 1);
}

TEST(ChangeZone, KeepsTheObstructionBit) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("CHANGEZONE"), args({e(2), e(2), e(9)})).end();
  world w(b);
  // The shift binds tighter than the or, so the cell is 9: zone 4, obstructed. After the call it
  // must be 19, which is zone 9 with the same bit.
  setinfocell(2, 2, 1 | 4 << 1);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(infocell(2, 2), 1 | 9 << 1);
}

TEST(SetFace, OneBasedSlotsAndTheLowByte) {
  kcblock b;
  b.script().end();
  // Slots count from 1 here, unlike in ENTITYMOVE: 1 is the leader and 6 is slot 5, while 0
  // becomes -1 and is ignored. The facing 259 is cut to 3.
  b.script().call(bytecode::builtinnumber("SETFACE"), args({e(1), e(259)})).call(bytecode::builtinnumber("SETFACE"), args({e(6), e(2)})).call(bytecode::builtinnumber("SETFACE"), args({e(0), e(1)})).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(entityslots[0].facing, 3);
  EXPECT_EQ(entityslots[5].facing, 2);
}

TEST(AutoParty, OnCopiesThePartyAndOffShowsItAgain) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("AUTOON")).end();
  b.script().call(bytecode::builtinnumber("AUTOOFF")).end();
  world w(b);
  numchars = 2;
  // Only the tile is set, not the pixels, because AUTOON derives the copy's position from the
  // tile: 16 * 4 is 64 and 16 * 6 is 96.
  entityslots[1].locx = 4, entityslots[1].locy = 6, entityslots[1].facing = 3;
  entityslots[0].speed = 6;
  entityslots[97].x = 99;
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(autoparty, 1);
  EXPECT_EQ(view.drawparty, 0);
  EXPECT_EQ(entityslots[96].x, 64);
  EXPECT_EQ(entityslots[96].y, 96);
  EXPECT_EQ(entityslots[96].facing, 3);
  EXPECT_EQ(entityslots[96].speed, 6);
  EXPECT_EQ(entityslots[96].chrindex, 1);
  EXPECT_EQ(entityslots[97].x, 0) << "every auto slot is cleared";
  EXPECT_EQ(event(2), "");
  EXPECT_EQ(autoparty, 0);
  EXPECT_EQ(view.drawparty, 1);
  // AUTOOFF only flips the two switches and leaves the copies in their slots.
  EXPECT_EQ(entityslots[96].x, 64);
}

TEST(Switches, SaveAndMenu) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("DISABLESAVE")).call(bytecode::builtinnumber("DISABLEMENU")).end();
  b.script().call(bytecode::builtinnumber("ENABLESAVE")).call(bytecode::builtinnumber("ENABLEMENU")).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(map.saveenabled, 0);
  EXPECT_EQ(menuenabled, 0);
  EXPECT_EQ(event(2), "");
  EXPECT_EQ(map.saveenabled, 1);
  EXPECT_EQ(menuenabled, 1);
}

TEST(Fades, TheirTicksAndZero) {
  struct row {
    const char* what;
    std::uint8_t routine;
    int ticks;
    int last;  // the level of the last palette written, as entry 1's red shows it
    unsigned lo, hi;
  };
  const row rows[] = {
      {"FADEOUT(30)", 16, 30, 0, 30, 32},
      {"FADEIN(30)", 15, 30, 63, 30, 32},
      {"FADEIN(0) at once", 15, 0, 63, 0, 1},
      {"FADEOUT(0) at once", 16, 0, 0, 0, 1},
      {"FADEIN(1) jumps", 15, 1, 63, 1, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    kcblock b;
    b.script().end();
    b.script().call(r.routine, e(r.ticks)).end();
    world w(b);
    // With all colours at 63 the red of entry 1 shows the fade's level directly, 63 for fully lit
    // and 0 for black.
    std::memset(activepalette, 63, palettesize);
    std::uint32_t start = machine::dueticks();
    EXPECT_EQ(event(1), "");
    unsigned took = machine::dueticks() - start;
    EXPECT_GE(took, r.lo);
    EXPECT_LE(took, r.hi);
    std::uint8_t dac[palettesize];
    machine::getdac(dac);
    EXPECT_EQ(dac[3], r.last);
    EXPECT_EQ(pendingticks, 0u);
  }
}

TEST(BoxFade, ZeroTicksIsTheEndStateAtOnce) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("BOXFADEOUT"), e(0)).end();
  b.script().call(bytecode::builtinnumber("BOXFADEIN"), e(0)).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  bool black = true;
  for (int y = viewy; y < viewy + viewheight; ++y)
    for (int x = viewx; x < viewx + viewwidth; ++x) black = black && virtualscreen[y * screenwidth + x] == 0;
  EXPECT_TRUE(black) << "BOXFADEOUT closes the whole view";
  EXPECT_EQ(event(2), "");
  int dark = 0;
  for (int y = viewy; y < viewy + viewheight; ++y)
    for (int x = viewx; x < viewx + viewwidth; ++x) dark += virtualscreen[y * screenwidth + x] == 0;
  // The opened picture may hold some pixels of colour 0 of its own, so fewer than a tenth is asked
  // for and not none.
  EXPECT_LT(dark, viewwidth * viewheight / 10) << "BOXFADEIN opens it";
  EXPECT_EQ(timeranimateflag, 0);
}

TEST(PaletteMorph, WritesTheScreenPaletteAndKeepsTheActiveOne) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("PALETTEMORPH"), args({e(63), e(0), e(0), e(50), e(63)})).end();
  world w(b);
  std::memset(activepalette, 20, palettesize);
  EXPECT_EQ(event(1), "");
  std::uint8_t dac[palettesize];
  machine::getdac(dac);
  // Red mixes to (20 * 50 + 63 * 50) / 100 = 41 in whole numbers, and the intensity of 63 leaves
  // it there. Green mixes towards 0 and gives 10.
  EXPECT_EQ(dac[3], (20 * 50 + 63 * 50) / 100);
  EXPECT_EQ(dac[4], 10);
  EXPECT_EQ(activepalette[3], 20);
}

TEST(MapPaletteGradient, WhichTableAndTheScreenSwitch) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("MAPPALETTEGRADIENT"), args({e(0), e(31), e(0), e(0)})).end();
  b.script().call(bytecode::builtinnumber("MAPPALETTEGRADIENT"), args({e(141), e(159), e(0), e(1)})).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(view.screengradient, 1);
  EXPECT_EQ(event(2), "");
  EXPECT_EQ(boxtable[0], 141);
}

TEST(AlterParallax, SetsTheViewAsTheMapHeaderDoes) {
  kcblock b;
  b.script().end();
  // The divisor 261 keeps its low byte 5, and one multiplier and one divisor serve both axes.
  b.script().call(bytecode::builtinnumber("ALTERPARALLAX"), args({e(3), e(2), e(261)})).end();
  world w(b);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(view.parallaxc, 3);
  EXPECT_EQ(view.pmultx, 2);
  EXPECT_EQ(view.pmulty, 2);
  EXPECT_EQ(view.pdivx, 5);
  EXPECT_EQ(view.pdivy, 5);
}

TEST(StringArguments, ALongOneIsCutToItsBufferAndTheNextStatementRuns) {
  std::string longname(300, 'M');
  kcblock b;
  b.script().end();
  // Cutting the name for the buffer must not cut the reading: the position has to pass all 300
  // letters, or the next statement would be read from the middle of the name.
  b.script().call(bytecode::builtinnumber("PLAYMUSIC"), str(longname)).set(0, bc::asgset, k(1)).end();  // PLAYMUSIC, no sound
  world w(b);
  EXPECT_EQ(event(1), "");
  EXPECT_EQ(letters[0], 1);
  EXPECT_EQ(std::strlen(tokenbuf), static_cast<std::size_t>(tokenbufsize - 1));
}

TEST(Quit, ItsTextIsTheExitMessage) {
  kcblock b;
  b.script().end();
  b.script().call(bytecode::builtinnumber("QUIT"), str("Farewell.")).end();
  world w(b);
  EXPECT_EQ(event(1), "Farewell.");
}

// A camera left of or above the map: every pixel of the view is drawn (the layers wrap).
TEST(Render, ACameraOffTheMapLeavesNoPixelUndrawn) {
  kcblock b;
  b.script().end();
  world w(b);
  // With tracking off, the window set below stays in force instead of following the leader.
  view.cameratracking = 0;
  // The offsets lie on both sides of 16, the width of a tile, so the view starts partly or more
  // than a whole tile off the map.
  for (int win : {-1, -8, -15, -17, -20}) {
    SCOPED_TRACE(win);
    for (int axis = 0; axis < 2; ++axis) {
      view.xwin = axis == 0 ? win : 0;
      view.ywin = axis == 1 ? win : 0;
      int undrawn = 0;
      std::vector<std::uint8_t> first;
      // Each view is drawn over two different fills. A drawn pixel comes out the same both times,
      // while an untouched one keeps its fill and differs; a single fill could be mistaken for a
      // real colour.
      for (std::uint8_t sentinel : {0x5A, 0xA5}) {
        std::memset(virtualscreen, sentinel, virtualscreensize);
        renderframe();
        for (int y = viewy; y < viewy + viewheight; ++y)
          for (int x = viewx; x < viewx + viewwidth; ++x) {
            std::uint8_t p = virtualscreen[y * screenwidth + x];
            if (sentinel == 0x5A)
              first.push_back(p);
            else if (p != first[static_cast<std::size_t>((y - viewy) * viewwidth + x - viewx)])
              ++undrawn;
          }
      }
      EXPECT_EQ(undrawn, 0) << (axis == 0 ? "XWIN" : "YWIN");
    }
  }
}

}  // namespace
}  // namespace kolma
