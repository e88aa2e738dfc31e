// The script variables: number, name, class, width and read-only mark of each, as the
// compiler's lexer knows them and the engine's variable table serves them.
//
// Class 5 variables are scalars (operand valvar, statement opsetvar, opfor), class 6 take
// one index (valvar1, opsetvar1, opfor1), class 7 two (valvar2, opsetvar2). The number is
// the position in the class's table. Read-only variables are refused by the compiler in
// an assignment (a FOR over one is not checked); what the engine does with a write is the
// engine's business.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace bytecode {

enum class varclass : std::uint8_t { scalar = 5, index1 = 6, index2 = 7 };

// What a store keeps: signed widths read back sign-extended, unsigned ones zero-extended;
// computed variables have no storage.
enum class varwidth : std::uint8_t { i32, u32, s8, u8, s16, u16, computed };

struct variable {
  std::uint8_t number;  // within its class
  const char* name;     // as KolmaC spells it, upper case, with the dot of a record field
  varwidth width;
  bool readonly;        // the compiler refuses an assignment
};

using vw = varwidth;  // short forms for the rows below
inline constexpr bool varro = true;
inline constexpr bool varrw = false;

inline constexpr int numscalarvars = 68;
inline constexpr int numindexvars = 60;
inline constexpr int numindex2vars = 3;

// Class 5.
inline constexpr std::array<variable, numscalarvars> scalarvars = {{
    {0, "A", vw::i32, varrw}, {1, "B", vw::i32, varrw}, {2, "C", vw::i32, varrw}, {3, "D", vw::i32, varrw},
    {4, "E", vw::i32, varrw}, {5, "F", vw::i32, varrw}, {6, "G", vw::i32, varrw}, {7, "H", vw::i32, varrw},
    {8, "I", vw::i32, varrw}, {9, "J", vw::i32, varrw}, {10, "K", vw::i32, varrw}, {11, "L", vw::i32, varrw},
    {12, "M", vw::i32, varrw}, {13, "N", vw::i32, varrw}, {14, "O", vw::i32, varrw}, {15, "P", vw::i32, varrw},
    {16, "Q", vw::i32, varrw}, {17, "R", vw::i32, varrw}, {18, "S", vw::i32, varrw}, {19, "T", vw::i32, varrw},
    {20, "U", vw::i32, varrw}, {21, "V", vw::i32, varrw}, {22, "W", vw::i32, varrw}, {23, "X", vw::i32, varrw},
    {24, "Y", vw::i32, varrw}, {25, "Z", vw::i32, varrw},   // the 26 general-purpose variables
    {26, "NUMCHARS", vw::s8, varro},         // party size
    {27, "GP", vw::i32, varrw},              // party gold
    {28, "LOCX", vw::computed, varro},       // leader's pixel x / 16
    {29, "LOCY", vw::computed, varro},       // leader's pixel y / 16
    {30, "TIMER", vw::u32, varrw},           // +1 every timer tick
    {31, "DRAWPARTY", vw::s8, varrw},        // draw the party
    {32, "CAMERATRACKING", vw::s8, varrw},   // camera follows the leader
    {33, "XWIN", vw::i32, varrw},            // camera x
    {34, "YWIN", vw::i32, varrw},            // camera y
    {35, "B1", vw::s8, varrw},               // buttons; a write also writes the key table
    {36, "B2", vw::s8, varrw},
    {37, "B3", vw::s8, varrw},
    {38, "B4", vw::s8, varrw},
    {39, "UP", vw::s8, varrw},               // directions; a write also writes the key table
    {40, "DOWN", vw::s8, varrw},
    {41, "LEFT", vw::s8, varrw},
    {42, "RIGHT", vw::s8, varrw},
    {43, "TIMERANIMATE", vw::u8, varrw},     // the timer animates the tiles
    {44, "FADE", vw::s8, varrw},             // fades are shown
    {45, "LAYER0", vw::s8, varrw},           // draw tile layer 0
    {46, "LAYER1", vw::s8, varrw},           // draw tile layer 1
    {47, "LAYERKC", vw::s8, varrw},          // where the script drawing layer goes
    {48, "QUAKEX", vw::i32, varrw},          // shake amplitude x
    {49, "QUAKEY", vw::i32, varrw},          // shake amplitude y
    {50, "QUAKE", vw::i32, varrw},           // shake the camera
    {51, "SCREENGRADIENT", vw::i32, varrw},  // remap the view through the gradient table
    {52, "PMULTX", vw::u8, varrw},           // parallax multiplier x
    {53, "PMULTY", vw::u8, varrw},           // parallax multiplier y
    {54, "PDIVX", vw::u8, varrw},            // parallax divisor x
    {55, "PDIVY", vw::u8, varrw},            // parallax divisor y
    {56, "VOLUME", vw::u8, varrw},           // music volume 0 to 100
    {57, "PARALLAXC", vw::u8, varrw},        // layer order and parallax mode
    {58, "CANCELFADE", vw::s8, varrw},       // coming fades to skip
    {59, "DRAWENTITIES", vw::s8, varrw},     // draw the map's entities
    {60, "CURZONE", vw::computed, varro},    // zone at the leader's tile
    {61, "TILEB", vw::computed, varro},      // layer-0 tile at the leader's tile
    {62, "TILEF", vw::computed, varro},      // layer-1 tile at the leader's tile
    {63, "FOREGROUNDLOCK", vw::i32, varrw},  // layer 1 scrolls with the camera
    {64, "XWIN1", vw::i32, varrw},           // layer-1 camera x
    {65, "YWIN1", vw::i32, varrw},           // layer-1 camera y
    {66, "LAYER1TRANS", vw::s8, varrw},      // translucency of layer 1
    {67, "LAYERKCTRANS", vw::s8, varrw},     // translucency of the script drawing layer
}};

