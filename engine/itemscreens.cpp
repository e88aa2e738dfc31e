// The item screen and the equip screen of the party menu.
#include "engine/itemscreens.h"

#include <cstring>
#include <string>

#include "engine/buffers.h"
#include "engine/draw.h"
#include "engine/icons.h"
#include "engine/interpreter.h"
#include "engine/itemtables.h"
#include "engine/menuframes.h"
#include "engine/menuinput.h"
#include "engine/music.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/roster.h"
#include "engine/variables.h"

namespace kolma {

// Runs two keyboard-driven screens over one character's item list, where slots below equipslots
// are worn equipment with fixed meanings and the carried items follow. Each screen repeats the
// same cycle: draw inside menupass, leave if the input has closed, then act on the keys. Functions
// taking p work from a party position and turn it into a roster index with rosterof, while those
// taking c expect the roster index already. Statistics derive from the worn items, so code that
// moves items calls calcstats afterwards. The equip screen fills previewstats before drawing, and
// the drawing only reads them.
std::uint8_t itemmenuopen = 0;
// Written by equippreview and read by drawcomparison; the values belong to the last item
// previewed, not necessarily to the one being drawn.
std::int32_t previewstats[9] = {};

namespace {

// The grid's cursor moves: every press plays the move sound, even at an edge.
int gridmove(int s, unsigned keys) {
  playeffect(0);
  // The cursor covers four rows of six slots, 0 to 23, the top row being the equipment.
  return gridstep(s, keys, 4, 6);
}

// The equipment row sits in a box of its own, so it does not follow the 24-pixel spacing of the
// rows below. Slot 14 gives k = 2, x = 133 + 32 * 2 = 197 and y = 102 + 48 = 150, four pixels up
// and left of its icon at 201, 154.
void drawcursor(int s) {
  int x, y;
  if (s <= 5) {
    x = 133 + 32 * s, y = 87;
  } else {
    int k = s / 6;
    x = 133 + 32 * (s - 6 * k), y = 102 + 24 * k;
  }
  drawsprite(x, y, 24, 24, menucursor);
}

void drawicon(int x, int y, std::uint8_t v, bool grey) {
  const std::uint8_t* icon = iconof(v);
  if (!grey) {
    drawsprite(x, y, iconsize, iconsize, icon);
    return;
  }
  std::uint8_t g[iconbytes];
  // The grey version is made in a local buffer, so the icon in the shared bank keeps its colours.
  greycopy(iconsize, iconsize, icon, g);
  drawsprite(x, y, iconsize, iconsize, g);
}

// The portrait, the name and title boxes, the item's name and description and the
// equipment row: what both screens show.
void drawcommon(int p, int s, const char* title, int titlex, bool namegrey) {
  int c = rosterof(p);
  const character& ch = roster[c];
  // Portraits are stored by party position, so this index is p and not the roster index c.
  drawsprite(20, 20, portraitsize, portraitsize, buffers.cr2bank.data() + static_cast<std::size_t>(p) * portraitbytes);
  glassbox(120, 20, 224, 38);
  // Glyphs are 8 pixels wide, so 4 pixels a character to the left of the middle centres the text:
  // "Anna" starts at 172 - 16 = 156.
  printat(172 - 4 * static_cast<int>(std::strlen(ch.name)), 26, ch.name);
  glassbox(226, 20, 330, 38);
  printat(titlex, 26, title);
  glassbox(120, 40, 330, 59);
  glassbox(120, 61, 330, 80);
  if (s < ch.itemcount) {
    const iteminfo& info = itemtable[itemof(ch.items[s])];
    // The table's fields may be filled to the last byte with no NUL, so they are copied into
    // zeroed buffers one byte longer before strlen and printing.
    char name[sizeof info.name + 1] = {}, desc[sizeof info.desc + 1] = {};
    std::memcpy(name, info.name, sizeof info.name);
    std::memcpy(desc, info.desc, sizeof info.desc);
    int nx = 225 - 4 * static_cast<int>(std::strlen(name));
    if (namegrey) printcolour(nx, 46, 17, name);
    else printat(nx, 46, name);
    printat(225 - 4 * static_cast<int>(std::strlen(desc)), 67, desc);
  }
  glassbox(120, 82, 330, 115);
  for (int i = 0; i < equipslots; ++i) drawicon(137 + 32 * i, 91, itemof(ch.items[i]), false);
}

// A party member chosen in the box at the left, under its heading: the position, or -1.
int choosein(int p, int s, const char* heading) {
  playeffect(1);
  int k = 0, chosen = -1;
  menuinput input(kb1 | kb2 | kb4 | kup | kdown, kb1 | kb2 | kb4);
  for (;;) {
    menupass([&] {
      drawitemscreen(p, s);
      glassbox(20, 117, 115, 139 + 10 * numchars);
      printat(30, 123, heading);
      for (int i = 0; i < numchars; ++i) printat(45, 133 + 10 * i, roster[rosterof(i)].name);
      pointerat(27, 131 + 10 * k);
    });
    if (input.closed()) return chosen;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      k = wrapstep(k, keys, numchars);
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      chosen = k;
      input.close();
    } else {
      closeoridle(input, keys, kb2 | kb4);
    }
  }
}

void rundeequip(std::uint8_t v) {
  // The table stores the script number plus one, with 0 for none: a stored 3 runs effect 2.
  std::uint8_t script = equiptable[itemtable[v].equipindex].ondeequip;
  if (script) runeffect(static_cast<std::uint16_t>(script - 1));
}

void itemuse(int p, int s) {
  playeffect(1);
  int c = rosterof(p);
  std::uint8_t v = itemof(roster[c].items[s]);
  const iteminfo& info = itemtable[v];
  // Use types 1 to 4 can be used, and of these 1 and 3 consume the item afterwards.
  if (info.usetype == 0 || info.usetype > 4) return;
  int target = c;
  // The holder is the target unless the item's target value calls for a choice and there is
  // someone else to choose.
  if (numchars > 1 && info.target != 0 && info.target != 2) {
    int k = choosein(p, s, "Use item:");
    if (k < 0) return;
    target = rosterof(k);
  }
  // The effect script finds the roster index of its target here, so it must be set before the
  // script runs.
  callargs[0] = target;
  runeffect(info.effect);
  if (info.usetype == 1 || info.usetype == 3) removeslot(c, s);
}

void itemgive(int p, int s) {
  int c = rosterof(p);
  // The whole 16-bit slot value is kept, not just the item number, and it is read before
  // removeslot shifts the list.
  std::uint16_t v = roster[c].items[s];
  int k = choosein(p, s, "Give to:");
  if (k >= 0) {
    character& to = roster[rosterof(k)];
    // A receiver with no free slot is refused as the shop refuses a full buyer.
    if (to.itemcount >= itemslots && !(rosterof(k) == c && s >= equipslots)) {
      playeffect(12);
    } else {
      // An equipment slot is emptied in place, since closing the gap would shift the other worn
      // items into wrong slots. Removal has to come before the append: giver and receiver may be
      // the same, and itemcount must already be lowered.
      if (s < equipslots) roster[c].items[s] = 0;
      else removeslot(c, s);
      to.items[to.itemcount] = v;
      ++to.itemcount;
      playeffect(1);
    }
  }
  calcstats();
}

}  // namespace

