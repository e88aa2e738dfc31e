// The machine's core: the clock and the delivery of interrupts, the screen memory and DAC,
// the input script, the frame trace; the SDL side lives in sdlwindow.cpp.
#include "machine/machine.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "machine/inputscript.h"
#include "machine/pngfile.h"
#include "machine/sdlwindow.h"

namespace machine {

namespace {

constexpr std::int64_t tick_us = 10000;                // 100 Hz
constexpr std::int64_t headlessepoch = 946684800;      // 2000-01-01 00:00:00 UTC
constexpr std::int64_t defaultticks = 60000;
constexpr std::int64_t sdlpump_us = 1000;              // SDL events read at most this often
constexpr std::int64_t sdlframe_us = 1000000 / 70;     // palette changes shown at most this often
// The interpreter polls before every statement, and reading the monotonic clock costs
// more than a short statement does: the real backend looks at the clock on every
// pollsperlook-th poll() only. What is due then comes in the same order, at most
// pollsperlook - 1 polls late: a few microseconds, between statements. Port-like operations,
// which cost more than the clock, and every wait still look every time.
constexpr int pollsperlook = 256;
// The busy handler's interval.
constexpr std::int64_t busy_us = 4000;

// The 16 colours of the text screen, as the DAC holds them in text mode (6 bits each).
constexpr std::uint8_t textcolours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

struct clockstate {
  std::int64_t now_us = 0;  // virtual when headless, else steady time since configure()
  bool timerrunning = false;
  std::int64_t timerorigin_us = 0;
  std::uint32_t delivered = 0;  // ticks handed to the handler since starttimer()
  bool intimer = false;
  std::chrono::steady_clock::time_point realorigin;
  std::int64_t lastpump_us = -sdlpump_us;
  std::int64_t lastpresent_us = -sdlframe_us;
  std::int64_t lastbusy_us = 0;
  // deliver() has nothing to do before this time (outside the timer handler): the next
  // tick's, since an event of the script comes due only with a tick. 0: not known.
  std::int64_t quietuntil_us = 0;
};

struct screenstate {
  int mode = 3;
  std::uint8_t vram[64000] = {};
  std::uint8_t dac[768] = {};
  bool dirty = false;  // the window shows an older screen or palette
  // What the window shows, so that a frame like the last one is not drawn again: a game
  // standing still then costs next to nothing.
  std::uint8_t shownvram[64000] = {};
  std::uint8_t showndac[768] = {};
  bool shownvalid = false;
};

struct scriptstate {
  std::vector<scriptevent> events;
  std::size_t next = 0;
  std::string startdir;
  std::string tracepath;
  FILE* trace = nullptr;
};

struct joystate {
  bool present = false;
  int xcount = 0, ycount = 0;
  std::uint8_t buttons = 0;  // bits 0..3: buttons 1..4 pressed
};

struct handlers {
  void (*error)(const std::string&) = nullptr;
  void (*quit)() = nullptr;
  void (*keyboard)(std::uint8_t) = nullptr;
  void (*timer)() = nullptr;
  void (*busy)() = nullptr;
  void (*dacobserver)(const std::uint8_t*) = nullptr;
};

struct machinestate {
  quitcause quitting = quitcause::windowclosed;
  std::size_t tickend = SIZE_MAX;  // the end event KOLMA_TICKS put in, if any
  bool configured = false;
  bool opened = false;
  // The process has begun to exit: the window's GL driver may be torn down already, so
  // nothing more is shown and no event more is taken from it.
  bool ending = false;
  bool isheadless = true;
  std::string pendingerror;
  clockstate clock;
  screenstate screen;
  scriptstate script;
  joystate joy;
  handlers on;
};

machinestate m;

[[noreturn]] void failwith(const std::string& message) {
  if (m.on.error) m.on.error(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(255);
}

void settextpalette() {
  std::memset(m.screen.dac, 0, sizeof m.screen.dac);
  for (int i = 0; i < 16; ++i) std::memcpy(m.screen.dac + 3 * i, textcolours[i], 3);
}

std::string absolute(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute() || m.script.startdir.empty()) return path;
  return (std::filesystem::path(m.script.startdir) / p).string();
}

void quit() {
  if (m.on.quit) m.on.quit();
  failwith("Exiting: the machine was switched off.");
}

// The frame as it is shown: the screen memory through the DAC, 6 bits widened to 8.
std::vector<std::uint8_t> rgbframe() {
  std::vector<std::uint8_t> rgb(64000 * 3);
  for (int i = 0; i < 64000; ++i)
    for (int c = 0; c < 3; ++c) {
      std::uint8_t v = m.screen.dac[3 * m.screen.vram[i] + c] & 63;
      rgb[3 * i + c] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
    }
  return rgb;
}

void fire(const scriptevent& e) {
  switch (e.what) {
    case scriptevent::down:
    case scriptevent::up:
      if (m.on.keyboard)
        m.on.keyboard(static_cast<std::uint8_t>(e.code | (e.what == scriptevent::up ? 0x80 : 0)));
      break;
    case scriptevent::shot:
      if (!writeshot(absolute(e.file))) std::fprintf(stderr, "KOLMA_INPUT: cannot write %s\n", e.file.c_str());
      break;
    case scriptevent::end:
      m.quitting = m.script.next - 1 == m.tickend ? quitcause::tickcount : quitcause::inputended;
      quit();
  }
}

std::int64_t elapsedticks() {
  if (!m.clock.timerrunning) return -1;
  return (m.clock.now_us - m.clock.timerorigin_us) / tick_us;
}

struct timerguard {
  timerguard() { m.clock.intimer = true; }
  ~timerguard() { m.clock.intimer = false; }
};

// Everything that is due at the current time, in order: the script's events of a tick
// come right after that tick's interrupt.
void deliver() {
  if (!m.clock.timerrunning) return;
  if (!m.clock.intimer && m.clock.now_us < m.clock.quietuntil_us) return;
  for (;;) {
    std::int64_t elapsed = elapsedticks();
    if (m.script.next < m.script.events.size()) {
      const scriptevent& e = m.script.events[m.script.next];
      // A blocked timer (a long hooked event) does not hold the script back.
      std::int64_t reached = m.clock.intimer ? elapsed : static_cast<std::int64_t>(m.clock.delivered);
      if (e.tick <= reached) {
        ++m.script.next;
        fire(e);
        continue;
      }
    }
    if (!m.clock.intimer && static_cast<std::int64_t>(m.clock.delivered) < elapsed) {
      ++m.clock.delivered;
      if (m.on.timer) {
        timerguard guard;
        m.on.timer();
      }
      continue;
    }
    // Nothing is due: outside the handler the next tick is what ends the quiet.
    m.clock.quietuntil_us =
        m.clock.intimer ? 0 : m.clock.timerorigin_us + (static_cast<std::int64_t>(m.clock.delivered) + 1) * tick_us;
    return;
  }
}

void keyfromwindow(std::uint8_t byte) {
  if (m.on.keyboard) m.on.keyboard(byte);
}

void present();

void updateclock(std::int64_t step) {
  if (m.isheadless) {
    m.clock.now_us += step;
    return;
  }
  m.clock.now_us = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - m.clock.realorigin)
                       .count();
  if (!m.opened || m.ending) return;
  if (m.clock.now_us - m.clock.lastpump_us >= sdlpump_us) {
    m.clock.lastpump_us = m.clock.now_us;
    if (sdl::pumpevents(keyfromwindow, quit)) {
      m.screen.shownvalid = false;  // uncovered or resized: drawn again
      m.screen.dirty = true;
    }
  }
  if (m.screen.dirty) present();
}

// The screen into the window when it differs from what the window shows, at most once a
// shown frame (70 Hz); a change that comes sooner is shown when that time has come.
void present() {
  screenstate& sc = m.screen;
  if (sc.mode != 0x13) return;
  if (sc.shownvalid && std::memcmp(sc.vram, sc.shownvram, sizeof sc.vram) == 0 &&
      std::memcmp(sc.dac, sc.showndac, sizeof sc.dac) == 0) {
    sc.dirty = false;
    return;
  }
  if (m.clock.now_us - m.clock.lastpresent_us < sdlframe_us) {
    sc.dirty = true;
    return;
  }
  m.clock.lastpresent_us = m.clock.now_us;
  sc.dirty = false;
  std::memcpy(sc.shownvram, sc.vram, sizeof sc.vram);
  std::memcpy(sc.showndac, sc.dac, sizeof sc.dac);
  sc.shownvalid = true;
  sdl::present(sc.vram, sc.dac);
}

// Time of the next interrupt: the next tick, or a tick's time when the timer is off.
std::int64_t nextdue() {
  if (!m.clock.timerrunning) return m.clock.now_us + tick_us;
  return m.clock.timerorigin_us + (elapsedticks() + 1) * tick_us;
}

// Moves the clock to `target` (headless: at once, delivering each tick on the way; real:
// sleeping), then delivers.
void waituntil(std::int64_t target) {
  for (;;) {
    updateclock(0);
    if (m.clock.now_us >= target) break;
    std::int64_t step = std::min(target, nextdue());
    if (m.isheadless)
      m.clock.now_us = step;
    else
      sdl::sleepmicroseconds(std::min<std::int64_t>(step - m.clock.now_us, sdlpump_us));
    deliver();
  }
  deliver();
}

// A delivery point that always looks at the clock.
void pollnow() {
  updateclock(pollstep_us);
  deliver();
}

}  // namespace