// Class 6. The index is noted after each row.
inline constexpr std::array<variable, numindexvars> indexvars = {{
    {0, "FLAGS", vw::s16, varrw},               // flag 0 to 15999
    {1, "FACING", vw::computed, varro},         // direction: 1 when the leader faces it
    {2, "CHAR", vw::computed, varro},           // roster number: its party position or 0
    {3, "ITEM", vw::computed, varro},           // item number: 1 when the party holds it
    {4, "VAR", vw::i32, varrw},                 // 0 to 9: call arguments
    {5, "PARTYINDEX", vw::computed, varro},     // party position: its 0-based roster index
    {6, "XP", vw::i32, varro},                  // roster number (1-based) from here to 10
    {7, "CURHP", vw::i32, varrw},
    {8, "MAXHP", vw::i32, varrw},
    {9, "CURMP", vw::i32, varrw},
    {10, "MAXMP", vw::i32, varrw},
    {11, "KEY", vw::s8, varrw},                 // scan code 0 to 127
    {12, "KCDATABUF", vw::s8, varrw},           // byte offset in the script data buffer
    {13, "SPECIALFRAME", vw::u8, varrw},        // entity slot (0-based) from here to 33
    {14, "FACE", vw::u8, varrw},
    {15, "SPEED", vw::u8, varrw},
    {16, "ENTITY.MOVING", vw::u8, varrw},
    {17, "ENTITY.CHRINDEX", vw::u8, varrw},
    {18, "MOVECODE", vw::u8, varrw},
    {19, "ACTIVEMODE", vw::u8, varrw},
    {20, "OBSMODE", vw::u8, varrw},
    {21, "ENTITY.STEP", vw::u16, varrw},
    {22, "ENTITY.DELAY", vw::u16, varrw},
    {23, "ENTITY.LOCX", vw::u16, varrw},        // a write moves the entity to that column
    {24, "ENTITY.LOCY", vw::u16, varrw},        // a write moves the entity to that row
    {25, "ENTITY.X1", vw::u16, varrw},
    {26, "ENTITY.X2", vw::u16, varrw},
    {27, "ENTITY.Y1", vw::u16, varrw},
    {28, "ENTITY.Y2", vw::u16, varrw},
    {29, "ENTITY.FACE", vw::u8, varrw},
    {30, "ENTITY.CHASING", vw::u8, varrw},
    {31, "ENTITY.CHASEDIST", vw::u8, varrw},
    {32, "ENTITY.CHASESPEED", vw::u8, varrw},
    {33, "ENTITY.SCRIPTOFS", vw::i32, varro},
    {34, "ATK", vw::i32, varro},                // roster number (1-based) from here to 42
    {35, "DEF", vw::i32, varro},
    {36, "HIT", vw::i32, varro},
    {37, "DOD", vw::i32, varro},
    {38, "MAG", vw::i32, varro},
    {39, "MGR", vw::i32, varro},
    {40, "REA", vw::i32, varro},
    {41, "MBL", vw::i32, varro},
    {42, "FER", vw::i32, varro},
    {43, "ENEMY.ANIMFRAME", vw::i32, varro},    // enemy slot (1-based) from here to 59
    {44, "ENEMY.CURHP", vw::i32, varrw},
    {45, "ENEMY.MAXHP", vw::i32, varrw},
    {46, "ENEMY.CURMP", vw::i32, varrw},
    {47, "ENEMY.MAXMP", vw::i32, varrw},
    {48, "ENEMY.ATK", vw::i32, varro},
    {49, "ENEMY.DEF", vw::i32, varro},
    {50, "ENEMY.HIT", vw::i32, varro},
    {51, "ENEMY.DOD", vw::i32, varro},
    {52, "ENEMY.MAG", vw::i32, varro},
    {53, "ENEMY.MGR", vw::i32, varro},
    {54, "ENEMY.REA", vw::i32, varro},
    {55, "ENEMY.MBL", vw::i32, varro},
    {56, "ENEMY.FER", vw::i32, varro},
    {57, "ENEMY.GP", vw::i32, varro},
    {58, "ENEMY.EXP", vw::i32, varro},
    {59, "ENEMY.SCRIPT", vw::i32, varrw},
}};

// Class 7.
inline constexpr std::array<variable, numindex2vars> index2vars = {{
    {0, "RANDOM", vw::computed, varro},  // lo, hi: a random number from lo to hi
    {1, "SCREEN", vw::u8, varrw},        // x, y: a pixel of the script drawing layer
    {2, "ITEMS", vw::u16, varrw},        // roster index (0-based), item slot 0 to 23
}};

// The table of a class.
constexpr std::span<const variable> vartable(varclass c) {
  switch (c) {
    case varclass::scalar: return scalarvars;
    case varclass::index1: return indexvars;
    case varclass::index2: return index2vars;
  }
  return {};
}

struct varref {
  varclass cls;
  const variable* var;
};

// The variable of that name (exact, upper case), searched in class 5, 6, then 7; its
// `var` is nullptr when there is none.
varref findvariable(std::string_view name);

}  // namespace bytecode
