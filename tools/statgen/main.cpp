// statgen: writes a character-statistics file from the answers typed at its prompts.
#include <unistd.h>

#include <iostream>

#include "tools/statgen.h"

int main() { return tools::runstatgen(std::cin, std::cout, std::cerr, ::isatty(0) == 1); }
