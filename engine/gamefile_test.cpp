// Game files that are no plain files, or larger than their kind can be, in the engine
// program: every run has a time limit, since a named pipe that is opened waits for ever.
#include "engine/gamefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/headlessrun.h"
#include "fixtures/gamedir.h"
#include "fixtures/minimalgame.h"
#include "fixtures/pcxfile.h"
#include "fixtures/programrun.h"
#include "fixtures/mapfile.h"
#include "fixtures/sampleworld.h"
#include "fixtures/setupcfg.h"

namespace kolma {
namespace {

namespace fs = std::filesystem;

// A minimal game with the sample world, whose start-up script is `script`, compiled by kcc.
std::string preparescript(const fixtures::gamedir& dir, const std::string& script) {
  fixtures::writequietsamplegame(dir.path);
  dir.write("STARTUP.kc", "SCRIPT {\nFADE = 0;\n" + script + "\n}\n");
  return compilekc(dir, "STARTUP");
}

bool makefifo(const fixtures::gamedir& dir, const std::string& name) {
  fs::remove(dir.file(name));
  return ::mkfifo(dir.file(name).c_str(), 0600) == 0;
}

// A character device like /dev/null inside the game directory (where the system lets the
// tests make one), as an archive unpacked by root can bring it.
bool makedevice(const fixtures::gamedir& dir, const std::string& name) {
  fs::remove(dir.file(name));
  return ::mknod(dir.file(name).c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// A file of `size` bytes of zeros that takes no room on the disk.
bool makesparse(const fixtures::gamedir& dir, const std::string& name, std::uint64_t size) {
  fs::remove(dir.file(name));
  std::error_code ec;
  dir.write(name, std::string());
  fs::resize_file(dir.file(name), size, ec);
  return !ec;
}

constexpr std::uint64_t severalgb = 5ull << 30;

enum class kind { fifo, device, linktodevice };

struct notplaincase {
  const char* name;
  std::string file;    // the game file put in the file's place
  kind what;
  std::string script;  // the start-up script's statements
  std::string end;     // how the run ends
};

void PrintTo(const notplaincase& c, std::ostream* os) { *os << c.name; }

class NotPlainGameFile : public ::testing::TestWithParam<notplaincase> {};

TEST_P(NotPlainGameFile, IsRefusedWithTheMessageOfAMissingFileAndWhy) {
  const notplaincase& c = GetParam();
  fixtures::gamedir dir("notplain");
  ASSERT_EQ(preparescript(dir, c.script), "");
  bool made = false;
  switch (c.what) {
    case kind::fifo: made = makefifo(dir, c.file); break;
    case kind::device: made = makedevice(dir, c.file); break;
    case kind::linktodevice:
      fs::remove(dir.file(c.file));
      fs::create_symlink("/dev/zero", dir.file(c.file));
      made = true;
      break;
  }
  if (!made) GTEST_SKIP() << "the system does not let the tests make " << c.file << " here";
  std::string out = runheadless(dir, "3000 end\n");
  EXPECT_TRUE(outputends(out, c.end)) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, NotPlainGameFile,
    ::testing::Values(
        notplaincase{"SetupAsANamedPipe", "SETUP.CFG", kind::fifo, "QUIT(\"played\");",
                     "No SETUP.CFG - Please read SETUP.DOC (SETUP.CFG: Is a named pipe) \n"},
        notplaincase{"PaletteAsADevice", "KOLMA.PAL", kind::device, "QUIT(\"played\");",
                     "Fatal error: KOLMA.PAL not found (KOLMA.PAL: Is a device) \n"},
        notplaincase{"MapAsANamedPipe", "TEST.MAP", kind::fifo, "NEWGAME(\"TEST.MAP\");",
                     "Could not open specified MAP file. (TEST.MAP: Is a named pipe) \n"},
        notplaincase{"TileSetAsADevice", "SAMPLE.KSP", kind::device, "NEWGAME(\"TEST.MAP\");",
                     "Could not open specified KSP file. (SAMPLE.KSP: Is a device) \n"},
        notplaincase{"PictureOfAScriptAsANamedPipe", "TITLE.PCX", kind::fifo, "SYS_DISPLAYPCX(\"TITLE.PCX\");",
                     "Could not open specified PCX file. (TITLE.PCX: Is a named pipe) \n"},
        notplaincase{"ItemTableAsANamedPipe", "ITEMS.DAT", kind::fifo, "QUIT(\"played\");",
                     "Could not open ITEMS.DAT. (ITEMS.DAT: Is a named pipe) \n"},
        notplaincase{"MenuFileAsANamedPipe", "LOADGAME.MNU", kind::fifo, "LOADMENU();",
                     "Fatal Error: Could not open specified MNU file. (LOADGAME.MNU: Is a named pipe) \n"},
        // Only plain files count as there: a pipe in its place is no file of an older game.
        notplaincase{"OldStartupScriptAsANamedPipe", "STARTUP.SCR", kind::fifo, "QUIT(\"played\");", "played \n"},
        // A fixed name that leads out says so, as a name from the data does.
        notplaincase{"PartyTableLinkedOutside", "PARTY.DAT", kind::linktodevice, "ADDCHARACTER(1);",
                     "Fatal error: PARTY.DAT not found (PARTY.DAT: it leads outside the game directory) \n"}),
    [](const ::testing::TestParamInfo<notplaincase>& info) { return std::string(info.param.name); });

// Save slots: what is no plain file shows as not used, cannot be loaded and is never
// written; a save that fails says why on the terminal.
struct slotcase {
  const char* name;
  std::function<bool(const fixtures::gamedir&)> make;  // the slot file SAVEDAT.000
  std::function<bool(const fixtures::gamedir&)> kept;  // it is as it was after the run
  std::string why;                                     // the reason the save gives
};

void PrintTo(const slotcase& c, std::ostream* os) { *os << c.name; }

class SaveSlotThatIsNoPlainFile : public ::testing::TestWithParam<slotcase> {};

TEST_P(SaveSlotThatIsNoPlainFile, ShowsAsNotUsedAndIsNeverWritten) {
  const slotcase& c = GetParam();
  fixtures::gamedir dir("slotplain");
  ASSERT_EQ(preparescript(dir, "SAVEMENU();\nLOADMENU();\nQUIT(\"back\");"), "");
  dir.write("SAVEGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  dir.write("LOADGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  if (!c.make(dir)) GTEST_SKIP() << "the system does not let the tests make this slot file";
  // Save into slot 0, leave; in the load menu Enter on slot 0 does nothing, Alt leaves.
  std::string out = runheadless(dir, press(200, scan::enter, 10) + press(300, scan::alt, 10) +
                                         press(500, scan::enter, 10) + press(600, scan::alt, 10) + "1500 end\n");
  EXPECT_TRUE(outputends(out, "back \n")) << out;
  EXPECT_NE(out.find("Save: could not write SAVEDAT.000 (" + c.why + ")\n"), std::string::npos) << out;
  EXPECT_TRUE(c.kept(dir));
}

bool isfifo(const std::string& path) { return fs::is_fifo(fs::symlink_status(path)); }

INSTANTIATE_TEST_SUITE_P(
    Engine, SaveSlotThatIsNoPlainFile,
    ::testing::Values(
        slotcase{"ANamedPipe", [](const fixtures::gamedir& d) { return makefifo(d, "SAVEDAT.000"); },
                 [](const fixtures::gamedir& d) { return isfifo(d.file("SAVEDAT.000")); }, "Is a named pipe"},
        slotcase{"ADevice", [](const fixtures::gamedir& d) { return makedevice(d, "SAVEDAT.000"); },
                 [](const fixtures::gamedir& d) { return fs::is_character_file(fs::symlink_status(d.file("SAVEDAT.000"))); },
                 "Is a device"},
        slotcase{"ADirectory",
                 [](const fixtures::gamedir& d) { return fs::create_directory(d.file("SAVEDAT.000")); },
                 [](const fixtures::gamedir& d) { return fs::is_directory(d.file("SAVEDAT.000")); }, "Is a directory"},
        slotcase{"ALinkOutOfTheGame",
                 [](const fixtures::gamedir& d) {
                   fs::create_symlink("/dev/null", d.file("SAVEDAT.000"));
                   return true;
                 },
                 [](const fixtures::gamedir& d) { return fs::is_symlink(fs::symlink_status(d.file("SAVEDAT.000"))); },
                 "it leads outside the game directory"}),
    [](const ::testing::TestParamInfo<slotcase>& info) { return std::string(info.param.name); });

// A save that a full disk stops keeps the old file and says why on the terminal, as the
// slot says only that it failed.
TEST(SaveFailure, AFullDiskIsSaidOnTheTerminal) {
  fixtures::gamedir dir("savefull");
  ASSERT_EQ(preparescript(dir, "SAVEMENU();\nQUIT(\"back\");"), "");
  dir.write("SAVEGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
  dir.write("SAVEDAT.000", "the old file");
  std::ofstream(dir.file("input.txt")) << press(200, scan::enter, 10) + press(300, scan::alt, 10) + "900 end\n";
  fixtures::programcall call;
  call.argv = {std::string(KOLMA_BIN_DIR) + "/kolma"};
  call.dir = dir.path;
  call.env = std::vector<std::string>{"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + dir.file("input.txt"),
                                      "ASAN_OPTIONS=detect_leaks=0"};
  call.mergeerr = true;
  call.seconds = 60;
  call.filesizelimit = 40000;  // less than a save
  std::string out = fixtures::runprogram(call).out;
  EXPECT_TRUE(outputends(out, "back \n")) << out;
  EXPECT_NE(out.find("Save: could not write SAVEDAT.000 (File too large)\n"), std::string::npos) << out;
  EXPECT_EQ(fixtures::readtext(dir.file("SAVEDAT.000")), "the old file");
}

// Files larger than their kind can be: refused as damaged, or read only as far as their
// reader goes, never read whole into memory.
struct largecase {
  const char* name;
  std::string file;
  std::function<void(const fixtures::gamedir&)> make;
  std::string script;
  std::string end;
  std::string input = "3000 end\n";
};

void PrintTo(const largecase& c, std::ostream* os) { *os << c.name; }

class LargeGameFile : public ::testing::TestWithParam<largecase> {};

TEST_P(LargeGameFile, EndsWithTheMessageOfADamagedFileOfItsKind) {
  const largecase& c = GetParam();
  fixtures::gamedir dir("largefile");
  ASSERT_EQ(preparescript(dir, c.script), "");
  c.make(dir);
  std::string out = runheadless(dir, c.input);
  EXPECT_TRUE(outputends(out, c.end)) << out;
}

// The game file grown with zeros to `size` bytes.
std::function<void(const fixtures::gamedir&)> grown(const std::string& name, std::uint64_t size) {
  return [name, size](const fixtures::gamedir& d) {
    std::error_code ec;
    fs::resize_file(d.file(name), size, ec);
    ASSERT_FALSE(ec) << ec.message();
  };
}

std::function<void(const fixtures::gamedir&)> zeros(const std::string& name, std::uint64_t size) {
  return [name, size](const fixtures::gamedir& d) { ASSERT_TRUE(makesparse(d, name, size)); };
}

// A tile set: a version, a palette, a 16-bit count of tiles, the tiles, 100 animations.
constexpr std::uint64_t largesttileset = 2 + 768 + 2 + 65535ull * 256 + 800;

INSTANTIATE_TEST_SUITE_P(
    Engine, LargeGameFile,
    ::testing::Values(
        largecase{"PictureOfSeveralGigabytes", "TITLE.PCX", zeros("TITLE.PCX", severalgb),
                  "SYS_DISPLAYPCX(\"TITLE.PCX\");\nQUIT(\"shown\");",
                  "TITLE.PCX: not a PCX picture: longer than the 899 bytes its header allows. \n"},
        largecase{"TileSetOfSeveralGigabytes", "SAMPLE.KSP", zeros("SAMPLE.KSP", severalgb), "NEWGAME(\"TEST.MAP\");",
                  "SAMPLE.KSP: the file is longer than 16778532 bytes, the most its kind can take \n"},
        largecase{"TileSetOneByteLongerThanAnyCanBe", "SAMPLE.KSP", grown("SAMPLE.KSP", largesttileset + 1),
                  "NEWGAME(\"TEST.MAP\");",
                  "SAMPLE.KSP: the file is longer than 16778532 bytes, the most its kind can take \n"},
        largecase{"MapOfSeveralGigabytesOfZeros", "TEST.MAP", zeros("TEST.MAP", severalgb), "NEWGAME(\"TEST.MAP\");",
                  "*error* Incorrect MAP version. \n"},
        // Bytes behind the event block are allowed (an older, longer block): never read.
        largecase{"MapWithSeveralGigabytesBehindItsEvents", "TEST.MAP", grown("TEST.MAP", severalgb),
                  "NEWGAME(\"TEST.MAP\");", "Exiting: input ended. \n"},
        largecase{"ScriptFileWithSeveralGigabytesBehindItsCode", "EFFECTS.KCS", grown("EFFECTS.KCS", severalgb),
                  "QUIT(\"played\");", "played \n"},
        // A save is one size: a larger slot file is no save, and Enter on it does nothing.
        largecase{"SaveOfSeveralGigabytes", "SAVEDAT.000",
                  [](const fixtures::gamedir& d) {
                    d.write("LOADGAME.MNU", ":selectors 40 20 40 70 40 120 40 170\n");
                    ASSERT_TRUE(makesparse(d, "SAVEDAT.000", severalgb));
                  },
                  "LOADMENU();\nQUIT(\"back\");", "back \n",
                  press(200, scan::enter, 10) + press(300, scan::alt, 10) + "1500 end\n"}),
    [](const ::testing::TestParamInfo<largecase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolma

namespace kolma {
namespace {

// Words and names from the data go into the engine's messages; bytes among them that would
// drive the terminal (set its title, clear it) are shown as their codes.
struct controlcase {
  const char* name;
  std::function<void(const fixtures::gamedir&)> make;
  std::string script;
  std::string end;
};

void PrintTo(const controlcase& c, std::ostream* os) { *os << c.name; }

class ControlBytesInAMessage : public ::testing::TestWithParam<controlcase> {};

TEST_P(ControlBytesInAMessage, AreShownAsTheirCodes) {
  const controlcase& c = GetParam();
  fixtures::gamedir dir("controlbytes");
  ASSERT_EQ(preparescript(dir, c.script), "");
  c.make(dir);
  std::string out = runheadless(dir, "3000 end\n");
  EXPECT_TRUE(outputends(out, c.end)) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, ControlBytesInAMessage,
    ::testing::Values(
        controlcase{"ASpriteFileNameOfAMap",
                    [](const fixtures::gamedir& d) {
                      fixtures::mapspec m = fixtures::samplemap();
                      m.musicname.clear();
                      m.chrlist = {"\x1b]2;X\x07"};
                      d.write("TEST.MAP", fixtures::mapfile(m));
                    },
                    "NEWGAME(\"TEST.MAP\");", "Could not open sprite file \\x1B]2;X\\x07 named by TEST.MAP. \n"},
        controlcase{"TheCountOfAnEffectList",
                    [](const fixtures::gamedir& d) {
                      d.write("SETUP.CFG", fixtures::setupcfgfile({{"sounddevice", "0"}}));
                      d.write("MAIN.SFX", "\x1b[2J\x1b]2;X\x07 CURSOR.WAV\r\n");
                    },
                    "QUIT(\"played\");", "MAIN.SFX: the effect count \\x1B[2J\\x1B]2;X\\x07 is not a number. \n"},
        controlcase{"AWordOfAnItemTable",
                    [](const fixtures::gamedir& d) { d.write("ITEMS.DAT", "999\x1b]2;X\x07\r\n"); }, "QUIT(\"played\");",
                    "ITEMS.DAT: the item count 999\\x1B]2;X\\x07 is outside 0 to 254. \n"}),
    [](const ::testing::TestParamInfo<controlcase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolma
