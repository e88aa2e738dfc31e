// The engine's entry point: start-up, then the start-up script for as long as it lives.
#include "engine/startup.h"

int main(int argc, char** argv) {
  kolma::startup(argc, argv);
  kolma::runforever();
}
