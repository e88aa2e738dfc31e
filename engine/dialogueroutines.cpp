// TEXT, STEXT, PROMPT, BANNER, GIVEITEM and WAITKEYUP, and the button handshake the
// waiting boxes share.
#include "engine/dialogueroutines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/buffers.h"
#include "engine/controls.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/fonts.h"
#include "engine/icons.h"
#include "engine/interpreter.h"
#include "engine/itemtables.h"
#include "engine/menuframes.h"
#include "engine/music.h"
#include "engine/party.h"
#include "engine/partyitemroutines.h"
#include "engine/render.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

void buttonhandshake(void (*draw)(void* context), void* context, bool updown, int* choice,
                     std::int64_t timeout) {
  timeranimateflag = 1;
  if (timeout >= 0) pendingticks = 0;
  enum { released, held, pressed } state = held;
  for (;;) {
    renderframe();
    draw(context);
    pageflip();
    readcontrols();
    bool button = controls.b1 || controls.b2 || controls.b4;
    bool upordown = controls.up || controls.down;
    if (state == held) {
      if (!button && !(updown && upordown)) state = released;
    } else if (state == released) {
      if (button) {
        state = pressed;
      } else if (choice && upordown) {
        playeffect(0);
        *choice ^= 1;
        state = held;
      } else if (timeout >= 0 && static_cast<std::int64_t>(pendingticks) >= timeout) {
        break;
      }
    } else if (!button) {
      break;
    }
    // Nothing changes before the next interrupt (a tick or a key), so the round waits for
    // it rather than drawing the same frame again.
    machine::idle();
  }
  timeranimateflag = 0;
  pendingticks = 0;
}

namespace {

// The three lines of a box as the token buffer holds them.
struct boxlines {
  int portrait = 0;
  char line[3][tokenbufsize] = {};
};

void drawboxlines(void* context) {
  const boxlines& b = *static_cast<const boxlines*>(context);
  textbox(b.portrait, b.line[0], b.line[1], b.line[2]);
}

}  // namespace

void textroutine() {
  boxlines b;
  b.portrait = static_cast<int>(evalexpr());
  for (auto& line : b.line) grabstring(line, sizeof line);
  buttonhandshake(drawboxlines, &b);
}

namespace {

constexpr int stextline = 32;  // 31 characters and the NUL
constexpr std::uint32_t bannertick = 91;

void smalltext(int x, int y, const char* text) {
  textcursor(x, y);
  printsmall(text);
}

// STEXT: the three lines as given, and as typed so far.
struct typedlines {
  int portrait = 0;
  char source[3][stextline] = {};
  char shown[3][stextline] = {};
  int line = 0, pos = 0;  // the next character to type

  // One pending tick: the next character, or a line's end (which costs a tick too).
  void typeone() {
    if (line >= 3) return;
    char c = source[line][pos];
    shown[line][pos] = c;
    if (c) {
      shown[line][pos + 1] = 0;
      ++pos;
    } else {
      ++line;
      pos = 0;
    }
  }
};

void drawtyped(void* context) {
  typedlines& t = *static_cast<typedlines*>(context);
  for (; pendingticks > 0; --pendingticks) t.typeone();
  textbox(t.portrait, t.shown[0], t.shown[1], t.shown[2]);
}

struct promptbox {
  int portrait = 0;
  char line[3][tokenbufsize] = {};
  char option[2][tokenbufsize] = {};
  int choice = 0;
};

void drawprompt(void* context) {
  const promptbox& p = *static_cast<const promptbox*>(context);
  textbox(p.portrait, p.line[0], p.line[1], p.line[2]);
  glassbox(190, 118, 331, 148);
  smalltext(220, 124, p.option[0]);
  smalltext(220, 134, p.option[1]);
  drawsprite(200, 122 + 10 * p.choice, 16, 16, menupointer);
}

struct banner {
  char text[tokenbufsize] = {};
};

void drawbanner(void* context) {
  const banner& b = *static_cast<const banner*>(context);
  glassbox(106, 106, 246, 126);
  smalltext(176 - 4 * static_cast<int>(std::strlen(b.text)), 112, b.text);
}

void drawprocured(void* context) {
  std::uint16_t item = *static_cast<const std::uint16_t*>(context);
  glassbox(50, 90, 302, 132);
  if (item >= 256) return;  // no such record: the box alone
  const iteminfo& info = itemtable[item];
  char name[sizeof info.name + 1] = {};
  std::memcpy(name, info.name, sizeof info.name);
  std::string text = std::string(name) + " Procured!";
  smalltext(136 - 4 * static_cast<int>(std::strlen(name)), 100, text.c_str());
  if (info.icon < iconslots)
    drawsprite(168, 110, 16, 16, buffers.itemicons.data() + static_cast<std::size_t>(info.icon) * 256);
}

}  // namespace

void stextroutine() {
  typedlines t;
  t.portrait = static_cast<int>(evalexpr());
  // Each line passes through the token buffer and is cut to the 31 characters it holds.
  for (auto& line : t.source) {
    char full[tokenbufsize];
    grabstring(full, sizeof full);
    std::size_t n = std::min<std::size_t>(std::strlen(full), stextline - 1);
    std::memcpy(line, full, n);
    line[n] = 0;
  }
  // Typing starts with the box: ticks left pending from before (a start-up script runs
  // with no map loop to use them up) would type lines out at once.
  pendingticks = 0;
  buttonhandshake(drawtyped, &t);
}

void promptroutine() {
  promptbox p;
  p.portrait = static_cast<int>(evalexpr());
  for (auto& line : p.line) grabstring(line, sizeof line);
  std::uint16_t flag = static_cast<std::uint16_t>(evalexpr());
  for (auto& option : p.option) grabstring(option, sizeof option);
  buttonhandshake(drawprompt, &p, true, &p.choice);
  // Flags past the table's end are not stored.
  if (flag < numflags) flags[flag] = static_cast<std::int16_t>(p.choice);
}

void bannerroutine() {
  banner b;
  grabstring(b.text, sizeof b.text);
  std::int64_t time = static_cast<std::int32_t>(evalexpr());
  // A time of 0 or less ends as soon as the buttons are released.
  buttonhandshake(drawbanner, &b, true, nullptr, time > 0 ? time * bannertick : 0);
}

bool giveitem(std::uint16_t item) {
  for (int k = 0; k < partysize(); ++k) {
    int n = partyorder[k];
    if (n >= 1 && n <= rostersize && carryitem(roster[n - 1], item)) return true;
  }
  return false;
}

void giveitemroutine() {
  std::uint16_t item = static_cast<std::uint16_t>(evalexpr());
  buttonhandshake(drawprocured, &item);
  giveitem(item);
}

void waitkeyuproutine() {
  timeranimateflag = 1;
  for (;;) {
    renderframe();
    pageflip();
    readcontrols();
    if (!controls.b1 && !controls.b2 && !controls.b4) break;
    machine::idle();
  }
  timeranimateflag = 0;
  pendingticks = 0;
}

}  // namespace kolma
