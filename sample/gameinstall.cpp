// The game directory's install: fresh files in, the user's changes kept.
#include "sample/gameinstall.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace sample {

namespace {

namespace fs = std::filesystem;

// Gives nullopt when the file cannot be opened, which is how installgame recognises a first
// install; an empty file gives an empty string instead, so an empty record still counts as a
// record.
std::optional<std::string> readbytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
  return bytes;
}

// The bytes are taken as unsigned char so that values above 127 are not sign-extended before the
// xor, and the product wraps modulo 2^64. Changing the result's form would make every recorded
// file look edited.
std::string hashof(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

void writebytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check has to come after it to notice a failed
  // last write.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

installed installgame(const std::string& fresh, const std::string& game, const std::string& record) {
  std::optional<std::string> recordtext = readbytes(record);
  std::map<std::string, std::string> recorded;  // name -> hash of what the build wrote
  if (recordtext) {
    std::istringstream lines(*recordtext);
    // The name is the rest of the line, so it may contain blanks.
    std::string hash, name;
    while (lines >> hash && std::getline(lines >> std::ws, name)) recorded[name] = hash;
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(fresh))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; sorting keeps the result's lists, and so the notice,
  // the same from run to run.
  std::sort(names.begin(), names.end());

  fs::create_directories(game);
  installed result;
  // Starting from the old record keeps the lines of files that are skipped below or are no longer
  // in `fresh`.
  std::map<std::string, std::string> written = recorded;
  for (const std::string& name : names) {
    std::optional<std::string> now = readbytes(fs::path(fresh) / name);
    if (!now) throw std::runtime_error("cannot read " + (fs::path(fresh) / name).string());
    fs::path target = fs::path(game) / name;
    std::optional<std::string> there = fs::exists(target) ? readbytes(target) : std::nullopt;
    // If the record has the hash of "v1" and the game holds "mine", the hashes differ and
    // `continue` skips the update of `written`, so the next install finds the same mismatch.
    if (there && recordtext) {
      auto it = recorded.find(name);
      if (it == recorded.end() || it->second != hashof(*there)) {
        result.kept.push_back(name);
        continue;
      }
    }
    // Identical contents are neither rewritten nor reported, but their hash is still recorded.
    if (!there || *there != *now) {
      writebytes(target, *now);
      result.written.push_back(name);
    }
    written[name] = hashof(*now);
  }
  std::string out;
  for (const auto& [name, hash] : written) out += hash + " " + name + "\n";
  writebytes(record, out);
  return result;
}

std::string keptnotice(const installed& result, const std::string& game) {
  if (result.kept.empty()) return "";
  std::string text = "Kept what was changed in " + game + " since the build wrote it:\n";
  for (const std::string& name : result.kept) text += "  " + name + "\n";
  text += "To get the sample game's own file back, delete it there and build again.\n";
  return text;
}

}  // namespace sample
