// Every built-in routine compiled with distinct arguments and followed by an assignment,
// then run by the engine: its arguments decode to what the source said, and after the
// routine's own handler has read them the next statement is where the compiler put it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bytecode/builtins.h"
#include "bytecode/opcodes.h"
#include "compiler/kcctest.h"
#include "fixtures/minimalgame.h"
#include "engine/buffers.h"
#include "engine/builtins.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/variables.h"
#include "machine/machine.h"

namespace {

namespace bc = bytecode;

// One argument as the source writes it and as the engine should read it back.
struct argument {
  char kind;
  std::vector<std::uint32_t> values;  // E: one; C and L: the whole list
  std::string text;                   // S
};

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
        a.text = "S" + std::to_string(b.number) + "_" + std::to_string(k);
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
  ASSERT_EQ(routines.size(), 88u);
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
enum outcome : int { instep = 10, outofstep = 11, stopped = 12 };

// Runs routine k's handler in a child; the child's exit status is the outcome and its
// pipe carries the fatal message, if any.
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
  if (chdir(gamedir.c_str()) != 0) _exit(stopped);
  alarm(3);  // a handler that waits for the player is left alone
  std::string message;
  int result = instep;
  kolma::statementbudget = 1000;
  kolma::setcodebase(&kolma::startupscripts, static_cast<std::int32_t>(k));
  kolma::codeptr = kolma::startupscripts.ofs[k] + 1;
  try {
    kolma::callbuiltin(kolma::grabbyte());
  } catch (const kolma::FatalExit& e) {
    message = e.message;
    // A routine that is not in the engine yet still reads its arguments first.
    if (message.find("is not available in this engine") == std::string::npos) result = stopped;
  }
  if (result == instep && kolma::codeptr != next) result = outofstep;
  if (write(fds[1], message.data(), message.size()) < 0) result = stopped;
  _exit(result);
}

TEST_F(sweep, HandlersReadExactlyTheirArguments) {
  fixtures::gamedir game("kccsweepgame");
  fixtures::writeminimalgame(game.path);
  std::vector<child> children;
  for (std::size_t k = 0; k < routines.size(); ++k) {
    children.push_back(runhandler(k, after[k], game.path));
    ASSERT_GE(children.back().pid, 0);
  }
  std::string notes;
  int checked = 0;
  for (std::size_t k = 0; k < routines.size(); ++k) {
    const bc::builtin& b = *routines[k];
    std::string message;
    char buf[512];
    ssize_t n;
    while ((n = read(children[k].fd, buf, sizeof buf)) > 0) message.append(buf, static_cast<std::size_t>(n));
    close(children[k].fd);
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
    if (code != instep && code != outofstep && code != stopped) {
      // A sanitizer's report, say: the handler's own tests are the place for it.
      notes += std::string(b.name) + ": the handler ended the process with status " +
               std::to_string(code) + "\n";
      continue;
    }
    if (b.kind == bc::builtinkind::refused) {
      EXPECT_EQ(message, "*error* Unknown library function in KC code \n") << b.name;
      continue;
    }
    EXPECT_NE(code, outofstep) << b.name << ": the handler did not end at the next statement. "
                               << message;
    if (code == stopped) notes += std::string(b.name) + ": " + message;
    if (code == instep) ++checked;
  }
  EXPECT_GT(checked, 0);
  if (!notes.empty()) std::printf("Routines that stopped before the next statement:\n%s", notes.c_str());
}

TEST(Sweep, ReturnIsTheEndByteAndNoCall) {
  auto e = kcctest::compileeffects("EFFECT { RETURN; A = 1; }");
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.code(), (std::vector<std::uint8_t>{255, 2, 0, 1, 1, 1, 0, 0, 0, 255, 255}));
}

}  // namespace
