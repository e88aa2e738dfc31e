// The roster read from "PARTY.DAT" and the characters' files, the party's members added
// with their sprite sheets and portraits, and the derived statistics.
#pragma once

namespace kolma {

// "PARTY.DAT" and every character's statistics file into `roster`.
void loadroster();
// Roster character n (1-based) joins the party at its end, with its sprite sheet and
// portrait; the party gathers on the leader's tile.
void addcharacter(int n);
// The derived statistics of all 30 records from their base values and equipment.
void calcstats();

}  // namespace kolma
