// The 176-byte character record as save games hold it, field by field, little-endian.
#pragma once

#include "dosfile/lebytes.h"
#include "engine/party.h"

namespace kolma {

// Reads one record at the reader's position (a short read sets in.bad and leaves zeroes).
// The name and file fields keep their last byte NUL, so they always end inside the field.
void readcharacter(dosfile::Reader& in, character& c);
// Writes one record of charactersize bytes; the padding is written as zeroes.
void writecharacter(dosfile::Writer& out, const character& c);

}  // namespace kolma
