// The sample game's "SETUP.CFG": the defaults written out, so a player sees what to change.
#include "fixtures/dostext.h"
#include "sample/samplegame.h"

namespace sample {

void writesetup(const std::string& dir) {
  writefile(dir, "SETUP.CFG",
            fixtures::dostext("sounddevice 0\nmixrate 44100\nvolume 100\n"
                              "kb1 28 kb2 56 kb3 1 kb4 57\n"
                              "end of settings: the first word that is no key ends them\n"));
}

}  // namespace sample