const std::uint8_t* iconof(std::uint8_t v) {
  std::uint16_t icon = itemtable[v].icon;
  // An icon number beyond the bank falls back to icon 0, which keeps the pointer inside it.
  if (icon >= iconslots) icon = 0;
  return buffers.itemicons.data() + static_cast<std::size_t>(icon) * iconbytes;
}

int equipslotof(std::uint8_t v) {
  std::uint8_t slot = itemtable[v].equipslot;
  // Only the six slots there are count; any other value is no equipment.
  return slot >= 1 && slot <= maxequipslot ? slot - 1 : -1;
}

bool canwear(int c, std::uint8_t v) {
  // The range of c is tested before it indexes eqable, so an index outside the table counts as
  // unable to wear the item.
  return equipslotof(v) >= 0 && c >= 0 && c < eqableentries && equiptable[itemtable[v].equipindex].eqable[c] != 0;
}

void removeslot(int c, int i) {
  character& ch = roster[c];
  // The count is capped at the array size, so the shift cannot read past the end. Removing slot 6
  // from a list of 9 moves 7 to 6 and 8 to 7, clears 8 and leaves a count of 8; a slot outside the
  // list changes nothing.
  int used = ch.itemcount > itemslots ? itemslots : ch.itemcount;
  if (i < 0 || i >= used) return;
  for (int k = i; k + 1 < used; ++k) ch.items[k] = ch.items[k + 1];
  ch.items[used - 1] = 0;
  ch.itemcount = static_cast<std::uint8_t>(used - 1);
}

