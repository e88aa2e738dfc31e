// The built-in routines scripts call by number: name, argument pattern and kind of each.
//
// The argument pattern is one letter per argument in the order they stand in the code:
//   E  an expression (ends with xend)
//   S  a string literal: its bytes and a NUL
//   C  a call list: a count byte c, the first expression, then c more expressions
//      (the count does not include the first one)
//   L  an item list: a count byte c, then c expressions (at least one in the source)
// The compiler's parser and the engine's argument reader both walk this pattern.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bytecode {

inline constexpr char argexpr = 'E';
inline constexpr char argstring = 'S';
inline constexpr char argcalllist = 'C';
inline constexpr char argitemlist = 'L';

enum class builtinkind : std::uint8_t {
  call,     // an ordinary routine: opcall, number, arguments
  ret,      // RETURN: compiled as opend, never as a call; a call of its number does nothing
  refused,  // compiles like any call, but the engine refuses it when it is reached
};

struct builtin {
  std::uint8_t number;  // routine number written after opcall
  const char* name;     // as KolmaC spells it
  const char* args;     // argument pattern (above)
  builtinkind kind;
};

inline constexpr int numbuiltins = 89;

// builtins[n - 1] is routine n.
inline constexpr std::array<builtin, numbuiltins> builtins = {{
    {1, "MAPSWITCH", "SEEE", builtinkind::call},           // map, x, y, nofade
    {2, "WARP", "EEE", builtinkind::call},                 // x, y, nofade
    {3, "ADDCHARACTER", "E", builtinkind::call},           // roster number
    {4, "SOUNDEFFECT", "E", builtinkind::call},            // effect (1-based)
    {5, "GIVEITEM", "E", builtinkind::call},               // item
    {6, "TEXT", "ESSS", builtinkind::call},                // portrait, three lines
    {7, "ALTERFTILE", "EEEE", builtinkind::call},          // x, y, tile, obs
    {8, "ALTERBTILE", "EEEE", builtinkind::call},          // x, y, tile, obs
    {9, "FAKEBATTLE", "", builtinkind::call},              //
    {10, "RETURN", "", builtinkind::ret},                  // written as opend
    {11, "PLAYMUSIC", "S", builtinkind::call},             // module file
    {12, "STOPMUSIC", "", builtinkind::call},              //
    {13, "HEALALL", "", builtinkind::call},                //
    {14, "ALTERPARALLAX", "EEE", builtinkind::call},       // mode, mult, div
    {15, "FADEIN", "E", builtinkind::call},                // ticks
    {16, "FADEOUT", "E", builtinkind::call},               // ticks
    {17, "REMOVECHARACTER", "E", builtinkind::call},       // roster number
    {18, "BANNER", "SE", builtinkind::call},               // text, time
    {19, "ENFORCEANIMATION", "", builtinkind::call},       //
    {20, "WAITKEYUP", "", builtinkind::call},              //
    {21, "DESTROYITEM", "EE", builtinkind::call},          // item, character
    {22, "PROMPT", "ESSSESS", builtinkind::call},          // portrait, 3 lines, flag, 2 options
    {23, "CHAINEVENT", "C", builtinkind::call},            // event, VAR values
    {24, "CALLEVENT", "C", builtinkind::call},             // event, VAR values
    {25, "HEAL", "EE", builtinkind::call},                 // record, amount
    {26, "EARTHQUAKE", "EEE", builtinkind::call},          // xamp, yamp, ticks
    {27, "SAVEMENU", "", builtinkind::call},               //
    {28, "ENABLESAVE", "", builtinkind::call},             //
    {29, "DISABLESAVE", "", builtinkind::call},            //
    {30, "REVIVECHAR", "E", builtinkind::call},            // record
    {31, "RESTOREMP", "EE", builtinkind::call},            // record, amount
    {32, "REDRAW", "", builtinkind::call},                 //
    {33, "STEXT", "ESSS", builtinkind::call},              // portrait, three lines
    {34, "DISABLEMENU", "", builtinkind::call},            //
    {35, "ENABLEMENU", "", builtinkind::call},             //
    {36, "WAIT", "E", builtinkind::call},                  // ticks
    {37, "SETFACE", "EE", builtinkind::call},              // entity (1-based), facing
    {38, "MAPPALETTEGRADIENT", "EEEE", builtinkind::call},  // lo, hi, invert, which
    {39, "BOXFADEOUT", "E", builtinkind::call},            // ticks
    {40, "BOXFADEIN", "E", builtinkind::call},             // ticks
    {41, "GIVEGP", "E", builtinkind::call},                // amount
    {42, "TAKEGP", "E", builtinkind::call},                // amount
    {43, "CHANGEZONE", "EEE", builtinkind::call},          // x, y, zone
    {44, "GETITEM", "EE", builtinkind::call},              // character, item
    {45, "FORCEEQUIP", "EE", builtinkind::call},           // character, item
    {46, "GIVEXP", "EE", builtinkind::call},               // character, amount
    {47, "SHOP", "L", builtinkind::call},                  // items
    {48, "PALETTEMORPH", "EEEEE", builtinkind::call},      // r, g, b, percent, intensity
    {49, "CHANGECHR", "ES", builtinkind::call},            // character, CHR file
    {50, "READCONTROLS", "", builtinkind::call},           //
    {51, "KCPUTPCX", "SEE", builtinkind::call},            // file, x, y
    {52, "HOOKTIMER", "E", builtinkind::call},             // event
    {53, "HOOKRETRACE", "E", builtinkind::call},           // event
    {54, "KCLOADPCX", "SE", builtinkind::call},            // file, offset
    {55, "KCBLITIMAGE", "EEEEE", builtinkind::call},       // x, y, w, h, offset
    {56, "PLAYFLI", "S", builtinkind::refused},            // file
    {57, "KCCLEAR", "", builtinkind::call},                //
    {58, "KCCLEARREGION", "EEEE", builtinkind::call},      // x1, y1, x2, y2
    {59, "KCTEXT", "EES", builtinkind::call},              // x, y, text
    {60, "KCTBLITIMAGE", "EEEEE", builtinkind::call},      // x, y, w, h, offset
    {61, "EXIT", "", builtinkind::call},                   //
    {62, "QUIT", "S", builtinkind::call},                  // message
    {63, "KCCENTERTEXT", "ES", builtinkind::call},         // y, text
    {64, "RESETTIMER", "", builtinkind::call},             //
    {65, "KCBLITTILE", "EEE", builtinkind::call},          // x, y, tile
    {66, "SYS_CLEARSCREEN", "", builtinkind::call},        //
    {67, "SYS_DISPLAYPCX", "S", builtinkind::call},        // file
    {68, "OLDSTARTUPMENU", "", builtinkind::call},         //
    {69, "VGADUMP", "", builtinkind::call},                //
    {70, "NEWGAME", "S", builtinkind::call},               // map
    {71, "LOADMENU", "", builtinkind::call},               //
    {72, "DELAY", "E", builtinkind::call},                 // ticks
    {73, "PARTYMOVE", "S", builtinkind::call},             // movement
    {74, "ENTITYMOVE", "ES", builtinkind::call},           // entity, movement
    {75, "AUTOON", "", builtinkind::call},                 //
    {76, "AUTOOFF", "", builtinkind::call},                //
    {77, "ENTITYMOVESCRIPT", "EE", builtinkind::call},     // entity, script
    {78, "KCTEXTNUM", "EEE", builtinkind::call},           // x, y, number
    {79, "KCLOADRAW", "SEEE", builtinkind::call},          // file, bufoffset, fileoffset, length
    {80, "KCRECT", "EEEEE", builtinkind::call},            // x1, y1, x2, y2, colour
    {81, "KCCOLORTEXT", "EEES", builtinkind::call},        // x, y, colour, text
    {82, "KCCOLORTEXTNUM", "EEEE", builtinkind::call},     // x, y, number, colour
    {83, "CALLEFFECT", "C", builtinkind::call},            // script, VAR values
    {84, "CALLSTARTUP", "C", builtinkind::call},           // script, VAR values
    {85, "CALLENEMY", "C", builtinkind::call},             // script, VAR values
    {86, "GETENEMY", "EE", builtinkind::call},             // slot, enemy
    {87, "CYCLEENEMYANIM", "E", builtinkind::call},        // slot
    {88, "KCENEMYNAME", "EEE", builtinkind::call},         // x, y, slot
    {89, "KCDRAWENEMY", "EEEE", builtinkind::call},        // x, y, slot, frame
}};

// Routine n (1 to 89), or nullptr.
constexpr const builtin* builtinbynumber(int n) {
  return n >= 1 && n <= numbuiltins ? &builtins[static_cast<std::size_t>(n - 1)] : nullptr;
}

// The routine of that name (exact, upper-case), or nullptr.
const builtin* findbuiltin(std::string_view name);

// Named routine numbers the engine refers to directly.
inline constexpr std::uint8_t bireturn = 10;
inline constexpr std::uint8_t biplayfli = 56;
inline constexpr std::uint8_t biexit = 61;
inline constexpr std::uint8_t biquit = 62;

}  // namespace bytecode
