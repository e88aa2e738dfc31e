// The list of the sample game's file kinds, in the order the generator writes them.
#include "sample/samplegame.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "fixtures/samplesound.h"
#include "fixtures/sampleworld.h"

namespace sample {

// Drives the whole generator: main walks this table from top to bottom and hands each function the
// target directory. The writers shown in this namespace build their bytes in memory and pass them
// to writefile below. An exception from one entry ends the run, so files from earlier entries stay
// on disk and later ones are not written.
const std::vector<gamefile> gamefiles = {
    {"palette and translucency table", writepalette},
    {"world: tile set, first map, party", fixtures::writesampleworld},
    {"fonts", writefonts},
    {"text box", writetextbox},
    {"item icons", writeitemicons},
    {"menu icons", writemenuicons},
    {"speech portraits", writespeech},
    {"item and equipment tables", writeitemtables},
    {"set-up", writesetup},
    {"the cave: pictures and enemy", writecave},
    {"save-slot menus", writeslotmenus},
    {"title picture", writetitle},
    {"music and sound effects", fixtures::writesamplesound},
};

void writefile(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers both steps: a failed open leaves the stream in a failed state, and the write
  // then does nothing.
  if (!out) throw std::runtime_error("cannot write " + dir + "/" + name);
}

void writefile(const std::string& dir, const std::string& name, const std::string& text) {
  writefile(dir, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace sample
