// kcc: compiles one KolmaC source into a system script file or a map's event block.
#include <iostream>

#include "compiler/driver.h"
#include "dosfile/replace.h"

int main(int argc, char** argv) {
  // A write past the user's file-size limit fails with its reason instead of ending the program.
  dosfile::ignorefilesizesignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  kcc::options o;
  o.console = &std::cout;
  return kcc::run(args, o);
}
