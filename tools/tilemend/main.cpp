// tilemend: clears a bad first byte of a map's first sprite-file name.
#include <iostream>
#include <string>
#include <vector>

#include "dosfile/replace.h"
#include "tools/tilemend.h"

int main(int argc, char** argv) {
  // A write past the user's file-size limit fails with its reason instead of ending the program.
  dosfile::ignorefilesizesignal();
  std::vector<std::string> args;
  if (argc > 1) args.emplace_back(argv[1]);  // further arguments are ignored
  return tools::runtilemend(args, std::cin, std::cout, std::cerr);
}
