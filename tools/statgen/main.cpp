// statgen: writes a character-statistics file from the answers typed at its prompts.
#include <unistd.h>

#include <iostream>

#include "dosfile/replace.h"
#include "tools/statgen.h"

int main() {
  // A write past the user's file-size limit fails with its reason instead of ending the program.
  dosfile::ignorefilesizesignal();
  return tools::runstatgen(std::cin, std::cout, std::cerr, ::isatty(0) == 1);
}
