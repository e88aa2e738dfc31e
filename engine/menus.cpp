// The menus are not in the engine yet: each entry point returns at once, so the map, the
// built-ins and the title screen that open them go on as if the player closed them.
#include "engine/menus.h"

namespace kolma {

std::uint8_t menuenabled = 1;

void systemmenu() {}
void partymenu() {}
void titlemenu() {}
void shop(const std::uint8_t (&)[shoplistsize]) {}
void saveslotmenu(slotmode) {}

}  // namespace kolma
