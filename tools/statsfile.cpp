// Lines of the character-statistics file: experience thresholds, evenly spread gains, columns.
#include "tools/statsfile.h"

#include <vector>

namespace tools {

namespace {

// Widths of the experience column and of the eleven value columns.
constexpr std::size_t expwidth = 8;
constexpr std::size_t widths[statcount] = {10, 10, 6, 6, 6, 6, 8, 8, 6, 6, 6};

const char* const header =
    "exp     maxHP     maxMP     str   end   mag   mgr   hit%    dod%    mbl   fer   rea";
const char* const sentinel =
    "9999999 0 0       0 0       0 0   0 0   0 0   0 0   0 0     0 0     0 0   0 0   0 0";

// Text padded to its column; a text that fills or overflows the column still gets one blank,
// so the engine, which reads blank-separated numbers, never sees two values run together.
void column(std::string& line, const std::string& text, std::size_t width) {
  line += text;
  if (text.size() >= width)
    line += ' ';
  else
    line.append(width - text.size(), ' ');
}

// One data line from its fields: in their columns, or with single blanks between them where
// the columns would make it too long for the engine. False when even that is too long.
bool putline(std::string& text, const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) column(line, fields[k], k == 0 ? expwidth : widths[k - 1]);
  if (line.size() > maxstatsline) {
    line.clear();
    for (const std::string& f : fields) {
      if (!line.empty()) line += ' ';
      line += f;
    }
    if (line.size() > maxstatsline) return false;
  }
  text += line + "\n";
  return true;
}

}  // namespace

std::int64_t levelxp(int u) {
  std::int64_t total = 0;
  for (int k = 1; k <= u; ++k) total += std::int64_t{35} << (15 * k / 100);
  return total;
}

std::optional<std::string> statsfiletext(const statanswers& a, int* longline) {
  std::string text = a.name.substr(0, 8) + "\n" + header + "\n";
  auto toolong = [&](int line) -> std::optional<std::string> {
    if (longline) *longline = line;
    return std::nullopt;
  };

  std::vector<std::string> fields{"0"};
  for (int i = 0; i < statcount; ++i) fields.push_back(std::to_string(a.base[i]));
  if (!putline(text, fields)) return toolong(3);

  // Differences and products reach beyond 32 bits for values near the ends of the range,
  // so the sums are kept in 64 bits; each gain written is a plain difference of them.
  std::int64_t summin[statcount] = {};
  std::int64_t summax[statcount] = {};
  for (int u = 1; u <= levelups; ++u) {
    fields = {std::to_string(levelxp(u))};
    for (int i = 0; i < statcount; ++i) {
      std::int64_t d = std::int64_t{a.low[i]} - a.base[i];
      std::int64_t e = std::int64_t{a.high[i]} - a.base[i];
      std::int64_t mingain = d * u / levelups - summin[i];
      std::int64_t maxgain = e * u / levelups - summax[i];
      if (mingain > maxgain) maxgain = mingain;
      summin[i] += mingain;
      summax[i] += maxgain;
      fields.push_back(std::to_string(mingain) + " " + std::to_string(maxgain));
    }
    if (!putline(text, fields)) return toolong(3 + u);
  }
  text += std::string(sentinel) + "\n";
  return text;
}

}  // namespace tools
