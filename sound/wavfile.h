// WAV files as effects come: a RIFF header, a "fmt " chunk and mono 8- or 16-bit PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

struct wavsound {
  std::uint32_t rate = 0;        // samples a second
  int bits = 0;                  // 8 (unsigned) or 16 (signed, little-endian)
  std::vector<std::uint8_t> pcm; // the samples as the file holds them
};

// Why a WAV file was refused; each has the text the engine shows for it.
enum class waverror { none, notwav, stereo };
const char* wavmessage(waverror e);

// Reads a WAV file's bytes. Chunks are walked by their declared sizes, every size checked
// against what is left; a data chunk that claims more than the file holds keeps what is
// there (files cut short by old tools still play). A data chunk of size 0 gives no samples:
// a silent sound.
waverror parsewav(const std::vector<std::uint8_t>& bytes, wavsound& out);

// The canonical 44-byte-header form of a parsed sound, the only form handed to the library.
std::vector<std::uint8_t> canonicalwav(const wavsound& s);

}  // namespace sound
