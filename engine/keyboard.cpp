// The keyboard interrupt handler and its key table.
#include "engine/keyboard.h"

#include "machine/machine.h"

namespace kolma {

std::uint8_t keystate[numkeys];

namespace {
// While set, keys would also pass on to the previous handler; there is none behind the
// platform layer, so only the engine's own table sees them either way.
bool keychain = false;
}  // namespace

void keyboardhandler(std::uint8_t byte) {
  // Prefix bytes are stored like any other (0xE0 clears entry 0x60), so both cursor
  // clusters land on the same entries.
  keystate[byte & 0x7F] = (byte & 0x80) ? 0 : 1;
}

void installkeyboard() {
  keychain = true;
  machine::setkeyboardhandler(keyboardhandler);
}

void setkeychain(bool on) { keychain = on; }

void removekeyboard() { machine::setkeyboardhandler(nullptr); }

}  // namespace kolma
