// The terminal input decoder: control bytes, ESC-prefixed Alt keys, CSI and SS3 sequences
// with their modifiers, the keypad in application mode, and UTF-8 characters of code
// page 437.
#include "textscreen/keydecode.h"

#include <cstdint>

#include "textscreen/cp437.h"

namespace textscreen {

namespace {

// Scan codes of the US keyboard for the printable characters 20h to 7Eh.
const std::uint8_t kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // sp ! " # $ % & ' ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 0-9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // @ A-O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // P-Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // ` a-o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};       // p-z { | } ~

constexpr std::uint8_t ESC = 0x1B;

// The cursor and editing keys and the function keys, each with its word unshifted,
// with Shift, with Ctrl and with Alt.
enum Named { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };
const KeyWord kNamed[][4] = {
    {0x48E0, 0x48E0, 0x8DE0, 0x9800}, {0x50E0, 0x50E0, 0x91E0, 0xA000},
    {0x4BE0, 0x4BE0, 0x73E0, 0x9B00}, {0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    {0x47E0, 0x47E0, 0x77E0, 0x9700}, {0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {0x49E0, 0x49E0, 0x84E0, 0x9900}, {0x51E0, 0x51E0, 0x76E0, 0xA100},
    {0x52E0, 0x52E0, 0x92E0, 0xA200}, {0x53E0, 0x53E0, 0x93E0, 0xA300},
};

// Modifier bits of the xterm parameter (value − 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

KeyWord withMods(const KeyWord (&w)[4], int mods) {
  if (mods & (kAlt | kMeta)) return w[3];
  if (mods & kCtrl) return w[2];
  if (mods & kShift) return w[1];
  return w[0];
}

// Function key n (1 to 12) with modifiers.
KeyWord functionKey(int n, int mods) {
  KeyWord w[4];
  if (n <= 10) {
    w[0] = static_cast<KeyWord>((0x3A + n) << 8);
    w[1] = static_cast<KeyWord>((0x53 + n) << 8);
    w[2] = static_cast<KeyWord>((0x5D + n) << 8);
    w[3] = static_cast<KeyWord>((0x67 + n) << 8);
  } else {
    int i = n - 11;
    w[0] = static_cast<KeyWord>((0x85 + i) << 8);
    w[1] = static_cast<KeyWord>((0x87 + i) << 8);
    w[2] = static_cast<KeyWord>((0x89 + i) << 8);
    w[3] = static_cast<KeyWord>((0x8B + i) << 8);
  }
  return withMods(w, mods);
}

DecodedKey key(KeyWord w, std::size_t used) { return {DecodedKey::Key, w, used}; }
DecodedKey ignored(std::size_t used) { return {DecodedKey::Ignored, 0, used}; }
DecodedKey incomplete() { return {DecodedKey::Incomplete, 0, 0}; }

// A control byte as the keyboard gives it: ^A to ^Z with the scan code of the letter.
KeyWord controlWord(std::uint8_t b) {
  switch (b) {
    case 0x00: return 0x0300;
    case 0x08: return 0x2308;
    case 0x09: return keys::Tab;
    case 0x0A: return 0x240A;
    case 0x0D: return keys::Enter;
    case 0x1B: return keys::Esc;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    case 0x7F: return keys::Backspace;
    default: return keyWord(kScan['A' + b - 1 - 0x20], b);
  }
}

// A key given by its character code with modifiers (CSI u and modifyOtherKeys forms).
KeyWord codeWithMods(int code, int mods) {
  bool alt = mods & (kAlt | kMeta), ctrl = mods & kCtrl, shift = mods & kShift;
  switch (code) {
    case 13: return alt ? 0x1C00 : ctrl ? keys::CtrlEnter : keys::Enter;
    case 9: return alt ? 0xA500 : ctrl ? 0x9400 : shift ? keys::ShiftTab : keys::Tab;
    case 8:
    case 127: return alt ? 0x0E00 : ctrl ? keys::CtrlBackspace : keys::Backspace;
    case 27: return alt ? 0x0100 : keys::Esc;
    default: break;
  }
  if (code < 0x20 || code > 0x7E) return 0;
  auto ch = static_cast<std::uint8_t>(code);
  if (alt) return altCharWord(ch);
  if (ctrl) {
    // Reported with its key, Ctrl-M, Ctrl-I, Ctrl-H and Ctrl-[ are told apart from Enter,
    // Tab, Backspace and Esc, as the keyboard tells them.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 0x20);
    if (ch == '@' || ch == '2' || ch == ' ') return 0x0300;
    if (ch > '@' && ch <= '_') return keyWord(kScan[ch - 0x20], static_cast<std::uint8_t>(ch - 0x40));
    return 0;
  }
  if (shift && ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 0x20);
  return typedCharWord(ch);
}

// Keypad keys in application mode (SS3 with a lower-case final, M for Enter).
KeyWord keypadWord(std::uint8_t f, int mods) {
  switch (f) {
    case 'M': return (mods & kCtrl) ? keys::PadCtrlEnter : keys::PadEnter;
    case 'j': return keys::GreyStar;
    case 'k': return keys::GreyPlus;
    case 'm': return keys::GreyMinus;
    case 'o': return keys::PadSlash;
    case 'n': return 0x532E;
    case 'l': return 0x332C;
    case 'X': return 0x0D3D;
    case 'p': return 0x5230;
    case 'q': return 0x4F31;
    case 'r': return 0x5032;
    case 's': return 0x5133;
    case 't': return 0x4B34;
    case 'u': return 0x4C35;
    case 'v': return 0x4D36;
    case 'w': return 0x4737;
    case 'x': return 0x4838;
    case 'y': return 0x4939;
    default: return 0;
  }
}

// Letter finals shared by CSI and SS3: cursor keys, Home, End, F1 to F4.
KeyWord letterFinal(std::uint8_t f, int mods) {
  switch (f) {
    case 'A': return withMods(kNamed[kUp], mods);
    case 'B': return withMods(kNamed[kDown], mods);
    case 'C': return withMods(kNamed[kRight], mods);
    case 'D': return withMods(kNamed[kLeft], mods);
    case 'H': return withMods(kNamed[kHome], mods);
    case 'F': return withMods(kNamed[kEnd], mods);
    case 'P': return functionKey(1, mods);
    case 'Q': return functionKey(2, mods);
    case 'R': return functionKey(3, mods);
    case 'S': return functionKey(4, mods);
    default: return 0;
  }
}

KeyWord tildeKey(int n, int mods) {
  switch (n) {
    case 1: case 7: return withMods(kNamed[kHome], mods);
    case 2: return withMods(kNamed[kIns], mods);
    case 3: return withMods(kNamed[kDel], mods);
    case 4: case 8: return withMods(kNamed[kEnd], mods);
    case 5: return withMods(kNamed[kPgUp], mods);
    case 6: return withMods(kNamed[kPgDn], mods);
    case 11: case 12: case 13: case 14: case 15: return functionKey(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return functionKey(n - 11, mods);
    case 23: case 24: return functionKey(n - 12, mods);
    default: return 0;
  }
}

DecodedKey decodeCsi(std::string_view in, bool complete) {
  // in starts with ESC [
  if (in.size() < 3) return complete ? key(altCharWord('['), 2) : incomplete();
  if (in[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A..E
    if (in.size() < 4) return complete ? ignored(3) : incomplete();
    auto f = static_cast<std::uint8_t>(in[3]);
    if (f >= 'A' && f <= 'E') return key(functionKey(f - 'A' + 1, 0), 4);
    return ignored(4);
  }
  int params[4] = {0, 0, 0, 0};
  int count = 0;
  bool privateMarker = false;
  std::size_t i = 2;
  for (; i < in.size(); ++i) {
    auto c = static_cast<std::uint8_t>(in[i]);
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= 4 && params[count - 1] < 10000) params[count - 1] = params[count - 1] * 10 + (c - '0');
    } else if (c == ';') {
      count = (count == 0 ? 2 : count + 1);
    } else if (c >= 0x3C && c <= 0x3F) {
      privateMarker = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      // intermediate bytes: only seen in sequences no key sends
      privateMarker = true;
    } else {
      break;
    }
  }
  if (i >= in.size()) return complete ? ignored(in.size()) : incomplete();
  auto f = static_cast<std::uint8_t>(in[i]);
  std::size_t used = i + 1;
  if (f < 0x40 || f > 0x7E) return ignored(i);  // a control byte cut the sequence short
  if (privateMarker) return ignored(used);
  if (f == 'M' && count == 0) {  // an X10 mouse report: three more bytes follow
    if (in.size() < used + 3) return complete ? ignored(in.size()) : incomplete();
    return ignored(used + 3);
  }
  int mods = (count >= 2 && params[1] > 0) ? params[1] - 1 : 0;
  KeyWord w = 0;
  if (f == '~') {
    if (params[0] == 27 && count >= 3) w = codeWithMods(params[2], mods);
    else w = tildeKey(params[0], mods);
  } else if (f == 'u') {
    w = codeWithMods(params[0], mods);
  } else if (f == 'Z') {
    w = keys::ShiftTab;
  } else {
    w = letterFinal(f, mods);
  }
  return w ? key(w, used) : ignored(used);
}

DecodedKey decodeSs3(std::string_view in, bool complete) {
  // in starts with ESC O
  if (in.size() < 3) return complete ? key(altCharWord('O'), 2) : incomplete();
  std::size_t i = 2;
  int mods = 0;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
    if (mods < 10000) mods = mods * 10 + (in[i] - '0');
    ++i;
  }
  if (i >= in.size()) return complete ? ignored(in.size()) : incomplete();
  if (mods > 0) mods -= 1;
  auto f = static_cast<std::uint8_t>(in[i]);
  KeyWord w = letterFinal(f, mods);
  if (!w) w = keypadWord(f, mods);
  return w ? key(w, i + 1) : ignored(i + 1);
}

DecodedKey decodeUtf8(std::string_view in, bool complete) {
  auto b = static_cast<std::uint8_t>(in[0]);
  std::size_t n;
  char32_t cp;
  if (b >= 0xC2 && b <= 0xDF) n = 2, cp = b & 0x1F;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, cp = b & 0x0F;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, cp = b & 0x07;
  else return ignored(1);
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= in.size()) return complete ? ignored(i) : incomplete();
    auto c = static_cast<std::uint8_t>(in[i]);
    if ((c & 0xC0) != 0x80) return ignored(i);
    cp = (cp << 6) | (c & 0x3F);
  }
  int ch = unicodeToCp437(cp);
  if (ch < 0) return ignored(n);
  // A glyph of the control range typed this way is a character, as one entered with
  // Alt and the number pad is, not a control key.
  auto b8 = static_cast<std::uint8_t>(ch);
  return key((b8 >= 0x20 && b8 < 0x7F) ? typedCharWord(b8) : keyWord(0, b8), n);
}

}  // namespace

