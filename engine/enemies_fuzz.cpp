// "ENEMIES.DAT" and an animation strip under garbage: the input is split at its first
// NUL into the table and the strip "A.RAW"; every slot and entry number of the table's
// range is loaded, animated and drawn. A bad table may end the engine, never overrun.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/enemies.h"
#include "engine/fatal.h"
#include "engine/scriptdraw.h"
#include "fixtures/gamedir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fixtures::gamedir& dir = fixtures::fuzzscratch("enemiesfuzz");
  fixtures::scratchvisit here(dir);
  kolma::fatalthrows = true;
  const std::uint8_t* split = std::find(data, data + size, 0);
  dir.write("ENEMIES.DAT", std::vector<std::uint8_t>(data, split));
  std::size_t rest = split < data + size ? static_cast<std::size_t>(data + size - split - 1) : 0;
  const std::uint8_t* strip = split + (rest ? 1 : 0);
  dir.write("A.RAW", std::vector<std::uint8_t>(strip, strip + rest));
  for (std::int32_t k = -1; k < 4; ++k) {
    try {
      kolma::loadenemy(k + 1, k);
    } catch (const kolma::FatalExit&) {
    }
  }
  for (int s = 0; s < kolma::numenemyslots; ++s) {
    for (int i = 0; i < 5; ++i) kolma::animateenemy(s);
    const kolma::enemyinfo& e = kolma::enemyslots[s];
    if (const std::uint8_t* frame = kolma::enemyframe(s, e.animframe))
      kolma::kcsprite(e.animframe * 7 - 20, e.animframe * 3 - 10, e.framew, e.frameh, frame,
                      static_cast<std::size_t>(e.framesize));
  }
  kolma::clearenemyslots();
  return 0;
}