void configure() {
  if (m.script.trace) std::fclose(m.script.trace);
  m = machinestate{};
  m.configured = true;
  m.clock.realorigin = std::chrono::steady_clock::now();
  settextpalette();
  std::error_code ec;
  m.script.startdir = std::filesystem::current_path(ec).string();
  const char* platformvar = std::getenv("KOLMA_PLATFORM");
  const std::string platform = platformvar ? platformvar : "";
  m.isheadless = platform == "headless";
  detail::pollcountdown = m.isheadless ? 1 : pollsperlook;
  if (const char* input = std::getenv("KOLMA_INPUT"); input && *input) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      m.pendingerror = std::string("KOLMA_INPUT: cannot read ") + input;
    } else {
      std::stringstream text;
      text << in.rdbuf();
      parsedscript parsed = parseinputscript(text.str());
      m.pendingerror = parsed.error;
      m.script.events = std::move(parsed.events);
    }
  }
  bool hasend = false;
  for (const scriptevent& e : m.script.events) hasend |= e.what == scriptevent::end;
  if (m.isheadless && !hasend) {
    std::int64_t endtick = defaultticks;
    if (const char* t = std::getenv("KOLMA_TICKS"); t && *t) {
      char* stop = nullptr;
      long long v = std::strtoll(t, &stop, 10);
      if (*stop || v < 0) m.pendingerror = std::string("KOLMA_TICKS: \"") + t + "\" is no tick count";
      endtick = v;
    }
    scriptevent e;
    e.what = scriptevent::end;
    e.tick = endtick;
    m.tickend = m.script.events.size();
    m.script.events.push_back(e);  // after every other event at that tick
  }
  // Taken from the starting directory, like the shots: the engine moves to its game
  // directory before it opens the trace.
  if (const char* trace = std::getenv("KOLMA_TRACE"); trace && *trace) m.script.tracepath = absolute(trace);
  // A name the engine does not know is said, never taken for the window: a slip such as
  // "Headless" would otherwise open a window where none was meant.
  if (platform != "headless" && platform != "sdl" && !platform.empty())
    m.pendingerror = "KOLMA_PLATFORM: \"" + platform + "\" is no platform (headless, or sdl for a window)";
}

