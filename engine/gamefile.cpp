/*
 * Opens and reads game files by name and words the reason when one is refused. Plain reads share
 * one helper, which finds the host path and returns a raw descriptor that its caller must close.
 * Modes that can write, "r+" among them, go to dosfile instead.
 */
#include "engine/gamefile.h"

#include <fcntl.h>
#include <unistd.h>

namespace kolma::gamefile {

namespace {

// A plain game file opened for reading, or -1.
int openforreading(const std::string& name) {
  std::optional<std::string> path = find(name);
  if (!path) return -1;
  std::string why;
  return dosfile::openplain(*path, why);
}

}  // namespace

FILE* open(const std::string& name, const char* mode) {
  bool writing = mode[0] == 'w' || mode[0] == 'a';
  if (writing || std::string(mode).find('+') != std::string::npos)
    return dosfile::open(name, mode, ".", dosfile::links::confine);
  int fd = openforreading(name);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, mode);
  // On success the stream owns fd and fclose closes it; after a failure fd is still ours to close.
  if (!f) ::close(fd);
  return f;
}

std::optional<std::vector<std::uint8_t>> readall(const std::string& name, std::uint64_t largest) {
  int fd = openforreading(name);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // One more than the largest 64-bit value would wrap to 0, so that limit stays as it is.
  std::uint64_t limit = largest == std::numeric_limits<std::uint64_t>::max() ? largest : largest + 1;
  int error = dosfile::readupto(fd, limit, bytes);
  ::close(fd);
  if (error) return std::nullopt;
  return bytes;
}

std::optional<std::string> whynot(const std::string& name) { return dosfile::refusal(name, "."); }

std::string unopened(const std::string& message, const std::string& name) {
  std::optional<std::string> why = whynot(name);
  return why ? message + " (" + name + ": " + *why + ")" : message;
}

std::string toolong(std::uint64_t largest) {
  return "the file is longer than " + std::to_string(largest) + " bytes, the most its kind can take";
}

}  // namespace kolma::gamefile
