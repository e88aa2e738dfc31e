#include "machine/machine.h"

// Placeholder until the backends land: nothing is ever due.
namespace machine {
void poll() {}
void idle() {}
}  // namespace machine
