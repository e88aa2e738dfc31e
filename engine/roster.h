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
// Roster character c (0-based) rises one level: the next line of its statistics file gives
// the threshold after it and the gains. False, with the level kept and no threshold left
// (`character.nextxp` at its largest), when the file has no line for the new level.
bool levelup(int c);
// The 0-based roster index of a random living party member, -1 when none lives.
int randommember();

}  // namespace kolma
