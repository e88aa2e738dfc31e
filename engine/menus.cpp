// The title menu, the system menu and the save-slot menu with its ".MNU" files.
#include "engine/menus.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gamefile.h"
#include "engine/controls.h"
#include "engine/display.h"
#include "engine/dostext.h"
#include "engine/draw.h"
#include "engine/fatal.h"
#include "engine/fonts.h"
#include "engine/icons.h"
#include "engine/interpreter.h"
#include "engine/mapstate.h"
#include "engine/maploop.h"
#include "engine/menuinput.h"
#include "engine/menuframes.h"
#include "engine/music.h"
#include "engine/palette.h"
#include "engine/pcx.h"
#include "engine/render.h"
#include "engine/savegame.h"
#include "engine/startup.h"
#include "engine/timer.h"
#include "machine/machine.h"

namespace kolma {

std::uint8_t menuenabled = 1;
// Shared by the whole slot menu: runmenufile sets the positions, draw sets used, and the pointer
// and key handling read both.
slotplace slotinfo[numslots];

namespace {

// ".MNU" files.

int coordinate(const std::string& token, int low, int high) {
  // A value out of range is moved to the nearer limit instead of being refused: with a low of -16,
  // "-40" gives -16.
  std::int32_t v = decimal(token.c_str());
  return v < low ? low : v > high ? high : v;
}

// Slot places keep the slot's texts, pointer and pictures on the screen buffer.
constexpr int slotxmin = 16, slotxmax = screenwidth - 16;
// The left limit leaves 16 columns for the pointer, drawn at x - 16, and the lower limit leaves
// the 32 rows of a slot's pictures.
constexpr int slotymin = 0, slotymax = screenheight - 32;

// Splits the file into words and carries them out in order as commands, drawing at once. A printed
// text is a single word, since blanks separate words.
void runmenufile(const std::string& name) {
  std::optional<std::vector<std::uint8_t>> bytes = gamefile::readall(name);
  if (!bytes) fatal(gamefile::unopened("Fatal Error: Could not open specified MNU file.", name));
  std::vector<std::string> tokens;
  std::string t;
  for (std::uint8_t b : *bytes) {
    // 0x1a, the DOS end-of-file mark, counts as a blank, so it never sticks to the last word.
    if (b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == 0x1a) {
      if (!t.empty()) tokens.push_back(t), t.clear();
    } else {
      t += static_cast<char>(b);
    }
  }
  if (!t.empty()) tokens.push_back(t);
  std::size_t i = 0;
  // Past the last word this gives empty strings, so a command cut short at the end of the file
  // doesn't read beyond the list.
  auto next = [&]() -> std::string { return i < tokens.size() ? tokens[i++] : std::string(); };
  while (i < tokens.size()) {
    std::string key = next();
    if (key == "background") {
      std::string picture = next();
      if (!gamefile::inside(picture)) fatal(name + ": background picture " + picture + " is outside the game directory");
      loadpcx(picture);
    } else if (key == "print" || key == "printb") {
      int x = coordinate(next(), -16, screenwidth);
      int y = coordinate(next(), -16, screenheight);
      std::string word = next();
      // Positions in the file are 16 less than those on the buffer: -16 is column or row 0.
      textcursor(x + 16, y + 16);
      if (key == "print") printsmall(word.c_str());
      else printmain(word.c_str());
    } else if (key == ":selectors") {
      for (slotplace& s : slotinfo) {
        // The limits are lowered by 16 before the clamp and the 16 is added after it, so the
        // stored x lies between slotxmin and slotxmax and can't be negative when it is cast to
        // unsigned.
        s.x = static_cast<std::uint16_t>(coordinate(next(), slotxmin - 16, slotxmax - 16) + 16);
        s.y = static_cast<std::uint16_t>(coordinate(next(), slotymin - 16, slotymax - 16) + 16);
      }
    } else {
      // The first unknown word ends the reading, and whatever follows it is ignored.
      break;
    }
  }
}

// Indexed by the value of slotmode, so the order must stay that of the enum.
const char* const menufiles[] = {"LOADGAME.MNU", "SAVEGAME.MNU", "DELGAME.MNU"};


std::string number(std::int32_t v) { return std::to_string(v); }

// Owns the saves read by the last draw, as their pictures are needed again whenever the pointer
// moves. An unused slot holds null, so thumbnails may be called only where slotinfo's used is set.
struct slotmenu {
  std::unique_ptr<savegame> games[numslots];

