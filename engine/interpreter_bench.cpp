// Interpreter speed: a byte-code loop of assignments, expressions and conditions run by the
// engine's interpreter with the engine's timer running, in statements per second, and the
// same loop (the same values) in Lua 5.4. Both sides are timed with this program's clock,
// run alternately, several times, and the median ratio is reported against Lua with local
// variables (its stronger form) and with globals.
//
//   FOR (I, 1, n, 1) { A = A + B * 2 % 65521; C = A + I % 7; IF (C = 3 && A > B) { D += 1 }
//                      B = B + 1 % 65536 }
//
// (KolmaC works from left to right: A = ((A + B) * 2) % 65521. B stays below 65536, since
// a condition compares the low 16 bits of its values.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "bytecode/variables.h"
#include "dosfile/lebytes.h"
#include "engine/interpreter.h"
#include "engine/scriptfile.h"
#include "engine/timer.h"
#include "engine/variables.h"
#include "fixtures/kcemit.h"
#include "machine/machine.h"

namespace {

using namespace bytecode;
using namespace fixtures;

constexpr int statementsperround = 4;

std::vector<std::uint8_t> codebuffer(4096);

void loadloop(std::int32_t rounds) {
  enum : std::uint8_t { A, B, C, D, I = 8 };
  kcblock s;
  s.script().forloop(I, k(1), k(rounds), true, k(1), [&] {
    s.set(A, asgset, expr(var(A), {{xadd, var(B)}, {xmul, num(2)}, {xmod, num(65521)}}));
    s.set(C, asgset, expr(var(A), {{xadd, var(I)}, {xmod, num(7)}}));
    s.when({cond(v(C), cndeq, k(3)), cond(v(A), cndgt, v(B))}, [&] { s.set(D, asginc); });
    s.set(B, asgset, expr(var(B), {{xadd, num(1)}, {xmod, num(65536)}}));
  }).end();
  bytes file = scriptfile(s);
  dosfile::Reader in(file);
  kolma::readscriptblock(in, kolma::startupscripts, codebuffer, "BENCH.KCS");
}

std::string runloop() {
  for (auto& l : kolma::letters) l = 0;
  kolma::letters[1] = 1;
  kolma::runstartupscript(0);
  return std::to_string(kolma::letters[0]) + " " + std::to_string(kolma::letters[1]) + " " +
         std::to_string(kolma::letters[2]) + " " + std::to_string(kolma::letters[3]);
}

void BM_ByteCodeLoop(benchmark::State& state) {
  const auto rounds = static_cast<std::int32_t>(state.range(0));
  loadloop(rounds);
  for (auto _ : state) runloop();
  state.SetItemsProcessed(state.iterations() * rounds * statementsperround);
  state.SetLabel("items: statements");
}
BENCHMARK(BM_ByteCodeLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

using clocktype = std::chrono::steady_clock;

double seconds(clocktype::time_point since) {
  return std::chrono::duration<double>(clocktype::now() - since).count();
}

struct run {
  double seconds = 0;
  std::string values;  // A B C D at the end
};

run bytecoderun(std::int32_t rounds) {
  loadloop(rounds);
  auto start = clocktype::now();
  run r;
  r.values = runloop();
  r.seconds = seconds(start);
  return r;
}

// The whole Lua process timed by our clock; its start-up (a run of no rounds) is taken off.
run luarun(std::int32_t rounds, const char* variables) {
  std::string command = "lua5.4 " KOLMA_SOURCE_DIR "/engine/interpreter_bench.lua " +
                        std::to_string(rounds) + " " + variables + " 2>/dev/null";
  auto start = clocktype::now();
  FILE* p = popen(command.c_str(), "r");
  run r;
  if (!p) return r;
  char line[128] = {};
  if (std::fgets(line, sizeof line, p)) r.values = line;
  int status = pclose(p);
  r.seconds = seconds(start);
  if (status != 0 || r.values.empty()) return {};
  while (!r.values.empty() && r.values.back() == '\n') r.values.pop_back();
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The byte code on the clock of the configured machine, against both forms of Lua.
void compare(const char* what, std::int32_t rounds, int repeats) {
  const double startup = std::min(luarun(0, "local").seconds, luarun(0, "global").seconds);
  std::vector<double> ours, local, global, tolocal, toglobal;
  bool same = true;
  for (int i = 0; i < repeats; ++i) {
    run b = bytecoderun(rounds);
    run l = luarun(rounds, "local");
    run g = luarun(rounds, "global");
    if (l.values.empty() || g.values.empty()) {
      std::printf("Lua 5.4: lua5.4 could not be run\n");
      return;
    }
    same = same && b.values == l.values && b.values == g.values;
    const double statements = double(rounds) * statementsperround;
    ours.push_back(statements / b.seconds);
    local.push_back(statements / std::max(1e-9, l.seconds - startup));
    global.push_back(statements / std::max(1e-9, g.seconds - startup));
    tolocal.push_back(ours.back() / local.back());
    toglobal.push_back(ours.back() / global.back());
  }
  std::printf("%s, %d runs each, alternately; medians:\n", what, repeats);
  std::printf("  byte code:                 %6.1f million statements per second\n", median(ours) / 1e6);
  std::printf("  Lua 5.4, local variables:  %6.1f million, ratio byte code / Lua %.2f\n", median(local) / 1e6,
              median(tolocal));
  std::printf("  Lua 5.4, global variables: %6.1f million, ratio byte code / Lua %.2f\n", median(global) / 1e6,
              median(toglobal));
  std::printf("  %s\n", same ? "both computed the same values" : "THE VALUES DIFFER");
}

}  // namespace

int main(int argc, char** argv) {
  // The headless machine for Google Benchmark's own figure: its virtual clock advances a
  // step at every poll.
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  ::setenv("KOLMA_TICKS", "2000000000", 1);  // the virtual clock runs far in these loops
  machine::configure();
  kolma::installtimer();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const std::int32_t rounds = 2000000;
  compare("headless machine, timer running", rounds, 7);
  // The real backend's clock, as a game runs (no window is opened).
  ::unsetenv("KOLMA_PLATFORM");
  machine::configure();
  kolma::installtimer();
  compare("real clock, timer running", rounds, 7);
  return 0;
}
