// The movement-text reader and runmovescript.
#include "engine/movescript.h"

#include "engine/buffers.h"
#include "engine/entity.h"
#include "engine/entityio.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/mapentities.h"
#include "engine/mapfile.h"
#include "engine/playermove.h"
#include "engine/scriptfile.h"

namespace kolma {

namespace {

// The bytes are looked up anew at each read, so a position stays valid as a kind and an offset
// even when a load puts another text in the same place.
const std::uint8_t* textbytes(scripttext text) {
  switch (text) {
    case scripttext::movement: return buffers.movementtext.data();
    case scripttext::mapcode: return mapscripts.code();
    case scripttext::startup: return startupscripts.code();
    case scripttext::effects: return effectscripts.code();
    case scripttext::enemies: return enemyscripts.code();
  }
  return nullptr;
}

// A position past the end of every text: it reads as the end byte.
constexpr std::uint32_t nowhere = (1u << 28) - 1;

// The low 28 bits stop at nowhere, since one more increment would carry into the bits above them.
// Reading on past the end therefore keeps giving 0.
std::uint8_t nextbyte(entity& e) {
  std::uint8_t b = movetextbyte(e.scriptofs);
  if ((e.scriptofs & nowhere) < nowhere) ++e.scriptofs;
  return b;
}

}  // namespace

// The count comes from the loaded map and the table has a fixed size, so n must pass both limits
// before it indexes movescriptofs.
std::uint32_t mapscriptstart(std::uint32_t n) {
  if (n >= maptables.movescriptcount || n >= maxmovescripts) return nowhere;
  return encodescriptofs({scripttext::movement, maptables.movescriptofs[n]});
}

// The running script is recognised by comparing codebase with the address of each block; codeptr
// is then the offset within that block.
std::uint32_t codetextposition() {
  const std::pair<const scriptblock*, scripttext> blocks[] = {
      {&mapscripts, scripttext::mapcode},
      {&startupscripts, scripttext::startup},
      {&effectscripts, scripttext::effects},
      {&enemyscripts, scripttext::enemies},
  };
  for (const auto& [block, text] : blocks)
    if (codebase == block) return encodescriptofs({text, codeptr});
  return nowhere;
}

// The offset is checked against the text's present size at every read, because a stored position
// can outlive the text it was made for.
std::uint8_t movetextbyte(std::uint32_t scriptofs) {
  std::optional<scriptposition> p = decodescriptofs(scriptofs);
  if (!p) return 0;
  const std::uint8_t* text = textbytes(p->text);
  if (!text || p->offset >= scripttextsize(p->text)) return 0;
  return text[p->offset];
}

void skipspaces(int slot) {
  entity& e = entityslots[slot];
  while (movetextbyte(e.scriptofs) == ' ') nextbyte(e);
}

// Without digits the number is 0. For "259" the value goes 2, 25, then 259 & 255 = 3; masking at
// each digit gives the same result as masking the whole number.
void readmovenumber(int slot) {
  skipspaces(slot);
  entity& e = entityslots[slot];
  // Every digit counts, kept modulo 256: a long number cannot overflow.
  unsigned value = 0;
  // The loop peeks before it consumes, so the letter after the number is left for the next parse.
  for (std::uint8_t b = movetextbyte(e.scriptofs); b >= '0' && b <= '9'; b = movetextbyte(e.scriptofs)) {
    value = (value * 10 + (b - '0')) & 255;
    nextbyte(e);
  }
  e.movearg = static_cast<std::uint8_t>(value);
}

void parsemovescript(int slot) {
  skipspaces(slot);
  entity& e = entityslots[slot];
  std::uint8_t b = nextbyte(e);
  // Indexed by command code minus 1. The \0 in the middle only holds the place of moveend, which
  // the end byte selects above the search.
  static constexpr char letters[] = "UDLRSW\0CBXYFZ";
  // movecmd stays moveend instead of 0, so runmovescript does not parse again even if movecode is
  // set back to 4.
  if (b == 0) {
    e.movecode = 0;
    e.movecmd = moveend;
    e.movearg = 0;
    e.scriptofs = 0;
    return;
  }
  for (int code = 1; code <= moveframe; ++code) {
    if (code == moveend || letters[code - 1] != static_cast<char>(b)) continue;
    e.movecmd = static_cast<std::uint8_t>(code);
    if (code == moverestart)
      e.movearg = 0;
    else
      readmovenumber(slot);
    return;
  }
  fatal("Invalid entity movement script.");
}

namespace {

// A step of a movement command. On the party's walk the followers walk behind each step
// of the leader that starts.
void movestep(int slot, bool party, void (*step)(int slot)) {
  step(slot);
  if (!party || !stepdone) return;
  pushtrail(entityslots[slot].moving);
  startfollowers();
}

}  // namespace

void runmovecommand(int slot, bool party) {
  entity& e = entityslots[slot];
  switch (e.movecmd) {
    case moveup:
    case movedown:
    case moveleft:
    case moveright: {
      static void (*const steps[])(int) = {stepup, stepdown, stepleft, stepright};
      movestep(slot, party, steps[e.movecmd - moveup]);
      if (stepdone) --e.movearg;
      break;
    }
    case movespeed:
      e.speed = e.movearg;
      e.movearg = 0;
      break;
    case movewait: --e.movearg; break;
    case moveend:
      if (party) {
        e.scriptofs = 0;
        e.movecmd = 0;
      }
      return;
    case moveevent: {
      if (party) fatal("Script spawning not supported in PartyMove.");
      // Figures move while a script waits (WAIT, PARTYMOVE, a text box, the timer's
      // event): the event keeps that script's place, as a nearness trigger does. The
      // command is done before the event runs, so that an event that waits lets this
      // figure read its next command instead of running the event again.
      auto n = e.movearg;
      e.movearg = 0;
      e.movecmd = 0;
      runhookevent(n);
      return;
    }
    case moverestart:
      if (party) fatal("Looping not supported in PartyMove.");
      e.scriptofs = mapscriptstart(e.movescript);
      e.movearg = 0;
      break;
    case movetocolumn:
      if (e.locx < e.movearg) movestep(slot, party, stepright);
      if (e.locx > e.movearg) movestep(slot, party, stepleft);
      if (e.locx == e.movearg) e.movearg = 0;
      break;
    case movetorow:
      if (e.locy < e.movearg) movestep(slot, party, stepdown);
      if (e.locy > e.movearg) movestep(slot, party, stepup);
      if (e.locy == e.movearg) e.movearg = 0;
      break;
    case moveface:
      e.facing = e.movearg;
      e.movearg = 0;
      break;
    case moveframe:
      e.specialframe = e.movearg;
      e.movearg = 0;
      break;
  }
  if (e.movearg == 0) e.movecmd = 0;
}

// A fresh command is parsed and acted on in the same update, so W5 takes five updates and not six.
void runmovescript(int slot) {
  entity& e = entityslots[slot];
  if (e.scriptofs == 0) e.scriptofs = mapscriptstart(e.movescript);
  if (e.movecmd == 0) parsemovescript(slot);
  runmovecommand(slot, false);
}

void endmapcodemovements() {
  // Texts of the other kinds keep running, as do figures in other slots.
  for (int slot : {0, 1, 2, 3, 4, 95, 96, 97, 98, 99}) {
    entity& e = entityslots[slot];
    std::optional<scriptposition> p = decodescriptofs(e.scriptofs);
    if (!p || p->text != scripttext::mapcode) continue;
    if (e.movecode == 4) e.movecode = 0;
    e.movecmd = 0;
    e.movearg = 0;
    e.scriptofs = 0;
  }
}

}  // namespace kolma
