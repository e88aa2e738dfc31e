// The built-ins that change the party.
#pragma once

namespace kolma {

void addcharacterroutine();  // ADDCHARACTER(character)

}  // namespace kolma
