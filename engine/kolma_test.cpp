// The engine program itself, started headless (and once in a window under Xvfb) in
// generated game directories, driven only by its command line and environment.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bytecode/builtins.h"
#include "engine/testing/headlessrun.h"
#include "fixtures/gamedir.h"
#include "fixtures/kcemit.h"
#include "fixtures/minimalgame.h"
#include "fixtures/programrun.h"
#include "fixtures/samplesound.h"
#include "fixtures/sampleworld.h"
#include "fixtures/setupcfg.h"
#include "fixtures/xvfbserver.h"

namespace {

namespace fs = std::filesystem;
using kolma::keydown;
using kolma::keyup;
using kolma::outputends;
using kolma::press;
namespace scan = kolma::scan;

struct outcome {
  int status = -1;
  std::string output;  // standard output and standard error
};

// Runs the engine in `cwd` with the arguments, the environment given on top of a clean
// one (PATH and HOME kept), and a time limit.
outcome runkolma(const std::string& cwd, const std::vector<std::string>& args,
                 const std::vector<std::string>& env, const std::vector<std::string>& prefix = {}) {
  std::string program = std::string(KOLMA_BIN_DIR) + "/kolma";
  if (!fs::exists(program)) return {-1, "no engine program at " + program + ": build the kolma target"};
  fixtures::programcall call;
  call.argv = prefix;
  call.argv.push_back(program);
  call.argv.insert(call.argv.end(), args.begin(), args.end());
  call.dir = cwd;
  call.env = env;
  call.env->push_back("ASAN_OPTIONS=detect_leaks=0");  // the display libraries leak
  call.mergeerr = true;
  fixtures::programrun r = fixtures::runprogram(call);
  return {r.status, r.out};
}


const std::string banner = "KOLMA - System version 5.5.98\n";

std::vector<std::string> headless(const std::string& input, const std::string& inputpath) {
  std::ofstream(inputpath) << input;
  return {"KOLMA_PLATFORM=headless", "KOLMA_INPUT=" + inputpath};
}

TEST(Kolma, WithoutSetupCfgItEndsAtOnce) {
  fixtures::gamedir dir("empty");
  outcome o = runkolma(dir.path, {}, {"KOLMA_PLATFORM=headless"});
  EXPECT_EQ(o.status, 255);
  EXPECT_EQ(o.output, "No SETUP.CFG - Please read SETUP.DOC \n");
}

TEST(Kolma, StartsInAGameDirectoryAndEndsAtTheScriptsEnd) {
  fixtures::gamedir dir("game");
  fixtures::writeminimalgame(dir.file("GAME"));
  dir.write("GAME/startup.scr", std::string("old"));
  outcome o = runkolma(dir.path, {"GAME"}, headless("100 end\n", dir.file("input.txt")));
  EXPECT_EQ(o.status, 255);
  EXPECT_EQ(o.output.rfind("Warning: startup.scr found, this file is no longer used \n" + banner, 0), 0u)
      << o.output;
  EXPECT_TRUE(outputends(o.output, "Exiting: input ended. \n")) << o.output;
}

// A headless run ends at its script's end line or at KOLMA_TICKS, and says which.
TEST(Kolma, AHeadlessRunSaysWhyItEnded) {
  fixtures::gamedir dir("ending");
  fixtures::writeminimalgame(dir.path);
  std::vector<std::string> byticks = headless("", dir.file("input.txt"));
  byticks.push_back("KOLMA_TICKS=90");
  outcome o = runkolma(dir.path, {}, byticks);
  EXPECT_EQ(o.status, 255);
  EXPECT_TRUE(outputends(o.output, "Exiting: KOLMA_TICKS reached. \n")) << o.output;
  o = runkolma(dir.path, {}, headless("90 end\n", dir.file("input.txt")));
  EXPECT_TRUE(outputends(o.output, "Exiting: input ended. \n")) << o.output;
}

// A game directory that cannot be entered is said before anything starts; a directory
// without "SETUP.CFG" keeps its own message.
TEST(Kolma, AGameDirectoryThatCannotBeEntered) {
  struct row {
    const char* what;
    const char* argument;
    std::string message;
    const char* platform;  // the missing game directories are said before any display
  };
  const row rows[] = {
      {"missing", "no/such/dir", "Cannot enter the game directory no/such/dir (No such file or directory) \n",
       "DISPLAY=:1999"},
      {"a file", "afile", "Cannot enter the game directory afile (Not a directory) \n", "DISPLAY=:1999"},
      {"without SETUP.CFG", "empty", "No SETUP.CFG - Please read SETUP.DOC \n", "KOLMA_PLATFORM=headless"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixtures::gamedir dir("entering");
    dir.write("afile", std::string("x"));
    fs::create_directory(dir.file("empty"));
    outcome o = runkolma(dir.path, {r.argument}, {r.platform});
    EXPECT_EQ(o.status, 255);
    EXPECT_EQ(o.output, r.message);
  }
}

// A sound library that cannot start says so in its own words and then names the setting
// of "SETUP.CFG" that it failed on.
TEST(Kolma, ASoundSettingThatCannotStartIsNamed) {
  struct row {
    const char* what;
    std::vector<fixtures::setupentry> setup;
    std::string message;
  };
  const row rows[] = {
      {"no such device", {{"sounddevice", "9"}},
       "Driver error: Device number out of range.\nSETUP.CFG: sounddevice 9 is no sound device (0 to 3)\n"},
      {"a mixing rate too low", {{"sounddevice", "0"}, {"mixrate", "50"}},
       "Driver error: Software mixer failure.\nSETUP.CFG: mixrate 50 is below 4000 Hz\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixtures::gamedir dir("soundsetting");
    fixtures::writeminimalgame(dir.path, r.setup);
    outcome o = runkolma(dir.path, {}, headless("100 end\n", dir.file("input.txt")));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.output, r.message + "Abnormal termination: shutting down KOLMA\n");
  }
}

// KOLMA_PLATFORM names one of the two machines; any other value ends the run at once with
// the known ones, before a window opens.
TEST(Kolma, AnUnknownPlatformIsRefused) {
  struct row {
    const char* platform;
    std::string output;  // all of it, or a line of it for the window
  };
  const row rows[] = {
      {"Headless", "KOLMA_PLATFORM: \"Headless\" is no platform (headless, or sdl for a window) \n"},
      {"window", "KOLMA_PLATFORM: \"window\" is no platform (headless, or sdl for a window) \n"},
      {"sdl", "Cannot open a display (DISPLAY=:1999 cannot be opened)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.platform);
    fixtures::gamedir dir("platform");
    fixtures::writeminimalgame(dir.path);
    outcome o = runkolma(dir.path, {}, {std::string("KOLMA_PLATFORM=") + r.platform, "DISPLAY=:1999"});
    EXPECT_EQ(o.status, 255);
    if (std::string(r.platform) == "sdl")
      EXPECT_NE(o.output.find(r.output), std::string::npos) << o.output;
    else
      EXPECT_EQ(o.output, r.output);
  }
}

// A display that is named but not there ends the run with the reason, not a window that
// nobody sees.
TEST(Kolma, ADisplayThatIsNotThereEndsTheRun) {
  fixtures::gamedir dir("gonedisplay");
  fixtures::writeminimalgame(dir.path);
  outcome o = runkolma(dir.path, {}, {"DISPLAY=:1999"});
  EXPECT_EQ(o.status, 255);
  EXPECT_NE(o.output.find("Cannot open a display (DISPLAY=:1999 cannot be opened)"), std::string::npos)
      << o.output;
  EXPECT_EQ(o.output.find("XDG_RUNTIME_DIR"), std::string::npos) << o.output;
}

TEST(Kolma, AltXEndsTheGame) {
  fixtures::gamedir dir("altx");
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.KCS", fixtures::scriptfilebytes({fixtures::readcontrolsloop()}));
  outcome o =
      runkolma(dir.path, {}, headless(keydown(120, scan::alt) + keydown(121, scan::x), dir.file("input.txt")));
  EXPECT_EQ(o.status, 255);
  EXPECT_EQ(o.output, banner + "A tile-based role-playing game engine.\n"
                               "Built for this machine from the KOLMA kit.\n"
                               "Exiting: ALT-X pressed. \n");
}

TEST(Kolma, QuitsTextIsTheExitMessage) {
  fixtures::gamedir dir("quit");
  fixtures::writeminimalgame(dir.path);
  fixtures::kcblock s;
  s.script().call(bytecode::builtinnumber("QUIT"), fixtures::str("Thank you for playing.")).end();
  dir.write("STARTUP.KCS", fixtures::scriptfile(s));
  outcome o = runkolma(dir.path, {}, headless("1000 end\n", dir.file("input.txt")));
  EXPECT_EQ(o.status, 255);
  EXPECT_TRUE(outputends(o.output, "Built for this machine from the KOLMA kit.\nThank you for playing. \n"))
      << o.output;
}

TEST(Kolma, BadConfigurationAndPaletteFilesEndWithTheirMessage) {
  struct row {
    const char* file;
    std::string contents;
    const char* message;  // the end of the output
  };
  const row rows[] = {
      {"SETUP.CFG", "sounddevice 3 kb1 200\n", "SETUP.CFG: kb1 200 is no scan code (0 to 127) \n"},
      {"SETUP.CFG", "sounddevice 3\nkb1 300\n", "SETUP.CFG: kb1 300 is no scan code (0 to 127) \n"},
      {"SETUP.CFG", "sounddevice 3 jb4 9\n", "SETUP.CFG: jb4 9 is no joystick button (1 to 4) \n"},
      {"SETUP.CFG", "sounddevice 3 map -1\n", "SETUP.CFG: map -1 is out of range (1 to 16777216) \n"},
      {"SETUP.CFG", "sounddevice 3\nmapkc 0\n", "SETUP.CFG: mapkc 0 is out of range (1 to 16777216) \n"},
      {"SETUP.CFG", "sounddevice 3\nkcbuf 0\n", "SETUP.CFG: kcbuf 0 is out of range (1 to 16777216) \n"},
      // Garbage ends the reading at once: the default sound device wants its effect list.
      {"SETUP.CFG", std::string("\x7f\x00\xff\x01 sounddevice 3", 18),
       "Could not open sound effect index file. \n"},
      {"SETUP.CFG", "sounddevice 3 joystick 1\n", "Exiting: input ended. \n"},
      {"KOLMA.PAL", std::string(700, '\x01'), "KOLMA.PAL is too short: 700 bytes, 768 needed. \n"},
      {"TRANS.TBL", "", "TRANS.TBL is too short: 0 bytes, 65536 needed. \n"},
  };
  for (const row& r : rows) {
    fixtures::gamedir dir("bad");
    fixtures::writeminimalgame(dir.path);
    dir.write(r.file, r.contents);
    outcome o = runkolma(dir.path, {}, headless("200 end\n", dir.file("input.txt")));
    EXPECT_EQ(o.status, 255) << r.message;
    EXPECT_TRUE(outputends(o.output, r.message)) << o.output;
  }
}

// What the terminal shows of a SETUP.CFG read otherwise than it was written, before the
// game goes on with the settings that were read.
TEST(Kolma, SetupNotesNameTheLineAndTheWord) {
  struct row {
    const char* what;
    std::string contents;
    std::string note;  // a line of the output
  };
  const row rows[] = {
      {"a switch with a value", "sounddevice 3\nforcemono 1\njoystick 1\n",
       "SETUP.CFG line 2: the reading stops at \"1\", which is no setting (forcemono stands alone, without a "
       "value); the rest of the file is not read\n"},
      {"a volume beyond a byte", "sounddevice 3\nvolume 300\n",
       "SETUP.CFG line 2: volume 300 is out of range (0 to 255); 44 is taken\n"},
      {"a value missing", "sounddevice 3\nvolume", "SETUP.CFG line 2: volume has no value at the end of the file\n"},
  };
  for (const row& r : rows) {
    fixtures::gamedir dir("setupnotes");
    fixtures::writeminimalgame(dir.path);
    dir.write("SETUP.CFG", r.contents);
    outcome o = runkolma(dir.path, {}, headless("200 end\n", dir.file("input.txt")));
    EXPECT_NE(o.output.find(r.note), std::string::npos) << r.what << ": " << o.output;
    // joystick 1 after the stop is not read: the game runs to the input's end.
    EXPECT_TRUE(outputends(o.output, "Exiting: input ended. \n")) << r.what << ": " << o.output;
  }
}

// The fonts and the box picture are read before the banner is printed.
TEST(Kolma, AGameWithoutAFontOrItsBoxEndsBeforeTheBanner) {
  for (const char* file : {"SMALL.FNT", "MAIN.FNT", "BOX.RAW"}) {
    fixtures::gamedir dir("nofont");
    fixtures::writeminimalgame(dir.path);
    fs::remove(dir.file(file));
    outcome o = runkolma(dir.path, {}, headless("200 end\n", dir.file("input.txt")));
    EXPECT_EQ(o.status, 255) << file;
    EXPECT_EQ(o.output, std::string("FATAL ERROR: Could not open ") + file + ". \n");
  }
}

TEST(Kolma, AMissingJoystickIsReportedAndTheGameGoesOn) {
  fixtures::gamedir dir("joystick");
  fixtures::writeminimalgame(dir.path, {{"sounddevice", "3"}, {"joystick", "1"}});
  outcome o = runkolma(dir.path, {}, headless("80 end\n", dir.file("input.txt")));
  EXPECT_EQ(o.status, 255);
  EXPECT_EQ(o.output.rfind("Could not detect joystick. Disabling.\n" + banner, 0), 0u) << o.output;
}

TEST(Kolma, HeadlessRunsAreTheSameByteForByte) {
  fixtures::gamedir dir("replay");
  fixtures::writeminimalgame(dir.path);
  std::string script = "0 shot a.png\n" + keydown(30, scan::up) + "90 shot b.png\n" + keyup(91, scan::up) + "95 end\n";
  std::string first, second;
  for (std::string* shots : {&first, &second}) {
    outcome o = runkolma(dir.path, {}, headless(script, dir.file("input.txt")));
    ASSERT_EQ(o.status, 255) << o.output;
    *shots = fixtures::readtext(dir.file("a.png")) + fixtures::readtext(dir.file("b.png"));
  }
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
}

// F10 writes the shown frame as 0.PCX, 1.PCX, ... in the game directory.
void expectscreenshots(const std::string& dir, int count, const std::string& output) {
  for (int n = 0; n < count; ++n) {
    std::string pcx = fixtures::readtext(dir + "/" + std::to_string(n) + ".PCX");
    ASSERT_GT(pcx.size(), 128u + 769u) << n << ".PCX\n" << output;
    EXPECT_EQ(pcx[0], 10);
    EXPECT_EQ(static_cast<unsigned char>(pcx[8]) | (static_cast<unsigned char>(pcx[9]) << 8), 319);
    EXPECT_EQ(pcx[pcx.size() - 769], 12);
  }
  EXPECT_FALSE(fs::exists(dir + "/" + std::to_string(count) + ".PCX"));
}

TEST(Kolma, F10WritesNumberedScreenshotsHeadless) {
  fixtures::gamedir dir("f10");
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.KCS", fixtures::scriptfilebytes({fixtures::readcontrolsloop()}));
  outcome o = runkolma(dir.path, {},
                       headless(press(100, scan::f10, 30) + press(150, scan::f10, 1) + "200 end\n", dir.file("input.txt")));
  EXPECT_EQ(o.status, 255);
  expectscreenshots(dir.path, 2, o.output);
}

TEST(Kolma, WithoutADisplayTheWindowBackendSaysSo) {
  fixtures::gamedir dir("nodisplay");
  fixtures::writeminimalgame(dir.path);
  outcome o = runkolma(dir.path, {}, {});
  EXPECT_EQ(o.status, 255);
  EXPECT_NE(o.output.find("KOLMA_PLATFORM=headless"), std::string::npos) << o.output;
}

TEST(Kolma, OpensARealWindowUnderXvfb) {
  if (!fixtures::xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the window test needs it";
  fixtures::xvfbserver x;
  ASSERT_TRUE(x.running()) << x.error;
  fixtures::gamedir dir("window");
  fixtures::writeminimalgame(dir.path);
  dir.write("STARTUP.KCS", fixtures::scriptfilebytes({fixtures::readcontrolsloop()}));
  // F10 stays down: on the real clock a loaded machine may reach the script's loop late,
  // and one press is one screenshot however long it is held.
  std::ofstream(dir.file("input.txt")) << "100 shot window.png\n" + keydown(102, scan::f10) + "400 end\n";
  outcome o = runkolma(dir.path, {}, {"DISPLAY=" + x.display, "KOLMA_INPUT=" + dir.file("input.txt")});
  EXPECT_TRUE(outputends(o.output, "Exiting: input ended. \n")) << o.output;
  std::string png = fixtures::readtext(dir.file("window.png"));
  ASSERT_GT(png.size(), 24u) << o.output;
  // The window's own size: the 320 x 200 screen scaled by a whole factor.
  auto be32 = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  unsigned width = be32(16), height = be32(20);
  EXPECT_EQ(width % 320, 0u) << width;
  EXPECT_EQ(height % 200, 0u) << height;
  EXPECT_EQ(width / 320, height / 200);
  EXPECT_GT(width, 320u);
  expectscreenshots(dir.path, 1, o.output);

  // With the sound device left to the engine, a machine without a sound card prints
  // nothing of the audio libraries' own.
  fixtures::gamedir sounding("windowsound");
  fixtures::writeminimalgame(sounding.path, {{"sounddevice", "0"}});
  fixtures::writesamplesound(sounding.path);
  o = runkolma(sounding.path, {}, {"DISPLAY=" + x.display, "KOLMA_INPUT=" + dir.file("input.txt")});
  EXPECT_TRUE(outputends(o.output, "Exiting: input ended. \n")) << o.output;
  EXPECT_EQ(o.output.find("ALSA"), std::string::npos) << o.output;
}

}  // namespace

namespace {

// Starts the engine in dir under the display; its process id, or -1.
pid_t startkolma(const std::string& dir, const std::vector<std::string>& env) {
  std::string program = std::string(KOLMA_BIN_DIR) + "/kolma";
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(dir.c_str()) != 0) ::_exit(127);
  int quiet = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (quiet >= 0) ::dup2(quiet, 1), ::dup2(quiet, 2);
  std::vector<std::string> all = env;
  all.push_back(std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
  std::vector<char*> envp;
  for (std::string& e : all) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {program.data(), nullptr};
  ::execve(program.c_str(), argv, envp.data());
  ::_exit(127);
}

// Waits until done() holds or the time is up, looking every 10 ms.
bool waitfor(const std::function<bool()>& done, double seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (done()) return true;
    ::usleep(10000);
  }
  return done();
}

// The window closed (here by SIGTERM, which SDL turns into the same event) as the first
// frame is shown: the engine ends at once, every time, and never shows a frame more while
// it ends.
TEST(Kolma, ClosingTheWindowAtTheFirstFrameEndsTheGame) {
  if (!fixtures::xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the window test needs it";
  fixtures::xvfbserver x;
  ASSERT_TRUE(x.running()) << x.error;
  fixtures::gamedir dir("closefirstframe");
  fixtures::writequietsamplegame(dir.path);
  dir.write("STARTUP.KCS", fixtures::newgamestartup());
  std::ofstream(dir.file("input.txt")) << "60000 end\n";
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    std::string trace = dir.file("trace.txt");
    std::remove(trace.c_str());
    pid_t pid = startkolma(dir.path, {"DISPLAY=" + x.display, "KOLMA_INPUT=" + dir.file("input.txt"),
                                      "KOLMA_TRACE=" + trace, "ASAN_OPTIONS=detect_leaks=0", "HOME=" + dir.path,
                                      // through the GL renderer, whose driver the exit tears down
                                      "KOLMA_PRESENT=renderer"});
    ASSERT_GT(pid, 0);
    int status = 0;
    bool ended = false;
    auto reaped = [&] {
      if (!ended) ended = ::waitpid(pid, &status, WNOHANG) == pid;
      return ended;
    };
    bool shown = waitfor([&] { return reaped() || !fixtures::readtext(trace).empty(); }, 120);
    ::kill(pid, SIGTERM);
    bool quick = waitfor(reaped, 30);
    if (!quick) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    std::string output = fixtures::readtext(dir.file("output.txt"));
    ASSERT_TRUE(shown) << "no frame was shown: " << output;
    ASSERT_TRUE(quick) << "still running 30 s after the window closed: " << output;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << output;
    EXPECT_TRUE(outputends(output, "Exiting: window closed. \n")) << output;
  }
}

}  // namespace
