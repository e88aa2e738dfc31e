// Benchmark: on a file as large as the heap loads whole, the time to find a word on the
// last line and to replace every one of 10,000 matches, beside the same two actions in
// vim (`vim -u NONE -es`) on the same file; vim's own start and load are measured alone
// and taken off.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/timing.h"
#include "textscreen/headless.h"
#include "texteditor/commands.h"
#include "texteditor/files.h"
#include "texteditor/keytables.h"
#include "texteditor/linestore.h"
#include "texteditor/records.h"
#include "texteditor/screen.h"
#include "texteditor/search.h"
#include "texteditor/windows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Matches = 10000;

double since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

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

struct Tavlo {
  tavlo::Editor ed;
  textscreen::HeadlessTerminal term;
  explicit Tavlo(const std::string& file) {
    ed.backend = textscreen::headlessBackend(term);
    ed.keys.KeyTable = tavlo::DefaultKeyTable();
    ed.keys.TwoKeyTable = tavlo::DefaultTwoKeyTable();
    ed.block.tracking = 1;
    ed.block.type = 4;
    tavlo::BuildCommandTable(ed);
    tavlo::HeapInit(ed.heap, ed.dos, ed.set.HeapReserve);
    tavlo::ScreenInit(ed);
    tavlo::NewWindow(ed, 1, 1, 80, 25);
    term.beforeKey = [](textscreen::HeadlessTerminal& t, const textscreen::TextScreen&) { t.script.push_back(0x011B); };
    std::vector<char> list(file.begin(), file.end());
    list.push_back(0);
    tavlo::LoadFileList(ed, list.data(), 0);
  }
  void options(const char* text, const char* options) {
    tavlo::SearchState& s = ed.search;
    std::snprintf(s.text, sizeof s.text, "%s", text);
    s.length = static_cast<tavlo::s16>(std::strlen(text));
    tavlo::ParseSearchOptions(s, options);
  }
};

double run(std::vector<std::string> words) {
  return fixtures::timeprogram({std::move(words), "", /*quiet=*/true, /*anyexit=*/true});
}


}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tavlo_search_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string file = (dir / "big.txt").string();
  // The largest file of this shape that the heap loads whole, in steps of 10 KB.
  std::string text;
  for (std::size_t size = 1000 * 1024; size > 100 * 1024; size -= 10 * 1024) {
    text = makeText(size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    Tavlo t(file);
    if (!t.ed.files.cur.partial) break;
  }

  double find = fixtures::best(5, [&] {
    Tavlo t(file);
    if (t.ed.files.cur.partial) return 1e300;
    t.options("omegaword", "g");
    auto t0 = Clock::now();
    tavlo::SearchOnce(t.ed, 1, false);
    return since(t0);
  });
  std::uint32_t changed = 0;
  double replace = fixtures::best(3, [&] {
    Tavlo t(file);
    t.options("needle", "gn");
    std::snprintf(t.ed.search.replacement, sizeof t.ed.search.replacement, "pin");
    t.ed.search.replacementLength = 3;
    auto t0 = Clock::now();
    tavlo::ReplaceLoop(t.ed, true);
    double ms = since(t0);
    changed = 0;
    for (tavlo::u16 i = 1; i <= t.ed.files.cur.lineCount; ++i) {
      tavlo::GotoLineNo(t.ed, i);
      std::string l(t.ed.line.text.begin(), t.ed.line.text.begin() + t.ed.line.length);
      changed += l.find(" pin ") != std::string::npos;
    }
    return ms;
  });
  std::printf("file: %zu bytes, %d matches (%u replaced)\n", text.size(), Matches, changed);
  std::printf("tavlo: find on the last line %.3f ms, replace all %.3f ms\n", find, replace);

  std::string vim = "vim";
  double load = fixtures::best(7, [&] { return run({vim, "-u", "NONE", "-es", "-c", "q!", file}); });
  if (load < 0) {
    std::printf("vim: not installed\n");
  } else {
    double vimFind = fixtures::best(7, [&] { return run({vim, "-u", "NONE", "-es", "-c", "/omegaword", "-c", "q!", file}); }) - load;
    double vimReplace =
        fixtures::best(3, [&] { return run({vim, "-u", "NONE", "-es", "-c", "%s/needle/pin/g", "-c", "q!", file}); }) - load;
    std::printf("vim: start and load %.3f ms; find %.3f ms, replace all %.3f ms\n", load, vimFind, vimReplace);
    std::printf("ratio tavlo/vim: find %.2f, replace %.2f\n", find / std::max(vimFind, 0.001),
                replace / std::max(vimReplace, 0.001));
  }
  fs::remove_all(dir);
  return 0;
}