void open() {
  if (!m.configured) configure();
  if (!m.pendingerror.empty()) failwith(m.pendingerror);
  if (!m.script.tracepath.empty()) {
    m.script.trace = std::fopen(m.script.tracepath.c_str(), "a");
    if (!m.script.trace) failwith("KOLMA_TRACE: cannot write " + m.script.tracepath);
  }
  if (!m.isheadless) {
    std::string error = sdl::open();
    if (!error.empty()) failwith(error);
    // Registered after the program's own exit handler, so it runs before that one
    // returns to text mode, and after whatever the display libraries register later.
    std::atexit([] { m.ending = true; });
  }
  m.opened = true;
}

void close() {
  if (m.script.trace) {
    std::fclose(m.script.trace);
    m.script.trace = nullptr;
  }
  if (m.opened && !m.isheadless) sdl::close();
  m.opened = false;
}

bool headless() { return m.isheadless; }

void seterrorhandler(void (*handler)(const std::string&)) { m.on.error = handler; }
void setquithandler(void (*handler)()) { m.on.quit = handler; }
quitcause whyquit() { return m.quitting; }
void setkeyboardhandler(void (*handler)(std::uint8_t)) { m.on.keyboard = handler; }
void settimerhandler(void (*handler)()) { m.on.timer = handler; }
void setbusyhandler(void (*handler)()) { m.on.busy = handler; }

void starttimer() {
  updateclock(0);
  m.clock.timerrunning = true;
  m.clock.timerorigin_us = m.clock.now_us;
  m.clock.delivered = 0;
  m.clock.quietuntil_us = 0;
  deliver();  // the script's events of tick 0
}

void stoptimer() {
  m.clock.timerrunning = false;
  m.clock.quietuntil_us = 0;
}

std::uint32_t ticks() { return m.clock.delivered; }

