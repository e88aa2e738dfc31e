// Interpreter speed: a byte-code loop of assignments, expressions and conditions, in
// statements per second, and the same loop in Lua 5.4 timed beside it.
//
//   FOR (I, 1, n, 1) { A = A + B * 2; C = (A - I) % 7; IF (C = 3 && A > B) { D += 1 } B = B + 1 }
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "bytecode/variables.h"
#include "dosfile/lebytes.h"
#include "engine/interpreter.h"
#include "engine/scriptfile.h"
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
    s.set(A, asgset, expr(var(A), {{xadd, var(B)}, {xmul, num(2)}}));
    s.set(C, asgset, expr(paren(expr(var(A), {{xsub, var(I)}})), {{xmod, num(7)}}));
    s.when({cond(v(C), cndeq, k(3)), cond(v(A), cndgt, v(B))}, [&] { s.set(D, asginc); });
    s.set(B, asgset, expr(var(B), {{xadd, num(1)}}));
  }).end();
  bytes file = scriptfile(s);
  dosfile::Reader in(file);
  kolma::readscriptblock(in, kolma::startupscripts, codebuffer, "BENCH.KCS");
}

void runloop() {
  for (auto& l : kolma::letters) l = 0;
  kolma::letters[1] = 1;
  kolma::runstartupscript(0);
}

void BM_ByteCodeLoop(benchmark::State& state) {
  const auto rounds = static_cast<std::int32_t>(state.range(0));
  loadloop(rounds);
  for (auto _ : state) runloop();
  state.SetItemsProcessed(state.iterations() * rounds * statementsperround);
  state.SetLabel("items: statements");
}
BENCHMARK(BM_ByteCodeLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

double bytecoderate(std::int32_t rounds) {
  loadloop(rounds);
  auto start = std::chrono::steady_clock::now();
  runloop();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return rounds * double(statementsperround) / took.count();
}

// Lua's own timing of its loop, or 0 when lua5.4 cannot be run.
double luarate(std::int32_t rounds, const char* variables) {
  std::string command = "lua5.4 " KOLMA_SOURCE_DIR "/engine/interpreter_bench.lua " +
                        std::to_string(rounds) + " " + variables + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return 0;
  long long statements = 0;
  double seconds = 0;
  int got = std::fscanf(p, "statements %lld seconds %lf", &statements, &seconds);
  pclose(p);
  return got == 2 && seconds > 0 ? double(statements) / seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The headless machine: polling between statements costs what the interpreter does,
  // not what reading a real clock does.
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  machine::configure();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The best of a few runs of each: other work on the machine only ever slows one down.
  const std::int32_t rounds = 2000000;
  double ours = 0, luaglobal = 0, lualocal = 0;
  for (int i = 0; i < 5; ++i) ours = std::max(ours, bytecoderate(rounds));
  for (int i = 0; i < 5; ++i) luaglobal = std::max(luaglobal, luarate(rounds, "global"));
  for (int i = 0; i < 5; ++i) lualocal = std::max(lualocal, luarate(rounds, "local"));
  std::printf("byte code:                  %6.1f million statements per second\n", ours / 1e6);
  // The same loop polling the real backend's clock (no window is opened).
  ::unsetenv("KOLMA_PLATFORM");
  machine::configure();
  double real = 0;
  for (int i = 0; i < 5; ++i) real = std::max(real, bytecoderate(rounds));
  std::printf("byte code, real clock:      %6.1f million statements per second\n", real / 1e6);
  if (luaglobal > 0 && lualocal > 0) {
    std::printf("Lua 5.4, global variables: %6.1f million, ratio byte code / Lua %.2f\n",
                luaglobal / 1e6, ours / luaglobal);
    std::printf("Lua 5.4, local variables:  %6.1f million, ratio byte code / Lua %.2f\n",
                lualocal / 1e6, ours / lualocal);
  } else {
    std::printf("Lua 5.4: lua5.4 could not be run\n");
  }
  return 0;
}
