// samplegen DIR: writes the sample game's files into DIR.
// samplegen --install FRESH GAME RECORD: puts the files of FRESH into GAME, keeping those
// changed in GAME since the last install (RECORD lists what it wrote), and says which.
#include <cstdio>
#include <cstring>
#include <exception>

#include "sample/gameinstall.h"
#include "sample/samplegame.h"

int main(int argc, char** argv) {
  bool install = argc == 5 && std::strcmp(argv[1], "--install") == 0;
  if (argc != 2 && !install) {
    std::fprintf(stderr, "usage: samplegen DIR\n       samplegen --install FRESH GAME RECORD\n");
    return 2;
  }
  try {
    if (install) {
      std::fputs(sample::keptnotice(sample::installgame(argv[2], argv[3], argv[4]), argv[3]).c_str(), stdout);
      return 0;
    }
    for (const auto& kind : sample::gamefiles) kind.write(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "samplegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
