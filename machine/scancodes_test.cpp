/*
 * Checks pcscancode() against a table of SDL keys, comparing the code and the prefix flag
 * separately so that a failure names the key and shows which part differs.
 */
#include "machine/scancodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace machine {
namespace {

TEST(ScanCodes, BothCursorClustersGiveTheSameKeysTheSeparateOneAfterAPrefix) {
  struct row {
    SDL_Scancode sdl;
    int code;
    bool extended;
  };
  // Up and keypad 8 share code 72 and differ only in the flag, as do Delete and keypad period with
  // 83. The Application row expects 0, the value for no PC key.
  const row rows[] = {
      {SDL_SCANCODE_UP, 72, true},    {SDL_SCANCODE_KP_8, 72, false},
      {SDL_SCANCODE_LEFT, 75, true},  {SDL_SCANCODE_KP_4, 75, false},
      {SDL_SCANCODE_RIGHT, 77, true}, {SDL_SCANCODE_KP_6, 77, false},
      {SDL_SCANCODE_DOWN, 80, true},  {SDL_SCANCODE_KP_2, 80, false},
      {SDL_SCANCODE_RETURN, 28, false}, {SDL_SCANCODE_LALT, 56, false},
      {SDL_SCANCODE_RALT, 56, true},  {SDL_SCANCODE_ESCAPE, 1, false},
      {SDL_SCANCODE_SPACE, 57, false}, {SDL_SCANCODE_X, 45, false},
      {SDL_SCANCODE_F10, 68, false},  {SDL_SCANCODE_LCTRL, 29, false},
      {SDL_SCANCODE_DELETE, 83, true}, {SDL_SCANCODE_KP_PERIOD, 83, false},
      {SDL_SCANCODE_A, 30, false},    {SDL_SCANCODE_APPLICATION, 0, false},
  };
  for (const row& r : rows) {
    pckey k = pcscancode(r.sdl);
    EXPECT_EQ(k.code, r.code) << SDL_GetScancodeName(r.sdl);
    EXPECT_EQ(k.extended, r.extended) << SDL_GetScancodeName(r.sdl);
  }
}

}  // namespace
}  // namespace machine