std::uint32_t dueticks() {
  std::int64_t elapsed = elapsedticks();
  return elapsed < 0 ? 0 : static_cast<std::uint32_t>(elapsed);
}

namespace detail {
int pollcountdown = 1;
void pollslow() {
  pollcountdown = m.isheadless ? 1 : pollsperlook;
  updateclock(pollstep_us);
  // Most looks find nothing due; the keys are looked at only when a tick is (or inside
  // the timer's handler, where every look delivers), so the statement pays no more.
  if (!m.clock.intimer && m.clock.now_us < m.clock.quietuntil_us) return;
  deliver();
  if (m.on.busy && m.clock.now_us - m.clock.lastbusy_us >= busy_us) {
    m.clock.lastbusy_us = m.clock.now_us;
    m.on.busy();
  }
}
}  // namespace detail

void idle() { waituntil(nextdue()); }

void delay(int ms) {
  updateclock(0);
  waituntil(m.clock.now_us + static_cast<std::int64_t>(ms) * 1000);
}

std::int64_t wallclockseconds() {
  if (m.isheadless) return headlessepoch + m.clock.now_us / 1000000;
  return static_cast<std::int64_t>(std::time(nullptr));
}

void setmode(int mode) {
  pollnow();
  m.screen.mode = mode;
  m.screen.shownvalid = false;
  std::memset(m.screen.vram, 0, sizeof m.screen.vram);
  if (mode == 0x13) {
    if (!m.isheadless && m.opened && !sdl::haswindow()) {
      std::string error = sdl::openwindow();
      if (!error.empty()) failwith(error);
    }
    m.screen.dirty = true;
  } else {
    settextpalette();
    if (!m.isheadless && m.opened) sdl::closewindow();
  }
}

int mode() { return m.screen.mode; }

namespace {
// FNV-1a over the shown frame and the palette.
std::uint64_t framehash() {
  std::uint64_t h = 14695981039346656037ULL;
  auto add = [&h](const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  };
  add(m.screen.vram, sizeof m.screen.vram);
  add(m.screen.dac, sizeof m.screen.dac);
  return h;
}
}  // namespace

void showframe(const std::uint8_t* pixels, int stride) {
  for (int y = 0; y < 200; ++y) std::memcpy(m.screen.vram + 320 * y, pixels + y * stride, 320);
  if (m.script.trace) {
    std::fprintf(m.script.trace, "%u %016llx\n", m.clock.delivered,
                 static_cast<unsigned long long>(framehash()));
    std::fflush(m.script.trace);
  }
  if (!m.isheadless && m.opened && m.screen.mode == 0x13) {
    m.screen.dirty = true;
    updateclock(0);
  }
  pollnow();
}

void readframe(std::uint8_t* pixels) {
  std::memcpy(pixels, m.screen.vram, sizeof m.screen.vram);
  pollnow();
}

void setdac(const std::uint8_t* palette) {
  for (int i = 0; i < 768; ++i) m.screen.dac[i] = palette[i] & 63;
  m.screen.dirty = true;
  if (m.on.dacobserver) m.on.dacobserver(m.screen.dac);
  pollnow();
}

void getdac(std::uint8_t* palette) {
  std::memcpy(palette, m.screen.dac, 768);
  pollnow();
}

void waitretrace() {
  updateclock(0);
  // Retraces start at k / 70 s.
  std::int64_t k = m.clock.now_us * 70 / 1000000 + 1;
  waituntil((k * 1000000 + 69) / 70);
}

bool writeshot(const std::string& path) {
  if (!m.isheadless && m.opened && !m.ending && sdl::haswindow())
    return sdl::present(m.screen.vram, m.screen.dac, path);
  std::vector<std::uint8_t> rgb = rgbframe();
  return writepng(path, rgb.data(), 320, 200);
}

joystickreading readjoystick() {
  pollnow();
  if (!m.isheadless) return sdl::readjoystick();
  joystickreading r;
  if (!m.joy.present) {
    r.xcount = r.ycount = 65500;
    return r;
  }
  r.xdone = r.ydone = true;
  r.xcount = m.joy.xcount;
  r.ycount = m.joy.ycount;
  r.port = static_cast<std::uint8_t>(0x0F | ((~m.joy.buttons & 0x0F) << 4));
  return r;
}

void setheadlessjoystick(bool present, int xcount, int ycount, std::uint8_t buttons) {
  m.joy.present = present;
  m.joy.xcount = xcount;
  m.joy.ycount = ycount;
  m.joy.buttons = buttons;
}

void setdacobserver(void (*observer)(const std::uint8_t*)) { m.on.dacobserver = observer; }

}  // namespace machine
