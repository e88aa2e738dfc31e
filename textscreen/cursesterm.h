// The terminal backend: the cell buffer shown through ncurses, keys read as raw bytes
// and decoded into BIOS key words.
#pragma once

#include <string>

#include "textscreen/textbackend.h"

namespace textscreen {

// Takes the terminal: raw input with Ctrl-\ as the interrupt character (its signal only
// notes a Ctrl-Break), keypad in application mode, the terminal's own screen kept for the
// end. False with a reason when standard input and output are not a usable terminal.
bool openTerminal(TextBackend& backend, std::string& error);
// Gives the terminal back as it was.
void closeTerminal();

}  // namespace textscreen
