// Start-up's load of the three system script files into their code buffers.
#include "engine/buffers.h"
#include "engine/scriptfile.h"

namespace kolma {

void loadsystemscripts() {
  loadscriptfile("EFFECTS.KCS", effectscripts, buffers.effectcode, "Could not open EFFECTS.KCS");
  loadscriptfile("STARTUP.KCS", startupscripts, buffers.startupcode,
                 "Could not open STARTUP.KCS");
  loadscriptfile("ENEMIES.KCS", enemyscripts, buffers.enemycode, "Could not open ENEMIES.KCS");
}

}  // namespace kolma
