// NEWGAME and ENFORCEANIMATION as the built-in table calls them.
#include "engine/maproutines.h"

#include "engine/interpreter.h"
#include "engine/maploop.h"
#include "engine/tileanim.h"

namespace kolma {

namespace {
// The string argument's buffer of the built-ins that take a file name.
constexpr int stringbufsize = 100;
char namebuf[stringbufsize];
}  // namespace

// The map loop runs map events, which move the read position; the start-up script goes
// on after the call, so its position is put back.
void newgameroutine() {
  grabstring(namebuf, sizeof namebuf);
  std::uint32_t caller = codeptr;
  newgame(namebuf);
  codeptr = caller;
}

void enforceanimationroutine() { enforceanimation(); }

}  // namespace kolma
