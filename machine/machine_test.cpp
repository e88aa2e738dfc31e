#include "machine/machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/pngfile.h"

namespace machine {
namespace {

struct quitrequest {};

// What the handlers saw, in order: "tick N" and "key B" (N the ticks delivered so far).
std::vector<std::string> seen;
int depth = 0, deepest = 0;
int pollsinhandler = 0;

void recordtick() {
  ++depth;
  deepest = std::max(deepest, depth);
  seen.push_back("tick " + std::to_string(ticks()));
  int polls = pollsinhandler;
  pollsinhandler = 0;  // only the first handler runs long
  for (int i = 0; i < polls; ++i) poll();
  --depth;
}
void recordkey(std::uint8_t b) { seen.push_back("key " + std::to_string(b)); }
void throwquit() { throw quitrequest{}; }
void throwerror(const std::string& m) { throw std::runtime_error(m); }

std::string tempfile(const std::string& tag) {
  return ::testing::TempDir() + "machine_" + tag + "_" + std::to_string(::getpid());
}

// A fresh headless machine with the given input script (none when empty).
void start(const std::string& script = "", const char* endtick = nullptr) {
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  ::unsetenv("KOLMA_TRACE");
  if (endtick)
    ::setenv("KOLMA_TICKS", endtick, 1);
  else
    ::unsetenv("KOLMA_TICKS");
  if (script.empty()) {
    ::unsetenv("KOLMA_INPUT");
  } else {
    std::string path = tempfile("input");
    std::ofstream(path) << script;
    ::setenv("KOLMA_INPUT", path.c_str(), 1);
  }
  seen.clear();
  depth = deepest = pollsinhandler = 0;
  configure();
  seterrorhandler(throwerror);
  setquithandler(throwquit);
  setkeyboardhandler(recordkey);
  settimerhandler(recordtick);
  open();
}

TEST(HeadlessClock, IdleGoesToTheNextTickAndPollsMoveAFixedStep) {
  start();
  starttimer();
  for (int i = 0; i < 5; ++i) idle();
  EXPECT_EQ(ticks(), 5u);
  // A loop that never waits still sees the timer: one tick per 10 ms of delivery points.
  int polls = 0;
  while (ticks() < 6) {
    poll();
    ++polls;
  }
  EXPECT_EQ(polls, 10000 / pollstep_us);
  delay(30);
  EXPECT_EQ(ticks(), 9u);
  for (int i = 0; i < 70; ++i) waitretrace();  // the next retrace at 0.1 s, then 69 more
  EXPECT_EQ(ticks(), 108u);
  EXPECT_EQ(wallclockseconds(), 946684801);
}

// The real clock without a window: a loop that does nothing but poll (a script that
// busy-waits on TIMER) still gets every tick, one after the other.
TEST(RealClock, PollsAloneDeliverEveryTickInOrder) {
  ::unsetenv("KOLMA_PLATFORM");
  ::unsetenv("KOLMA_INPUT");
  ::unsetenv("KOLMA_TRACE");
  seen.clear();
  depth = deepest = pollsinhandler = 0;
  configure();
  settimerhandler(recordtick);
  starttimer();
  auto giveup = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ticks() < 5 && std::chrono::steady_clock::now() < giveup) poll();
  stoptimer();
  settimerhandler(nullptr);
  ASSERT_GE(seen.size(), 5u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], "tick " + std::to_string(i + 1));
  EXPECT_EQ(deepest, 1);
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  configure();
}

TEST(HeadlessClock, ScriptEventsComeRightAfterTheirTick) {
  start("0 down 30\n2 down 31\n2 up 30\n");
  starttimer();
  idle();
  idle();
  EXPECT_EQ(seen, (std::vector<std::string>{"key 30", "tick 1", "tick 2", "key 31", "key 158"}));
}

TEST(HeadlessClock, ATimerHandlerIsNeverEnteredAgain) {
  start();
  starttimer();
  pollsinhandler = 2500;  // the first handler runs for two and a half ticks
  idle();
  EXPECT_EQ(deepest, 1);
  // The two ticks that fell due while it ran come after it, one at a time.
  EXPECT_EQ(seen, (std::vector<std::string>{"tick 1", "tick 2", "tick 3"}));
}

