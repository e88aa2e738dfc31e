// The F10 screenshot: the shown frame read back from the screen, encoded as a PCX file.
#include "engine/screenshot.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gamefile.h"
#include "dosfile/replace.h"
#include "engine/palette.h"
#include "engine/pcx.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

std::uint8_t shotnumber = 0;

bool screenshot() {
  std::string name = std::to_string(shotnumber) + ".PCX";
  ++shotnumber;
  std::vector<std::uint8_t> frame(64000);
  machine::readframe(frame.data());
  std::vector<std::uint8_t> file = pcxfile(frame.data(), 320, 200, activepalette);
  std::optional<std::string> path = gamefile::target(name);
  // A full disk or a failed write leaves the old picture, never half a new one.
  std::string reason = "it leads outside the game directory";
  bool ok = false;
  if (path) {
    dosfile::replaceresult written = dosfile::replacefile(*path, file);
    ok = static_cast<bool>(written);
    reason = written.error ? std::strerror(written.error) : "the file could not be replaced";
  }
  if (!ok) std::fprintf(stderr, "Screenshot: could not write %s (%s)\n", name.c_str(), reason.c_str());
  // The time the writing took is not caught up.
  pendingticks = 0;
  return ok;
}

}  // namespace kolma
