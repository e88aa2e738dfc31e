// The engine's entry point: start-up, then the start-up script for as long as it lives.
#include "dosfile/replace.h"
#include "engine/startup.h"

int main(int argc, char** argv) {
  // A write past the user's file-size limit fails with its reason instead of ending the program.
  dosfile::ignorefilesizesignal();
  kolma::startup(argc, argv);
  kolma::runforever();
}
