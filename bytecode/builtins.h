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
  std::uint8_t number;   // routine number written after opcall
  const char* name;      // as KolmaC spells it
  const char* args;      // argument pattern (above)
  builtinkind kind;
  const char* argnames;  // the reference's name for each letter of the pattern, comma separated
  const char* does;      // what it does, in a line: the text of the KolmaC reference
};

// builtins[n - 1] is routine n. A new routine is a row here and a handler in the engine's
// handler table, which refuses to compile without one; the reference is written from this.
inline constexpr auto builtins = std::to_array<builtin>({
    {1, "MAPSWITCH", "SEEE", builtinkind::call, "map, x, y, nofade",
     "Loads another map and puts the party at (x, y); fades unless nofade."},
    {2, "WARP", "EEE", builtinkind::call, "x, y, nofade",
     "Moves the party to (x, y) on the same map; fades unless nofade."},
    {3, "ADDCHARACTER", "E", builtinkind::call, "character",
     "Adds a roster character to the party."},
    {4, "SOUNDEFFECT", "E", builtinkind::call, "effect",
     "Plays a sound effect of MAIN.SFX (counted from 1)."},
    {5, "GIVEITEM", "E", builtinkind::call, "item",
     "Gives the party an item."},
    {6, "TEXT", "ESSS", builtinkind::call, "portrait, line1, line2, line3",
     "Shows a text box of three lines with a portrait and waits for a key."},
    {7, "ALTERFTILE", "EEEE", builtinkind::call, "x, y, tile, obs",
     "Changes the foreground tile of a cell and whether it blocks."},
    {8, "ALTERBTILE", "EEEE", builtinkind::call, "x, y, tile, obs",
     "Changes the background tile of a cell and whether it blocks."},
    {9, "FAKEBATTLE", "", builtinkind::call, "",
     "A token fight against the loaded enemies."},
    {10, "RETURN", "", builtinkind::ret, "",
     "Ends the script (written as the end byte, never as a call)."},
    {11, "PLAYMUSIC", "S", builtinkind::call, "file",
     "Starts a music module."},
    {12, "STOPMUSIC", "", builtinkind::call, "",
     "Stops the music."},
    {13, "HEALALL", "", builtinkind::call, "",
     "Heals the whole party fully."},
    {14, "ALTERPARALLAX", "EEE", builtinkind::call, "mode, mult, div",
     "Sets the parallax of the map's layers."},
    {15, "FADEIN", "E", builtinkind::call, "ticks",
     "Fades the screen in over the ticks."},
    {16, "FADEOUT", "E", builtinkind::call, "ticks",
     "Fades the screen out over the ticks."},
    {17, "REMOVECHARACTER", "E", builtinkind::call, "character",
     "Takes a character out of the party."},
    {18, "BANNER", "SE", builtinkind::call, "text, time",
     "Shows a line of text in a small box for a while, or until a button."},
    {19, "ENFORCEANIMATION", "", builtinkind::call, "",
     "Reads the tile set's pixels and animations again."},
    {20, "WAITKEYUP", "", builtinkind::call, "",
     "Waits until every key is released."},
    {21, "DESTROYITEM", "EE", builtinkind::call, "item, character",
     "Takes an item away from a character (0: from every character)."},
    {22, "PROMPT", "ESSSESS", builtinkind::call, "portrait, line1, line2, line3, flag, option1, option2",
     "A text box with a choice of two options; the answer goes to a variable."},
    {23, "CHAINEVENT", "C", builtinkind::call, "event, values...",
     "Goes on with another event instead of this one, passing values."},
    {24, "CALLEVENT", "C", builtinkind::call, "event, values...",
     "Runs another event of the map and comes back, passing values."},
    {25, "HEAL", "EE", builtinkind::call, "record, amount",
     "Heals a party member by the amount."},
    {26, "EARTHQUAKE", "EEE", builtinkind::call, "xamp, yamp, ticks",
     "Shakes the view for the ticks."},
    {27, "SAVEMENU", "", builtinkind::call, "",
     "Opens the save-game menu."},
    {28, "ENABLESAVE", "", builtinkind::call, "",
     "Allows saving."},
    {29, "DISABLESAVE", "", builtinkind::call, "",
     "Forbids saving."},
    {30, "REVIVECHAR", "E", builtinkind::call, "record",
     "Brings a fallen party member back."},
    {31, "RESTOREMP", "EE", builtinkind::call, "record, amount",
     "Gives a party member magic points back."},
    {32, "REDRAW", "", builtinkind::call, "",
     "Draws the map view again."},
    {33, "STEXT", "ESSS", builtinkind::call, "portrait, line1, line2, line3",
     "A text box like TEXT whose lines appear a character a tick."},
    {34, "DISABLEMENU", "", builtinkind::call, "",
     "Forbids the party menu."},
    {35, "ENABLEMENU", "", builtinkind::call, "",
     "Allows the party menu."},
    {36, "WAIT", "E", builtinkind::call, "ticks",
     "Waits the ticks while the map, its entities and animations go on."},
    {37, "SETFACE", "EE", builtinkind::call, "entity, facing",
     "Turns an entity (counted from 1) to a facing."},
    {38, "MAPPALETTEGRADIENT", "EEEE", builtinkind::call, "lo, hi, invert, which",
     "Builds a colour gradient table for the view."},
    {39, "BOXFADEOUT", "E", builtinkind::call, "ticks",
     "Fades the text box out."},
    {40, "BOXFADEIN", "E", builtinkind::call, "ticks",
     "Fades the text box in."},
    {41, "GIVEGP", "E", builtinkind::call, "amount",
     "Gives the party gold."},
    {42, "TAKEGP", "E", builtinkind::call, "amount",
     "Takes gold from the party."},
    {43, "CHANGEZONE", "EEE", builtinkind::call, "x, y, zone",
     "Changes the zone of a cell."},
    {44, "GETITEM", "EE", builtinkind::call, "character, item",
     "Gives a character an item."},
    {45, "FORCEEQUIP", "EE", builtinkind::call, "character, item",
     "Makes a character wear an item."},
    {46, "GIVEXP", "EE", builtinkind::call, "character, amount",
     "Gives a character experience."},
    {47, "SHOP", "L", builtinkind::call, "items...",
     "Opens a shop that sells the items."},
    {48, "PALETTEMORPH", "EEEEE", builtinkind::call, "r, g, b, percent, intensity",
     "Tints the palette towards a colour."},
    {49, "CHANGECHR", "ES", builtinkind::call, "character, file",
     "Gives a character another sprite sheet."},
    {50, "READCONTROLS", "", builtinkind::call, "",
     "Reads the keys and the joystick into the control variables."},
    {51, "KCPUTPCX", "SEE", builtinkind::call, "file, x, y",
     "Draws a PCX picture on the script's drawing layer."},
    {52, "HOOKTIMER", "E", builtinkind::call, "event",
     "Runs an event at every timer tick (0: none)."},
    {53, "HOOKRETRACE", "E", builtinkind::call, "event",
     "Runs an event at every frame (0: none)."},
    {54, "KCLOADPCX", "SE", builtinkind::call, "file, offset",
     "Loads a PCX picture into the image buffer."},
    {55, "KCBLITIMAGE", "EEEEE", builtinkind::call, "x, y, w, h, offset",
     "Draws part of the image buffer on the drawing layer."},
    {56, "PLAYFLI", "S", builtinkind::refused, "file",
     "Refused by the engine: FLI animations are not played."},
    {57, "KCCLEAR", "", builtinkind::call, "",
     "Clears the drawing layer."},
    {58, "KCCLEARREGION", "EEEE", builtinkind::call, "x1, y1, x2, y2",
     "Clears a rectangle of the drawing layer."},
    {59, "KCTEXT", "EES", builtinkind::call, "x, y, text",
     "Writes text on the drawing layer."},
    {60, "KCTBLITIMAGE", "EEEEE", builtinkind::call, "x, y, w, h, offset",
     "Draws part of the image buffer, colour 0 transparent."},
    {61, "EXIT", "", builtinkind::call, "",
     "Ends the running script and the ones that called it."},
    {62, "QUIT", "S", builtinkind::call, "message",
     "Ends the engine with the message."},
    {63, "KCCENTERTEXT", "ES", builtinkind::call, "y, text",
     "Writes text centred on the drawing layer."},
    {64, "RESETTIMER", "", builtinkind::call, "",
     "Sets the script timer back to 0."},
    {65, "KCBLITTILE", "EEE", builtinkind::call, "x, y, tile",
     "Draws a tile on the drawing layer."},
    {66, "SYS_CLEARSCREEN", "", builtinkind::call, "",
     "Clears the screen."},
    {67, "SYS_DISPLAYPCX", "S", builtinkind::call, "file",
     "Shows a PCX picture on the whole screen."},
    {68, "OLDSTARTUPMENU", "", builtinkind::call, "",
     "Shows the built-in title menu."},
    {69, "VGADUMP", "", builtinkind::call, "",
     "Copies the drawn screen to the display."},
    {70, "NEWGAME", "S", builtinkind::call, "map",
     "Starts a new game on the map."},
    {71, "LOADMENU", "", builtinkind::call, "",
     "Opens the load-game menu."},
    {72, "DELAY", "E", builtinkind::call, "ticks",
     "Waits the ticks with nothing else going on."},
    {73, "PARTYMOVE", "S", builtinkind::call, "movement",
     "Walks the party along a movement script."},
    {74, "ENTITYMOVE", "ES", builtinkind::call, "entity, movement",
     "Walks an entity along a movement script."},
    {75, "AUTOON", "", builtinkind::call, "",
     "Puts the auto party in the party's place."},
    {76, "AUTOOFF", "", builtinkind::call, "",
     "Gives the party its own place back."},
    {77, "ENTITYMOVESCRIPT", "EE", builtinkind::call, "entity, script",
     "Gives an entity one of the map's movement scripts."},
    {78, "KCTEXTNUM", "EEE", builtinkind::call, "x, y, number",
     "Writes a number on the drawing layer."},
    {79, "KCLOADRAW", "SEEE", builtinkind::call, "file, bufoffset, fileoffset, length",
     "Loads raw bytes of a file into the image buffer."},
    {80, "KCRECT", "EEEEE", builtinkind::call, "x1, y1, x2, y2, colour",
     "Fills a rectangle on the drawing layer."},
    {81, "KCCOLORTEXT", "EEES", builtinkind::call, "x, y, colour, text",
     "Writes text in a colour on the drawing layer."},
    {82, "KCCOLORTEXTNUM", "EEEE", builtinkind::call, "x, y, number, colour",
     "Writes a number in a colour on the drawing layer."},
    {83, "CALLEFFECT", "C", builtinkind::call, "script, values...",
     "Runs a script of EFFECTS.KCS, passing values."},
    {84, "CALLSTARTUP", "C", builtinkind::call, "script, values...",
     "Runs a script of STARTUP.KCS, passing values."},
    {85, "CALLENEMY", "C", builtinkind::call, "script, values...",
     "Runs a script of ENEMIES.KCS, passing values."},
    {86, "GETENEMY", "EE", builtinkind::call, "slot, enemy",
     "Loads an enemy into an enemy slot."},
    {87, "CYCLEENEMYANIM", "E", builtinkind::call, "slot",
     "Steps the animation of an enemy slot."},
    {88, "KCENEMYNAME", "EEE", builtinkind::call, "x, y, slot",
     "Writes an enemy's name on the drawing layer."},
    {89, "KCDRAWENEMY", "EEEE", builtinkind::call, "x, y, slot, frame",
     "Draws an enemy on the drawing layer."},
});

