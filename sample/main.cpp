// samplegen DIR: writes the sample game's files into DIR.
#include <cstdio>
#include <exception>

#include "sample/samplegame.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: samplegen DIR\n");
    return 2;
  }
  try {
    for (const auto& kind : sample::gamefiles) kind.write(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "samplegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
