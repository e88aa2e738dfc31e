// "ENEMIES.DAT" and an animation strip under garbage: the input is split at its first
// NUL into the table and the strip "A.RAW"; every slot and entry number of the table's
// range is loaded, animated and drawn. A bad table may end the engine, never overrun.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/enemies.h"
#include "engine/fatal.h"
#include "engine/scriptdraw.h"

namespace {

void writefile(const char* name, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void enterscratch() {
  static bool done = false;
  if (done) return;
  done = true;
  static std::string dir;
  char name[] = "/tmp/enemies_fuzz.XXXXXX";
  if (!::mkdtemp(name) || ::chdir(name) != 0) std::abort();
  dir = name;
  std::atexit([] {
    std::remove((dir + "/ENEMIES.DAT").c_str());
    std::remove((dir + "/A.RAW").c_str());
    ::rmdir(dir.c_str());
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterscratch();
  kolma::fatalthrows = true;
  const std::uint8_t* split = std::find(data, data + size, 0);
  writefile("ENEMIES.DAT", data, static_cast<std::size_t>(split - data));
  std::size_t rest = split < data + size ? static_cast<std::size_t>(data + size - split - 1) : 0;
  writefile("A.RAW", split + (rest ? 1 : 0), rest);
  std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
  (void)quiet;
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
