// The dialogue-box built-ins and the button handshake the waiting boxes share.
#pragma once

namespace kolma {

// Draws the map and the box each round until the buttons held from before are released,
// one of B1, B2, B4 is pressed and released again. The tiles animate meanwhile
// (TIMERANIMATE); on leaving no tick is pending. `draw` is called after the map is drawn
// in every round.
void buttonhandshake(void (*draw)(void* context), void* context);

void textroutine();  // TEXT(portrait, line1, line2, line3)

}  // namespace kolma