  void thumbnails(int slot, bool colour) {
    const slotplace& p = slotinfo[slot];
    for (int k = 0; k < numthumbnails; ++k) {
      const std::uint8_t* picture = games[slot]->thumbnails + k * thumbnailbytes;
      std::uint8_t grey[thumbnailbytes];
      if (!colour) greycopy(16, 32, picture, grey);
      drawsprite(p.x + 16 * k, p.y, 16, 32, colour ? picture : grey);
    }
  }

  // failed: the slot whose save could not be written, -1 for none.
  void draw(slotmode mode, int failed) {
    // The menu file comes first: it paints the background and sets the slot positions that the
    // loop below draws at.
    runmenufile(menufiles[static_cast<int>(mode)]);
    for (int i = 0; i < numslots; ++i) {
      slotplace& p = slotinfo[i];
      auto s = std::make_unique<savegame>();
      // A save that can't be loaded is treated like an empty slot, so it can be overwritten but
      // neither loaded nor erased from the menu.
      if (!loadsavegame(slotfilename(i), *s)) s.reset();
      p.used = s ? 1 : 0;
      // A failed save is said on the slot's last line, inside the 32 rows of its
      // pictures, in place of the gold and play time of the save it kept.
      if (i == failed) printat(p.x + 90, p.y + 21, "- SAVE FAILED -");
      if (!s) {
        games[i] = nullptr;
        printat(p.x + 100, p.y + 10, "- NOT USED -");
        continue;
      }
      printat(p.x + 90, p.y + 1, s->location);
      printat(p.x + 90, p.y + 11, s->leadername);
      printat(p.x + 162, p.y + 11, ("LV " + number(s->leaderlevel)).c_str());
      printat(p.x + 230, p.y + 11, (number(s->leaderhp) + "/" + number(s->leadermaxhp)).c_str());
      if (i != failed) {
        printat(p.x + 90, p.y + 21, (number(s->gp) + " G").c_str());
        printat(p.x + 162, p.y + 21, slotplaytime(s->hours, s->minutes).c_str());
      }
      games[i] = std::move(s);
      thumbnails(i, false);
    }
  }
};

}  // namespace

std::string slotplaytime(unsigned hours, unsigned minutes) {
  // Pads to at least two digits without cutting longer numbers: 7 and 5 give "07:05", 100 and 5
  // give "100:05".
  auto twodigits = [](unsigned v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
  return twodigits(hours) + ":" + twodigits(minutes);
}

namespace {

// The menu until it closes: the slot to load, or -1. The loaded game runs only after
// this frame, with the menu's pictures and saves, is gone, so that a game loaded from a
// game loaded from the menu nests no more than the small frames of the loops.
[[gnu::noinline]] int slotmenuchoice(slotmode mode) {
  playeffect(1);
  fadeout();
  slotmenu menu;
  bool first = true;
  int failed = -1;  // the slot whose save could not be written
  for (;;) {
    // Runs again after a save or an erase, rereading every slot from disk so that the screen shows
    // the new state; the pointer then returns to slot 0.
    menu.draw(mode, failed);
    int sel = 0;
    std::uint8_t under[256];
    auto pointerplace = [&](int s) { return std::pair<int, int>(slotinfo[s].x - 16, slotinfo[s].y + 10); };
    auto showpointer = [&](int s) {
      auto [x, y] = pointerplace(s);
      // The 16 x 16 pixels are kept before the pointer covers them. Moving on puts them back with
      // copyblock, so the menu needn't be redrawn for each step.
      grabblock(x, y, 16, 16, under);
      pointerat(x, y);
      if (slotinfo[s].used) menu.thumbnails(s, true);
    };
    showpointer(sel);
    pageflip();
    if (first) fadein();
    first = false;
    // The key that opened the menu or chose the last slot does nothing more.
    menuinput input(kb1 | kb2 | kup | kdown, 0);
    bool redraw = false;
    while (!redraw) {
      readcontrols();
      unsigned k = input.keys();
      if (k & (kup | kdown)) {
        auto [x, y] = pointerplace(sel);
        copyblock(x, y, 16, 16, under);
        if (slotinfo[sel].used) menu.thumbnails(sel, false);
        // Going up adds numslots - 1, which is one step back after the remainder and keeps the sum
        // from going negative: from slot 0 it gives the last slot.
        sel = (sel + (k & kdown ? 1 : numslots - 1)) % numslots;
        showpointer(sel);
        playeffect(0);
        pageflip();
        input.acted();
      } else if (k & kb1) {
        // Done before the mode is looked at, so a press on an unused slot also has to be released
        // before the next one counts.
        input.acted();
        std::string file = slotfilename(sel);
        if (mode == slotmode::load && slotinfo[sel].used) {
          fadeout();
          return sel;
        }
        if (mode == slotmode::save) {
          // A failed write marks the slot for the next draw; a successful one clears an earlier
          // mark.
          failed = writesavegame(file) ? -1 : sel;
          redraw = true;
        } else if (mode == slotmode::erase && slotinfo[sel].used) {
          if (std::optional<std::string> path = gamefile::find(file)) std::remove(path->c_str());
          failed = -1;
          redraw = true;
        }
      } else if (k & kb2) {
        fadeout();
        // The ticks that passed in the menu are dropped, so the map doesn't run them all at once
        // on return.
        pendingticks = 0;
        return -1;
      } else {
        machine::idle();
      }
    }
  }
}

}  // namespace

void saveslotmenu(slotmode mode) {
  int load = slotmenuchoice(mode);
  if (load >= 0) readsavegame(slotfilename(load));
}

void systemmenu() {
  timeranimateflag = 1;
  playeffect(1);
  int k = 0;
  // Set after a slot menu, which leaves the screen faded out, so that the next pass draws its
  // frame first and then fades it in.
  bool fade = false;
  menuinput input(kb1 | kb3 | kup | kdown, kb2 | kb3);
  static const char* const entries[] = {"Save Game", "Load Game", "Erase Game", "Sound volume", "Exit"};
  for (;;) {
    if (leaveflag) return;
    renderframe();
    glassbox(20, 20, 150, 83);
    for (int i = 0; i < 5; ++i) {
      // Where the map forbids saving, the entry is grey and can still be pointed at, but choosing
      // it does nothing.
      bool grey = i == 0 && map.saveenabled == 0;
      if (grey) setfontcolour(17);
      printat(40, 27 + 10 * i, entries[i]);
      if (grey) setfontcolour(31);
    }
    pointerat(20, 25 + 10 * k);
    pageflip();
    if (fade) fadein();
    fade = false;
    readcontrols();
    if (input.closed()) break;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      // Adding 4 modulo 5 is one step up: from entry 0 it gives 4, the last.
      k = (k + (keys & kdown ? 1 : 4)) % 5;
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      timeranimateflag = 0;
      input.acted();
      if (k == 4) {
        // The flag makes maploop return after its current pass. The button is waited out first, so
        // that the same press isn't taken by whatever reads the controls next.
        leaveflag = 1;
        stopscript = 1;
        waitrelease(kb1);
        pendingticks = 0;
        return;
      }
      if (k == 0 && map.saveenabled) saveslotmenu(slotmode::save), fade = true;
      if (k == 1) saveslotmenu(slotmode::load), fade = true;
      if (k == 2) saveslotmenu(slotmode::erase), fade = true;
      timeranimateflag = 1;
    } else if (keys & (kb2 | kb3)) {
      input.close();
    } else {
      machine::idle();
    }
  }
  timeranimateflag = 0;
  pendingticks = 0;
}

// Loops until an entry is carried out. It returns when the new game ends, and also when the load
// menu is left without a choice, which leaves the screen faded out.
void titlemenu() {
  int n = 0;
  for (;;) {
    solidbox(100, 90, 252, 142);
    printat(130, 103, "New Game");
    printat(130, 113, "Load Game");
    printat(130, 123, "Exit to DOS");
    pointerat(110, 102 + 10 * n);
    pageflip();
    waitrelease(kup | kdown);
    unsigned k = 0;
    for (;;) {
      readcontrols();
      k = heldkeys() & (kup | kdown | kb1);
      if (k) break;
      machine::idle();
    }
    if (k & kdown) {
      n = (n + 1) % 3;
      playeffect(0), playeffect(0);
    } else if (k & kup) {
      n = (n + 2) % 3;
      playeffect(0), playeffect(0);
    } else if (n == 0) {
      newgame("TEST.MAP");
      return;
    } else if (n == 1) {
      saveslotmenu(slotmode::load);
      return;
    } else {
      waitclock clock;
      // The level falls from 64 in proportion to the time passed. The loop stops before the level
      // for 91 is set, so the call after it makes the screen fully black.
      while (clock.elapsed() < 91) {
        scalepalette(static_cast<unsigned>(64 - clock.elapsed() * 64 / 91));
        machine::idle();
      }
      scalepalette(0);
      fatal("");
    }
  }
}


}  // namespace kolma
