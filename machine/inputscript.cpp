// Parser of the KOLMA_INPUT event script.
#include "machine/inputscript.h"

#include <algorithm>
#include <sstream>

namespace machine {

namespace {

// Accepts digits only, so a sign fails. The 12-character cap keeps v below 10^12, far from
// overflow, and out is written only on success.
bool number(const std::string& word, std::int64_t& out) {
  if (word.empty() || word.size() > 12) return false;
  std::int64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

parsedscript parseinputscript(const std::string& text) {
  parsedscript out;
  std::istringstream lines(text);
  std::string line;
  int lineno = 0;
  while (std::getline(lines, line)) {
    ++lineno;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string tick, what, arg, extra;
    // Blank and # lines are skipped after being counted, so errors name the file's real line. A #
    // behind an event is an extra word and fails.
    if (!(words >> tick) || tick[0] == '#') continue;
    // Drops the events already read, so a failed script yields an error and no partial list.
    auto fail = [&](const std::string& why) {
      out.error = "KOLMA_INPUT line " + std::to_string(lineno) + ": " + why;
      out.events.clear();
      return out;
    };
    scriptevent e;
    if (!number(tick, e.tick)) return fail("\"" + tick + "\" is no tick number");
    if (!(words >> what)) return fail("an event must follow the tick");
    if (what == "down" || what == "up") {
      e.what = what == "down" ? scriptevent::down : scriptevent::up;
      std::int64_t code = 0;
      // The limit leaves bit 7 free: fire() sets it for a release, so "up 72" reaches the keyboard
      // handler as 200.
      if (!(words >> arg) || !number(arg, code) || code > 127)
        return fail(what + " needs a scan code from 0 to 127");
      e.code = static_cast<int>(code);
    } else if (what == "shot") {
      e.what = scriptevent::shot;
      if (!(words >> e.file)) return fail("shot needs a file name");
    } else if (what == "end") {
      e.what = scriptevent::end;
    } else {
      return fail("unknown event \"" + what + "\"");
    }
    if (words >> extra) return fail("unexpected \"" + extra + "\" after the event");
    out.events.push_back(e);
  }
  // deliver() looks only at the next event, so a late tick placed first would hold back earlier
  // ones. Stability keeps file order within a tick.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const scriptevent& a, const scriptevent& b) { return a.tick < b.tick; });
  return out;
}

}  // namespace machine
