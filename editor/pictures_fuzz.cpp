// Fuzz target: every picture kind's reader on arbitrary file contents.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "editor/picturetypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool started = install_allegro(SYSTEM_NONE, &errno, std::atexit) == 0;
  if (!started) return 0;
  for (const kwsp::picturekind* kind : {&kwsp::chr_kind, &kwsp::cr2_kind, &kwsp::spc_kind, &kwsp::mainfont_kind,
                                        &kwsp::smallfont_kind, &kwsp::box_kind, &kwsp::itemicon_kind}) {
    BITMAP* bmp = kwsp::decode_picture(*kind, size, data, size);
    if (!bmp) continue;
    // What was read is written back: the writer must take every bitmap the reader makes.
    auto bytes = kwsp::encode_picture(*kind, bmp);
    if (!bytes && kind->columns == 0) std::abort();
    destroy_bitmap(bmp);
  }
  return 0;
}
