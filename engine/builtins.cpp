// The built-in dispatcher: one handler per routine, found by its name in the shared table,
// and the routines of script flow that leave the map loop or the program.
#include "engine/builtins.h"

#include <array>
#include <string_view>

#include "bytecode/builtins.h"
#include "engine/controls.h"
#include "engine/dialogueroutines.h"
#include "engine/enemies.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/partyitemroutines.h"
#include "engine/partymove.h"
#include "engine/scriptdraw.h"
#include "engine/startup.h"
#include "engine/worldroutines.h"

namespace kolma {

namespace {

using handler = void (*)();

[[noreturn]] void unknown() { fatal("*error* Unknown library function in KC code"); }

void nothing() {}

// EXIT: the calling block ends, and the map loop after its next tick.
void exitroutine() {
  leaveflag = 1;
  stopscript = 1;
}

// QUIT(message): the message, as much as the token buffer holds, is the exit message.
void quitroutine() {
  grabstring(tokenbuf, tokenbufsize);
  fatal(tokenbuf);
}

struct builtroutine {
  std::string_view name;  // as in the routine table
  handler run;
};

// The handler of each routine of the shared table, by the routine's name.
constexpr builtroutine built[] = {
    {"RETURN", nothing},  // never compiled as a call
    {"PLAYFLI", unknown},  // compiled, but the engine has no such routine
    {"EXIT", exitroutine},
    {"QUIT", quitroutine},
    {"ENFORCEANIMATION", enforceanimationroutine},
    {"READCONTROLS", readcontrols},
    // Maps, the world, the picture, script flow and sound.
    {"MAPSWITCH", mapswitchroutine},
    {"WARP", warproutine},
    {"SOUNDEFFECT", soundeffectroutine},
    {"ALTERFTILE", alterftileroutine},
    {"ALTERBTILE", alterbtileroutine},
    {"PLAYMUSIC", playmusicroutine},
    {"STOPMUSIC", stopmusicroutine},
    {"ALTERPARALLAX", alterparallaxroutine},
    {"FADEIN", fadeinroutine},
    {"FADEOUT", fadeoutroutine},
    {"CHAINEVENT", chaineventroutine},
    {"CALLEVENT", calleventroutine},
    {"EARTHQUAKE", earthquakeroutine},
    {"SAVEMENU", savemenuroutine},
    {"ENABLESAVE", enablesaveroutine},
    {"DISABLESAVE", disablesaveroutine},
    {"REDRAW", redrawroutine},
    {"DISABLEMENU", disablemenuroutine},
    {"ENABLEMENU", enablemenuroutine},
    {"WAIT", waitroutine},
    {"SETFACE", setfaceroutine},
    {"MAPPALETTEGRADIENT", mappalettegradientroutine},
    {"BOXFADEOUT", boxfadeoutroutine},
    {"BOXFADEIN", boxfadeinroutine},
    {"CHANGEZONE", changezoneroutine},
    {"PALETTEMORPH", palettemorphroutine},
    {"HOOKTIMER", hooktimerroutine},
    {"HOOKRETRACE", hookretraceroutine},
    {"RESETTIMER", resettimerroutine},
    {"OLDSTARTUPMENU", oldstartupmenuroutine},
    {"NEWGAME", newgameroutine},
    {"LOADMENU", loadmenuroutine},
    {"DELAY", delayroutine},
    {"AUTOON", autoonroutine},
    {"AUTOOFF", autooffroutine},
    {"CALLEFFECT", calleffectroutine},
    {"CALLSTARTUP", callstartuproutine},
    {"CALLENEMY", callenemyroutine},
    // The script drawing layer, its pictures, and the enemy slots.
    {"KCPUTPCX", kcputpcxroutine},
    {"KCLOADPCX", kcloadpcxroutine},
    {"KCBLITIMAGE", kcblitimageroutine},
    {"KCCLEAR", kcclearroutine},
    {"KCCLEARREGION", kcclearregionroutine},
    {"KCTBLITIMAGE", kctblitimageroutine},
    {"KCBLITTILE", kcblittileroutine},
    {"SYS_CLEARSCREEN", sysclearscreenroutine},
    {"SYS_DISPLAYPCX", sysdisplaypcxroutine},
    {"VGADUMP", vgadumproutine},
    {"KCLOADRAW", kcloadrawroutine},
    {"KCRECT", kcrectroutine},
    {"GETENEMY", getenemyroutine},
    {"CYCLEENEMYANIM", cycleenemyanimroutine},
    {"KCDRAWENEMY", kcdrawenemyroutine},
    {"KCTEXT", kctextroutine},
    {"KCCENTERTEXT", kccentertextroutine},
    {"KCTEXTNUM", kctextnumroutine},
    {"KCCOLORTEXT", kccolortextroutine},
    {"KCCOLORTEXTNUM", kccolortextnumroutine},
    {"KCENEMYNAME", kcenemynameroutine},
    {"FAKEBATTLE", fakebattleroutine},
    // Boxes that wait for the player, the party, items and gold.
    {"GIVEITEM", giveitemroutine},
    {"HEALALL", healallroutine},
    {"REMOVECHARACTER", removecharacterroutine},
    {"BANNER", bannerroutine},
    {"WAITKEYUP", waitkeyuproutine},
    {"DESTROYITEM", destroyitemroutine},
    {"PROMPT", promptroutine},
    {"HEAL", healroutine},
    {"REVIVECHAR", revivecharroutine},
    {"RESTOREMP", restoremproutine},
    {"STEXT", stextroutine},
    {"GIVEGP", givegproutine},
    {"TAKEGP", takegproutine},
    {"GETITEM", getitemroutine},
    {"FORCEEQUIP", forceequiproutine},
    {"GIVEXP", givexproutine},
    {"SHOP", shoproutine},
    {"CHANGECHR", changechrroutine},
    // Dialogue boxes and the party.
    {"ADDCHARACTER", addcharacterroutine},
    {"TEXT", textroutine},
    // Scripted walks.
    {"PARTYMOVE", partymoveroutine},
    {"ENTITYMOVE", entitymoveroutine},
    {"ENTITYMOVESCRIPT", entitymovescriptroutine},
};

// How many rows of `built` carry the name.
constexpr int handlercount(std::string_view name) {
  int n = 0;
  for (const builtroutine& r : built) n += r.name == name;
  return n;
}

constexpr bool onehandlereach() {
  for (const bytecode::builtin& b : bytecode::builtins)
    if (handlercount(b.name) != 1) return false;
  for (const builtroutine& r : built)
    if (bytecode::builtinnumberof(r.name) == 0) return false;
  return true;
}
static_assert(onehandlereach(), "every routine of the shared table has exactly one handler here, "
                                "and every handler a routine");

constexpr std::array<handler, bytecode::numbuiltins> makehandlers() {
  std::array<handler, bytecode::numbuiltins> table{};
  for (const builtroutine& r : built) table[static_cast<std::size_t>(bytecode::builtinnumberof(r.name) - 1)] = r.run;
  return table;
}

constexpr std::array<handler, bytecode::numbuiltins> handlers = makehandlers();

}  // namespace

bool builtinsargsonly = false;

void callbuiltin(std::uint8_t n) {
  if (n < 1 || n > bytecode::numbuiltins) unknown();
  if (builtinsargsonly && n != bytecode::bireturn && n != bytecode::biplayfli &&
      n != bytecode::biexit && n != bytecode::biquit) {
    skipbuiltinargs(n);
    return;
  }
  handlers[n - 1]();
}

void skipbuiltinargs(std::uint8_t n) {
  const bytecode::builtin* b = bytecode::builtinbynumber(n);
  if (!b) return;
  for (const char* p = b->args; *p; ++p) {
    switch (*p) {
      case bytecode::argexpr: evalexpr(); break;
      case bytecode::argstring: grabcodestring(); break;
      case bytecode::argcalllist: {
        int count = grabbyte();
        evalexpr();
        for (int i = 0; i < count; ++i) evalexpr();
        break;
      }
      case bytecode::argitemlist: {
        int count = grabbyte();
        for (int i = 0; i < count; ++i) evalexpr();
        break;
      }
    }
  }
}

}  // namespace kolma
