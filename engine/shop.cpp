// The shop of the SHOP built-in: buying for a member (and wearing at once), selling a
// member's items for half their price.
#include <cstring>
#include <string>

#include "engine/buffers.h"
#include "engine/draw.h"
#include "engine/icons.h"
#include "engine/itemscreens.h"
#include "engine/itemtables.h"
#include "engine/menuframes.h"
#include "engine/menuinput.h"
#include "engine/menus.h"
#include "engine/music.h"
#include "engine/party.h"
#include "engine/pictures.h"
#include "engine/roster.h"
#include "engine/timer.h"

namespace kolma {

// Runs the shop as nested menus: shop() chooses between buying and selling, buygrid leads through
// buyforwho to buyandequip, and sellwho through sellgrid to sellconfirm. Each menu loops over one
// pass that redraws its boxes, then moves its cursor, opens the next menu or closes. The offer
// lies in shoplist, which shop() fills before any menu reads it. Gold and items change only in
// buyitem, buyandequip and sellconfirm. Menus pass on party positions, and rosterof turns these
// into indexes into roster.
std::uint8_t shoplist[shoplistsize] = {};
// Party position, from 0, of the last chosen buyer. It outlives buyforwho so that the next item
// bought from the same grid starts at the same member.
std::int8_t buyerpos = 0;

namespace {

// The length is bounded by the field, so a text that fills it without a terminating zero is still
// read correctly.
std::string field(const char* text, std::size_t n) { return std::string(text, strnlen(text, n)); }
std::string nameof(std::uint8_t v) { return field(itemtable[v].name, sizeof itemtable[v].name); }
std::string descof(std::uint8_t v) { return field(itemtable[v].desc, sizeof itemtable[v].desc); }
// The price line of an item of this price, showing it divided by `share` (2 when
// selling); empty for an item of price 0, which is neither bought nor sold.
std::string pricetext(std::uint32_t price, std::uint32_t share = 1) {
  // Whole-number division: 150 shared by 2 shows "75 G", and 1 shared by 2 shows "0 G", not an
  // empty line.
  return price ? std::to_string(price / share) + " G" : "";
}
std::uint32_t priceof(std::uint8_t v) { return static_cast<std::uint32_t>(itemtable[v].price); }

void modebox(int k, const char* first = "Buy", const char* second = "Sell") {
  glassbox(20, 20, 116, 48);
  printat(40, 26, first);
  printat(40, 36, second);
  // The pointer sits two pixels above the chosen line's text: 24 for the text at 26, 34 for the
  // one at 36.
  pointerat(22, 24 + 10 * k);
}

void goldbox() {
  glassbox(20, 50, 116, 68);
  printright(90, 56, gp);
  printat(96, 56, "GP");
}

// lit: bit i set draws member i in colour; marker: 1-based member, 0 none.
void lineup(unsigned lit, int marker) {
  glassbox(20, 70, 116, 115);
  int n = numchars < 1 ? 1 : numchars > maxparty ? maxparty : numchars;
  // Members stand 16 apart, so each one more moves the row's start 8 to the left and keeps it
  // centred: one stands at 61, two at 53 and 69.
  int x0 = 61 - 8 * (n - 1);
  for (int i = 0; i < numchars && i < maxparty; ++i) {
    const std::uint8_t* frame = buffers.chrbank.data() + static_cast<std::size_t>(i) * chrslotbytes;
    if (lit & (1u << i)) {
      drawsprite(x0 + 16 * i, 77, framewidth, frameheight, frame);
    } else {
      // The grey version goes into a local buffer, leaving the shared picture in chrbank in
      // colour.
      std::uint8_t grey[framebytes];
      greycopy(framewidth, frameheight, frame, grey);
      drawsprite(x0 + 16 * i, 77, framewidth, frameheight, grey);
    }
  }
  if (marker) drawsprite(x0 + 16 * (marker - 1) - 5, 73, 24, 40, shopmarker);
}

void texts(const std::string& a, const std::string& b, const std::string& c) {
  const std::string* lines[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    glassbox(118, 20 + 20 * i, 330, 38 + 20 * i);
    printcentred(224, 26 + 20 * i, lines[i]->c_str());
  }
}

void equiprow(int c) {
  glassbox(118, 80, 330, 115);
  for (int i = 0; i < 6; ++i) drawsprite(136 + 32 * i, 90, iconsize, iconsize, iconof(itemof(roster[c].items[i])));
}

void carriedgrid(int c) {
  glassbox(118, 117, 330, 210);
  // Entries 0 to 5 of items are worn, 6 to 23 carried; the last icon, r 2 and j 5, is entry 23.
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 6; ++j)
      drawsprite(136 + 32 * j, 130 + 24 * r, iconsize, iconsize, iconof(itemof(roster[c].items[6 + 6 * r + j])));
}

void itemgrid() {
  glassbox(118, 80, 330, 140);
  for (int r = 0; r < 2; ++r)
    for (int j = 0; j < 6; ++j) drawsprite(136 + 32 * j, 90 + 24 * r, iconsize, iconsize, iconof(shoplist[6 * r + j]));
}

void slotcursor(int s) {
  if (s <= 5) {
    drawsprite(132 + 32 * s, 86, 24, 24, menucursor);
  } else {
    // Carried slots start at k 1, in a box of their own. Slot 14 gives k 2 and column 2, so the
    // cursor is at 196, 150, four pixels up and left of its icon.
    int k = s / 6;
    drawsprite(132 + 32 * (s - 6 * k), 102 + 24 * k, 24, 24, menucursor);
  }
}

void gridcursor(int b) { drawsprite(132 + 32 * (b % 6), 86 + 24 * (b / 6), 24, 24, menucursor); }

// The members lit for offered entry b: none for an empty entry, all for what is no
// equipment, else those who may wear it.
unsigned litfor(int b) {
  std::uint8_t v = shoplist[b];
  // Bits stand for party positions, as lineup expects them, while canwear is asked about the
  // roster index.
  unsigned lit = 0;
  if (v == 0) return 0;
  for (int i = 0; i < numchars; ++i)
    if (equipslotof(v) < 0 || canwear(rosterof(i), v)) lit |= 1u << i;
  return lit;
}

void compare(int p, int b) {
  std::uint8_t v = shoplist[b];
  int c = rosterof(p);
  if (!canwear(c, v)) return;
  equippreview(c, v, 6);
  drawcomparison(c);
}

void buyitem(int c, std::uint8_t v) {
  playeffect(13);
  paygold(priceof(v));
  character& ch = roster[c];
  if (ch.itemcount >= itemslots) return;
  // itemcount includes the six equipment slots, so it is also the index of the first free carried
  // slot.
  ch.items[ch.itemcount] = v;
  ++ch.itemcount;
}

void buyandequip(int p, int b) {
  playeffect(1);
  int n = 0;
  std::uint8_t v = shoplist[b];
  int c = rosterof(p);
  menuinput input(kb1 | kb3 | kup | kdown, kb1 | kb2 | kb3);
  for (;;) {
    menupass([&] {
      modebox(n, "Yes", "No");
      goldbox();
      texts("Equip item now?", nameof(v), descof(v));
      lineup(litfor(b), p + 1);
      itemgrid();
      compare(p, b);
      gridcursor(b);
    });
    // close() does not leave the loop by itself: another pass is drawn, and the menu returns once
    // closed() is true.
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      n ^= 1;
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      if (n == 1) {
        buyitem(c, v);
      } else {
        playeffect(13);
        paygold(priceof(v));
        character& ch = roster[c];
        int t = equipslotof(v);
        std::uint16_t old = ch.items[t];
        ch.items[t] = v;
        // The replaced item goes last among the carried ones: with item 1 in slot 6 and item 6
        // worn, the new one takes the equipment slot and item 6 lands in slot 7. An empty
        // equipment slot adds nothing.
        if (old != 0 && ch.itemcount < itemslots) {
          ch.items[ch.itemcount] = old;
          ++ch.itemcount;
        }
        calcstats();
      }
      input.close();
    } else {
      closeoridle(input, keys, kb2 | kb3);
    }
  }
}

