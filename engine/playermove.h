// The party under the player's control: the follower trail and the party's update.
#pragma once

#include <cstdint>

namespace kolma {

// Directions of the leader's latest steps, newest first (1 down, 2 up, 3 right, 4 left,
// 0 none yet).
constexpr int traillength = 6;
extern std::uint8_t trail[traillength];

// One update of the party as the player steers it.
void playerupdate();

}  // namespace kolma
