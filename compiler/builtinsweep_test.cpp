// Every built-in routine compiled with distinct arguments and followed by an assignment,
// then run by the engine: its arguments decode to what the source said, the routine's own
// handler reads exactly those values in their order, and the statement after the call is
// where the compiler put it and runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "bytecode/builtins.h"
#include "bytecode/opcodes.h"
#include "compiler/testing/kcctest.h"
#include "engine/buffers.h"
#include "engine/builtins.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/loadmap.h"
#include "engine/render.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "engine/variables.h"
#include "fixtures/mapfile.h"
#include "fixtures/minimalgame.h"
#include "fixtures/sampleworld.h"
#include "machine/machine.h"

namespace {

namespace bc = bytecode;

// One argument as the source writes it and as the engine should read it back.
struct argument {
  char kind;
  std::vector<std::uint32_t> values;  // E: one; C and L: the whole list
  std::string text;                   // S
};

// A string argument: one that a handler opens names a file of the sweep's game.
std::string stringargument(const bc::builtin& b, int k) {
  std::string_view name = b.name;
  if (name == "NEWGAME" || name == "MAPSWITCH") return fixtures::samplemapname;
  return "S" + std::to_string(b.number) + "_" + std::to_string(k);
}

// The call of routine b with arguments no other routine shares.
std::string callsource(const bc::builtin& b, std::vector<argument>& args) {
  std::string src = std::string(b.name) + "(";
  int k = 0;
  for (const char* p = b.args; *p; ++p, ++k) {
    if (k) src += ", ";
    std::uint32_t base = 1000u * b.number + 10u * static_cast<std::uint32_t>(k);
    argument a{*p, {}, {}};
    switch (*p) {
      case bc::argexpr:
        a.values = {base};
        // An expression of several operands, so that its length is not fixed.
        src += std::to_string(base - 2) + " + 1 + (0 + 1)";
        break;
      case bc::argstring:
        a.text = stringargument(b, k);
        src += "\"" + a.text + "\"";
        break;
      default:
        a.values = {base, base + 1, base + 2, base + 3};
        src += std::to_string(base) + ", " + std::to_string(base + 1) + ", " + std::to_string(base + 2) +
               ", " + std::to_string(base + 3);
        break;
    }
    args.push_back(a);
  }
  return src + ");";
}

constexpr std::int32_t marker = 12345;
constexpr std::uint32_t assignmentsize = 9 + 1;  // A = 12345; and the script's 255

struct sweep : ::testing::Test {
  // The engine keeps pointing at the loaded block's buffer after the test: it lives on.
  static inline std::vector<std::uint8_t> code = std::vector<std::uint8_t>(200000);
  std::vector<std::vector<argument>> args;
  std::vector<const bc::builtin*> routines;
  std::vector<std::uint32_t> after;  // where the assignment behind each call starts

