// ADDCHARACTER.
#include "engine/partyroutines.h"

#include "engine/interpreter.h"
#include "engine/party.h"
#include "engine/roster.h"
#include "engine/timer.h"

namespace kolma {

void addcharacterroutine() {
  auto n = static_cast<std::int32_t>(evalexpr());
  // The argument is read before this check, so a full party still leaves the interpreter past it.
  if (numchars >= maxparty) return;
  addcharacter(n);
  pendingticks = 0;
}

}  // namespace kolma