// The item's equipment slot is emptied and the statistics recalculated to get a base without
// whatever is worn there. If a worn weapon lifts ATK from 10 to 12 and the item under the cursor
// gives 5, the preview is 10 + 5 = 15, not 17. For an item that is no equipment, previewstats
// keeps its old contents.
void equippreview(int c, std::uint8_t v, int s) {
  int t = equipslotof(v);
  if (t < 0) return;
  character& ch = roster[c];
  std::uint16_t kept = ch.items[t];
  ch.items[t] = 0;
  calcstats();
  std::int32_t base[9] = {ch.atk, ch.def, ch.mag, ch.mgr, ch.hit, ch.dod, ch.mbl, ch.fer, ch.rea};
  const equipinfo& e = equiptable[itemtable[v].equipindex];
  const std::int32_t bonus[9] = {e.atk, e.def, e.mag, e.mgr, e.hit, e.dod, e.mbl, e.fer, e.rea};
  for (int i = 0; i < 9; ++i) previewstats[i] = base[i] + (s >= equipslots ? bonus[i] : 0);
  // The slot must be restored before the second calcstats, which brings the character's real
  // statistics back.
  ch.items[t] = kept;
  calcstats();
}

void drawcomparison(int c) {
  const character& ch = roster[c];
  glassbox(20, 117, 115, 210);
  const char* labels[9] = {"ATK ", "DEF ", "HIT ", "DOD ", "MAG ", "MGR ", "REA ", "FER ", "MBL "};
  const std::int32_t now[9] = {ch.atk, ch.def, ch.hit, ch.dod, ch.mag, ch.mgr, ch.rea, ch.fer, ch.mbl};
  // previewstats is in ATK, DEF, MAG, MGR, HIT, DOD, MBL, FER, REA order.
  const int order[9] = {0, 1, 4, 5, 2, 3, 8, 7, 6};
  for (int r = 0; r < 9; ++r) {
    int y = 124 + 9 * r;
    printat(26, y, labels[r]);
    printright(80, y, now[r]);
    printat(80, y, ">");
    std::int32_t after = previewstats[order[r]];
    std::string text = std::to_string(after);
    // Right-aligned at column 110 with 8 pixels a digit: "20" starts at 94. Gains are printed in
    // colour 97 and losses in 36.
    int x = 110 - 8 * static_cast<int>(text.size());
    if (after > now[r]) printcolour(x, y, 97, text.c_str());
    else if (after < now[r]) printcolour(x, y, 36, text.c_str());
    else printat(x, y, text.c_str());
  }
}

void drawitemscreen(int p, int s) {
  int c = rosterof(p);
  const character& ch = roster[c];
  std::uint8_t v = itemof(ch.items[s]);
  std::uint8_t usetype = itemtable[v].usetype;
  drawcommon(p, s, "ITEM", 262, usetype == 0 || usetype > 2);
  if (equipslotof(v) >= 0 && itemmenuopen == 0) {
    glassbox(20, 117, 115, 186);
    printat(27, 123, "Equip:");
    // The row advances only for members who can wear the item, so the names are listed without
    // gaps.
    int row = 0;
    for (int i = 0; i < numchars; ++i)
      if (canwear(rosterof(i), v)) printat(33, 133 + 10 * row++, roster[rosterof(i)].name);
  }
  glassbox(120, 117, 330, 210);
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 6; ++j) drawicon(137 + 32 * j, 130 + 24 * r, itemof(ch.items[6 + 6 * r + j]), false);
  drawcursor(s);
}

void itemaction(int p, int s) {
  playeffect(1);
  // Set before the first pass draws the screen beneath the box, and cleared after the loop, whose
  // one way out is the break.
  itemmenuopen = 1;
  int k = 0;
  int c = rosterof(p);
  menuinput input(kb1 | kb2 | kb4 | kup | kdown, kb1 | kb2 | kb4);
  for (;;) {
    menupass([&] {
      drawitemscreen(p, s);
      glassbox(20, 117, 115, 157);
      printat(45, 123, "Use");
      printat(45, 133, "Give");
      printat(45, 143, "Drop");
      pointerat(26, 121 + 10 * k);
    });
    if (input.closed()) break;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      k = wrapstep(k, keys, 3);
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      std::uint8_t v = itemof(roster[c].items[s]);
      if (k == 0) {
        itemuse(p, s);
        playeffect(1);
        input.close();
      } else if (k == 1) {
        // With a single member there is nobody to give to: the sound plays and the box stays open.
        if (numchars > 1) {
          itemgive(p, s);
          input.close();
        }
        // A price of 0 marks an item that cannot be dropped; the refusal also closes the box.
        playeffect(1);
      } else if (itemtable[v].price == 0) {
        playeffect(12);
        input.close();
      } else {
        if (s >= equipslots) {
          removeslot(c, s);
        } else {
          // The take-off script runs while the item is still in its slot; the slot is cleared and
          // the statistics recalculated after it.
          rundeequip(v);
          roster[c].items[s] = 0;
        }
        calcstats();
        playeffect(1);
        input.close();
      }
    } else {
      closeoridle(input, keys, kb2 | kb4);
    }
  }
  itemmenuopen = 0;
  calcstats();
}

