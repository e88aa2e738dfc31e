#include "engine/music.h"

// Silent until the sound layer lands: every operation succeeds and plays nothing.
namespace kolma {
void soundstartup() {}
void soundshutdown() {}
void soundtimerstep() {}
void loadsfx(const std::string&) {}
void freesfx() {}
void playmusic(const std::string&) {}
void stopmusic() {}
void playeffect(int) {}
}  // namespace kolma
