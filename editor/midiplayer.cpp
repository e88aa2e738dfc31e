// "Play MIDI": playmidi started with posix_spawnp and collected without blocking.
#include "editor/midiplayer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace kwsp {

namespace {

// Room for the players still running; a SIGCHLD handler reads and clears the slots.
constexpr int player_slots = 32;
volatile sig_atomic_t players[player_slots];

}  // namespace

int start_player(const std::string& file) {
  reap_players();
  // A name that begins with '-' would read as an option to the player.
  std::string name = !file.empty() && file[0] == '-' ? "./" + file : file;
  std::string program = "playmidi", tsr = "/tsr";
  char* argv[] = {program.data(), tsr.data(), name.data(), nullptr};
  pid_t pid = 0;
  int error = ::posix_spawnp(&pid, "playmidi", nullptr, nullptr, argv, environ);
  if (error != 0) return error;
  for (int i = 0; i < player_slots; ++i)
    if (players[i] == 0) {
      players[i] = pid;
      return 0;
    }
  // Every slot busy: this one is waited for at once rather than left behind.
  ::waitpid(pid, nullptr, 0);
  return 0;
}

void reap_players() {
  int saved = errno;
  for (int i = 0; i < player_slots; ++i) {
    pid_t pid = players[i];
    if (pid != 0 && ::waitpid(pid, nullptr, WNOHANG) != 0) players[i] = 0;
  }
  errno = saved;
}

int running_players() {
  int n = 0;
  for (int i = 0; i < player_slots; ++i) n += players[i] != 0;
  return n;
}

}  // namespace kwsp
