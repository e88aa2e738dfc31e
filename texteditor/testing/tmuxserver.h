// For tests: a tmux server of the test's own that runs the editor in a real terminal,
// sends it keys and reads its screen back; the server is killed whatever happens.
#pragma once

#include <unistd.h>

#include <array>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "texteditor/testing/filetestfixture.h"

namespace tavlo {

inline std::string captureOutput(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  return out;
}

// Polls every 100 ms for up to ten seconds; whether the condition came true.
inline bool waitUntil(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

inline bool tmuxInstalled() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

struct TmuxServer {
  // The server's socket: a file of the test's own, removed with the server (tmux leaves
  // it behind otherwise).
  std::string socket;
  std::string tmux;
  explicit TmuxServer(const std::string& tag = "tavlo_test")
      : socket((std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(getpid()) + ".tmux")).string()),
        tmux("LANG=C.UTF-8 tmux -S " + socket + " ") {}
  ~TmuxServer() {
    std::system((tmux + "kill-server >/dev/null 2>&1").c_str());
    std::remove(socket.c_str());
  }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;
  // Starts the built editor on file in an 80x25 session with a time limit: its standard
  // error goes to dir/stderr and its exit status to dir/status; before runs first in the
  // same shell. Whether the session started.
  bool startTavlo(const std::string& file, const std::string& dir, const std::string& before = "") {
    std::string run = before + "LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 timeout --foreground 60 " +
                      std::string(KOLMA_BIN_DIR) + "/tavlo " + file + " 2>" + dir + "/stderr; echo $? > " + dir +
                      "/status; sleep 30";
    return std::system((tmux + "new-session -d -x 80 -y 25 \"" + run + "\"").c_str()) == 0;
  }
  std::string screen() { return captureOutput(tmux + "capture-pane -p"); }
  std::string cursor() { return captureOutput(tmux + "display -p '#{cursor_x},#{cursor_y}'"); }
  void keys(const std::string& k) { std::system((tmux + "send-keys " + k).c_str()); }
  // Waits up to ten seconds for the screen to hold text.
  bool waitFor(const std::string& text) {
    return waitUntil([&] { return screen().find(text) != std::string::npos; });
  }
  // Waits up to ten seconds for the text to leave the screen.
  bool waitUntilGone(const std::string& text) {
    return waitUntil([&] { return screen().find(text) == std::string::npos; });
  }
  // Waits up to ten seconds for the cursor to stand at "x,y": the terminal may show a
  // screen's text before the rest of the same update has arrived.
  bool waitForCursor(const std::string& at) {
    return waitUntil([&] { return cursor() == at + "\n"; });
  }
  // Waits up to ten seconds for a process of the session (the pane's process or one below
  // it) that runs with these arguments and takes the interrupt as by default: a C-c sent
  // before then may reach a process that still ignores it.
  bool waitForProgram(const std::vector<std::string>& arguments) {
    std::string wanted;
    for (const std::string& a : arguments) wanted += a + '\0';
    return waitUntil([&] {
      long pane = std::atol(captureOutput(tmux + "display -p '#{pane_pid}'").c_str());
      if (pane <= 0) return false;
      std::map<long, long> parent;
      std::error_code e;
      for (const auto& entry : std::filesystem::directory_iterator("/proc", e)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = readProc(entry.path() / "stat");
        std::size_t close = stat.rfind(')');
        long pid = 0, ppid = 0;
        char state = 0;
        if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2)
          pid = std::atol(name.c_str()), parent[pid] = ppid;
      }
      for (const auto& [pid, ppid] : parent) {
        long up = pid;
        for (int hops = 0; hops < 64 && up > 1 && up != pane; ++hops) up = parent.count(up) ? parent[up] : 0;
        if (up != pane || pid == pane) continue;
        std::string dir = "/proc/" + std::to_string(pid);
        if (readProc(dir + "/cmdline") != wanted) continue;
        std::string status = readProc(dir + "/status");
        std::size_t at = status.find("SigIgn:");
        if (at == std::string::npos) continue;
        unsigned long long ignored = std::strtoull(status.c_str() + at + 7, nullptr, 16);
        if (!(ignored & (1ull << (SIGINT - 1)))) return true;
      }
      return false;
    });
  }

 private:
  static std::string readProc(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

inline std::string readWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits up to ten seconds for the shell to write a whole line into the file (the program's
// exit status); the file's text, or what it held when the time ran out.
inline std::string waitForLine(const std::string& file) {
  std::string text;
  waitUntil([&] {
    text = readWhole(file);
    return !text.empty() && text.back() == '\n';
  });
  return text;
}

// A terminal test's stage: a scratch directory of its own holding the file with the given
// text, and a tmux server of its own to run the editor on it.
struct TerminalSession {
  ScratchDir scratch;
  std::filesystem::path file;
  std::filesystem::path status;  // the editor's exit status, once it has ended
  TmuxServer tmux;
  TerminalSession(const std::string& tag, const std::string& name, const std::string& text)
      : scratch(tag), file(scratch.path / name), status(scratch.path / "status"), tmux("tavlo_" + tag) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // Starts the editor on the file (before runs first in the same shell) and waits for its
  // first screen; whether it came.
  bool start(const std::string& before = "") {
    return tmux.startTavlo(file.string(), scratch.path.string(), before) && tmux.waitFor("<*** End of File ***>");
  }
};

}  // namespace tavlo
