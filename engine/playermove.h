// The party under the player's control: the follower trail, the party's update and the
// action button.
#pragma once

#include <cstdint>

namespace kolma {

// Directions of the leader's latest steps, newest first (1 down, 2 up, 3 right, 4 left,
// 0 none yet).
constexpr int traillength = 6;
extern std::uint8_t trail[traillength];

// One update of the party as the player steers it.
void playerupdate();

// The newest step first, the oldest dropped.
void pushtrail(std::uint8_t dir);
// Each follower starts the step the trail gives it, into the tile the figure before it
// is leaving.
void startfollowers();
// Down and up, right and left swapped; any other facing as it is.
std::uint8_t oppositefacing(std::uint8_t facing);
// The action button: the map figure in front of the leader, else the zone there.
void activate();

}  // namespace kolma
