// Start-up steps 1 to 21, in their order.
#include "engine/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/gamefile.h"
#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/controls.h"
#include "engine/display.h"
#include "engine/enemies.h"
#include "engine/exithandler.h"
#include "engine/fatal.h"
#include "engine/fonts.h"
#include "engine/interpreter.h"
#include "engine/keyboard.h"
#include "engine/loaddata.h"
#include "engine/music.h"
#include "engine/palette.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

std::uint8_t leaveflag = 0;
char tokenbuf[tokenbufsize];
std::string progdir;

int fileexists(const std::string& name) {
  FILE* f = gamefile::open(name, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

namespace {

// The program path cut at its last separator. Made absolute against the directory the
// engine started in, since the exit handler returns there from the game directory; a
// path without a separator leaves the starting directory.
std::string programdirectory(const char* argv0) {
  std::string path = argv0 ? argv0 : "";
  std::size_t cut = path.find_last_of("\\/");
  std::error_code ec;
  std::filesystem::path start = std::filesystem::current_path(ec);
  if (cut == std::string::npos) return start.string();
  std::string dir = path.substr(0, cut);
  if (dir.empty()) return "/";
  std::filesystem::path p(dir);
  return (p.is_absolute() ? p : start / p).lexically_normal().string();
}

void machineerror(const std::string& message) { fatal(message); }
void machinequit() {
  switch (machine::whyquit()) {
    case machine::quitcause::inputended: fatal("Exiting: input ended.");
    case machine::quitcause::tickcount: fatal("Exiting: KOLMA_TICKS reached.");
    case machine::quitcause::windowclosed: break;
  }
  fatal("Exiting: window closed.");
}

// Before the graphics mode: the text screen's colours fade to black, 10 ms a level.
void fadetextpalette() {
  getpalette();
  for (int level = 63; level >= 0; --level) {
    scalepalette(static_cast<unsigned>(level));
    machine::delay(10);
  }
}

}  // namespace

void startup(int argc, char** argv) {
  machine::configure();  // notes the starting directory for the input script's files
  progdir = programdirectory(argc > 0 ? argv[0] : nullptr);
  registerexithandler();
  // Said before any display opens: a game directory that is missing or no directory.
  if (argc > 1 && ::chdir(argv[1]) != 0) {
    int error = errno;
    fatal(std::string("Cannot enter the game directory ") + argv[1] + " (" + std::strerror(error) + ")");
  }
  tokenbuf[0] = '\0';
  machine::seterrorhandler(machineerror);
  machine::setquithandler(machinequit);
  machine::open();
  installkeyboard();
  // A script that never waits reads no controls: Alt+X is looked at while it runs too.
  machine::setbusyhandler(checkaltx);
  setkeychain(false);
  config = setupconfig{};
  readsetup();
  allocbuffers();
  setupjoystick(config.joystick);
  soundstartup();
  exitstate.soundstarted = true;
  installtimer();
  exitstate.timerinstalled = true;
  clearenemyslots();
  loadfonts();
  renderinit();
  seedrandom(static_cast<std::uint32_t>(machine::wallclockseconds()));
  if (fileexists("STARTUP.SCR"))
    std::fputs("Warning: startup.scr found, this file is no longer used \n", stdout);
  std::fputs("KOLMA - System version 5.5.98\n", stdout);
  std::fputs("A tile-based role-playing game engine.\n", stdout);
  std::fputs("Built for this machine from the KOLMA kit.\n", stdout);
  std::fflush(stdout);
  if (config.sounddevice != 3) loadsfx("MAIN.SFX");
  fadetextpalette();
  videoinit();
  loaddata();
}

void runforever() {
  for (;;) {
    leaveflag = 0;
    runstartup();
  }
}

}  // namespace kolma
