// Map events that a figure starts and that wait (WAIT keeps the figures moving): a new
// game on the sample meadow, headless, whose event 0 waits long enough for them to run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bytecode/builtins.h"
#include "bytecode/opcodes.h"
#include "engine/fatal.h"
#include "engine/maploop.h"
#include "engine/palette.h"
#include "engine/startup.h"
#include "engine/testing/freshengine.h"
#include "engine/testing/ingamedir.h"
#include "engine/timer.h"
#include "engine/variables.h"
#include "fixtures/kcemit.h"
#include "fixtures/minimalgame.h"
#include "fixtures/sampleworld.h"
#include "machine/machine.h"

namespace kolma {
namespace {

using namespace bytecode;

constexpr std::uint8_t B = 1;
constexpr std::uint8_t biwait = builtinnumber("WAIT");

struct waitingcase {
  const char* what;
  fixtures::mapentity figure;     // the one figure of the map
  const char* movescript;         // the map's movement script 0
  int runs;                       // how often its event must have run
};

fixtures::mapentity near() {
  fixtures::mapentity e = fixtures::samplemap().entities[0];
  e.x = static_cast<std::uint16_t>(fixtures::samplemap().startx + 1);  // beside the leader
  e.y = fixtures::samplemap().starty;
  e.movecode = 0;
  e.activemode = 1;
  e.event = 1;
  return e;
}

fixtures::mapentity mover() {
  fixtures::mapentity e = fixtures::samplemap().entities[0];
  e.x = static_cast<std::uint16_t>(fixtures::samplemap().startx + 6);
  e.y = static_cast<std::uint16_t>(fixtures::samplemap().starty + 3);
  e.movecode = 4;
  e.movescript = 0;
  e.activemode = 0;
  e.event = 0;
  return e;
}

// Event 0 waits 100 ticks and ends the game's loop; events 1 and 2 wait 5 ticks and count
// themselves in B.
std::string playmeadow(const waitingcase& c) {
  ingamedir game{"waitingevent"};
  freshengine();
  leaveflag = 0;
  fixtures::writeminimalgame(game.dir.path);
  fixtures::writesampleworld(game.dir.path);
  fixtures::mapspec m = fixtures::samplemap();
  m.musicname.clear();
  m.entities = {c.figure};
  m.movescripts = {c.movescript};
  fixtures::kcblock events;
  events.script().call(biwait, fixtures::k(100)).call(biexit).end();
  for (int n = 1; n <= 2; ++n) events.script().call(biwait, fixtures::k(5)).set(B, asginc).end();
  m.events = fixtures::scriptfile(events);
  game.dir.write("TEST.MAP", fixtures::mapfile(m));
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  ::unsetenv("KOLMA_INPUT");
  machine::configure();
  machine::open();
  installtimer();
  fade = 0;
  letters[B] = 0;
  std::string message = fatalmessage([] { newgame(fixtures::samplemapname); });
  removetimer();
  machine::close();
  fade = 1;
  leaveflag = 0;
  return message;
}

TEST(WaitingEvent, RunsOnceForWhatStartedIt) {
  const waitingcase cases[] = {
      {"a nearness event that waits", near(), "", 1},
      {"the event of a movement script's C command that waits", mover(), "S4 W3 C2 W3 C2", 2},
  };
  for (const waitingcase& c : cases) {
    EXPECT_EQ(playmeadow(c), "") << c.what;
    EXPECT_EQ(letters[B], c.runs) << c.what;
  }
}

}  // namespace
}  // namespace kolma