TEST(HeadlessClock, TheRunEndsAtItsEndLineOrAtKolmaTicks) {
  struct row {
    std::string script;
    const char* endtick;
    std::uint32_t endsat;
  };
  const row rows[] = {
      {"", "7", 7},
      {"3 end\n", "1", 3},  // an end line wins over KOLMA_TICKS
      {"4 down 1\n", "4", 4},
  };
  for (const row& r : rows) {
    start(r.script, r.endtick);
    starttimer();
    bool ended = false;
    try {
      for (int i = 0; i < 100; ++i) idle();
    } catch (const quitrequest&) {
      ended = true;
    }
    EXPECT_TRUE(ended) << r.script;
    EXPECT_EQ(ticks(), r.endsat) << r.script;
  }
}

TEST(HeadlessClock, AScriptThatCannotBeReadStopsTheStart) {
  ::setenv("KOLMA_PLATFORM", "headless", 1);
  ::setenv("KOLMA_INPUT", "/nonexistent/input.txt", 1);
  configure();
  seterrorhandler(throwerror);
  EXPECT_THROW(open(), std::runtime_error);
}

TEST(HeadlessScreen, AShotShowsTheFrameThroughTheCurrentPalette) {
  start();
  setmode(0x13);
  std::vector<std::uint8_t> frame(352 * 200, 1);
  frame[0] = 2;
  std::uint8_t dac[768] = {};
  dac[3] = 63;                   // colour 1: red
  dac[7] = 63, dac[8] = 32;      // colour 2: green with some blue
  showframe(frame.data(), 352);  // a stride wider than the screen, as the engine's
  setdac(dac);                   // after the flip: what is seen changes all the same
  std::vector<std::uint8_t> shown(64000);
  readframe(shown.data());
  EXPECT_EQ(shown[0], 2);
  EXPECT_EQ(shown[1], 1);
  EXPECT_EQ(shown[64000 - 1], 1);  // rows are read back at the screen's stride, not the frame's
  std::string path = tempfile("shot") + ".png";
  ASSERT_TRUE(writeshot(path));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  bool read = readpng(path, rgb, w, h);
  std::remove(path.c_str());
  ASSERT_TRUE(read);
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[2], 130);  // 6-bit 32 widened: 32 << 2 | 32 >> 4
  EXPECT_EQ(rgb[3], 255);
  EXPECT_EQ(rgb[4], 0);
  EXPECT_EQ(rgb[(199 * 320 + 319) * 3], 255);
}

std::vector<std::string> tracelines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(HeadlessScreen, TheTraceHashesEveryShownFrameTheSameWayEachRun) {
  std::string path = tempfile("trace");
  auto run = [&] {
    std::remove(path.c_str());
    start();
    ::setenv("KOLMA_TRACE", path.c_str(), 1);
    configure();
    open();
    starttimer();
    setmode(0x13);
    std::vector<std::uint8_t> frame(320 * 200, 7);
    showframe(frame.data(), 320);
    idle();
    frame[500] = 8;
    showframe(frame.data(), 320);
    std::uint8_t dac[768] = {};
    dac[21] = 1;
    setdac(dac);
    showframe(frame.data(), 320);
    close();
    ::unsetenv("KOLMA_TRACE");
    return tracelines(path);
  };
  std::vector<std::string> first = run(), second = run();
  std::remove(path.c_str());
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first[0].substr(0, 2), "0 ");
  EXPECT_EQ(first[1].substr(0, 2), "1 ");
  EXPECT_NE(first[0].substr(2), first[1].substr(2));  // a pixel changed
  EXPECT_NE(first[1].substr(2), first[2].substr(2));  // the palette changed
}

TEST(HeadlessJoystick, NothingPluggedInNeverFinishesTheTiming) {
  start();
  joystickreading r = readjoystick();
  EXPECT_FALSE(r.xdone || r.ydone);
  setheadlessjoystick(true, 400, 600, 0x5);  // buttons 1 and 3
  r = readjoystick();
  EXPECT_TRUE(r.xdone && r.ydone);
  EXPECT_EQ(r.xcount, 400);
  EXPECT_EQ(r.port & 0xF0, 0xA0);  // active low
}

}  // namespace
}  // namespace machine
