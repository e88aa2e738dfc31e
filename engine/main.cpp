#include "engine/fatal.h"

int main() { kolma::fatal("KOLMA start-up is not built yet"); }
