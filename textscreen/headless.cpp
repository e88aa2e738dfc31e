// The headless text backend for tests and CI.
#include "textscreen/headless.h"

namespace textscreen {

namespace {

// Stands in for a real terminal: each callback gets the HeadlessTerminal back through the untyped
// self pointer and reads or records plain fields there. A test scripts keys and sets sizes or
// times beforehand, then inspects the last screen, counters and user text.
HeadlessTerminal& term(void* self) { return *static_cast<HeadlessTerminal*>(self); }

void show(void* self, const TextScreen& s) { term(self).shown = s; }

bool keyReady(void* self) { return !term(self).script.empty(); }

KeyWord readKey(void* self) {
  HeadlessTerminal& t = term(self);
  ++t.waits;
  // The hook runs before the script is tested for emptiness, so it can push the very key this wait
  // returns; only if it adds none does the wait throw.
  if (t.beforeKey) t.beforeKey(t, t.shown);
  if (t.script.empty()) throw ScriptEnded{};
  KeyWord k = t.script.front();
  t.script.pop_front();
  return k;
}

void size(void* self, int& columns, int& rows) {
  columns = term(self).columns;
  rows = term(self).rows;
}

void beep(void* self) { ++term(self).beeps; }

std::uint32_t clock(void* self) { return term(self).clock; }

void date(void* self, int& year, int& month, int& day, int& weekday) {
  const HeadlessTerminal& t = term(self);
  year = t.year, month = t.month, day = t.day, weekday = t.weekday;
}

// Reading the break clears it, so one pending break is reported once.
bool takeBreak(void* self) {
  bool b = term(self).breakPending;
  term(self).breakPending = false;
  return b;
}

void suspend(void* self) { term(self).suspended = true; }
void showUserScreen(void* self) { term(self).userScreen = true; }
void userClear(void* self) { term(self).userText += '\f'; }
void userWrite(void* self, const char* text, bool lastRow) {
  if (lastRow) term(self).userText += "\n";
  term(self).userText += text;
}
void resume(void* self) {
  term(self).suspended = false;
  term(self).userScreen = false;
}

}  // namespace

TextBackend headlessBackend(HeadlessTerminal& t) {
  TextBackend b;
  b.name = "headless";
  // Only the address is kept, so the terminal must outlive the backend.
  b.self = &t;
  b.show = show;
  b.keyReady = keyReady;
  b.readKey = readKey;
  b.size = size;
  b.beep = beep;
  b.clock = clock;
  b.date = date;
  b.takeBreak = takeBreak;
  b.suspend = suspend;
  b.showUserScreen = showUserScreen;
  b.resume = resume;
  b.userClear = userClear;
  b.userWrite = userWrite;
  return b;
}

}  // namespace textscreen
