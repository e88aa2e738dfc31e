/*
 * Fills the engine's icon and portrait tables from three picture files, checking each file's
 * length before anything is copied out of it. The two files that start with a count share one
 * reader, which hands back the count byte and exactly the pictures it announces. Each loader then
 * copies from byte 1 on, into shared buffers it first grows if they are too small.
 */
#include "engine/icons.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/gamefile.h"
#include "engine/buffers.h"
#include "engine/fatal.h"
#include "engine/pictures.h"

namespace kolma {

std::uint8_t menupointer[256];
std::uint8_t menucursor[576];
std::uint8_t shopmarker[960];
int speechcount = 0;

namespace {

// Reads a file of a count byte and `count` pictures of `each` bytes, at most `maxcount`.
std::vector<std::uint8_t> readcounted(const char* name, std::size_t each, int maxcount, const char* what,
                                      const std::string& openfailure) {
  // Room for the most a count byte can claim, so the count can be checked after the read.
  std::vector<std::uint8_t> bytes(1 + each * 255);
  auto n = readpicturefile(name, bytes.data(), bytes.size());
  if (!n) fatal(gamefile::unopened(openfailure, name));
  if (*n < 1) fatal(std::string(name) + " is too short: 0 bytes, 1 needed.");
  int count = bytes[0];
  if (count > maxcount) {
    fatal(std::string(name) + ": " + std::to_string(count) + " " + what + ", at most " + std::to_string(maxcount) + ".");
  }
  // Two icons of 256 bytes need 1 + 2 * 256 = 513 bytes; a file of 512 is fatal.
  std::size_t needed = 1 + each * static_cast<std::size_t>(count);
  if (*n < needed) {
    fatal(std::string(name) + " is too short: " + std::to_string(*n) + " bytes, " + std::to_string(needed) +
          " needed.");
  }
  // Drops whatever lies behind the last picture: the callers copy bytes.size() - 1 bytes.
  bytes.resize(needed);
  return bytes;
}

void atleast(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (buffer.size() < size) buffer.resize(size, 0);
}

}  // namespace

void loaditemicons() {
  auto bytes = readcounted("ITEMICON.DAT", iconbytes, maxfileicons, "icons", "Could not open ITEMICON.DAT.");
  atleast(buffers.itemicons, (maxfileicons + 1) * iconbytes);
  // The file's first icon goes to slot 1, and slot 0 is left as it was.
  std::memcpy(buffers.itemicons.data() + iconbytes, bytes.data() + 1, bytes.size() - 1);
}

void loadmiscicons() {
  std::uint8_t bytes[misciconbytes];
  auto n = readpicturefile("MISCICON.DAT", bytes, sizeof bytes);
  if (!n) fatal(gamefile::unopened("Could not open MISCICON.DAT.", "MISCICON.DAT"));
  if (*n < sizeof bytes) {
    fatal("MISCICON.DAT is too short: " + std::to_string(*n) + " bytes, " + std::to_string(sizeof bytes) +
          " needed.");
  }
  // The icons lie at bytes 1, 257 and 833 and end at 1793; the count byte is skipped unread.
  std::memcpy(menupointer, bytes + 1, sizeof menupointer);
  std::memcpy(menucursor, bytes + 1 + sizeof menupointer, sizeof menucursor);
  std::memcpy(shopmarker, bytes + 1 + sizeof menupointer + sizeof menucursor, sizeof shopmarker);
}

void loadspeech() {
  auto bytes = readcounted("SPEECH.SPC", speechbytes, maxspeech, "portraits", "Could not open SPEECH.SPC");
  atleast(buffers.speechportraits, 450000);
  std::memcpy(buffers.speechportraits.data(), bytes.data() + 1, bytes.size() - 1);
  speechcount = bytes[0];
}

}  // namespace kolma
