// loadroster, addcharacter and calcstats.
#include "engine/roster.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/basestats.h"
#include "engine/gamefile.h"
#include "engine/buffers.h"
#include "engine/dostext.h"
#include "engine/entity.h"
#include "engine/fatal.h"
#include "engine/itemtables.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/playermove.h"
#include "engine/random.h"
#include "engine/randrange.h"

namespace kolma {

namespace {

constexpr const char* partyfile = "PARTY.DAT";
constexpr std::size_t dosnamebytes = 13;  // an 8.3 name and its NUL
constexpr std::size_t statsline = 98;     // the statistics lines are read through 99 bytes
constexpr std::size_t levelline = 110;    // ... and through 111 at a level-up

dostext openparty() {
  std::optional<dostext> f = opendostext(partyfile);
  if (!f) fatal(gamefile::unopened("Fatal error: PARTY.DAT not found", partyfile));
  return std::move(*f);
}

// The next token, "" at the end of the file.
std::string token(dostext& f, std::size_t size) {
  char buf[128] = {};
  if (size > sizeof buf) size = sizeof buf;
  if (!readtoken(f, buf, size)) return "";
  return buf;
}

std::int32_t number(dostext& f) { return decimal(token(f, 120).c_str()); }

// Skips a line through a buffer of max + 1 bytes. A longer line would be read as two and
// put every later line out of step, so it is refused, naming the file and the line.
void skipstatsline(dostext& f, std::size_t max) {
  std::size_t start = f.pos;
  skipline(f, max);
  bool whole = f.pos >= f.text.size() || (f.pos > start && f.text[f.pos - 1] == '\n');
  if (whole) return;
  auto line = std::count(f.text.begin(), f.text.begin() + static_cast<std::ptrdiff_t>(start), '\n') + 1;
  fatal(f.name + ": line " + std::to_string(line) + " is longer than " + std::to_string(max - 1) +
        " characters");
}

void readstats(const std::string& file, character& c) {
  std::optional<dostext> s = opendostext(file);
  if (!s) fatal(gamefile::unopened("Could not open character DAT file.", file));
  std::string name = token(*s, sizeof c.name);
  std::memset(c.name, 0, sizeof c.name);
  std::memcpy(c.name, name.data(), name.size());
  skipstatsline(*s, statsline);
  skipstatsline(*s, statsline);
  c.xp = number(*s);
  c.curhp = c.maxhp = number(*s);
  c.curmp = c.maxmp = number(*s);
  c.str = number(*s);
  c.end = number(*s);
  c.basemag = number(*s);
  c.basemgr = number(*s);
  c.basehit = number(*s);
  c.basedod = number(*s);
  c.basembl = number(*s);
  c.basefer = number(*s);
  c.baserea = number(*s);
  c.level = 1;
  c.nextxp = number(*s);
  c.status = 0;
  c.itemcount = 6;
  for (auto& item : c.items) item = 0;
}

std::int32_t partycount(dostext& f) {
  std::int32_t count = number(f);
  if (count < 0 || count > rostersize)
    fatal("PARTY.DAT: " + std::to_string(count) + " characters; the roster holds " +
          std::to_string(rostersize));
  return count;
}

}  // namespace

void loadroster() {
  dostext f = openparty();
  rostercount = static_cast<std::uint8_t>(partycount(f));
  for (int i = 0; i < rostercount; ++i) {
    character& c = roster[i];
    std::string chr = token(f, dosnamebytes);
    std::memset(c.chrfile, 0, sizeof c.chrfile);
    std::memcpy(c.chrfile, chr.data(), chr.size());
    token(f, dosnamebytes);  // the portrait is read when the character joins
    readstats(token(f, dosnamebytes), c);
  }
}

void addcharacter(int n) {
  // Callers keep the party below five; a sixth member would have no slot.
  if (numchars >= maxparty) return;
  numchars = static_cast<std::int8_t>(numchars + 1);
  partyorder[numchars - 1] = static_cast<std::uint8_t>(n);
  dostext f = openparty();
  std::int32_t count = partycount(f);
  rostercount = static_cast<std::uint8_t>(count);
  if (count < n || n < 1) fatal("addcharacter(): index out of range");
  for (int i = 0; i < 3 * (n - 1); ++i) token(f, dosnamebytes);
  token(f, dosnamebytes);  // the sprite sheet comes from the roster record
  const entity& leader = entityslots[0];
  entityslots[0].chrindex = 0;
  for (int slot = 1; slot < maxparty; ++slot) {
    entity& e = entityslots[slot];
    e.x = leader.x;
    e.y = leader.y;
    e.locx = leader.locx;
    e.locy = leader.locy;
    e.facing = 0;
    e.moving = 0;
    e.chrindex = static_cast<std::uint8_t>(slot);
  }
  std::memset(trail, 0, sizeof trail);
  std::size_t position = static_cast<std::size_t>(numchars - 1);
  if (!readspritesheet(roster[n - 1].chrfile, buffers.chrbank.data() + position * chrslotbytes))
    fatal(gamefile::unopened("addcharacter(): CHR file not found", roster[n - 1].chrfile));
  std::string cr2 = token(f, dosnamebytes);
  if (!readportrait(cr2, buffers.cr2bank.data() + position * portraitbytes))
    fatal(gamefile::unopened("addcharacter(): CR2 file not found", cr2));
}

namespace {
// A statistic with a gain or a bonus added: held within its 32 bits, where a file's
// numbers could carry it past them.
std::int32_t bounded(std::int32_t value, std::int32_t gain) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + gain,
                                                           std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

// The next gain pair of a level-up line: one random draw between its minimum and maximum.
std::int32_t readgain(dostext& f) {
  std::int32_t lo = number(f);
  std::int32_t hi = number(f);
  return randrange(lo, hi);
}

bool levelup(int c) {
  if (c < 0 || c >= rostersize) return false;
  character& ch = roster[c];
  dostext party = openparty();
  std::int32_t count = partycount(party);
  if (c >= count) fatal("levelup(): roster index out of range");
  std::string file;
  for (int i = 0; i <= c; ++i) {
    token(party, dosnamebytes);
    token(party, dosnamebytes);
    file = token(party, dosnamebytes);
  }
  std::optional<dostext> s = opendostext(file);
  if (!s) fatal(gamefile::unopened("Could not open character DAT file.", file));
  skipstatsline(*s, levelline);
  skipstatsline(*s, levelline);
  std::int32_t level = ch.level + 1;
  for (std::int32_t i = 0; i < level && s->pos < s->text.size(); ++i) skipstatsline(*s, levelline);
  char threshold[120] = {};
  if (!readtoken(*s, threshold, sizeof threshold)) {
    // No line for this level: the level stays and no threshold is left to cross, so the
    // callers' repetition ends here.
    ch.nextxp = std::numeric_limits<std::int32_t>::max();
    return false;
  }
  ch.level = level;
  ch.nextxp = decimal(threshold);
  std::int32_t hp = readgain(*s);
  ch.maxhp = bounded(ch.maxhp, hp);
  ch.curhp = bounded(ch.curhp, hp);
  std::int32_t mp = readgain(*s);
  ch.maxmp = bounded(ch.maxmp, mp);
  ch.curmp = bounded(ch.curmp, mp);
  for (auto field : {&character::str, &character::end, &character::basemag, &character::basemgr,
                     &character::basehit, &character::basedod, &character::basembl,
                     &character::basefer, &character::baserea})
    ch.*field = bounded(ch.*field, readgain(*s));
  calcstats();
  return true;
}

namespace {
// The roster index of party position k (a number outside the roster counts as the first).
int memberindex(int k) {
  int n = partyorder[k];
  return n >= 1 && n <= rostersize ? n - 1 : 0;
}
bool memberdead(int k) { return roster[memberindex(k)].status == 1; }
}  // namespace

int randommember() {
  int n = partysize();
  if (n == 1) return memberdead(0) ? -1 : memberindex(0);
  if (n < 1) return -1;
  int dead = 0;
  for (int k = 0; k < n; ++k) dead += memberdead(k);
  if (dead >= n) return -1;
  for (;;) {
    int k = randomnumber() % n;
    if (!memberdead(k)) return memberindex(k);
  }
}

void calcstats() {
  for (character& c : roster) {
    c.atk = c.str;
    c.def = c.end;
    setbasestats(c);
    for (int s = 0; s < 6; ++s) {
      // Item numbers beyond the item table have no equipment record to add.
      if (c.items[s] >= 256) continue;
      const equipinfo& e = equiptable[itemtable[c.items[s]].equipindex];
      c.atk = bounded(c.atk, e.atk);
      c.def = bounded(c.def, e.def);
      c.mag = bounded(c.mag, e.mag);
      c.mgr = bounded(c.mgr, e.mgr);
      c.hit = bounded(c.hit, e.hit);
      c.dod = bounded(c.dod, e.dod);
      c.mbl = bounded(c.mbl, e.mbl);
      c.fer = bounded(c.fer, e.fer);
      c.rea = bounded(c.rea, e.rea);
    }
  }
}

}  // namespace kolma
