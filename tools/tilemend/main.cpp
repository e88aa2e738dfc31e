// tilemend: clears a bad first byte of a map's first sprite-file name.
#include <iostream>
#include <string>
#include <vector>

#include "tools/tilemend.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  if (argc > 1) args.emplace_back(argv[1]);  // further arguments are ignored
  return tools::runtilemend(args, std::cin, std::cout, std::cerr);
}
