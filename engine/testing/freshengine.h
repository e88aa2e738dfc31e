// For in-process tests of the engine: the state a test starts from, as start-up leaves it
// before any game file is read.
#pragma once

#include "engine/buffers.h"
#include "engine/config.h"
#include "engine/entity.h"
#include "engine/render.h"

namespace kolma {

// The configuration's defaults with the sound off (masks: `kspspeed` on), every buffer
// allocated afresh, the renderer set up for them and every entity slot empty.
inline void freshengine(bool masks = false) {
  config = setupconfig{};
  config.sounddevice = 3;
  config.kspspeed = masks;
  allocbuffers();
  renderinit();
  for (entity& e : entityslots) e = entity{};
}

}  // namespace kolma
