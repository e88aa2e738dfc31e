// The built-in dispatcher: one handler per routine number, and the routines of script
// flow that leave the map loop or the program.
#include "engine/builtins.h"

#include <array>
#include <string>
#include <utility>

#include "bytecode/builtins.h"
#include "engine/controls.h"
#include "engine/dialogueroutines.h"
#include "engine/enemies.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/maproutines.h"
#include "engine/partyitemroutines.h"
#include "engine/partymove.h"
#include "engine/partyroutines.h"
#include "engine/scriptdraw.h"
#include "engine/startup.h"
#include "engine/textroutines.h"
#include "engine/worldroutines.h"

namespace kolma {

namespace {

using handler = void (*)();

[[noreturn]] void unknown() { fatal("*error* Unknown library function in KC code"); }

void nothing() {}

// A routine whose behaviour is not in the engine yet: its arguments are read as for any
// call, then the engine stops and says which routine the script needed.
template <int n>
void notbuilt() {
  skipbuiltinargs(n);
  fatal(std::string("*error* Library function ") + bytecode::builtins[n - 1].name +
        " is not available in this engine");
}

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

template <std::size_t... i>
constexpr std::array<handler, bytecode::numbuiltins> allnotbuilt(std::index_sequence<i...>) {
  return {&notbuilt<static_cast<int>(i) + 1>...};
}

struct builtroutine {
  std::uint8_t number;
  handler run;
};

// The routines the engine runs; every other number stops at notbuilt.
constexpr builtroutine built[] = {
    {bytecode::bireturn, nothing},  // RETURN is never compiled as a call
    {bytecode::biplayfli, unknown},  // PLAYFLI: compiled, but the engine has no such routine
    {bytecode::biexit, exitroutine},
    {bytecode::biquit, quitroutine},
    {19, enforceanimationroutine},  // ENFORCEANIMATION
    {50, readcontrols},             // READCONTROLS
    // Maps, the world, the picture, script flow and sound.
    {1, mapswitchroutine},            // MAPSWITCH
    {2, warproutine},                 // WARP
    {4, soundeffectroutine},          // SOUNDEFFECT
    {7, alterftileroutine},           // ALTERFTILE
    {8, alterbtileroutine},           // ALTERBTILE
    {11, playmusicroutine},           // PLAYMUSIC
    {12, stopmusicroutine},           // STOPMUSIC
    {14, alterparallaxroutine},       // ALTERPARALLAX
    {15, fadeinroutine},              // FADEIN
    {16, fadeoutroutine},             // FADEOUT
    {23, chaineventroutine},          // CHAINEVENT
    {24, calleventroutine},           // CALLEVENT
    {26, earthquakeroutine},          // EARTHQUAKE
    {27, savemenuroutine},            // SAVEMENU
    {28, enablesaveroutine},          // ENABLESAVE
    {29, disablesaveroutine},         // DISABLESAVE
    {32, redrawroutine},              // REDRAW
    {34, disablemenuroutine},         // DISABLEMENU
    {35, enablemenuroutine},          // ENABLEMENU
    {36, waitroutine},                // WAIT
    {37, setfaceroutine},             // SETFACE
    {38, mappalettegradientroutine},  // MAPPALETTEGRADIENT
    {39, boxfadeoutroutine},          // BOXFADEOUT
    {40, boxfadeinroutine},           // BOXFADEIN
    {43, changezoneroutine},          // CHANGEZONE
    {48, palettemorphroutine},        // PALETTEMORPH
    {52, hooktimerroutine},           // HOOKTIMER
    {53, hookretraceroutine},         // HOOKRETRACE
    {64, resettimerroutine},          // RESETTIMER
    {68, oldstartupmenuroutine},      // OLDSTARTUPMENU
    {70, newgameroutine},             // NEWGAME
    {71, loadmenuroutine},            // LOADMENU
    {72, delayroutine},               // DELAY
    {75, autoonroutine},              // AUTOON
    {76, autooffroutine},             // AUTOOFF
    {83, calleffectroutine},          // CALLEFFECT
    {84, callstartuproutine},         // CALLSTARTUP
    {85, callenemyroutine},           // CALLENEMY
    // The script drawing layer, its pictures, and the enemy slots.
    {51, kcputpcxroutine},         // KCPUTPCX
    {54, kcloadpcxroutine},        // KCLOADPCX
    {55, kcblitimageroutine},      // KCBLITIMAGE
    {57, kcclearroutine},          // KCCLEAR
    {58, kcclearregionroutine},    // KCCLEARREGION
    {60, kctblitimageroutine},     // KCTBLITIMAGE
    {65, kcblittileroutine},       // KCBLITTILE
    {66, sysclearscreenroutine},   // SYS_CLEARSCREEN
    {67, sysdisplaypcxroutine},    // SYS_DISPLAYPCX
    {69, vgadumproutine},          // VGADUMP
    {79, kcloadrawroutine},        // KCLOADRAW
    {80, kcrectroutine},           // KCRECT
    {86, getenemyroutine},         // GETENEMY
    {87, cycleenemyanimroutine},   // CYCLEENEMYANIM
    {89, kcdrawenemyroutine},      // KCDRAWENEMY
    {59, kctextroutine},           // KCTEXT
    {63, kccentertextroutine},     // KCCENTERTEXT
    {78, kctextnumroutine},        // KCTEXTNUM
    {81, kccolortextroutine},      // KCCOLORTEXT
    {82, kccolortextnumroutine},   // KCCOLORTEXTNUM
    {88, kcenemynameroutine},      // KCENEMYNAME
    {9, fakebattleroutine},        // FAKEBATTLE
    // Boxes that wait for the player, the party, items and gold.
    {5, giveitemroutine},          // GIVEITEM
    {13, healallroutine},          // HEALALL
    {17, removecharacterroutine},  // REMOVECHARACTER
    {18, bannerroutine},           // BANNER
    {20, waitkeyuproutine},        // WAITKEYUP
    {21, destroyitemroutine},      // DESTROYITEM
    {22, promptroutine},           // PROMPT
    {25, healroutine},             // HEAL
    {30, revivecharroutine},       // REVIVECHAR
    {31, restoremproutine},        // RESTOREMP
    {33, stextroutine},            // STEXT
    {41, givegproutine},           // GIVEGP
    {42, takegproutine},           // TAKEGP
    {44, getitemroutine},          // GETITEM
    {45, forceequiproutine},       // FORCEEQUIP
    {46, givexproutine},           // GIVEXP
    {47, shoproutine},             // SHOP
    {49, changechrroutine},        // CHANGECHR
    // Dialogue boxes and the party.
    {3, addcharacterroutine},  // ADDCHARACTER
    {6, textroutine},          // TEXT
    // Scripted walks.
    {73, partymoveroutine},         // PARTYMOVE
    {74, entitymoveroutine},        // ENTITYMOVE
    {77, entitymovescriptroutine},  // ENTITYMOVESCRIPT
};

constexpr std::array<handler, bytecode::numbuiltins> notbuilttable =
    allnotbuilt(std::make_index_sequence<bytecode::numbuiltins>{});

constexpr std::array<handler, bytecode::numbuiltins> makehandlers() {
  auto table = notbuilttable;
  for (const builtroutine& r : built) table[r.number - 1] = r.run;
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

bool builtinavailable(std::uint8_t n) {
  return n >= 1 && n <= bytecode::numbuiltins && handlers[n - 1] != notbuilttable[n - 1];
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
