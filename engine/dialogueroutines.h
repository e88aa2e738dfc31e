// The built-ins that wait for the player over the live map: the text box, typed text, the
// two-way prompt, the banner, the "Procured!" notice of a found item, and the wait for the
// buttons' release.
#pragma once

#include <cstdint>

namespace kolma {

// Draws the map and the box each round until the buttons held from before are released,
// one of B1, B2, B4 is pressed and released again; with updown, UP and DOWN held from
// before are waited for too. The tiles animate meanwhile (TIMERANIMATE); on leaving no
// tick is pending. `draw` is called after the map is drawn in every round.
// With choice (PROMPT), UP or DOWN once the buttons are released plays effect 0, flips
// *choice between 0 and 1 and waits for their release again. A timeout of 0 or more
// (BANNER) ends the box once that many ticks are pending while no button is down; the
// count starts at 0 then.
void buttonhandshake(void (*draw)(void* context), void* context, bool updown = false,
                     int* choice = nullptr, std::int64_t timeout = -1);

void textroutine();      // TEXT(portrait, line1, line2, line3)
void stextroutine();     // STEXT(portrait, line1, line2, line3)
void promptroutine();    // PROMPT(portrait, line1, line2, line3, flag, option1, option2)
void bannerroutine();    // BANNER(text, time)
void giveitemroutine();  // GIVEITEM(item)
void waitkeyuproutine(); // WAITKEYUP

// The item to the first party member, in party order, with a free slot; false when
// every member's 24 slots are in use (the item is then not given).
bool giveitem(std::uint16_t item);

}  // namespace kolma
