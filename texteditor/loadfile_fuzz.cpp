// Fuzz target: a text file loaded into the editor: any bytes, or for half of the inputs
// the sample game's start-up script with the input laid over it in patches (line ends, end
// bytes, lines too long, NUL bytes, a file larger than the editor's memory); one in eight
// is saved again (a save is flushed to the disk, which takes its time). Every outcome must
// be the lines in memory or the editor's error box, never a read or write outside a
// buffer; a file loaded only in part must never be saved over its own.
#include <cstdint>
#include <string>
#include <vector>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/files.h"
#include "texteditor/savefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavlo;
  static ScratchDir dir("loadfuzz");
  static const std::string sample = ScratchDir::readBytes(KOLMA_SOURCE_DIR "/sample/scripts/startup.kc");
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 3 && (data[0] & 2) && !sample.empty()) {
    bytes = sample;
    bytes.resize(static_cast<std::size_t>(data[1] | data[2] << 8) % (sample.size() + 64), static_cast<char>(data[1]));
    for (std::size_t i = 3; i + 2 < size && !bytes.empty(); i += 3)
      bytes[static_cast<std::size_t>(data[i] | data[i + 1] << 8) % bytes.size()] = static_cast<char>(data[i + 2]);
  }
  // Small editor memory, so that the partial load is reached by short inputs too.
  const std::uint16_t paragraphs = size && (data[0] & 1) ? 0x200 : 0x8000;
  dir.write("f.txt", bytes);
  FileEditor t(paragraphs);
  std::string name = dir.file("f.txt");
  std::vector<char> list(name.begin(), name.end());
  list.push_back(0);
  if (LoadFileList(t.ed, list.data(), 0x81) == 0 && size && data[0] % 8 == 0) {
    bool partial = t.ed.files.cur.partial;
    t.ed.files.cur.modified = 1;
    SaveFile(t.ed);
    if (partial && dir.read("f.txt") != bytes) __builtin_trap();
  }
  return 0;
}
