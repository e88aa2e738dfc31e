// Runs the editor headless on a small file with arbitrary key words (two input bytes
// each): whatever the keys, the editor neither crashes nor touches memory outside its heap.
// Random keys can type any name into a prompt, so the commands that write, erase or rename
// files on disk or start programs do nothing here: the fuzzer must never touch the disk
// outside its scratch file (and CI runs as root).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "textscreen/headless.h"
#include "texteditor/commands.h"
#include "texteditor/farheap.h"
#include "texteditor/mainloop.h"

namespace {

std::filesystem::path scratchDir() {
  return std::filesystem::temp_directory_path() / ("tavlo_fuzz_" + std::to_string(getpid()));
}

void removeScratch() {
  std::error_code e;
  std::filesystem::remove_all(scratchDir(), e);
}

std::string sampleFile() {
  static std::string path;
  if (path.empty()) {
    auto dir = scratchDir();
    std::filesystem::create_directories(dir);
    std::atexit(removeScratch);  // the fuzzer ends its runs through exit()
    if (chdir(dir.c_str()) != 0) std::abort();
    path = (dir / "sample.c").string();
    std::ofstream(path, std::ios::binary) << "int main(void)\n{\n\treturn 0;   \n}\n" << std::string(1200, 'x') << "\n";
  }
  return path;
}

// Commands that reach the disk or other programs, by name.
void disarm(tavlo::Editor& ed) {
  static const std::set<std::string> outward = {
      "Exit",        "SaveAndQuitFile", "ExitAndEditFile", "GlobalExit",   "GlobalFile",
      "GlobalSave",  "EraseDiskFile",   "SaveFile",        "WriteBlock",   "MacroWrite",
      "print Block", "ExecuteCommand",  "Dos Shell",       "ExecuteScrap", "print All",
      "send Formfeed",
  };
  tavlo::BuildCommandTable(ed);
  for (std::size_t i = 0; i < tavlo::CommandNames.size(); ++i)
    if (outward.count(tavlo::CommandNames[i])) ed.commands[i] = tavlo::DoNothing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto ed = std::make_unique<tavlo::Editor>();
  textscreen::HeadlessTerminal term;
  for (std::size_t i = 0; i + 1 < size && term.script.size() < 400; i += 2)
    term.script.push_back(static_cast<textscreen::KeyWord>(data[i] | (data[i + 1] << 8)));
  // Enough Escs at the end to leave any box or prompt.
  for (int i = 0; i < 8; ++i) term.script.push_back(0x011B);
  ed->backend = textscreen::headlessBackend(term);
  ed->dos.available = size > 0 && (data[0] & 1) ? 0x0400 : 0x1000;
  ed->commandTail = sampleFile();
  disarm(*ed);
  std::string message;
  try {
    tavlo::RunTavlo(*ed, message);
  } catch (const textscreen::ScriptEnded&) {
  }
  return 0;
}