inline constexpr int numbuiltins = static_cast<int>(builtins.size());

// Routine n (1 to numbuiltins), or nullptr.
constexpr const builtin* builtinbynumber(int n) {
  return n >= 1 && n <= numbuiltins ? &builtins[static_cast<std::size_t>(n - 1)] : nullptr;
}

// The number of the routine of that name (exact, upper-case), or 0.
constexpr int builtinnumberof(std::string_view name) {
  for (const builtin& b : builtins)
    if (name == b.name) return b.number;
  return 0;
}

// The routine of that name (exact, upper-case), or nullptr.
constexpr const builtin* findbuiltin(std::string_view name) { return builtinbynumber(builtinnumberof(name)); }

// The number of the routine of that name; a name that is not in the table does not compile
// where a constant is needed.
consteval std::uint8_t builtinnumber(std::string_view name) {
  if (builtinnumberof(name) == 0) throw "no built-in routine of that name";
  return static_cast<std::uint8_t>(builtinnumberof(name));
}

// Named routine numbers the engine refers to directly.
inline constexpr std::uint8_t bireturn = builtinnumber("RETURN");
inline constexpr std::uint8_t biplayfli = builtinnumber("PLAYFLI");
inline constexpr std::uint8_t biexit = builtinnumber("EXIT");
inline constexpr std::uint8_t biquit = builtinnumber("QUIT");

// The number of arguments a pattern's names stand for: a call list's first expression and
// its further values are two names ("event, values...").
constexpr int argnamecount(const builtin& b) {
  int names = b.argnames[0] ? 1 : 0;
  for (const char* p = b.argnames; *p; ++p) names += *p == ',';
  return names;
}
constexpr int argpatterncount(const builtin& b) {
  int n = 0;
  for (const char* p = b.args; *p; ++p) n += *p == argcalllist ? 2 : 1;
  return n;
}

constexpr bool everyroutinenumberedandnamed() {
  for (std::size_t i = 0; i < builtins.size(); ++i)
    if (builtins[i].number != i + 1 || argnamecount(builtins[i]) != argpatterncount(builtins[i])) return false;
  return true;
}
static_assert(everyroutinenumberedandnamed(),
              "every routine's number is its row and it names each of its arguments");

}  // namespace bytecode
