// BIOS key words as the enhanced keyboard services return them: scan code in the high
// byte, character in the low byte (0 for an extended key, E0h for a grey cursor key).
#pragma once

#include <cstdint>

namespace textscreen {

using KeyWord = std::uint16_t;

inline KeyWord keyWord(std::uint8_t scan, std::uint8_t ch) {
  return static_cast<KeyWord>((scan << 8) | ch);
}
inline std::uint8_t keyScan(KeyWord k) { return static_cast<std::uint8_t>(k >> 8); }
inline std::uint8_t keyChar(KeyWord k) { return static_cast<std::uint8_t>(k & 0xFF); }

// Keys the tests and the decoder name; the rest follow the same scheme.
namespace keys {
constexpr KeyWord Esc = 0x011B, Enter = 0x1C0D, CtrlEnter = 0x1C0A, Backspace = 0x0E08,
                  CtrlBackspace = 0x0E7F, Tab = 0x0F09, ShiftTab = 0x0F00;
constexpr KeyWord Up = 0x48E0, Down = 0x50E0, Left = 0x4BE0, Right = 0x4DE0, Home = 0x47E0,
                  End = 0x4FE0, PgUp = 0x49E0, PgDn = 0x51E0, Ins = 0x52E0, Del = 0x53E0;
constexpr KeyWord PadUp = 0x4800, PadDown = 0x5000, PadLeft = 0x4B00, PadRight = 0x4D00;
constexpr KeyWord CtrlLeft = 0x73E0, CtrlRight = 0x74E0, CtrlHome = 0x77E0, CtrlEnd = 0x75E0,
                  CtrlPgUp = 0x84E0, CtrlPgDn = 0x76E0, CtrlUp = 0x8DE0, CtrlDown = 0x91E0;
constexpr KeyWord F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F5 = 0x3F00, F10 = 0x4400,
                  F11 = 0x8500, F12 = 0x8600, ShiftF1 = 0x5400, CtrlF1 = 0x5E00, AltF1 = 0x6800;
constexpr KeyWord GreyStar = 0x372A, GreyPlus = 0x4E2B, GreyMinus = 0x4A2D,
                  PadEnter = 0xE00D, PadCtrlEnter = 0xE00A, PadSlash = 0xE02F;
constexpr KeyWord AltX = 0x2D00, AltA = 0x1E00, AltEquals = 0x8300;
// No key: the terminal changed its size while a key was waited for (no BIOS word is FFFFh).
constexpr KeyWord ScreenResized = 0xFFFF;
}  // namespace keys

// The word of a character typed on a US keyboard (scan code of its key); bytes of 80h
// and above, which no key of that keyboard types, come with scan code 0, as a character
// entered with Alt and the number pad does.
KeyWord typedCharWord(std::uint8_t ch);
// Alt held with the key that types ch (letters of either case, digits, punctuation);
// 0 when the BIOS has no Alt word for it.
KeyWord altCharWord(std::uint8_t ch);

}  // namespace textscreen
