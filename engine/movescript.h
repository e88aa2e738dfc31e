// The movement language: letters with numbers read in place from a movement text (a map
// movement script, or a string in a script's code), and the entity executor.
#pragma once

#include <cstdint>
#include <string_view>

namespace kolma {

// Command codes in `entity.movecmd`.
enum movecommand : std::uint8_t {
  moveup = 1, movedown = 2, moveleft = 3, moveright = 4, movespeed = 5, movewait = 6,
  moveend = 7, moveevent = 8, moverestart = 9, movetocolumn = 10, movetorow = 11,
  moveface = 12, moveframe = 13,
};

// The `entity.scriptofs` of the start of map movement script n; past the text's end (so
// that it reads as the end byte) when the map has no such script.
std::uint32_t mapscriptstart(std::uint32_t n);
// The `entity.scriptofs` of a string in the running script's code at codeptr.
std::uint32_t codetextposition();
// The byte at a read position: 0 for a position outside the text as loaded now, so a
// movement read past its end ends there.
std::uint8_t movetextbyte(std::uint32_t scriptofs);

void skipspaces(int slot);
void readmovenumber(int slot);
// Reads the next command into `entity.movecmd` and `entity.movearg`; at the end byte the
// figure stops running its script. Any other byte is fatal.
void parsemovescript(int slot);
// Acts on the command in progress. On the party's walk (slot 0) the followers walk behind
// the leader, the end byte ends the walk, and C and B are fatal.
void runmovecommand(int slot, bool party);
// One update of a standing figure with `entity.movecode` 4.
void runmovescript(int slot);

// After a map load: the party and the auto party stop walking a text that lay in the
// replaced map's event code.
void endmapcodemovements();

}  // namespace kolma