KeyWord typedCharWord(std::uint8_t ch) {
  if (ch >= 0x20 && ch <= 0x7E) return keyWord(kScan[ch - 0x20], ch);
  if (ch < 0x20 || ch == 0x7F) return controlWord(ch);
  return keyWord(0, ch);
}

KeyWord altCharWord(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 0x20);
  if (ch >= '1' && ch <= '9') return static_cast<KeyWord>((0x78 + ch - '1') << 8);
  switch (ch) {
    case '0': case ')': return 0x8100;
    case '-': case '_': return 0x8200;
    case '=': case '+': return 0x8300;
    case ' ': return 0x3920;
    default: break;
  }
  if (ch < 0x20 || ch > 0x7E) return 0;
  std::uint8_t scan = kScan[ch - 0x20];
  // Shifted digits share their key with the digit.
  if (scan >= 0x02 && scan <= 0x0A) return static_cast<KeyWord>((0x76 + scan) << 8);
  return static_cast<KeyWord>(scan << 8);
}

DecodedKey decodeKey(std::string_view in, bool complete) {
  if (in.empty()) return incomplete();
  auto b = static_cast<std::uint8_t>(in[0]);
  if (b != ESC) {
    if (b < 0x20 || b == 0x7F) return key(controlWord(b), 1);
    if (b < 0x80) return key(typedCharWord(b), 1);
    return decodeUtf8(in, complete);
  }
  if (in.size() == 1) return complete ? key(keys::Esc, 1) : incomplete();
  auto c = static_cast<std::uint8_t>(in[1]);
  if (c == '[') return decodeCsi(in, complete);
  if (c == 'O') return decodeSs3(in, complete);
  if (c == 0x7F || c == 0x08) return key(0x0E00, 2);
  if (c == 0x0D) return key(0x1C00, 2);
  if (c == 0x09) return key(0xA500, 2);
  if (c >= 0x20 && c <= 0x7E) {
    KeyWord w = altCharWord(c);
    return w ? key(w, 2) : ignored(2);
  }
  // ESC before another control byte or a non-ASCII character: the Esc key on its own.
  return key(keys::Esc, 1);
}

}  // namespace textscreen
