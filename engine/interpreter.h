// The byte-code interpreter: its entries, as the rest of the engine calls them.
#pragma once

#include <cstdint>

namespace kolma {

void runevent(std::uint16_t n);        // a map event
void runhookevent(std::uint16_t n);    // a map event that interrupts a running script
void runeffect(std::uint16_t n);       // an effect script
void runstartupscript(std::uint16_t n);
void runenemyscript(std::uint16_t n);
void runstartup();                     // the start-up script from its first byte

}  // namespace kolma
