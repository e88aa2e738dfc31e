/*
 * Reads both files through one shared routine for files of fixed size, each with its own not-found
 * message.
 */
#include "engine/palettefiles.h"

#include "engine/pictures.h"

namespace kolma {

void readpalette(std::uint8_t* palette) {
  readfixedfile("KOLMA.PAL", palette, palettebytes, "Fatal error: KOLMA.PAL not found");
}

void readtranstable(std::uint8_t* table) {
  readfixedfile("TRANS.TBL", table, transbytes, "Fatal error: TRANS.TBL not found");
}

}  // namespace kolma
