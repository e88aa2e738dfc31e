// The sample game's "SETUP.CFG": the sound settings and the four buttons' keys, written
// out so that a player sees what there is to change.
#include "fixtures/setupcfg.h"
#include "sample/samplegame.h"

namespace sample {

void writesetup(const std::string& dir) {
  writefile(dir, "SETUP.CFG",
            fixtures::setupcfgfile({{"sounddevice", "0"},
                                    {"mixrate", "44100"},
                                    {"volume", "100"},
                                    {"kb1", "28"},
                                    {"kb2", "56"},
                                    {"kb3", "1"},
                                    {"kb4", "57"}}));
}

}  // namespace sample
