// What a roster character and an enemy slot derive alike from their base values.
#pragma once

namespace kolma {

// Magic through reaction set to their base values, as a fresh calculation starts; the
// equipment or an enemy's bonuses are added after.
template <typename T>
void setbasestats(T& c) {
  c.mag = c.basemag;
  c.mgr = c.basemgr;
  c.hit = c.basehit;
  c.dod = c.basedod;
  c.mbl = c.basembl;
  c.fer = c.basefer;
  c.rea = c.baserea;
}

}  // namespace kolma
