// The exit handler: undoes the start-up steps taken, in order, and prints the exit message.
#include "engine/exithandler.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/keyboard.h"
#include "engine/music.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

exitsteps exitstate;

namespace {
void atexithandler() { exithandler(); }
}  // namespace

void registerexithandler() {
  if (exitstate.registered) return;
  exitstate.registered = true;
  std::atexit(atexithandler);
}

void exithandler() {
  if (exitstate.done) return;
  exitstate.done = true;
  removekeyboard();
  if (exitstate.soundstarted) {
    stopmusic();
    soundshutdown();
  }
  if (exitstate.timerinstalled) removetimer();
  textmode();  // in every case
  machine::close();
  std::fputs(exitmessage.c_str(), stdout);
  std::fflush(stdout);
  if (!progdir.empty() && ::chdir(progdir.c_str()) != 0) {
  }
  if (exitstate.soundstarted) freesfx();
}

}  // namespace kolma
