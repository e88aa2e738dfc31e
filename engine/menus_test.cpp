// The title and save-slot menus in the engine program: start-up scripts compiled by kcc,
// scripted keys, and what the engine did (its exit message, the files it left).
#include "engine/menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/headlessrun.h"
#include "engine/fatal.h"
#include "engine/ingamedir.h"
#include "engine/pcx.h"
#include "engine/savegame.h"
#include "fixtures/gamedir.h"
#include "fixtures/minimalgame.h"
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
                              "200 down 28\n210 up 28\n220 down 80\n230 up 80\n240 down 28\n250 up 28\n"
                              "300 down 56\n310 up 56\n900 end\n");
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
                              "200 down 28\n210 up 28\n400 down 68\n410 up 68\n500 down 56\n510 up 56\n900 end\n");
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
                              "200 down 72\n210 up 72\n240 down 28\n250 up 28\n900 end\n");
  EXPECT_TRUE(outputends(out, "\n \n") || out == " \n") << out;
  EXPECT_EQ(out.find("not ended"), std::string::npos) << out;
  EXPECT_EQ(out.find("input ended"), std::string::npos) << out;
}

TEST(TitleMenu, LoadGameWithNoSaveReturnsToTheScript) {
  fixtures::gamedir dir("titleload");
  dir.write("LOADGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  std::string out = runscript(dir, "OLDSTARTUPMENU();\nQUIT(\"back\");",
                              "200 down 80\n210 up 80\n240 down 28\n250 up 28\n400 down 56\n410 up 56\n900 end\n");
  EXPECT_TRUE(outputends(out, "back \n")) << out;
}

}  // namespace
}  // namespace kolma
