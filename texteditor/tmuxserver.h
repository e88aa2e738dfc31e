// For tests: a tmux server of the test's own that runs the editor in a real terminal,
// sends it keys and reads its screen back; the server is killed whatever happens.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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

struct TmuxServer {
  std::string name;
  std::string tmux;
  explicit TmuxServer(const std::string& tag = "tavlo_test")
      : name(tag + "_" + std::to_string(getpid())), tmux("LANG=C.UTF-8 tmux -L " + name + " ") {}
  ~TmuxServer() { std::system((tmux + "kill-server >/dev/null 2>&1").c_str()); }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;
  std::string screen() { return captureOutput(tmux + "capture-pane -p"); }
  std::string cursor() { return captureOutput(tmux + "display -p '#{cursor_x},#{cursor_y}'"); }
  void keys(const std::string& k) { std::system((tmux + "send-keys " + k).c_str()); }
  // Waits up to ten seconds for the screen to hold text.
  bool waitFor(const std::string& text) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
};

}  // namespace tavlo
