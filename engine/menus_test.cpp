// The title and save-slot menus in the engine program: start-up scripts compiled by kcc,
// scripted keys, and what the engine did (its exit message, the files it left).
#include "engine/menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bytecode/builtins.h"
#include "bytecode/opcodes.h"
#include "engine/testing/headlessrun.h"
#include "engine/fatal.h"
#include "engine/testing/ingamedir.h"
#include "engine/pcx.h"
#include "engine/savegame.h"
#include "fixtures/gamedir.h"
#include "fixtures/kcemit.h"
#include "fixtures/mapfile.h"
#include "fixtures/minimalgame.h"
#include "fixtures/sampleworld.h"
#include "fixtures/programrun.h"

namespace kolma {
namespace {

TEST(SlotMenu, PlayTimeShowsHoursAndMinutesOfTwoDigits) {
  EXPECT_EQ(slotplaytime(1, 5), "01:05");
  EXPECT_EQ(slotplaytime(12, 30), "12:30");
  EXPECT_EQ(slotplaytime(0, 9), "00:09");
  EXPECT_EQ(slotplaytime(100, 10), "100:10");
}

// A minimal game whose start-up script is `script`, compiled by kcc; the engine's output.
std::string runscript(const fixtures::gamedir& dir, const std::string& script, const std::string& input) {
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.kc", "SCRIPT {\n" + script + "\n}\n");
  if (std::string error = compilekc(dir, "STARTUP"); !error.empty()) return error;
  return runheadless(dir, input);
}

const char* const menufile =
    "background BACK.PCX\nprintb 10 2 Load\n:selectors 40 20 40 70 40 120 40 170\n";

TEST(SlotMenu, AMissingMenuFileEndsTheEngine) {
  fixtures::gamedir dir("mnumissing");
  std::string out = runscript(dir, "LOADMENU();\nQUIT(\"back\");", "400 end\n");
  EXPECT_TRUE(outputends(out, "Fatal Error: Could not open specified MNU file. \n")) << out;
}

TEST(SlotMenu, B1OnAnUnusedSlotDoesNothingAndB2Returns) {
  fixtures::gamedir dir("mnuunused");
  dir.write("LOADGAME.MNU", "printb 10 2 Load\n:selectors 40 20 40 70 40 120 40 170\n");
  // A slot file that is no save game counts as unused.
  dir.write("SAVEDAT.001", "not a save");
  std::string out = runscript(dir, "LOADMENU();\nQUIT(\"back\");",
                              press(200, scan::enter, 10) + press(220, scan::down, 10) + press(240, scan::enter, 10) +
                                  press(300, scan::alt, 10) + "900 end\n");
  EXPECT_TRUE(outputends(out, "back \n")) << out;
  EXPECT_TRUE(std::filesystem::exists(dir.file("SAVEDAT.001")));
}

TEST(SlotMenu, ABackgroundOutsideTheGameIsRefused) {
  fixtures::gamedir dir("mnuoutside");
  dir.write("LOADGAME.MNU", "background ../BACK.PCX\n");
  std::string out = runscript(dir, "LOADMENU();\nQUIT(\"back\");", "400 end\n");
  EXPECT_TRUE(outputends(out, "LOADGAME.MNU: background picture ../BACK.PCX is outside the game directory \n")) << out;
}

// The view of the screenshot 0.PCX that a run left in dir; empty when there is none.
std::vector<std::uint8_t> firstshot(const fixtures::gamedir& dir) {
  if (!std::filesystem::exists(dir.file("0.PCX"))) return {};
  std::vector<std::uint8_t> view(64000);
  std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path);  // the engine reads game files where it plays
  fatalthrows = true;
  std::string message = fatalmessage([&] {
    pcxreader pcx = readpcxheader("0.PCX");
    pcxdecodeflat(pcx, view.data(), view.size(), 0);
  });
  std::filesystem::current_path(previous);
  return message.empty() ? view : std::vector<std::uint8_t>{};
}

// A save that cannot be written says so inside its slot: on the slot's last text line,
// within the 32 rows of its pictures, clear of a frame drawn round them.
TEST(SlotMenu, AFailedSaveIsSaidInsideItsSlot) {
  fixtures::gamedir dir("mnusavefail");
  dir.write("SAVEGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  std::filesystem::create_directory(dir.file("SAVEDAT.000"));  // nothing can replace it
  // Enter saves into slot 0 and fails; F10 takes the picture; Alt leaves.
  std::string out = runscript(dir, "SAVEMENU();\nQUIT(\"back\");",
                              press(200, scan::enter, 10) + press(400, scan::f10, 10) + press(500, scan::alt, 10) +
                                  "900 end\n");
  EXPECT_TRUE(outputends(out, "back \n")) << out;
  std::vector<std::uint8_t> view = firstshot(dir);
  ASSERT_EQ(view.size(), 64000u) << out;
  // Slot 0's place on the view is (40, 20): its pictures take rows 20 to 51.
  auto lit = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 40 + 90; x < 40 + 90 + 15 * 8; ++x) n += view[static_cast<std::size_t>(y * 320 + x)] == 31;
    return n;
  };
  EXPECT_GT(lit(20 + 21, 20 + 29), 0) << "the note on the slot's last line";
  EXPECT_EQ(lit(20 + 32, 20 + 45), 0) << "nothing below the slot";
}

