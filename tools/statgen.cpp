// statgen's dialogue: every answer is gathered before the file is touched, so bad input
// leaves an existing file as it was.
#include "tools/statgen.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "dosfile/gamepath.h"
#include "dosfile/printable.h"
#include "dosfile/replace.h"
#include "tools/statsfile.h"

namespace tools {

namespace {

const char* const nothingwritten = ": nothing written\n";

bool readword(std::istream& in, std::ostream& out, std::ostream& err, std::string& word) {
  out.flush();
  if (in >> word) return true;
  err << "End of input" << nothingwritten;
  return false;
}

// A decimal integer of 32 bits, a leading sign allowed; anything else in the word refuses it.
bool parsevalue(const std::string& word, std::int32_t& value) {
  const char* first = word.data();
  const char* last = first + word.size();
  if (first != last && *first == '+') ++first;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) return false;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool readrow(std::istream& in, std::ostream& out, std::ostream& err, const char* rowname,
             statvalues& row, bool terminal) {
  for (int i = 0; i < statcount; ++i) {
    std::string word;
    if (!readword(in, out, err, word)) return false;
    if (parsevalue(word, row[i])) continue;
    err << "Value " << i + 1 << " of the " << rowname
        << " is not a whole number from -2147483648 to 2147483647"
        << (terminal ? ": type it and the values after it again\n" : nothingwritten);
    if (!terminal) return false;
    // What followed the bad value on its line was typed for other places: it goes too.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    out << ":";
    --i;
  }
  return true;
}

// The name as the user typed it; the old file stays whole until the new one is on the disk.
bool writefile(const std::string& filename, const std::string& text, std::ostream& err) {
  dosfile::replaceresult r = dosfile::replacefile(dosfile::typedname(filename), text);
  if (!r)
    err << (r.step == dosfile::replacestep::open ? "Failed to open " : "Failed to write ") << dosfile::printable(filename)
        << "\nReason: " << std::strerror(r.error) << "\n";
  return static_cast<bool>(r);
}

}  // namespace

int runstatgen(std::istream& in, std::ostream& out, std::ostream& err, bool terminal) {
  std::string filename;
  statanswers a;

  out << "Generate a character stats file (.DAT)\n";
  out << "Enter filename: ";
  if (!readword(in, out, err, filename)) return 1;
  out << "Enter chracter's name: ";
  if (!readword(in, out, err, a.name)) return 1;

  out << "Enter starting state at Level 1\n"
         "Seperated with spaces and of the form\n"
         "maxHP maxMP str end mag mgr hit% dod% mbl fer rea\n"
         ":";
  if (!readrow(in, out, err, "level-1 values", a.base, terminal)) return 1;
  out << "\n";

  out << "Base state defined\n"
         "Now defining advancement stages\n"
         "Now at Level 1\n"
         "===============\n";
  out << "Enter min advancement\n:";
  if (!readrow(in, out, err, "min advancement", a.low, terminal)) return 1;
  out << "Enter max advancement\n:";
  if (!readrow(in, out, err, "max advancement", a.high, terminal)) return 1;
  out.flush();

  int longline = 0;
  std::optional<std::string> text = statsfiletext(a, &longline);
  if (!text) {
    err << "Line " << longline << " of the file would be longer than " << maxstatsline
        << " characters, which the engine refuses, even with single blanks between its values" << nothingwritten;
    return 1;
  }
  return writefile(filename, *text, err) ? 0 : 1;
}

}  // namespace tools
