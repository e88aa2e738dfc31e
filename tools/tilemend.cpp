// Tilemend: finds the map through the game-directory names, patches one byte in place and
// leaves every other byte of the file as it was.
#include "tools/tilemend.h"

#include <sys/types.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>

#include "dosfile/gamepath.h"
#include "dosfile/lebytes.h"

namespace tools {

namespace {

constexpr long sizefield = 68;     // map.width, then map.height
constexpr long headerneeded = 72;  // bytes a file must hold to give both

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool readat(std::FILE* f, std::uint64_t pos, std::uint8_t* buf, std::size_t n) {
  return ::fseeko(f, static_cast<off_t>(pos), SEEK_SET) == 0 && std::fread(buf, 1, n, f) == n;
}

int failed(std::ostream& err, const char* what, const std::string& name, int error) {
  err << what << " " << printable(name) << "\nReason: " << std::strerror(error) << "\n";
  return 1;
}

}  // namespace

std::uint64_t chrlistoffset(std::uint16_t width, std::uint16_t height) {
  return 6756 + 5 * std::uint64_t{width} * height;
}

bool needsfix(std::uint8_t first) {
  auto v = static_cast<std::int8_t>(first);
  return v != 0 && v <= 32;
}

std::string printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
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
    in >> name;  // at end of input the empty name fails to open below
  }
  name = upper(name);

  std::optional<std::string> path = dosfile::find(name, ".");
  std::FILE* f = path ? std::fopen(path->c_str(), "r+b") : nullptr;
  if (!f) {
    out.flush();
    if (!path && !name.empty() && !dosfile::inside(name)) {
      err << "Unable to open " << printable(name)
          << "\nReason: the name leads outside the current directory\n";
      return 1;
    }
    return failed(err, "Unable to open", name, path ? errno : ENOENT);
  }

  std::int64_t size = -1;
  if (::fseeko(f, 0, SEEK_END) == 0) size = ::ftello(f);
  std::uint8_t head[4];
  if (size < headerneeded || !readat(f, sizefield, head, sizeof head)) {
    std::fclose(f);
    out.flush();
    err << printable(name) << " is too short to be a map: nothing changed\n";
    return 1;
  }
  dosfile::Reader r(head, sizeof head);
  std::uint16_t width = r.u16();
  std::uint16_t height = r.u16();
  std::uint64_t pos = chrlistoffset(width, height);

  std::uint8_t first = 0;
  if (pos >= static_cast<std::uint64_t>(size) || !readat(f, pos, &first, 1)) {
    std::fclose(f);
    char line[160];
    std::snprintf(line, sizeof line,
                  "Width=%u, height=%u, offset=%" PRIx64 " (%" PRIu64 ") lies beyond the end of ",
                  unsigned{width}, unsigned{height}, pos, pos);
    out.flush();
    err << line << printable(name) << " (" << size << " bytes): nothing changed\n";
    return 1;
  }

  char line[160];
  std::snprintf(line, sizeof line, "Width=%u, height=%u, offset=%" PRIx64 " (%" PRIu64 "), value=%d '",
                unsigned{width}, unsigned{height}, pos, pos, int{static_cast<std::int8_t>(first)});
  out << line << printable(std::string(1, static_cast<char>(first))) << "'\n";

  if (!needsfix(first)) {
    std::fclose(f);
    out << "No need to fix this map\n";
    return 0;
  }
  out << "Fixing " << printable(name) << "\n";
  const std::uint8_t zero = 0;
  bool ok = ::fseeko(f, static_cast<off_t>(pos), SEEK_SET) == 0 && std::fwrite(&zero, 1, 1, f) == 1;
  int error = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    out.flush();
    return failed(err, "Unable to write", name, error);
  }
  return 0;
}

}  // namespace tools
