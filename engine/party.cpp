// The roster, the party and its gold.
#include "engine/party.h"

namespace kolma {
character roster[rostersize];
std::uint8_t rostercount = 0;
std::int8_t numchars = 0;
std::uint8_t partyorder[maxparty];
std::int32_t gp = 0;

int partysize() { return numchars < 0 ? 0 : numchars > maxparty ? maxparty : numchars; }

// Number 1 gives (1 + 29) % 30 = 0, and 30 gives 29. p must be 0 to 4.
int rosterof(int p) { return (partyorder[p] + rostersize - 1) % rostersize; }

// Added as unsigned, since signed overflow is undefined in C++.
void gaingold(std::uint32_t amount) { gp = static_cast<std::int32_t>(static_cast<std::uint32_t>(gp) + amount); }
void paygold(std::uint32_t amount) { gp = static_cast<std::int32_t>(static_cast<std::uint32_t>(gp) - amount); }
}  // namespace kolma
