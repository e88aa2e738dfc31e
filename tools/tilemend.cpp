// Tilemend: opens the map by the name the user typed, patches one byte and puts the file
// back through the shared replacement, every other byte as it was.
#include "tools/tilemend.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dosfile/gamepath.h"
#include "dosfile/lebytes.h"
#include "dosfile/maplayout.h"
#include "dosfile/printable.h"
#include "dosfile/replace.h"

namespace tools {

using dosfile::printable;

namespace {

constexpr long sizefield = dosfile::mapwidthoffset;  // map.width, then map.height
constexpr long headerneeded = dosfile::mapheightoffset + 2;  // bytes a file must hold to give both

// Returns 1 so that a caller can report a failure and end the run in one statement. The error must
// be an errno value, since strerror turns it into the reason.
int failed(std::ostream& err, const char* what, const std::string& name, int error) {
  err << what << " " << printable(name) << "\nReason: " << std::strerror(error) << "\n";
  return 1;
}

}  // namespace

std::uint64_t chrlistoffset(std::uint16_t width, std::uint16_t height) {
  return dosfile::maplayoutfor(width, height).chrlist;
}

bool needsfix(std::uint8_t first) {
  // Read as signed, 128 to 255 turn negative and fall under the same test as 1 to 32: 200 becomes
  // -56 and is cleared, 127 stays 127 and is kept.
  auto v = static_cast<std::int8_t>(first);
  return v != 0 && v <= 32;
}

int runtilemend(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
  out << "Tilemend Version 1.0\n";
  std::string name;
  if (!args.empty()) {
    name = args[0];
  } else {
    out << "Enter name of map: ";
    out.flush();
    if (!(in >> name)) return 1;  // the end of input: no name, nothing to say or do
  }
  std::string path = dosfile::typedname(name);
  std::vector<std::uint8_t> map;
  // A named pipe would be waited on for ever and a device read without end.
  if (auto what = dosfile::notplain(path); what && *what != "Is a directory") {
    out.flush();
    err << "Unable to open " << printable(name) << "\nReason: " << *what << "\n";
    return 1;
  }
  if (int error = dosfile::readhost(path, map)) {
    out.flush();
    return failed(err, "Unable to open", name, error);
  }

  const std::uint64_t size = map.size();
  if (size < headerneeded) {
    out.flush();
    err << printable(name) << " is too short to be a map: nothing changed\n";
    return 1;
  }
  dosfile::Reader r(map.data() + sizefield, 4);
  std::uint16_t width = r.u16();
  std::uint16_t height = r.u16();
  std::uint64_t pos = chrlistoffset(width, height);

  if (pos >= size) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "Width=%u, height=%u, offset=%" PRIx64 " (%" PRIu64 ") lies beyond the end of ",
                  unsigned{width}, unsigned{height}, pos, pos);
    out.flush();
    err << line << printable(name) << " (" << size << " bytes): nothing changed\n";
    return 1;
  }
  const std::uint8_t first = map[static_cast<std::size_t>(pos)];

  char line[160];
  std::snprintf(line, sizeof line, "Width=%u, height=%u, offset=%" PRIx64 " (%" PRIu64 "), value=%d '",
                unsigned{width}, unsigned{height}, pos, pos, int{static_cast<std::int8_t>(first)});
  out << line << printable(std::string(1, static_cast<char>(first))) << "'\n";

  if (!needsfix(first)) {
    out << "No need to fix this map\n";
    return 0;
  }
  out << "Fixing " << printable(name) << "\n";
  map[static_cast<std::size_t>(pos)] = 0;
  dosfile::replaceresult w = dosfile::replacefile(path, map);
  if (!w) {
    out.flush();
    return failed(err, "Unable to write", name, w.error);
  }
  return 0;
}

}  // namespace tools
