// The built-ins that wait for the player over the live map: typed text, the two-way
// prompt, the banner, the "Procured!" notice of a found item, and the wait for the
// buttons' release.
#pragma once

#include <cstdint>

namespace kolma {

void stextroutine();     // STEXT(portrait, line1, line2, line3)
void promptroutine();    // PROMPT(portrait, line1, line2, line3, flag, option1, option2)
void bannerroutine();    // BANNER(text, time)
void giveitemroutine();  // GIVEITEM(item)
void waitkeyuproutine(); // WAITKEYUP

// The item to the first party member, in party order, with a free slot; false when
// every member's 24 slots are in use (the item is then not given).
bool giveitem(std::uint16_t item);

}  // namespace kolma