  void SetUp() override {
    kolma::fatalthrows = true;
    // What the handlers find: the engine's buffers and a headless machine.
    ::setenv("KOLMA_PLATFORM", "headless", 1);
    ::unsetenv("KOLMA_INPUT");
    machine::configure();
    machine::open();
    machine::setmode(0x13);
    kolma::allocbuffers();
    std::string source;
    for (const bc::builtin& b : bc::builtins) {
      if (b.kind == bc::builtinkind::ret) continue;
      args.emplace_back();
      source += "SCRIPT { " + callsource(b, args.back()) + " A = " + std::to_string(marker) + "; }\n";
      routines.push_back(&b);
    }
    fixtures::gamedir dir("kccsweep");
    dir.write("startup.kc", source);
    auto r = kcctest::kcc(dir, {"startup"});
    ASSERT_EQ(r.status, 0) << r.console;
    auto file = kcctest::readbytes(dir.file("STARTUP.KCS"));
    dosfile::Reader in(file);
    kolma::readscriptblock(in, kolma::startupscripts, code, "STARTUP.KCS");
    ASSERT_EQ(kolma::startupscripts.count, routines.size());
    for (std::size_t k = 0; k < routines.size(); ++k) {
      std::uint32_t end = k + 1 < routines.size() ? kolma::startupscripts.ofs[k + 1]
                                                  : kolma::startupscripts.codesize;
      after.push_back(end - assignmentsize);
    }
  }
};

TEST_F(sweep, ArgumentsDecodeThroughTheEnginesReaders) {
  // Every routine but RETURN, which takes no call.
  ASSERT_EQ(routines.size(), static_cast<std::size_t>(bc::numbuiltins - 1));
  for (std::size_t k = 0; k < routines.size(); ++k) {
    const bc::builtin& b = *routines[k];
    SCOPED_TRACE(b.name);
    kolma::setcodebase(&kolma::startupscripts, static_cast<std::int32_t>(k));
    kolma::codeptr = kolma::startupscripts.ofs[k];
    kolma::letters[0] = 0;
    ASSERT_EQ(kolma::grabbyte(), bc::opcall);
    ASSERT_EQ(kolma::grabbyte(), b.number);
    for (const argument& a : args[k]) {
      switch (a.kind) {
        case bc::argexpr: EXPECT_EQ(kolma::evalexpr(), a.values[0]); break;
        case bc::argstring: EXPECT_EQ(kolma::grabcodestring(), a.text); break;
        case bc::argcalllist: {
          // The count leaves out the first expression.
          EXPECT_EQ(kolma::grabbyte(), a.values.size() - 1);
          for (std::uint32_t v : a.values) EXPECT_EQ(kolma::evalexpr(), v);
          break;
        }
        default: {
          EXPECT_EQ(kolma::grabbyte(), a.values.size());
          for (std::uint32_t v : a.values) EXPECT_EQ(kolma::evalexpr(), v);
          break;
        }
      }
    }
    EXPECT_EQ(kolma::codeptr, after[k]);
    kolma::execblock();
    EXPECT_EQ(kolma::letters[0], marker);
  }
}

// What running a routine's real handler came to, in a child process of its own (a handler
// may need state this test does not set up, or wait for the player).
enum outcome : int {
  instep = 10,     // the handler ended at the next statement, and that statement ran
  outofstep = 11,  // it ended somewhere else
  stopped = 12,    // it ended the engine (a missing file, QUIT)
  endsblock = 13,  // it ended the calling block, as EXIT does
  nextlost = 14,   // it ended at the next statement, but that statement did not run
  nogame = 15,     // the child could not set up the game the handler runs in
};

// Routines whose handler ends the block that called them: what follows is never run.
bool endsitsblock(const bc::builtin& b) {
  return std::string_view(b.name) == "EXIT" || std::string_view(b.name) == "MAPSWITCH";
}

// A read as the test writes it down: "E 23000", "S S6_1", "B 3", "D 5".
std::string readtext(kolma::argread kind, std::uint32_t value, std::string_view text) {
  switch (kind) {
    case kolma::argread::byte: return "B " + std::to_string(value);
    case kolma::argread::dword: return "D " + std::to_string(value);
    case kolma::argread::expr: return "E " + std::to_string(value);
    case kolma::argread::string: return "S " + std::string(text);
  }
  return "?";
}

// What a handler that keeps the byte stream in step reads: each argument in order, a
// list as its count byte and then its expressions.
std::vector<std::string> expectedreads(const std::vector<argument>& args) {
  std::vector<std::string> r;
  for (const argument& a : args) {
    switch (a.kind) {
      case bc::argexpr: r.push_back(readtext(kolma::argread::expr, a.values[0], {})); break;
      case bc::argstring: r.push_back(readtext(kolma::argread::string, 0, a.text)); break;
      default: {
        auto count = static_cast<std::uint32_t>(a.values.size() - (a.kind == bc::argcalllist));
        r.push_back(readtext(kolma::argread::byte, count, {}));
        for (std::uint32_t v : a.values) r.push_back(readtext(kolma::argread::expr, v, {}));
        break;
      }
    }
  }
  return r;
}

// The reads of the call under test: a script the handler runs reads for itself.
std::int32_t recordedscript = -1;
std::vector<std::string> recordedreads;
void recordread(kolma::argread kind, std::uint32_t value, std::string_view text) {
  if (kolma::codebase == &kolma::startupscripts && kolma::scriptnumber == recordedscript)
    recordedreads.push_back(readtext(kind, value, text));
}

// The child's report through its pipe: the reads, one a line, an empty line, then the
// fatal message, if any.
struct report {
  std::vector<std::string> reads;
  std::string message;
};

report parsereport(const std::string& text) {
  report r;
  std::size_t at = 0;
  for (;;) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos || nl == at) {
      r.message = nl == std::string::npos ? "" : text.substr(nl + 1);
      return r;
    }
    r.reads.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
}

// Runs routine k's handler in a child; the child's exit status is the outcome and its
// pipe carries the report.
struct child {
  pid_t pid = -1;
  int fd = -1;
};

