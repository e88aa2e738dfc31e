#include "engine/interpreter.h"

#include "machine/machine.h"

// Placeholder until the interpreter lands: the start-up script waits for ever.
namespace kolma {
void runevent(std::uint16_t) {}
void runhookevent(std::uint16_t) {}
void runeffect(std::uint16_t) {}
void runstartupscript(std::uint16_t) {}
void runenemyscript(std::uint16_t) {}
void runstartup() { machine::idle(); }
}  // namespace kolma
