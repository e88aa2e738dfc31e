// The enemy slots: "ENEMIES.DAT" and the animation strips, and the animation step.
#include "engine/enemies.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "dosfile/printable.h"
#include "engine/gamefile.h"
#include "engine/basestats.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/party.h"
#include "engine/roster.h"

namespace kolma {

enemyinfo enemyslots[numenemyslots];
std::vector<std::uint8_t> enemyimages[numenemyslots];

namespace {

const char* const enemytable = "ENEMIES.DAT";
constexpr int tokensperentry = 24;
// Eight characters, the ending and the closing NUL fill the 13 bytes of animfile exactly; a higher
// limit needs a wider field.
constexpr std::size_t maxanimname = 8;   // before ".raw"
constexpr std::size_t maxenemyname = 10;
// 16777216 pixels, low enough that an accepted framew x frameh always fits the 32-bit framesize.
constexpr std::int64_t maxframesize = 1 << 24;

bool inslots(std::int32_t s) { return s >= 0 && s < numenemyslots; }

// Scripts may set any value through ENEMY.*: the step wraps as the 32-bit fields would,
// instead of overflowing.
void step(enemyinfo& e) {
  e.animframe = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.animframe) + static_cast<std::uint32_t>(e.animstep));
}
// Subtracting from 0 in unsigned arithmetic also copes with INT32_MIN, which stays as it is; a
// plain minus would overflow.
void turn(enemyinfo& e) { e.animstep = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(e.animstep)); }

// Must not return: number dereferences its optional right after this call.
[[noreturn]] void tablefault(std::int32_t k, const std::string& what) {
  fatal(std::string(enemytable) + ": entry " + std::to_string(k) + ": " + what);
}

// A whole decimal token that fits 32 bits, or nothing.
std::optional<std::int32_t> decimaltoken(const std::string& token) {
  // strtoll sets errno on overflow but never resets it, so an old ERANGE would make a good token
  // fail.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(token.c_str(), &end, 10);
  // *end catches trailing characters as in "12x". The empty token needs its own test, because
  // there end already points at the terminator. The range test is needed since long long is wider
  // than the field.
  if (token.empty() || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::int32_t number(const std::string& token, std::int32_t k) {
  std::optional<std::int32_t> v = decimaltoken(token);
  if (!v) tablefault(k, "\"" + token + "\" is not a number.");
  return *v;
}

// The table's lines, each without its end of line.
std::vector<std::string> tablelines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (b != '\r') {
      line.push_back(static_cast<char>(b));
    }
  }
  // Keeps a last line that has no line end. Empty lines inside the table are kept too, and they
  // count when an entry is looked up by line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Needs 24 tokens, which loadenemy makes sure of. curhp and curmp are not assigned here, as the
// table has no column for them. Fields are stored as they are parsed, so a fault part way leaves
// the earlier ones changed.
void readentry(enemyinfo& e, std::int32_t k, const std::vector<std::string>& tokens) {
  // Has to come before the snprintf below, which would silently cut a longer name and so ask for
  // another file.
  if (tokens[0].size() > maxanimname)
    tablefault(k, "the animation name \"" + tokens[0] + "\" is longer than 8 characters.");
  std::memset(e.animfile, 0, sizeof e.animfile);
  std::snprintf(e.animfile, sizeof e.animfile, "%s.raw", tokens[0].c_str());
  e.framew = number(tokens[1], k);
  e.frameh = number(tokens[2], k);
  e.firstframe = number(tokens[3], k);
  e.lastframe = number(tokens[4], k);
  e.animdelay = number(tokens[5], k);
  e.animmode = number(tokens[6], k);
  // Longer names are cut to the ten characters the slot holds.
  std::memset(e.name, 0, sizeof e.name);
  for (std::size_t i = 0; i < tokens[7].size() && i < maxenemyname; ++i)
    e.name[i] = tokens[7][i] == '_' ? ' ' : tokens[7][i];
  e.script = number(tokens[8], k);
  e.maxhp = number(tokens[9], k);
  e.maxmp = number(tokens[10], k);
  e.str = number(tokens[11], k);
  e.end = number(tokens[12], k);
  e.basemag = number(tokens[13], k);
  e.basemgr = number(tokens[14], k);
  e.basehit = number(tokens[15], k);
  e.basedod = number(tokens[16], k);
  e.basembl = number(tokens[17], k);
  e.basefer = number(tokens[18], k);
  e.baserea = number(tokens[19], k);
  // Tokens 21 and 22 (ATK, DEF) are read and, as the table has always been read, have no
  // effect: attack and defence come from STR and END and the bonuses, which stay 0.
  number(tokens[20], k);
  // This value and the one before are dropped, but a token that is not a number still ends the
  // engine.
  number(tokens[21], k);
  e.xp = number(tokens[22], k);
  e.gp = number(tokens[23], k);
  // Multiplied in 64 bits, so 100000 x 100000 is seen as too large instead of overflowing. Passing
  // this test also means framesize is above 0, which loadenemy needs for its division.
  if (e.framew <= 0 || e.frameh <= 0 || static_cast<std::int64_t>(e.framew) * e.frameh > maxframesize)
    tablefault(k, "frames of " + std::to_string(e.framew) + " x " + std::to_string(e.frameh) + " pixels.");
  e.framesize = e.framew * e.frameh;
  setbasestats(e);
  e.atk = e.atkbonus + e.str;
  e.def = e.defbonus + e.end;
}

}  // namespace