void buyforwho(int b) {
  playeffect(1);
  std::uint8_t v = shoplist[b];
  if (buyerpos >= numchars) buyerpos = 0;
  menuinput input(kb1 | kb3 | kleft | kright, kb1 | kb2 | kb3);
  for (;;) {
    menupass([&] {
      modebox(0);
      goldbox();
      texts("Buy for who?", nameof(v), descof(v));
      lineup(litfor(b), buyerpos + 1);
      itemgrid();
      compare(buyerpos, b);
      gridcursor(b);
    });
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kleft | kright)) {
      buyerpos = static_cast<std::int8_t>(wrapstep(buyerpos, keys, numchars));
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      int c = rosterof(buyerpos);
      // Asked before canwear, so a full member is refused even an item to be worn at once, whose
      // predecessor would need a free slot.
      if (roster[c].itemcount >= itemslots) {
        playeffect(12);
        continue;
      }
      if (canwear(c, v)) buyandequip(buyerpos, b);
      else buyitem(c, v);
      input.close();
    } else {
      closeoridle(input, keys, kb2 | kb3);
    }
  }
}

void buygrid() {
  playeffect(1);
  int b = 0;
  menuinput input(kb1 | kb3 | kup | kdown | kleft | kright, kb2 | kb3);
  for (;;) {
    std::uint8_t v = shoplist[b];
    menupass([&] {
      lineup(litfor(b), 0);
      modebox(0);
      goldbox();
      texts(pricetext(priceof(v)), nameof(v), descof(v));
      itemgrid();
      gridcursor(b);
    });
    if (input.closed()) break;
    unsigned keys = input.keys();
    if (keys & (kup | kdown | kleft | kright)) {
      // Two rows of six match the twelve entries drawn by itemgrid.
      b = gridstep(b, keys, 2, 6);
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      // An empty entry is passed over silently, unlike one that costs too much, which plays effect
      // 12.
      if (v == 0) continue;
      // Gold compares signed: a party in debt can afford nothing.
      if (static_cast<std::int64_t>(priceof(v)) > gp) {
        playeffect(12);
        continue;
      }
      buyforwho(b);
    } else {
      closeoridle(input, keys, kb2 | kb3);
    }
  }
  // Reached by break, not return, so that the next visit to the grid starts at the first member
  // again.
  buyerpos = 0;
}

