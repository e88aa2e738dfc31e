// The writers of the system script files and of a map's event block.
#include "compiler/output.h"

#include <cstring>
#include <filesystem>

#include "dosfile/gamepath.h"
#include "dosfile/lebytes.h"
#include "dosfile/maplayout.h"
#include "dosfile/replace.h"

namespace kcc {

namespace {

constexpr std::uint8_t mapversion = 4;
constexpr std::size_t entitysize = 88;

[[noreturn]] void outputerror(session& s, const std::vector<std::string>& lines) {
  removefile(s, tempname);
  reporterror(s, lines);
}

[[noreturn]] void outputerror(session& s, const std::string& message) { outputerror(s, std::vector{message}); }

// The output through the shared replacement: a write-protected file is refused and a link's
// target gets the new bytes; on failure the message says why and the old file stays.
void replaceoutput(session& s, const std::string& path, const std::string& name,
                   const std::vector<std::uint8_t>& bytes) {
  dosfile::replaceresult r = dosfile::replacefile(path, bytes);
  if (!r) outputerror(s, format("*error* Could not write %s (%s).", name.c_str(), std::strerror(r.error)));
}

// NAME.MAP beside NAME.kc, in the directory the typed name points into.
std::string mapfilename(const session& s) {
  std::size_t slash = s.typedname.rfind('/');
  std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
  // One cut serves both names: for "../game/test" it is 8. The basename must hold a directory part
  // of the same length; substr() throws if it is shorter than the cut.
  return s.typedname.substr(0, cut) + s.basename.substr(cut) + ".MAP";
}

std::string outputname(mode m) {
  switch (m) {
    case mode::effects: return "EFFECTS.KCS";
    case mode::startup: return "STARTUP.KCS";
    case mode::enemies: return "ENEMIES.KCS";
    case mode::map: break;
  }
  return "";
}

// A system script's name with a directory in front (game/startup) is a map's name by the
// mode rule; what the user most likely meant is said with the error.
std::vector<std::string> mapfailure(const session& s, const std::string& message) {
  std::vector<std::string> lines{message};
  std::size_t cut = s.typedname.find_last_of("/\\");
  if (cut == std::string::npos) return lines;
  for (const char* system : {"EFFECTS", "STARTUP", "ENEMIES"})
    if (s.basename.substr(cut + 1) == system)
      lines.push_back("System scripts compile from inside the game directory: cd " +
                      (cut == 0 ? "/" : s.typedname.substr(0, cut)) + " && kcc " + s.typedname.substr(cut + 1));
  return lines;
}

// Why the map may not be read or replaced. Its directory is the one the typed name points
// into, which is the user's own; only the map's own entry there is judged.
std::optional<std::string> maprefusal(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::filesystem::path p(path);
  return dosfile::refusal(p.filename().string(), p.has_parent_path() ? p.parent_path().string() : ".");
}

void writemapevents(session& s) {
  std::string name = mapfilename(s);
  std::string path = dosfile::inside(name) ? sourcepath(s, name) : typedpath(s, name);
  // A directory of the map's name is said to be no map below, as a file that cannot be read.
  if (auto why = maprefusal(path); why && *why != "Is a directory")
    outputerror(s, format("*error* Could not open MAP file %s (%s).", name.c_str(), why->c_str()));
  std::optional<std::vector<std::uint8_t>> map;
  if (!path.empty()) map = readfile(path);
  if (!map) outputerror(s, mapfailure(s, format("*error* Could not open MAP file %s.", name.c_str())));
  mapwalk w = findmapevents(*map, name);
  if (!w.error.empty()) outputerror(s, w.error);
  replaceoutput(s, path, name, replaceevents(std::move(*map), w.pos, scriptblock(s)));
}

}  // namespace

// Takes 4 + 4 * scriptcount + emitptr bytes: one script with 10 bytes of code gives 18.
std::vector<std::uint8_t> scriptblock(const session& s) {
  dosfile::Writer w;
  w.u32(static_cast<std::uint32_t>(s.scriptcount));
  for (std::int32_t k = 0; k < s.scriptcount; ++k)
    w.u32(static_cast<std::uint32_t>(s.scriptofs[static_cast<std::size_t>(k)]));
  w.bytes(s.codebuf.data(), s.emitptr);
  return w.out;
}

mapwalk findmapevents(const std::vector<std::uint8_t>& map, const std::string& name) {
  mapwalk w;
  auto tooshort = [&] {
    w.error = format("*error* %s is too short for its sections.", name.c_str());
    return w;
  };
  dosfile::Reader r(map);
  if (map.size() < dosfile::mapheaderbytes) return tooshort();
  if (map[0] != mapversion) {
    w.error = format("*error* %s is not a version 4 MAP file.", name.c_str());
    return w;
  }
  r.pos = dosfile::mapwidthoffset;
  const std::uint16_t width = r.u16();
  const std::uint16_t height = r.u16();
  const std::uint64_t entitypos = dosfile::maplayoutfor(width, height).entitycount;
  if (entitypos + 4 > map.size()) return tooshort();
  r.pos = static_cast<std::size_t>(entitypos);
  const std::uint64_t entitycount = r.u32();
  const std::uint64_t movepos = entitypos + 4 + entitysize * entitycount;
  if (movepos + 5 > map.size()) return tooshort();
  r.pos = static_cast<std::size_t>(movepos);
  const std::uint64_t movecount = r.u8();
  const std::uint64_t movesize = r.u32();
  const std::uint64_t eventpos = movepos + 5 + 4 * movecount + movesize;
  if (eventpos > map.size()) return tooshort();
  w.pos = static_cast<std::size_t>(eventpos);
  return w;
}

std::vector<std::uint8_t> replaceevents(std::vector<std::uint8_t> map, std::size_t pos,
                                        const std::vector<std::uint8_t>& block) {
  // With 100 bytes and pos 90, a block of 18 grows the image to 108; a block of 4 leaves it at
  // 100, and the last 6 old bytes stay behind the block.
  if (map.size() < pos + block.size()) map.resize(pos + block.size());
  std::copy(block.begin(), block.end(), map.begin() + static_cast<std::ptrdiff_t>(pos));
  return map;
}

void writeoutput(session& s) {
  if (s.mode == mode::map) {
    writemapevents(s);
    return;
  }
  std::string name = outputname(s.mode);
  if (auto why = refusal(s, name))
    outputerror(s, format("*error* Could not write %s (%s).", name.c_str(), why->c_str()));
  replaceoutput(s, hostpath(s, name), name, scriptblock(s));
}

}  // namespace kcc