// A fresh enemyinfo has animmode 0 and framesize 0, so animateenemy leaves the slot alone and
// enemyframe returns nullptr until something is loaded.
void clearenemyslots() {
  for (int s = 0; s < numenemyslots; ++s) {
    enemyslots[s] = enemyinfo{};
    enemyimages[s].clear();
  }
}

void loadenemy(std::int32_t s, std::int32_t k) {
  std::fprintf(stderr, "which=%d, enemy=%d\n", s, k);
  if (!inslots(s)) return;
  enemyimages[s].clear();
  std::optional<std::vector<std::uint8_t>> table = gamefile::readall(enemytable);
  if (!table) fatal(gamefile::unopened("Unable to open ENEMIES.DAT", enemytable));
  std::vector<std::string> lines = tablelines(*table);
  std::int32_t count = 0;
  {
    std::istringstream first(lines.empty() ? std::string() : lines[0]);
    std::string token;
    first >> token;
    std::optional<std::int32_t> v = decimaltoken(token);
    if (!v || *v < 0) fatal(std::string(enemytable) + ": the first line gives no count of entries.");
    count = *v;
  }
  std::fprintf(stderr, "entries in ENEMIES.DAT: %d\n", count);
  if (k < 0 || k >= count) return;
  // A count larger than the table stops the skipping at its last line: past it there is
  // nothing to skip, and a script's entry number could otherwise print billions of lines.
  for (std::int32_t i = 0; i < k && static_cast<std::size_t>(i) + 1 < lines.size(); ++i)
    std::fprintf(stderr, "skipping: %s\n", dosfile::printable(lines[static_cast<std::size_t>(i) + 1]).c_str());
  // The tokens run on over line ends, as a stream of words.
  std::vector<std::string> tokens;
  for (std::size_t l = static_cast<std::size_t>(k) + 1; l < lines.size() && tokens.size() < tokensperentry; ++l) {
    std::istringstream words(lines[l]);
    for (std::string w; tokens.size() < tokensperentry && words >> w;) tokens.push_back(w);
  }
  if (tokens.size() < tokensperentry)
    tablefault(k, "it has " + std::to_string(tokens.size()) + " of its 24 values.");
  enemyinfo& e = enemyslots[s];
  readentry(e, k, tokens);
  std::optional<std::vector<std::uint8_t>> strip = gamefile::readall(e.animfile);
  if (!strip) fatal(gamefile::unopened("Unable to open enemy animation", e.animfile));
  std::size_t frames = strip->size() / static_cast<std::size_t>(e.framesize);
  strip->resize(frames * static_cast<std::size_t>(e.framesize));
  enemyimages[s] = std::move(*strip);
  e.animframe = e.firstframe;
  e.animstep = 1;
  e.animcount = 0;
  if (e.animmode > 2) {
    e.animframe = e.lastframe;
    e.animstep = -1;
  }
}

void animateenemy(std::int32_t s) {
  if (!inslots(s)) return;
  enemyinfo& e = enemyslots[s];
  if (e.animmode == 0) return;
  e.animcount = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.animcount) + 1u);
  if (e.animcount < e.animdelay) return;
  e.animcount = 0;
  switch (e.animmode) {
    case 1:
      step(e);
      if (e.animframe > e.lastframe) e.animframe = e.firstframe;
      break;
    case 2:
    case 4: {
      step(e);
      // The frame turns at either end of the range and never passes it, so one frame, or a
      // first frame above the last, stays inside the frames the enemy has.
      std::int32_t lo = std::min(e.firstframe, e.lastframe), hi = std::max(e.firstframe, e.lastframe);
      if (e.animframe >= hi) {
        e.animframe = hi;
        if (e.animstep > 0) turn(e);
      }
      if (e.animframe <= lo) {
        e.animframe = lo;
        if (e.animstep < 0) turn(e);
      }
      break;
    }
    case 3:
      step(e);
      if (e.animframe < e.firstframe) e.animframe = e.lastframe;
      break;
    default:
      break;
  }
}

void fakebattle() {
  gaingold(5);
  int c = randommember();
  if (c < 0) return;
  character& ch = roster[c];
  if (ch.curhp > 2) {
    ch.curhp -= 2;
    ch.xp = static_cast<std::int32_t>(static_cast<std::uint32_t>(ch.xp) + 5u);
  } else {
    ch.curhp = 0;
  }
  if (ch.curhp <= 0) ch.status = 1;
  while (ch.xp >= ch.nextxp && levelup(c)) {
  }
}

void fakebattleroutine() { fakebattle(); }

// The two arguments are read in separate statements because each evalexpr takes the next
// expression of the script; within one argument list C++ would not fix their order.
void getenemyroutine() {
  std::int32_t s = static_cast<std::int32_t>(evalexpr());
  std::int32_t k = static_cast<std::int32_t>(evalexpr());
  loadenemy(s, k);
}

void cycleenemyanimroutine() { animateenemy(static_cast<std::int32_t>(evalexpr())); }

// The pointer leads into the slot's own strip and is good only until that slot is loaded or
// cleared again.
const std::uint8_t* enemyframe(std::int32_t s, std::int32_t f) {
  if (!inslots(s) || f < 0 || enemyslots[s].framesize <= 0) return nullptr;
  std::size_t size = static_cast<std::size_t>(enemyslots[s].framesize);
  // Frame f needs f + 1 whole frames: in a strip of 2880 bytes at 960 each, frame 2 just fits and
  // frame 3 does not.
  if ((static_cast<std::size_t>(f) + 1) * size > enemyimages[s].size()) return nullptr;
  return enemyimages[s].data() + static_cast<std::size_t>(f) * size;
}

}  // namespace kolma