void itemscreen(int p) {
  playeffect(1);
  // The cursor starts on the first carried item rather than on the equipment row.
  int s = 6;
  menuinput input(kb1 | kb2 | kb4 | kup | kdown | kleft | kright, kb1 | kb2 | kb4);
  for (;;) {
    menupass([&] { drawitemscreen(p, s); });
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kup | kdown | kleft | kright)) {
      s = gridmove(s, keys);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      if (s < roster[rosterof(p)].itemcount) itemaction(p, s);
    } else {
      closeoridle(input, keys, kb2 | kb4);
    }
  }
}

void drawequipscreen(int p, int s) {
  int c = rosterof(p);
  const character& ch = roster[c];
  std::uint8_t v = itemof(ch.items[s]);
  bool wear = canwear(c, v);
  drawcommon(p, s, "EQUIP", 258, !wear);
  // The comparison uses whatever previewstats holds, so equippreview must have run for this
  // character and slot beforehand.
  if (wear) drawcomparison(c);
  glassbox(120, 117, 330, 210);
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 6; ++j) {
      std::uint8_t item = itemof(ch.items[6 + 6 * r + j]);
      drawicon(137 + 32 * j, 130 + 24 * r, item, !canwear(c, item));
    }
  drawcursor(s);
}

namespace {

void equipitem(int p, int s) {
  int c = rosterof(p);
  character& ch = roster[c];
  std::uint8_t v = itemof(ch.items[s]);
  if (!canwear(c, v)) {
    playeffect(12);
    return;
  }
  int t = equipslotof(v);
  // The value is copied first because either branch below overwrites slot s. With an empty
  // equipment slot the carried list closes up; otherwise the item worn until now takes the place
  // of the new one. For a sword in slot 6 and a herb in 7, the herb moves to 6 and the sword to
  // its equipment slot.
  std::uint16_t whole = ch.items[s];
  if (ch.items[t] == 0) removeslot(c, s);
  else ch.items[s] = ch.items[t];
  ch.items[t] = whole;
  calcstats();
  playeffect(15);
  std::uint8_t script = equiptable[itemtable[v].equipindex].onequip;
  if (script) runeffect(static_cast<std::uint16_t>(script - 1));
}

void unequipitem(int p, int s) {
  int c = rosterof(p);
  character& ch = roster[c];
  std::uint8_t v = itemof(ch.items[s]);
  // Taking an item off needs a free place at the end of the list, so a full list refuses it, as
  // does a slot whose item is no equipment.
  if (ch.itemcount >= itemslots || equipslotof(v) < 0) {
    playeffect(12);
    return;
  }
  std::uint16_t whole = ch.items[s];
  // Zeroed rather than removed, so that the other worn items keep their slots; itemcount is then
  // the index of the first free place.
  ch.items[s] = 0;
  ch.items[ch.itemcount] = whole;
  ++ch.itemcount;
  calcstats();
  playeffect(14);
  rundeequip(v);
}

}  // namespace

void equipscreen(int p) {
  playeffect(1);
  int s = 6;
  int c = rosterof(p);
  // Captures s by reference, so a call previews the slot the cursor is on at that moment. It is
  // repeated after a move and after a change of equipment, since both make the stored numbers
  // stale.
  auto preview = [&] { equippreview(c, itemof(roster[c].items[s]), s); };
  preview();
  menuinput input(kb1 | kb2 | kb4 | kup | kdown | kleft | kright, kb1 | kb2 | kb4);
  for (;;) {
    menupass([&] { drawequipscreen(p, s); });
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kup | kdown | kleft | kright)) {
      s = gridmove(s, keys);
      preview();
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      if (s < roster[c].itemcount) {
        if (s < equipslots) unequipitem(p, s);
        else equipitem(p, s);
        preview();
      }
    } else {
      closeoridle(input, keys, kb2 | kb4);
    }
  }
}

}  // namespace kolma
