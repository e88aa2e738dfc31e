// The exit handler: puts the machine back and prints the exit message, once, at exit.
#pragma once

namespace kolma {

// Which start-up steps were taken, so that only those are undone.
struct exitsteps {
  bool registered = false;
  bool soundstarted = false;
  bool timerinstalled = false;
  bool done = false;
};
extern exitsteps exitstate;

void registerexithandler();  // with the run time's exit list
void exithandler();

}  // namespace kolma
