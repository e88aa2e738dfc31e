// Benchmark: on a file as large as the heap loads whole, finding a word on the last line
// and replacing every one of 10,000 matches, each written out, as whole editor runs of
// Tavlo and of vim (`vim -u NONE -i NONE -n -es`) on the same file: every run starts the
// editor, loads the file, does the work, writes the result and ends. The two sides take
// turns, their outputs are compared byte for byte, and the medians are reported.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/timing.h"
#include "textscreen/headless.h"
#include "textscreen/keywords.h"
#include "texteditor/commands.h"
#include "texteditor/farheap.h"
#include "texteditor/files.h"
#include "texteditor/mainloop.h"
#include "texteditor/screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using textscreen::KeyWord;
constexpr int Matches = 10000;
constexpr int Rounds = 7;

// 10,000 lines holding the word once, filler lines behind them, and a word of its own on
// the last line.
std::string makeText(std::size_t target) {
  std::string text;
  int n = 0;
  while (text.size() < target - 200) {
    if (n < Matches)
      text += "line " + std::to_string(n) + " holds the needle among words of filler text here\r\n";
    else
      text += "line " + std::to_string(n) + " is filler text without the word, to make up the size\r\n";
    ++n;
  }
  text += "the last line holds omegaword at its end\r\n";
  return text;
}

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keys as typed: text, then Enter.
void typed(std::vector<KeyWord>& keys, const std::string& text) {
  for (char c : text) keys.push_back(textscreen::typedCharWord(static_cast<std::uint8_t>(c)));
  keys.push_back(textscreen::keys::Enter);
}

// The menu bar (Esc) and the items' letters.
void menu(std::vector<KeyWord>& keys, const char* letters) {
  keys.push_back(textscreen::keys::Esc);
  for (const char* c = letters; *c; ++c) keys.push_back(textscreen::typedCharWord(static_cast<std::uint8_t>(*c)));
}

// Whether the file loads whole into the editor's heap.
bool loadsWhole(const std::string& file) {
  auto ed = std::make_unique<tavlo::Editor>();
  textscreen::HeadlessTerminal term;
  ed->backend = textscreen::headlessBackend(term);
  term.beforeKey = [](textscreen::HeadlessTerminal& t, const textscreen::TextScreen&) { t.script.push_back(0x011B); };
  tavlo::HeapInit(ed->heap, ed->dos, ed->set.HeapReserve);
  tavlo::ScreenInit(*ed);
  std::vector<char> list(file.begin(), file.end());
  list.push_back(0);
  tavlo::BuildCommandTable(*ed);
  return tavlo::LoadFileList(*ed, list.data(), 0) == 0 && !ed->files.cur.partial;
}

// One whole run of the editor, headless, in a process of its own, with these keys; the
// milliseconds from its start to its end, or −1 when it failed or ran out of keys.
double runTavlo(const std::string& file, const std::vector<KeyWord>& keys) {
  auto t0 = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    auto ed = std::make_unique<tavlo::Editor>();
    textscreen::HeadlessTerminal term;
    ed->backend = textscreen::headlessBackend(term);
    ed->commandTail = file;
    std::size_t next = 0;
    term.beforeKey = [&](textscreen::HeadlessTerminal& t, const textscreen::TextScreen&) {
      if (next == keys.size()) _exit(9);
      t.script.push_back(keys[next++]);
    };
    std::string message;
    _exit(tavlo::RunTavlo(*ed, message));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double runVim(const std::string& file, const std::vector<std::string>& commands) {
  std::vector<std::string> argv = {"vim", "-u", "NONE", "-i", "NONE", "-n", "-es"};
  for (const std::string& c : commands) argv.insert(argv.end(), {"-c", c});
  argv.push_back(file);
  return fixtures::timeprogram({argv, "", /*quiet=*/true, /*anyexit=*/true});
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Task {
  const char* name;
  std::vector<KeyWord> tavloKeys;
  std::vector<std::string> vimCommands;
};

}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tavlo_search_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string file = (dir / "big.txt").string();
  std::string tavloOut = (dir / "tavlo.out").string(), vimOut = (dir / "vim.out").string();
  // The largest file of this shape that the heap loads whole, in steps of 10 KB.
  std::string text;
  for (std::size_t size = 1000 * 1024; size > 100 * 1024; size -= 10 * 1024) {
    text = makeText(size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    if (loadsWhole(file)) break;
  }
  std::printf("file: %zu bytes, %d matches, the same file for both editors\n", text.size(), Matches);
  if (runVim(file, {"q!"}) < 0) {
    std::printf("vim: not installed\n");
    fs::remove_all(dir);
    return 0;
  }

  // Find: the line of the match is written out. Replace: the whole text is.
  Task find{"find on the last line", {}, {"/omegaword", ".w! " + vimOut, "q!"}};
  menu(find.tavloKeys, "sf");  // Search, Find...
  typed(find.tavloKeys, "omegaword");
  typed(find.tavloKeys, "g");
  find.tavloKeys.push_back(textscreen::altCharWord('l'));  // mark the line
  find.tavloKeys.push_back(textscreen::altCharWord('w'));  // write the block
  typed(find.tavloKeys, tavloOut);
  menu(find.tavloKeys, "qq");  // Quit all files
  Task replace{"replace all", {}, {"%s/needle/pin/g", "w! " + vimOut, "q!"}};
  menu(replace.tavloKeys, "sr");  // Search, Replace...
  typed(replace.tavloKeys, "needle");
  typed(replace.tavloKeys, "pin");
  typed(replace.tavloKeys, "gn");
  replace.tavloKeys.push_back(textscreen::altCharWord('w'));  // no block: the whole file
  typed(replace.tavloKeys, tavloOut);
  menu(replace.tavloKeys, "qq");
  replace.tavloKeys.push_back(textscreen::typedCharWord('y'));  // Lose changes? Yes

  int status = 0;
  for (const Task& task : {find, replace}) {
    std::vector<double> tavloTimes, vimTimes, ratios;
    bool same = true;
    for (int round = 0; round < Rounds; ++round) {
      fs::remove(tavloOut);
      fs::remove(vimOut);
      double t = 0, v = 0;
      // The sides take turns at going first.
      if (round % 2 == 0) {
        t = runTavlo(file, task.tavloKeys);
        v = runVim(file, task.vimCommands);
      } else {
        v = runVim(file, task.vimCommands);
        t = runTavlo(file, task.tavloKeys);
      }
      std::string a = readFile(tavloOut), b = readFile(vimOut);
      if (t < 0 || v < 0 || a.empty() || a != b) same = false;
      tavloTimes.push_back(t);
      vimTimes.push_back(v);
      ratios.push_back(t / std::max(v, 0.001));
    }
    if (!same) {
      std::printf("%s: the outputs differ or a run failed\n", task.name);
      status = 1;
      continue;
    }
    std::printf("%s: tavlo %.1f ms, vim %.1f ms (medians of %d whole runs each, outputs equal); ratio tavlo/vim %.2f\n",
                task.name, median(tavloTimes), median(vimTimes), Rounds, median(ratios));
  }
  fs::remove_all(dir);
  return status;
}
