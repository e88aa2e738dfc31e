// kcc: compiles one KolmaC source into a system script file or a map's event block.
#include <iostream>

#include "compiler/driver.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  kcc::options o;
  o.console = &std::cout;
  return kcc::run(args, o);
}
