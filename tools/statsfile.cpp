// Lines of the character-statistics file: experience thresholds, evenly spread gains, columns.
#include "tools/statsfile.h"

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

}  // namespace

std::int64_t levelxp(int u) {
  std::int64_t total = 0;
  for (int k = 1; k <= u; ++k) total += std::int64_t{35} << (15 * k / 100);
  return total;
}

std::string statsfiletext(const statanswers& a) {
  std::string text = a.name.substr(0, 8) + "\n" + header + "\n";

  std::string line;
  column(line, "0", expwidth);
  for (int i = 0; i < statcount; ++i) column(line, std::to_string(a.base[i]), widths[i]);
  text += line + "\n";

  // Differences and products reach beyond 32 bits for values near the ends of the range,
  // so the sums are kept in 64 bits; each gain written is a plain difference of them.
  std::int64_t summin[statcount] = {};
  std::int64_t summax[statcount] = {};
  for (int u = 1; u <= levelups; ++u) {
    line.clear();
    column(line, std::to_string(levelxp(u)), expwidth);
    for (int i = 0; i < statcount; ++i) {
      std::int64_t d = std::int64_t{a.low[i]} - a.base[i];
      std::int64_t e = std::int64_t{a.high[i]} - a.base[i];
      std::int64_t mingain = d * u / levelups - summin[i];
      std::int64_t maxgain = e * u / levelups - summax[i];
      if (mingain > maxgain) maxgain = mingain;
      summin[i] += mingain;
      summax[i] += maxgain;
      column(line, std::to_string(mingain) + " " + std::to_string(maxgain), widths[i]);
    }
    text += line + "\n";
  }
  text += std::string(sentinel) + "\n";
  return text;
}

}  // namespace tools
