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

void newgameroutine() {
  grabstring(namebuf, sizeof namebuf);
  newgame(namebuf);
}

void enforceanimationroutine() { enforceanimation(); }

}  // namespace kolma
