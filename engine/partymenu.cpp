// The party menu of button 4: the party panel, the member chooser, the order swap and the
// status screen; the Item and Equip entries open the item screens.
#include <cstring>

#include "engine/buffers.h"
#include "engine/draw.h"
#include "engine/itemscreens.h"
#include "engine/menuframes.h"
#include "engine/menuinput.h"
#include "engine/menus.h"
#include "engine/music.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/roster.h"
#include "engine/timer.h"

namespace kolma {

// Draws the party menu and its sub-screens and runs their input loops. partymenu() picks an entry,
// choosemember() turns it into a party member, and the item, equip or status screen or orderswap()
// does the rest. The loops share one pattern: draw through menupass(), return once the input is
// closed, then act on the keys; after close() the loop therefore still goes round until closed()
// holds. Members are addressed by party position, not by roster number. The chooser's cursor kept
// here outlives a single choosemember() call, so the next chooser in the same visit starts on the
// member chosen last.
std::int8_t chooserpos = 0;

namespace {

// i is a 0-based party position; rosterof() turns it into the index of that member's record.
const character& member(int i) { return roster[rosterof(i)]; }

const char* const partyentries[] = {"Item", "Equip", "Special", "Status", "Order", "Tactic"};

// bottom comes from the caller because the chooser and the order swap use heights that differ by
// one pixel.
void namebox(int bottom) {
  glassbox(20, 110, 120, bottom);
  for (int i = 0; i < numchars; ++i) printat(40, 117 + 10 * i, member(i).name);
}

}  // namespace

void partypanel() {
  // Each member takes three text rows, 30 pixels, so the box grows with the party: its bottom is
  // at 62 for one member and 122 for three.
  glassbox(210, 20, 330, 32 + 30 * numchars);
  for (int i = 0; i < numchars; ++i) {
    const character& c = member(i);
    int y = 27 + 30 * i;
    printat(217, y, c.name);
    if (c.status == 1) {
      printat(290, y, "DEAD");
    } else {
      printat(290, y, "LV");
      printright(322, y, c.level);
    }
    printat(225, y + 10, "HP");
    // The current value is right-aligned to 274, exactly where the slash begins, so numbers of any
    // length stay joined to it.
    printright(274, y + 10, c.curhp);
    printat(274, y + 10, "/");
    printright(314, y + 10, c.maxhp);
    printat(225, y + 20, "MP");
    printright(274, y + 20, c.curmp);
    printat(274, y + 20, "/");
    printright(314, y + 20, c.maxmp);
  }
}

// k is the entry the pointer stands on. The sub-screens pass it on so that the menu stays drawn
// behind them with the same entry marked.
void partymenupanel(int k) {
  glassbox(20, 20, 120, 95);
  for (int i = 0; i < 6; ++i) printat(40, 27 + 10 * i, partyentries[i]);
  pointerat(20, 25 + 10 * k);
  glassbox(210, 185, 330, 205);
  printright(300, 191, gp);
  printat(308, 191, "GP");
}

// Returns the chosen party position counted from 1, so that 0 can mean no choice. A party of one
// is answered at once, without a box or a sound.
int choosemember(int k) {
  if (numchars <= 0) return 0;
  if (numchars == 1) return 1;
  playeffect(1);
  int result = 0;
  menuinput input(kb1 | kb4 | kup | kdown, kb1 | kb2 | kb4);
  for (;;) {
    menupass([&] {
      partymenupanel(k);
      partypanel();
      namebox(122 + 10 * numchars);
      pointerat(20, 115 + 10 * chooserpos);
    });
    if (input.closed()) return result;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      chooserpos = static_cast<std::int8_t>(wrapstep(chooserpos, keys, numchars));
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      result = chooserpos + 1;
      input.close();
    } else {
      // result is still 0 when the player leaves this way, which the callers take as cancelled.
      closeoridle(input, keys, kb2);
    }
  }
}

// Swaps two positions picked one after the other; first is -1 until the first is picked. It needs
// at least two members, which partymenu() checks: with one, the cursor could not leave the picked
// row.
void orderswap(int k) {
  playeffect(1);
  int sel = 0, first = -1;
  unsigned pass = 0;
  menuinput input(kb1 | kb2 | kb4 | kup | kdown, kb1 | kb2 | kb4);
  for (;;) {
    ++pass;
    menupass([&] {
      partymenupanel(k);
      partypanel();
      namebox(123 + 10 * numchars);
      pointerat(20, 115 + 10 * sel);
      // The mark on the first pick is drawn on odd passes only, which makes it blink beside the
      // steady cursor.
      if (first >= 0 && pass % 2) pointerat(20, 115 + 10 * first);
    });
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      sel = wrapstep(sel, keys, numchars);
      // A second step jumps over the picked row, so a member cannot be swapped with itself. With
      // three members and row 0 picked, down from row 2 wraps to 0 and moves on to 1.
      if (sel == first) sel = wrapstep(sel, keys, numchars);
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      playeffect(1);
      input.acted();
      if (first < 0) {
        first = sel;
        sel = (sel + 1) % numchars;
        continue;
      }
      // The swap is made in a copy because the party is rebuilt from nothing by addcharacter(),
      // which fills partyorder again. Picking rows 0 and 2 of 1, 2, 3 adds them back as 3, 2, 1.
      std::uint8_t order[maxparty];
      std::memcpy(order, partyorder, sizeof order);
      std::swap(order[first], order[sel]);
      // The size is kept because numchars is zeroed next and counts up again as the members are
      // added.
      int n = numchars;
      numchars = 0;
      for (int i = 0; i < n; ++i) addcharacter(order[i]);
      return;
    } else if (keys & kb2) {
      // Button 2 goes back one step at a time: it first drops the pick, and only without one does
      // it leave the screen.
      if (first >= 0) {
        first = -1;
        input.acted();
      } else {
        input.close();
      }
    } else {
      menuidle();
    }
  }
}

