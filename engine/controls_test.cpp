/*
 * Feeds scan codes, key-table entries and simulated stick readings through the keyboard handler,
 * setupjoystick() and readcontrols(), then checks the globals they leave behind. Because config,
 * joystick and keystate are shared by the whole program, the tests that read controls or the stick
 * hold a headlesscontrols, which resets them on entry and exit. A test therefore builds the
 * fixture first and changes configuration or keys afterwards.
 */
#include "engine/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/fatal.h"
#include "engine/testing/ingamedir.h"
#include "engine/keyboard.h"
#include "machine/machine.h"

namespace kolma {
namespace {

// Resets the shared state at both ends, so neither an earlier test nor this one leaks keys or
// calibration. The controls global is not among what it resets.
struct headlesscontrols {
  headlesscontrols() {
    ::setenv("KOLMA_PLATFORM", "headless", 1);
    ::unsetenv("KOLMA_INPUT");
    machine::configure();
    machine::open();
    config = setupconfig{};
    joystick = joystickstate{};
    std::memset(keystate, 0, sizeof keystate);
    fatalthrows = true;
  }
  ~headlesscontrols() {
    machine::close();
    config = setupconfig{};
    joystick = joystickstate{};
    std::memset(keystate, 0, sizeof keystate);
  }
};

// Letters come out in the fixed order U D L R 1 2 3 4, so expected strings must follow it: left
// and up give "UL", not "LU".
std::string shown(const controlstate& c) {
  return std::string(c.up ? "U" : "") + (c.down ? "D" : "") + (c.left ? "L" : "") +
         (c.right ? "R" : "") + (c.b1 ? "1" : "") + (c.b2 ? "2" : "") + (c.b3 ? "3" : "") +
         (c.b4 ? "4" : "");
}

// Bit 7 marks a release and the low seven bits pick the entry: 72 | 0x80 clears entry 72. The
// prefix 0xE0 thus acts as a release of 0x60, which is why 0x60 followed by 0xE0 leaves nothing
// held.
TEST(Keyboard, BytesFromTheControllerSetAndClearTheirKeys) {
  struct row {
    std::vector<std::uint8_t> bytes;
    std::vector<int> held;
  };
  const row rows[] = {
      {{72, 30}, {72, 30}},
      {{72, 30, 72 | 0x80}, {30}},            // releasing one key leaves the other
      {{0xE0, 0x48}, {72}},                   // the prefix clears entry 0x60
      {{0xE0, 0x48, 0xE0, 0xC8}, {}},
      {{0x60, 0xE0}, {}},
  };
  for (const row& r : rows) {
    std::memset(keystate, 0, sizeof keystate);
    for (std::uint8_t b : r.bytes) keyboardhandler(b);
    std::vector<int> held;
    for (int i = 0; i < numkeys; ++i)
      if (keystate[i]) held.push_back(i);
    std::vector<int> want = r.held;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(held, want);
  }
}

TEST(ReadControls, KeysSetTheControls) {
  struct row {
    std::vector<int> keys;
    std::string controls;
    setupconfig setup;
  };
  // Only buttons 1 and 4 are remapped; the other two keep their default keys.
  setupconfig swapped;
  swapped.kb[0] = scan::space, swapped.kb[3] = scan::enter;
  const row rows[] = {
      {{}, "", {}},
      {{scan::up, scan::left}, "UL", {}},
      {{scan::down, scan::right, scan::enter, scan::alt, scan::esc, scan::space}, "DR1234", {}},
      {{scan::enter}, "4", swapped},
      {{scan::space}, "1", swapped},
  };
  for (const row& r : rows) {
    headlesscontrols h;
    config = r.setup;
    controls.up = controls.b3 = 1;  // the last reading is forgotten
    for (int k : r.keys) keystate[k] = 1;
    readcontrols();
    EXPECT_EQ(shown(controls), r.controls);
  }
}

// Alt alone only presses button 2; the exit needs X as well, whatever Alt is mapped to.
TEST(ReadControls, AltXEndsTheProgramEvenWithAltAsAButton) {
  headlesscontrols h;
  config.kb[1] = scan::alt;
  keystate[scan::alt] = 1;
  EXPECT_EQ(fatalmessage(readcontrols), "");
  keystate[scan::x] = 1;
  EXPECT_EQ(fatalmessage(readcontrols), "Exiting: ALT-X pressed.");
}

// No release byte arrives here, so the zero can only come from readcontrols() itself.
TEST(ReadControls, F10IsTakenOncePerPress) {
  headlesscontrols h;
  keystate[scan::f10] = 1;
  readcontrols();
  EXPECT_EQ(keystate[scan::f10], 0);
}

TEST(Joystick, NoStickIsReportedAndSwitchedOff) {
  headlesscontrols h;
  testing::internal::CaptureStdout();
  setupjoystick(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not detect joystick. Disabling.\n");
  EXPECT_EQ(joystick.enabled, 0);
  // With 0 the function returns before measuring, so there is nothing to report.
  testing::internal::CaptureStdout();
  setupjoystick(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Joystick, TheStickAddsToTheKeysBeyondItsDeadZone) {
  struct row {
    int x, y;
    std::uint8_t buttons;  // held, bits 0..3 for 1..4
    std::vector<int> keys;
    std::string controls;
  };
  const row rows[] = {
      {1000, 800, 0, {}, ""},
      {750, 600, 0, {}, ""},  // the thresholds themselves are still centre
      {749, 1001, 0, {}, "DL"},
      {1251, 599, 0, {}, "UR"},
      {700, 800, 0, {scan::right}, "LR"},  // stick left, right arrow held
      {1000, 800, 0x1, {}, "2"},  // jb1 2, jb2 1: the first two buttons swap
      {1000, 800, 0x2, {}, "1"},
      {1000, 800, 0xC, {}, "34"},
  };
  for (const row& r : rows) {
    headlesscontrols h;
    config.jb[0] = 2, config.jb[1] = 1;
    // Calibration takes the current position as the centre, so the stick must be centred before
    // setupjoystick() and moved only afterwards. 1000 x 800 gives dead zones of 750..1250 and
    // 600..1000.
    machine::setheadlessjoystick(true, 1000, 800, 0);
    setupjoystick(1);
    ASSERT_EQ(joystick.enabled, 1);
    EXPECT_EQ(joystick.xlow, 750);
    EXPECT_EQ(joystick.yhigh, 1000);
    machine::setheadlessjoystick(true, r.x, r.y, r.buttons);
    for (int k : r.keys) keystate[k] = 1;
    readcontrols();
    EXPECT_EQ(shown(controls), r.controls) << r.x << "," << r.y;
  }
}

}  // namespace
}  // namespace kolma
