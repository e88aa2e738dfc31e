// Reads arbitrary bytes as a macro file (and as the scrap file of -E), then walks the code
// of every entry taken as playback fetches it, jumps included: whatever the file holds,
// nothing is read outside the tables and a refused file leaves the table empty.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "texteditor/macrofile.h"
#include "texteditor/macros.h"
#include "texteditor/testing/testfixture.h"

namespace {

std::string scratchFile() {
  static std::string path;
  if (path.empty()) {
    auto dir = std::filesystem::temp_directory_path() / ("tavlo_macrofuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "fuzz.mac").string();
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(std::filesystem::path(path).parent_path(), e);
    });
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An odd first byte puts a good header in front, so that most inputs reach the entries.
  std::string bytes;
  if (size > 0 && (data[0] & 1)) bytes = std::string("\xFF\xFFJUB\x12\x00", 7);
  if (size > 0) bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc) << bytes;

  tavlo::TestEditor t(0x400);
  t.term.beforeKey = [](textscreen::HeadlessTerminal& term, const textscreen::TextScreen&) {
    term.script.push_back(0x011B);  // every error box waits for Esc
  };
  tavlo::Editor& ed = t.ed;
  tavlo::ClearMacros(ed);
  if (!tavlo::ReadMacroFile(ed, scratchFile().c_str()) && ed.macros.MacroFree != tavlo::MacroTableSize) std::abort();
  tavlo::ReadScrapFile(ed, scratchFile().c_str());
  std::size_t used = tavlo::MacroTableSize - ed.macros.MacroFree;
  for (std::size_t at = 0; at + tavlo::MacroEntryHeader <= used;) {
    const std::uint8_t* e = ed.macros.UserMacros.data() + at;
    auto length = static_cast<std::size_t>(e[0] | e[1] << 8);
    auto key = static_cast<tavlo::u16>(e[2] | e[3] << 8), prefix = static_cast<tavlo::u16>(e[4] | e[5] << 8);
    if (tavlo::MacroStart(ed, key, prefix)) {
      for (int steps = 0; steps < 2000 && ed.macros.playing; ++steps) {
        tavlo::u8 command = 0, ch = 0;
        if (!tavlo::MacroFetch(ed, 0, command, ch)) break;
        ed.loop.LastResult = static_cast<tavlo::s16>(steps & 1);
        if (command >= tavlo::cmd::JFalse && command <= tavlo::cmd::Jump) tavlo::Dispatch(ed, command);
      }
      tavlo::MacroStop(ed);
    }
    at += tavlo::MacroEntryHeader + length;
  }
  return 0;
}
