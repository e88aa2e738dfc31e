// Benchmark: on a file as large as the heap loads whole, finding a word on the last line
// and replacing every one of 10,000 matches, each written out, as whole runs of the
// programs tavlo and vim (`vim -u NONE -i NONE -n`) on the same file, each on a terminal
// of its own (an 80x25 tmux session) and driven the same way: the program is started,
// its first screen awaited, the keys typed, and the run ends when the program has. The
// two sides take turns, their outputs are compared byte for byte, and the medians are
// reported.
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

#include <thread>

#include "textscreen/headless.h"
#include "textscreen/keywords.h"
#include "texteditor/commands.h"
#include "texteditor/farheap.h"
#include "texteditor/files.h"
#include "texteditor/screen.h"

namespace {

using Clock = std::chrono::steady_clock;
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

std::string output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A tmux server of the bench's own; each run is a session of it.
struct Terminal {
  std::string socket;
  std::string tmux;
  int runs = 0;  // each run's session has a name of its own
  // A session that only waits keeps the server up between the runs.
  explicit Terminal(const std::string& dir) : socket(dir + "/tmux.socket"), tmux("tmux -S " + socket + " ") {
    std::system((tmux + "new-session -d -s keep 'sleep 100000'").c_str());
  }
  ~Terminal() { end(); }
  void end() { std::system((tmux + "kill-server >/dev/null 2>&1").c_str()); }

  // One whole run of command on an 80x25 terminal: started, its first screen (showing
  // ready) awaited, the keys (tmux key names, or text after "-l ") typed, its end awaited.
  // Milliseconds from the start to the end; -1 when the screen never came.
  double run(const std::string& command, const std::string& ready, const std::vector<std::string>& keys) {
    std::string session = "run" + std::to_string(++runs), ended = session + "ended";
    std::string shell = "LANG=C.UTF-8 " + command + " 2>/dev/null; " + tmux + "wait-for -S " + ended;
    auto t0 = Clock::now();
    if (std::system((tmux + "new-session -d -s " + session + " -x 80 -y 25 \"" + shell + "\"").c_str()) != 0)
      return -1;
    auto limit = t0 + std::chrono::seconds(30);
    while (output(tmux + "capture-pane -p -t " + session + " 2>/dev/null").find(ready) == std::string::npos) {
      if (Clock::now() > limit) {
        std::system((tmux + "kill-session -t " + session + " >/dev/null 2>&1").c_str());
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // All the keys in one call of tmux, so that the number of keys costs no starts of it.
    std::string typing = tmux;
    for (std::size_t k = 0; k < keys.size(); ++k)
      typing += (k ? " \\; send-keys -t " : "send-keys -t ") + session + " " + keys[k];
    std::system(typing.c_str());
    std::system((tmux + "wait-for " + ended).c_str());
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

// A text typed, then Enter.
void typed(std::vector<std::string>& keys, const std::string& text) {
  keys.push_back("-l '" + text + "'");
  keys.push_back("Enter");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Task {
  const char* name;
  std::vector<std::string> tavloKeys;
  std::vector<std::string> vimKeys;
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
  if (std::system("command -v vim >/dev/null 2>&1 && command -v tmux >/dev/null 2>&1") != 0) {
    std::printf("vim or tmux: not installed\n");
    fs::remove_all(dir);
    return 0;
  }
  Terminal terminal(dir.string());
  const std::string tavlo = std::string(KOLMA_BIN_DIR) + "/tavlo " + file;
  const std::string vim = "vim -u NONE -i NONE -n " + file;
  const std::string tavloReady = "L 1       C 1", vimReady = "\"" + file + "\"";

  // Find: the line of the match is written out. Replace: the whole text is.
  Task find{"find on the last line", {"C-q", "f"}, {}};  // Find
  typed(find.tavloKeys, "omegaword");
  typed(find.tavloKeys, "g");
  find.tavloKeys.push_back("M-l");  // mark the line
  find.tavloKeys.push_back("M-w");  // write the block
  typed(find.tavloKeys, tavloOut);
  find.tavloKeys.push_back("F3");  // quit all
  typed(find.vimKeys, "/omegaword");
  typed(find.vimKeys, ":.w! " + vimOut);
  typed(find.vimKeys, ":q!");
  Task replace{"replace all", {"C-q", "a"}, {}};  // Replace
  typed(replace.tavloKeys, "needle");
  typed(replace.tavloKeys, "pin");
  typed(replace.tavloKeys, "gn");
  replace.tavloKeys.push_back("M-w");  // no block: the whole file
  typed(replace.tavloKeys, tavloOut);
  replace.tavloKeys.push_back("F3");
  replace.tavloKeys.push_back("y");  // Lose changes? Yes
  typed(replace.vimKeys, ":%s/needle/pin/g");
  typed(replace.vimKeys, ":w! " + vimOut);
  typed(replace.vimKeys, ":q!");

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
        t = terminal.run(tavlo, tavloReady, task.tavloKeys);
        v = terminal.run(vim, vimReady, task.vimKeys);
      } else {
        v = terminal.run(vim, vimReady, task.vimKeys);
        t = terminal.run(tavlo, tavloReady, task.tavloKeys);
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
    std::printf("%s: tavlo %.1f ms, vim %.1f ms (medians of %d whole runs each on a terminal, outputs equal); "
                "ratio tavlo/vim %.2f\n",
                task.name, median(tavloTimes), median(vimTimes), Rounds, median(ratios));
  }
  terminal.end();
  fs::remove_all(dir);
  return status;
}
