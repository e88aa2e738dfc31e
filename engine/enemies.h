// The five enemy slots that enemy scripts fill, read and animate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolma {

struct enemyinfo {
  char name[11] = {};      // "_" of the file shown as a blank
  char animfile[13] = {};  // the animation name with ".raw"
  std::int32_t script = 0;  // ENEMIES.KCS script number
  std::int32_t baserea = 0;
  std::int32_t curhp = 0;
  std::int32_t maxhp = 0;
  std::int32_t curmp = 0;
  std::int32_t maxmp = 0;
  std::int32_t atkbonus = 0;
  std::int32_t defbonus = 0;
  std::int32_t str = 0;
  std::int32_t end = 0;
  std::int32_t basemag = 0;
  std::int32_t basemgr = 0;
  std::int32_t basehit = 0;
  std::int32_t basedod = 0;
  std::int32_t basembl = 0;
  std::int32_t basefer = 0;
  std::int32_t atk = 0;
  std::int32_t def = 0;
  std::int32_t mag = 0;
  std::int32_t mgr = 0;
  std::int32_t hit = 0;
  std::int32_t dod = 0;
  std::int32_t mbl = 0;
  std::int32_t fer = 0;
  std::int32_t rea = 0;
  std::int32_t xp = 0;
  std::int32_t gp = 0;
  std::int32_t framew = 0;
  std::int32_t frameh = 0;
  std::int32_t framesize = 0;   // framew x frameh
  std::int32_t animframe = 0;
  std::int32_t firstframe = 0;
  std::int32_t lastframe = 0;
  std::int32_t animdelay = 0;
  std::int32_t animcount = 0;
  std::int32_t animmode = 0;    // 0 still, 1 forward, 2 to and fro, 3 backward, 4 fro and to
  std::int32_t animstep = 0;    // +1 or -1
};

constexpr int numenemyslots = 5;
extern enemyinfo enemyslots[numenemyslots];
// Each slot's frame strip; empty when the slot has none.
extern std::vector<std::uint8_t> enemyimages[numenemyslots];

// Start-up: every slot zero and without frames.
void clearenemyslots();

// GETENEMY: entry k (0-based) of "ENEMIES.DAT" into slot s (0 to 4; any other slot only
// writes the diagnostic line), with its animation strip; an entry number at or past the
// table's count leaves the slot's fields and takes its frames away. A table or an entry
// that cannot be read ends the engine with a message naming the file.
void loadenemy(std::int32_t s, std::int32_t k);

// CYCLEENEMYANIM: one call of slot s's animation; a slot outside 0 to 4 does nothing.
void animateenemy(std::int32_t s);

// FAKEBATTLE's token fight: a random living member loses 2 HP and gains 5 experience
// (or, with 2 HP or less, falls dead with none), the party gains 5 gold, and the member
// levels up while its experience reaches the next threshold. With nobody alive only the
// gold is given.
void fakebattle();

// GETENEMY(slot, enemy), CYCLEENEMYANIM(slot) and FAKEBATTLE, as the built-in table calls them.
void getenemyroutine();
void cycleenemyanimroutine();
void fakebattleroutine();

// Frame f of slot s: its framew x frameh pixels, or nullptr when the slot has no such
// frame (never loaded, or f outside its strip).
const std::uint8_t* enemyframe(std::int32_t s, std::int32_t f);

}  // namespace kolma