bool sellconfirm(int k, int s) {
  playeffect(1);
  int n = 0;
  int c = rosterof(k);
  // Read once before the loop, since a sale empties slot s or moves another item into it while the
  // closing pass still names the item sold.
  std::uint8_t v = itemof(roster[c].items[s]);
  menuinput input(kb1 | kb3 | kup | kdown, kb1 | kb2 | kb3);
  bool sold = false;
  for (;;) {
    menupass([&] {
      modebox(n, "Sell", "Cancel");
      goldbox();
      lineup(1u << k, k + 1);
      texts("Are you sure?", nameof(v), descof(v));
      equiprow(c);
      carriedgrid(c);
      slotcursor(s);
    });
    if (input.closed()) return sold;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      n ^= 1;
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      if (n == 0) {
        playeffect(13);
        // Half the price, rounded down: 150 brings 75, 5 brings 2 and 1 brings nothing.
        gaingold(priceof(v) / 2);
        // Carried items must stay without gaps, so those behind move up: selling the first of 1,
        // 5, 3 leaves 5, 3. A worn item's slot is just emptied, because its position says where it
        // is worn.
        if (s >= 6) removeslot(c, s);
        else roster[c].items[s] = 0;
        calcstats();
        sold = true;
      }
      input.close();
    } else {
      closeoridle(input, keys, kb2 | kb3);
    }
  }
}

void sellgrid(int k) {
  playeffect(1);
  int s = 0;
  int c = rosterof(k);
  menuinput input(kb1 | kb3 | kup | kdown | kleft | kright, kb2 | kb3);
  for (;;) {
    // Read anew on each pass: after a sale the cursor stays put, and another item may have moved
    // under it.
    std::uint8_t v = itemof(roster[c].items[s]);
    menupass([&] {
      modebox(1);
      goldbox();
      lineup(1u << k, k + 1);
      texts(pricetext(priceof(v), 2), nameof(v), descof(v));
      equiprow(c);
      carriedgrid(c);
      slotcursor(s);
    });
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kup | kdown | kleft | kright)) {
      s = gridstep(s, keys, 4, 6);
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      // A carried slot counts only below itemcount, whatever it holds. Price 0 is refused, but
      // price 1 may be sold, for 0.
      if (v != 0 && priceof(v) != 0 && (s < 6 || s < roster[c].itemcount)) sellconfirm(k, s);
      else playeffect(12);
    } else {
      closeoridle(input, keys, kb2 | kb3);
    }
  }
}

void sellwho() {
  playeffect(1);
  int k = 0;
  menuinput input(kb1 | kb3 | kleft | kright, kb2 | kb3);
  for (;;) {
    int c = rosterof(k);
    menupass([&] {
      modebox(1);
      goldbox();
      lineup(1u << k, k + 1);
      texts("Sell whose item?", "", "");
      equiprow(c);
      carriedgrid(c);
    });
    if (input.closed()) return;
    unsigned keys = input.keys();
    if (keys & (kleft | kright)) {
      k = wrapstep(k, keys, numchars);
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      sellgrid(k);
    } else {
      closeoridle(input, keys, kb2 | kb3);
    }
  }
}

}  // namespace

void shop(const std::uint8_t (&items)[shoplistsize]) {
  playeffect(1);
  timeranimateflag = 1;
  // A copy is kept because the grid, the member lighting and the purchase all read the offer from
  // shoplist.
  std::memcpy(shoplist, items, sizeof shoplist);
  int k = 0;
  menuinput input(kb1 | kb3 | kup | kdown, kb2 | kb3);
  for (;;) {
    menupass([&] {
      modebox(k);
      goldbox();
      lineup(0, 0);
    });
    // Leaves by break so that the timer state below is reset on the way out.
    if (input.closed()) break;
    unsigned keys = input.keys();
    if (keys & (kup | kdown)) {
      k ^= 1;
      playeffect(0);
      input.acted();
    } else if (keys & kb1) {
      input.acted();
      // An empty party has nobody to buy for or sell from.
      if (numchars <= 0) continue;
      if (k == 0) buygrid();
      else sellwho();
    } else {
      closeoridle(input, keys, kb2 | kb3);
    }
  }
  timeranimateflag = 0;
  pendingticks = 0;
}

}  // namespace kolma
