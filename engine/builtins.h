// The built-in routines: the dispatcher of the call statement and its handler table.
#pragma once

#include <cstdint>

namespace kolma {

// Runs routine n, which reads its own arguments at codeptr. 0, 56 and 90 to 255 end the
// engine with "*error* Unknown library function in KC code"; 10 does nothing.
void callbuiltin(std::uint8_t n);

// For the fuzz target: when set, every routine but RETURN, EXIT, QUIT and the refused
// numbers only reads its arguments, so that random byte code never waits, draws or
// touches files.
extern bool builtinsargsonly;

// Reads (and evaluates) the arguments of routine n without acting on them.
void skipbuiltinargs(std::uint8_t n);

}  // namespace kolma