// p counts from 1, as choosemember() returns it. Left and right then go through the party without
// a return to the chooser.
void statusscreen(int p) {
  playeffect(1);
  int i = p - 1;
  menuinput input(kb1 | kleft | kright, kb1 | kb2 | kb4);
  for (;;) {
    // Fetched anew on each pass, since i may have changed since the last one.
    const character& c = member(i);
    menupass([&] {
      // Portraits are stored by party position, so the bank is indexed with i and not with the
      // roster index.
      drawsprite(20, 20, portraitsize, portraitsize, buffers.cr2bank.data() + static_cast<std::size_t>(i) * portraitbytes);
      glassbox(120, 20, 220, 40);
      printcentred(170, 26, c.name);
      glassbox(230, 20, 330, 40);
      printat(256, 26, "STATUS");
      glassbox(120, 45, 220, 116);
      printat(127, 51, "HP");
      printright(175, 51, c.curhp);
      printat(175, 51, "/");
      printright(215, 51, c.maxhp);
      printat(127, 61, "MP");
      printright(175, 61, c.curmp);
      printat(175, 61, "/");
      printright(215, 61, c.maxmp);
      printat(127, 100, c.status == 1 ? "DEAD" : "GOOD");
      glassbox(230, 45, 330, 116);
      printat(237, 51, "LV");
      printright(320, 51, c.level);
      printat(237, 61, "EXP");
      printright(320, 61, c.xp);
      printat(237, 71, "NEXT");
      // Subtracted as unsigned numbers because experience may be far below zero and a signed
      // difference could overflow. With 400 for the next level and 150 owned it shows 250.
      printright(320, 71, static_cast<std::int32_t>(static_cast<std::uint32_t>(c.nextxp) - static_cast<std::uint32_t>(c.xp)));
      glassbox(180, 120, 330, 200);
      const char* left[] = {"STR", "END", "HIT", "DOD", "MAG", "MGR"};
      const std::int32_t leftv[] = {c.str, c.end, c.hit, c.dod, c.mag, c.mgr};
      for (int r = 0; r < 6; ++r) {
        printat(187, 129 + 10 * r, left[r]);
        printright(250, 129 + 10 * r, leftv[r]);
      }
      const char* right[] = {"REA", "MBL", "FER", "ATK", "DEF"};
      const std::int32_t rightv[] = {c.rea, c.mbl, c.fer, c.atk, c.def};
      // The step from 149 to 169 leaves one row blank, which sets ATK and DEF apart from the three
      // values above them.
      const int rows[] = {129, 139, 149, 169, 179};
      for (int r = 0; r < 5; ++r) {
        printat(260, rows[r], right[r]);
        printright(320, rows[r], rightv[r]);
      }
      glassbox(20, 120, 170, 200);
    });
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kleft | kright)) {
      i = wrapstep(i, keys, numchars);
      playeffect(0);
      input.acted();
    } else {
      closeoridle(input, keys, kb1 | kb2 | kb4);
    }
  }
}

void partymenu() {
  if (menuenabled == 0) return;
  playeffect(1);
  // Stays set for as long as the menu is open. The loop is left only by break, so the reset below
  // it is always reached.
  timeranimateflag = 1;
  chooserpos = 0;
  int k = 0;
  menuinput input(kb1 | kb4 | kup | kdown, kb2 | kb4);
  for (;;) {
    menupass([&] {
      partymenupanel(k);
      partypanel();
    });
    if (input.closed()) break;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      k = wrapstep(k, keys, 6);
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      // An empty party has nobody to choose: the entries do nothing.
      if (numchars <= 0) continue;
      if (k == 0 || k == 1) {
        for (;;) {
          int m = choosemember(k);
          if (m == 0) break;
          if (k == 0) itemscreen(m - 1);
          else equipscreen(m - 1);
          // The chooser normally returns after the item screen until it is cancelled. A party of
          // one gets 1 from choosemember() each time, so without this break the player could never
          // get back to the menu.
          if (numchars == 1) break;
        }
      } else if (k == 3) {
        if (int m = choosemember(k)) statusscreen(m);
      } else if (k == 4 && numchars > 1) {
        orderswap(k);
      }
    } else if (keys & kb4) {
      input.close();
    } else if (keys & kb2) {
      break;
    } else {
      menuidle();
    }
  }
  timeranimateflag = 0;
  // Drops the ticks still waiting, so that the game does not work them off in one go after the
  // menu.
  pendingticks = 0;
}

}  // namespace kolma
