/*
 * Calls the loaders in a fixed order, which decides the missing file reported first.
 */
#include "engine/loaddata.h"

#include "engine/icons.h"
#include "engine/itemtables.h"
#include "engine/scriptfile.h"

namespace kolma {

void loaddata() {
  loaditemicons();
  loaditems();
  loadequip();
  loadmiscicons();
  loadspeech();
  loadsystemscripts();
}

}  // namespace kolma
