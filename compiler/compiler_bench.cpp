// Benchmark: compiles a generated source at the compiler's limits (about 1000 scripts, 100
// macros, nested includes, close to its 200000-byte source buffer; the engine's limits are
// lower, 100000 code bytes a script file, and kcc does not check them) and prints
// milliseconds and lines a second, beside `luac5.4` writing its output for a Lua source of
// the same shape and of exactly as many bytes. The programs run alternately, several times,
// and the median ratio is reported.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver.h"
#include "fixtures/gamedir.h"

extern char** environ;

namespace {

constexpr int scripts = 1000;
constexpr int includedepth = 5;
constexpr int macrosperfile = 20;
constexpr std::size_t sourcelimit = 190000;

// KolmaC: five include files nested in each other, 20 macros each, then the scripts. A macro
// with parameters leaves its last parenthesis to the call, which copies its own ")".
struct sources {
  std::string main;
  std::vector<std::string> includes;
  std::string lua;
  int lines = 0;
  int kcscripts = 0;
};

int countlines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

sources generate() {
  sources g;
  for (int f = 0; f < includedepth; ++f) {
    std::string t;
    if (f + 1 < includedepth) t += "#include inc" + std::to_string(f + 1) + ".kc\n";
    for (int m = 0; m < macrosperfile; ++m) {
      int id = f * macrosperfile + m;
      if (m % 2)
        t += "#define K" + std::to_string(id) + " @" + std::to_string(id * 3) + "@\n";
      else
        t += "#define ADD" + std::to_string(id) + "(v, n) @v += (n + " + std::to_string(id) + "@\n";
    }
    g.includes.push_back(t);
  }
  std::string body = "#include inc0.kc\n";
  std::string lua;
  std::vector<std::string> luapieces;
  for (int m = 0; m < includedepth * macrosperfile; ++m)
    if (m % 2) lua += "local K" + std::to_string(m) + " = " + std::to_string(m * 3) + "\n";
  int s = 0;
  for (; s < scripts; ++s) {
    int m = (s * 7) % (includedepth * macrosperfile);
    int even = m - m % 2, odd = even + 1;
    std::string k = std::to_string(s);
    std::string script =
        "EFFECT {\n"
        "  ADD" + std::to_string(even) + "(A, " + k + ");\n"
        "  IF (A > K" + std::to_string(odd) + " && B != 2) { B = A * 3 + FLAGS(" + k + "); }\n"
        "  FOR (I, 1, 10, 1) { C += I; }\n"
        "  SWITCH (C % 4) { CASE 0: D = 1; CASE 1: D = 2; }\n"
        "  KCTEXT(10, 20, \"s" + k + "\");\n"
        "}\n";
    std::string luascript =
        "function effect" + k + "()\n"
        "  A = A + " + k + " + " + std::to_string(even) + "\n"
        "  if A > K" + std::to_string(odd) + " and B ~= 2 then B = A * 3 + FLAGS[" + k + "] end\n"
        "  for I = 1, 10, 1 do C = C + I end\n"
        "  local v = C % 4 if v == 0 then D = 1 elseif v == 1 then D = 2 end\n"
        "  KCTEXT(10, 20, \"s" + k + "\")\n"
        "end\n";
    // The expanded macro call is a few bytes longer than it is written.
    if (body.size() + script.size() + 6 * static_cast<std::size_t>(s + 1) > sourcelimit) break;
    body += script;
    luapieces.push_back(luascript);
  }
  g.kcscripts = s;
  g.main = body;
  g.lines = countlines(body);
  std::size_t kcbytes = body.size();
  for (const std::string& i : g.includes) {
    g.lines += countlines(i);
    kcbytes += i.size();
  }
  // As many bytes of Lua as of KolmaC: whole functions while they fit, then a comment.
  for (std::size_t k = 0; k < luapieces.size() && lua.size() + luapieces[k].size() <= kcbytes; ++k)
    lua += luapieces[k];
  if (lua.size() + 4 <= kcbytes) lua += "--" + std::string(kcbytes - lua.size() - 3, 'x') + "\n";
  g.lua = lua;
  return g;
}

double runprocess(const std::vector<std::string>& argv, const std::string& dir) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  int spawned = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

template <typename F>
double best(int runs, F f) {
  double b = 1e300;
  for (int i = 0; i < runs; ++i) b = std::min(b, f());
  return b;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  sources g = generate();
  fixtures::gamedir dir("kccbench");
  dir.write("effects.kc", g.main);
  for (std::size_t i = 0; i < g.includes.size(); ++i) dir.write("inc" + std::to_string(i) + ".kc", g.includes[i]);
  dir.write("effects.lua", g.lua);

  double inprocess = best(runs, [&] {
    kcc::options o;
    o.dir = dir.path;
    auto t0 = std::chrono::steady_clock::now();
    int status = kcc::run({"effects", "q"}, o);
    auto t1 = std::chrono::steady_clock::now();
    if (status != 0) {
      std::fprintf(stderr, "kcc failed on the generated source\n");
      std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
  });
  std::string self = std::filesystem::absolute(argv[0]).string();
  std::string kccpath = self.substr(0, self.rfind('/') + 1) + "../bin/kcc";
  std::vector<double> kcctimes, luactimes, ratios;
  for (int i = 0; i < runs; ++i) {
    double k = runprocess({kccpath, "effects", "q"}, dir.path);
    double l = runprocess({"luac5.4", "-o", "effects.luac", "effects.lua"}, dir.path);
    if (k >= 0) kcctimes.push_back(k);
    if (l >= 0) luactimes.push_back(l);
    if (k >= 0 && l >= 0) ratios.push_back(k / l);
  }
  double kccproc = median(kcctimes), luac = median(luactimes);
  std::size_t kcbytes = g.main.size();
  for (const std::string& i : g.includes) kcbytes += i.size();

  std::printf("source: %d scripts, %d macros in %d nested includes, %zu bytes, %d lines; lua: %zu bytes\n",
              g.kcscripts, includedepth * macrosperfile, includedepth, kcbytes, g.lines, g.lua.size());
  std::printf("(the compiler's limit: a source below 200000 bytes once its includes are in)\n");
  std::printf("kcc in process:  %8.2f ms  %10.0f lines/s (best of %d)\n", inprocess, g.lines / (inprocess / 1000),
              runs);
  if (kccproc >= 0)
    std::printf("kcc program:     %8.2f ms  %10.0f lines/s (median)\n", kccproc, g.lines / (kccproc / 1000));
  if (luac >= 0) {
    std::printf("luac5.4 -o:      %8.2f ms  %10.0f lines/s (median)\n", luac, countlines(g.lua) / (luac / 1000));
    if (!ratios.empty())
      std::printf("ratio kcc / luac5.4 (programs, alternately, median of %zu): %.2f\n", ratios.size(),
                  median(ratios));
  } else {
    std::printf("luac5.4: not available (Debian's lua5.4)\n");
  }
  return 0;
}