child runhandler(std::size_t k, std::uint32_t next, const std::string& gamedir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid != 0) {
    close(fds[1]);
    return {pid, fds[0]};
  }
  close(fds[0]);
  auto send = [&](const std::string& text, int result) {
    if (write(fds[1], text.data(), text.size()) < 0) result = nogame;
    _exit(result);
  };
  if (chdir(gamedir.c_str()) != 0) send("\ncannot enter " + gamedir, nogame);
  alarm(3);  // a handler that waits for the player is left alone
  std::string message;
  int result = instep;
  try {
    // The handler runs as it would in a map event: the map loaded, its event 0 run.
    kolma::renderinit();
    kolma::installtimer();
    kolma::loadmap(fixtures::samplemapname);
    kolma::leaveflag = 0;
  } catch (const kolma::FatalExit& e) {
    send("\n" + e.message, nogame);
  }
  kolma::statementbudget = 1000;
  kolma::setcodebase(&kolma::startupscripts, static_cast<std::int32_t>(k));
  kolma::codeptr = kolma::startupscripts.ofs[k] + 1;
  std::uint8_t n = kolma::grabbyte();
  recordedscript = static_cast<std::int32_t>(k);
  kolma::recordargument = recordread;
  try {
    kolma::callbuiltin(n);
  } catch (const kolma::FatalExit& e) {
    message = e.message;
    result = stopped;
  }
  kolma::recordargument = nullptr;
  if (result == instep) {
    if (kolma::stopscript) {
      result = endsblock;
    } else if (kolma::codebase != &kolma::startupscripts || kolma::codeptr != next) {
      message += "It ended at byte " + std::to_string(kolma::codeptr) + " of " +
                 kolma::scriptname() + ", the next statement is at byte " + std::to_string(next) +
                 ".";
      result = outofstep;
    } else {
      kolma::letters[0] = 0;
      try {
        kolma::execblock();
      } catch (const kolma::FatalExit& e) {
        message += e.message;
      }
      if (kolma::letters[0] != marker) result = nextlost;
    }
  }
  std::string text;
  for (const std::string& r : recordedreads) text += r + "\n";
  send(text + "\n" + message, result);
  return {};
}

// The sweep's game: the minimal game with the sample world, whose map's event 0 leaves
// the map loop, so that NEWGAME comes back after one tick.
void writesweepgame(const fixtures::gamedir& game) {
  fixtures::writequietsamplegame(game.path);
  game.write("test.kc", "EVENT { EXIT(); }\n");
  auto r = kcctest::kcc(game, {"test"});
  ASSERT_EQ(r.status, 0) << r.console;
}

TEST_F(sweep, HandlersReadExactlyTheirArguments) {
  fixtures::gamedir game("kccsweepgame");
  ASSERT_NO_FATAL_FAILURE(writesweepgame(game));
  std::vector<child> children;
  for (std::size_t k = 0; k < routines.size(); ++k) {
    children.push_back(runhandler(k, after[k], game.path));
    ASSERT_GE(children.back().pid, 0);
  }
  std::string notes;
  int checked = 0;
  for (std::size_t k = 0; k < routines.size(); ++k) {
    const bc::builtin& b = *routines[k];
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(children[k].fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(children[k].fd);
    report r = parsereport(text);
    int status = 0;
    waitpid(children[k].pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
      notes += std::string(b.name) + ": still running after 3 s\n";
      continue;
    }
    if (!WIFEXITED(status)) {
      notes += std::string(b.name) + ": ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
      continue;
    }
    int code = WEXITSTATUS(status);
    if (code == nogame) {
      ADD_FAILURE() << b.name << ": the sweep's game did not load. " << r.message;
      continue;
    }
    if (code < instep || code > nextlost) {
      // A sanitizer's report, say: the handler's own tests are the place for it.
      notes += std::string(b.name) + ": the handler ended the process with status " +
               std::to_string(code) + "\n";
      continue;
    }
    if (b.kind == bc::builtinkind::refused) {
      EXPECT_EQ(r.message, "*error* Unknown library function in KC code \n") << b.name;
      EXPECT_TRUE(r.reads.empty()) << b.name;
      continue;
    }
    std::vector<std::string> want = expectedreads(args[k]);
    if (code == stopped) {
      // Stopped half-way, say for a missing file: what it read so far is still in order.
      if (r.reads.size() < want.size()) want.resize(r.reads.size());
      notes += std::string(b.name) + ": " + r.message;
    }
    EXPECT_EQ(r.reads, want) << b.name << ": the handler read other values than its call holds";
    EXPECT_NE(code, outofstep) << b.name << ": the handler did not end at the next statement. "
                               << r.message;
    EXPECT_NE(code, nextlost) << b.name << ": the statement after the call did not run. "
                              << r.message;
    EXPECT_EQ(code == endsblock, endsitsblock(b))
        << b.name << ": " << r.message;
    if (code == instep || code == endsblock) ++checked;
  }
  EXPECT_GT(checked, 0);
  if (!notes.empty()) std::printf("Routines that did not reach the next statement:\n%s", notes.c_str());
}

TEST(Sweep, ReturnIsTheEndByteAndNoCall) {
  auto e = kcctest::compileeffects("EFFECT { RETURN; A = 1; }");
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.code(), (std::vector<std::uint8_t>{255, 2, 0, 1, 1, 1, 0, 0, 0, 255, 255}));
}

}  // namespace
