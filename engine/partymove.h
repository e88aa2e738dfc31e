// The party walking under PARTYMOVE instead of the player's control, and the movement
// built-ins.
#pragma once

namespace kolma {

// One update of the party on its scripted walk (through the gate on slot 0).
void partymoveupdate();
// The leader's movement command in progress, as runmovescript does for a map figure,
// with the followers walking behind.
void partymovestep();

void partymoveroutine();         // PARTYMOVE(text)
void entitymoveroutine();        // ENTITYMOVE(e, text)
void entitymovescriptroutine();  // ENTITYMOVESCRIPT(e, n)

}  // namespace kolma
