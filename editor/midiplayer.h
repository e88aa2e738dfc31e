// "Play MIDI": the outside player playmidi, started directly (never through a shell) with
// the words "/tsr" and the file, found on the PATH only, left to run beside the editor.
#pragma once

#include <string>

namespace kwsp {

// Starts playmidi on the file; 0, or the error number of the start (ENOENT: no playmidi on
// the PATH). The player's exit is collected by reap_players.
int start_player(const std::string& file);

// Collects every player that has ended, without waiting; safe inside a SIGCHLD handler.
void reap_players();

// The number of players started and not yet collected.
int running_players();

}  // namespace kwsp
