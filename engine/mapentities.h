// The map's self-moving figures: their tick and update, the four step routines, the wander
// and chase patterns, the nearness trigger, and the zone step events.
#pragma once

#include <cstdint>

namespace kolma {

extern std::uint8_t autoparty;  // 1 while AUTOON is in force
extern std::int8_t lastzone;    // the zone of the leader's last completed step
extern std::int8_t zonesteps;   // steps counted in it
// 1 when the last call of a step routine started a step, 0 when it was refused.
extern std::uint8_t stepdone;

// One tick of the map's figures (slots 5 to entityend - 1, then the auto party).
void entitiestick();
// One update of a figure: nearness, chase arming, its pattern, the pixel advance.
void entityupdate(int slot);

// Try to start a step of the slot's figure; they set `stepdone`. A figure with `obsmode`
// set walks through everything, off the map too.
void stepup(int slot);
void stepdown(int slot);
void stepleft(int slot);
void stepright(int slot);

// The first map figure (slots 5 to entityend - 1) standing on or stepping to the cell,
// or 0 when there is none.
int entityat(std::int32_t column, std::int32_t row);
// Whether a figure holds the cell for a map figure's step: slots 0 to entityend - 1, or
// only the map's own (5 on) while the auto party is on.
bool entityblocking(std::int32_t column, std::int32_t row);

// The patterns of a standing figure.
void wander(int slot);         // 1: anywhere
void wanderbox(int slot);      // 2: inside x1, y1 - x2, y2
void wanderinzone(int slot);   // 3: inside `wanderzone`
void chasestep(int slot);      // 5: toward the leader
// The nearness trigger and the start of a chase.
void checkproximity(int slot);
void armchase(int slot);

// The zone step events, after each completed step of the leader.
void checkzone();

}  // namespace kolma
