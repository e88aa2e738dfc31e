// The save game: the file "SAVEDAT.00N" of a slot, its 48807 bytes laid out field by field
// little-endian, and the writing and loading of a game through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/buffers.h"
#include "engine/entity.h"
#include "engine/party.h"

namespace kolma {

constexpr std::size_t savegamebytes = 48807;
constexpr int thumbnailbytes = 512;  // 16 x 32, frame 0 of a sprite sheet
constexpr int numthumbnails = maxparty;

struct savegame {
  char location[30] = {};     // the zone's place name under the leader, NUL-terminated
  char leadername[9] = {};
  std::int32_t leaderlevel = 0;
  std::int32_t leaderhp = 0;
  std::int32_t leadermaxhp = 0;
  std::int32_t gp = 0;
  std::uint8_t hours = 0, minutes = 0, seconds = 0;
  std::uint8_t numchars = 0;
  std::uint8_t menuenabled = 0;
  std::uint8_t thumbnails[numthumbnails * thumbnailbytes] = {};
  char mapname[13] = {};
  entity entities[numentityslots];
  std::uint8_t partyorder[maxparty] = {};
  std::int16_t flags[numflags] = {};
  std::uint8_t rostercount = 0;
  character roster[rostersize];
};

// The file's bytes of a save game.
std::vector<std::uint8_t> encodesavegame(const savegame& s);
// The save game in bytes, or nothing when they are no save game this engine could load:
// another size, a party above five, a party entry of 0 or beyond the roster it saved, a string
// without its NUL, a map name leading out of the game directory, or an entity record
// whose fields no figure has.
std::optional<savegame> decodesavegame(const std::vector<std::uint8_t>& bytes);
// The same into a record of the caller's (a save game is too big for a frame that stays):
// false when refused.
bool decodesavegame(const std::vector<std::uint8_t>& bytes, savegame& s);
// The slot file read and decoded into s; false when it cannot be opened or is refused.
bool loadsavegame(const std::string& file, savegame& s);

// The game as it stands now.
void capturesavegame(savegame& s);
// The party's five small pictures: the leader's always, each further member's while the
// party has one there, else zeroes.
void makethumbnails(std::uint8_t (&out)[numthumbnails * thumbnailbytes]);

// Writes the game now to the file, replacing it only once every byte is on the disk:
// false, with the old file as it was, when that fails.
bool writesavegame(const std::string& file);
// Loads the game in the file and plays it until its map loop ends; false at once, with
// nothing changed, when the file cannot be opened or is refused.
bool readsavegame(const std::string& file);

// "SAVEDAT.000" to "SAVEDAT.003".
std::string slotfilename(int slot);

}  // namespace kolma