TEST(TitleMenu, ExitToDosDarkensAndEndsWithAnEmptyMessage) {
  fixtures::gamedir dir("titleexit");
  // Up from New Game wraps to Exit to DOS.
  std::string out = runscript(dir, "OLDSTARTUPMENU();\nQUIT(\"not ended\");",
                              press(200, scan::up, 10) + press(240, scan::enter, 10) + "900 end\n");
  EXPECT_TRUE(outputends(out, "\n \n") || out == " \n") << out;
  EXPECT_EQ(out.find("not ended"), std::string::npos) << out;
  EXPECT_EQ(out.find("input ended"), std::string::npos) << out;
}

TEST(TitleMenu, LoadGameWithNoSaveReturnsToTheScript) {
  fixtures::gamedir dir("titleload");
  dir.write("LOADGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  std::string out = runscript(dir, "OLDSTARTUPMENU();\nQUIT(\"back\");",
                              press(200, scan::down, 10) + press(240, scan::enter, 10) + press(400, scan::alt, 10) +
                                  "900 end\n");
  EXPECT_TRUE(outputends(out, "back \n")) << out;
}

// Each load from the system menu plays the loaded game inside the menu that loaded it:
// a thousand of them in one session, on a stack of 1 MB, and the game still plays.
TEST(SlotMenu, AThousandLoadsFromTheSystemMenuInOneSession) {
  constexpr int loads = 1000;
  fixtures::gamedir dir("thousandloads");
  fixtures::writeminimalgame(dir.path);
  fixtures::writesampleworld(dir.path);
  dir.write("SAVEGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  dir.write("LOADGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  // Event 0 counts the map loads in A, which loading keeps; the tile right of the start
  // is a zone that fires on every step and tells the count.
  fixtures::mapspec m = fixtures::samplemap();
  m.musicname.clear();
  m.infolayer[15 * m.width + 21] = 2 << 1;
  m.zones[2] = {1, 255, 0, 0, "Meadow"};
  fixtures::kcblock events;
  events.script().set(0, bytecode::asginc).end();
  events.script()
      .when({fixtures::cond(fixtures::v(0), bytecode::cndeq, fixtures::k(loads + 1))},
            [&] { events.call(bytecode::builtinnumber("QUIT"), fixtures::str("a thousand loads, then a step")); })
      .call(bytecode::builtinnumber("QUIT"), fixtures::str("another count"))
      .end();
  m.events = fixtures::scriptfile(events);
  dir.write("TEST.MAP", fixtures::mapfile(m));
  dir.write("STARTUP.kc", "SCRIPT {\nFADE = 0;\nNEWGAME(\"TEST.MAP\");\nQUIT(\"back\");\n}\n");
  ASSERT_EQ(compilekc(dir, "STARTUP"), "");
  // Each press is held for 3 ticks. Save into slot 0: system menu (Esc), Save Game, slot 0,
  // and b2, which closes the slot menu and then the system menu.
  std::string keys =
      press(300, scan::esc, 3) + press(310, scan::enter, 3) + press(320, scan::enter, 3) + press(330, scan::alt, 3);
  // Each load: system menu, down to Load Game, the slot menu, slot 0.
  int t = 370;
  for (int i = 0; i < loads; ++i, t += 40)
    keys += press(t, scan::esc, 3) + press(t + 8, scan::down, 3) + press(t + 16, scan::enter, 3) +
            press(t + 26, scan::enter, 3);
  keys += keydown(t + 30, scan::right) + std::to_string(t + 200) + " end\n";
  std::string out = runheadless(dir, keys, {}, 1 << 20);
  EXPECT_TRUE(outputends(out, "a thousand loads, then a step \n")) << out;
}

}  // namespace
}  // namespace kolma
