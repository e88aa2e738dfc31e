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

// Keeps one constexpr row per script routine and the lookups that turn a number or a name into
// that row. A name goes through builtinnumberof to a number, and builtinbynumber turns the number
// into a pointer into the table. compilebuiltin in the compiler takes its row this way and then
// walks the row's pattern letter by letter to parse and encode the arguments. Position and number
// must agree for the lookups to work, so the assertion at the end checks this whenever the header
// is compiled.
inline constexpr char argexpr = 'E';
// The text is stored inline among the other arguments, so its length varies and a reader finds the
// next argument only by passing the NUL.
inline constexpr char argstring = 'S';
// CALLEVENT(7, 10, 20) is written as count 2 and then three expressions, because compilelist
// starts counting at 0 for this letter. The count has to fit its byte, so up to 255 values may
// follow the first expression; one more is a compile error.
inline constexpr char argcalllist = 'C';
// SHOP(3, 4, 5) is written as count 3 and then three expressions, because compilelist starts
// counting at 1 for this letter. It parses one expression before it looks for the closing
// parenthesis, which is why an empty list does not compile. The list ends at 255 items.
inline constexpr char argitemlist = 'L';

// Decides how compilebuiltin writes the routine. Only ret takes a path of its own there; the other
// two kinds produce the same form of bytes and differ when the script runs.
enum class builtinkind : std::uint8_t {
  call,     // an ordinary routine: opcall, number, arguments
  // compilebuiltin expects the semicolon at once for this kind, with no parentheses, and returns
  // before it looks at the argument pattern.
  ret,      // RETURN: compiled as opend, never as a call; a call of its number does nothing
  // The compiler makes no test for this kind, so the arguments are still parsed, checked for
  // syntax and written in full.
  refused,  // compiles like any call, but the engine refuses it when it is reached
};

// An aggregate of plain values and pointers to string literals, which lets the whole table be
// built at compile time and owns nothing that needs freeing. The order of the fields is the order
// of the values in each row.
struct builtin {
  // One byte in the code stream, so 255 is the highest number possible. Numbering starts at 1,
  // which leaves 0 free to mean "no such routine" in builtinnumberof. Compiled scripts hold this
  // number and not the name, so renumbering a routine changes what existing scripts call.
  std::uint8_t number;   // routine number written after opcall
  // Compared exactly, case included. It must be unique among the routines and must not be the name
  // of a script variable either; the table tests check both.
  const char* name;      // as KolmaC spells it
  // An empty pattern means the call is just "()". Compiled code carries no copy of the pattern,
  // only the encoded arguments, so a changed letter makes scripts that were compiled earlier read
  // differently.
  const char* args;      // argument pattern (above)
  builtinkind kind;
  // Names are counted by their commas, so a name must not contain one. A call list needs two
  // names, as in "event, values...", while an item list needs one, as in "items...". It is an
  // empty string, not a null pointer, when there are no arguments.
  const char* argnames;  // the reference's name for each letter of the pattern, comma separated
  // Free text that the compile-time check does not look at, so a change in a routine's behaviour
  // has to be carried over here by hand.
  const char* does;      // what it does, in a line: the text of the KolmaC reference
};

// builtins[n - 1] is routine n. A new routine is a row here and a handler in the engine's
// handler table, which refuses to compile without one; the reference is written from this.
inline constexpr auto builtins = std::to_array<builtin>({
    {1, "MAPSWITCH", "SEEE", builtinkind::call, "map, x, y, nofade",
     "Loads another map with the party at tile (x, y), or at the map's own start when x or y is 0; fades unless nofade. Map event 0 of the new map runs, the hooks are cleared, and the calling script ends."},
    {2, "WARP", "EEE", builtinkind::call, "x, y, nofade",
     "Moves the party to tile (x, y) on the same map; fades unless nofade. No event runs."},
    {3, "ADDCHARACTER", "E", builtinkind::call, "character",
     "Adds roster number character (from 1) to the party; nothing when it holds five."},
    {4, "SOUNDEFFECT", "E", builtinkind::call, "effect",
     "Plays effect number effect of MAIN.SFX, counted from 1. Silent while no music plays."},
    {5, "GIVEITEM", "E", builtinkind::call, "item",
     "Shows \"NAME Procured!\" with the item's icon and waits for a button, then gives the item to the first member in party order with a free slot."},
    {6, "TEXT", "ESSS", builtinkind::call, "portrait, line1, line2, line3",
     "Shows a text box of three lines with portrait number portrait of SPEECH.SPC (from 0); closes on a press and release of button 1, 2 or 4 (Enter, Alt, Space)."},
    {7, "ALTERFTILE", "EEEE", builtinkind::call, "x, y, tile, obs",
     "Changes the foreground tile of a cell and whether it blocks."},
    {8, "ALTERBTILE", "EEEE", builtinkind::call, "x, y, tile, obs",
     "Changes the background tile of a cell and whether it blocks."},
    {9, "FAKEBATTLE", "", builtinkind::call, "",
     "A token fight that uses no enemy: the party gets 5 gold and a random member loses 2 HP and gains 5 experience; one with 2 HP or less drops to 0 and falls."},
    {10, "RETURN", "", builtinkind::ret, "",
     "Ends the script (written as the end byte, never as a call)."},
    {11, "PLAYMUSIC", "S", builtinkind::call, "file",
     "Starts a music module."},
    {12, "STOPMUSIC", "", builtinkind::call, "",
     "Stops the music."},
    {13, "HEALALL", "", builtinkind::call, "",
     "Heals the whole party fully."},
    {14, "ALTERPARALLAX", "EEE", builtinkind::call, "mode, mult, div",
     "Sets PARALLAXC to mode, PMULTX and PMULTY to mult, PDIVX and PDIVY to div (see the parallax modes below)."},
    {15, "FADEIN", "E", builtinkind::call, "ticks",
     "Fades the screen in over the ticks (1/100 s each)."},
    {16, "FADEOUT", "E", builtinkind::call, "ticks",
     "Fades the screen out over the ticks (1/100 s each)."},
    {17, "REMOVECHARACTER", "E", builtinkind::call, "character",
     "Takes roster number character (from 1) out of the party; the others close up."},
    {18, "BANNER", "SE", builtinkind::call, "text, time",
     "Shows a line of text in a small box for time × 91 ticks (time 1 is 0.91 s), or until a button is pressed and released."},
    {19, "ENFORCEANIMATION", "", builtinkind::call, "",
     "Reads the tile set's pixels and animations again."},
    {20, "WAITKEYUP", "", builtinkind::call, "",
     "Waits until buttons 1, 2 and 4 (Enter, Alt, Space) are released; other keys are not waited for."},
    {21, "DESTROYITEM", "EE", builtinkind::call, "item, character",
     "Takes the first item of that number from roster number character (from 1; 0: from every character); item 0 empties every slot."},
    {22, "PROMPT", "ESSSESS", builtinkind::call, "portrait, line1, line2, line3, flag, option1, option2",
     "A text box like TEXT with two options; the answer goes to FLAGS(flag): 0 for option1, 1 for option2."},
    {23, "CHAINEVENT", "C", builtinkind::call, "event, values...",
     "Goes on with map event event (from 0) in place of the rest of this script; values go to VAR(0), VAR(1), ..."},
    {24, "CALLEVENT", "C", builtinkind::call, "event, values...",
     "Runs map event event (from 0) and comes back; values go to VAR(0), VAR(1), ..."},
    {25, "HEAL", "EE", builtinkind::call, "record, amount",
     "Adds amount HP to roster record record (from 0, in the party or not), at most its MAXHP."},
    {26, "EARTHQUAKE", "EEE", builtinkind::call, "xamp, yamp, ticks",
     "Shakes the view by xamp and yamp pixels for the ticks; nothing else moves meanwhile."},
    {27, "SAVEMENU", "", builtinkind::call, "",
     "Opens the save-game menu."},
    {28, "ENABLESAVE", "", builtinkind::call, "",
     "Allows saving."},
    {29, "DISABLESAVE", "", builtinkind::call, "",
     "Forbids saving."},
    {30, "REVIVECHAR", "E", builtinkind::call, "record",
     "Brings roster record record (from 0, in the party or not) back: status cleared, 0 HP becomes 1."},
    {31, "RESTOREMP", "EE", builtinkind::call, "record, amount",
     "Adds amount MP to roster record record (from 0, in the party or not), at most its MAXMP."},
    {32, "REDRAW", "", builtinkind::call, "",
     "Draws the map view again."},
    {33, "STEXT", "ESSS", builtinkind::call, "portrait, line1, line2, line3",
     "A text box like TEXT whose lines appear a character a tick; a press closes it at once."},
    {34, "DISABLEMENU", "", builtinkind::call, "",
     "Forbids the party menu."},
    {35, "ENABLEMENU", "", builtinkind::call, "",
     "Allows the party menu."},
    {36, "WAIT", "E", builtinkind::call, "ticks",
     "Waits the ticks (1/100 s each) while the map's figures and animations go on; the party stands."},
    {37, "SETFACE", "EE", builtinkind::call, "entity, facing",
     "Turns entity slot entity - 1 (SETFACE counts from 1: SETFACE(1, ...) is the leader, slot 0) to a facing code."},
    {38, "MAPPALETTEGRADIENT", "EEEE", builtinkind::call, "lo, hi, invert, which",
     "Builds a table that maps each colour by its brightness onto colours lo to hi (reversed unless invert is 0). Only which 0 acts on the view: that table, and SCREENGRADIENT = 1 remaps every frame through it; 1 is the darkening behind text boxes, 2 a spare table."},
    {39, "BOXFADEOUT", "E", builtinkind::call, "ticks",
     "Closes black bars over the whole view from its edges to its centre, over the ticks."},
    {40, "BOXFADEIN", "E", builtinkind::call, "ticks",
     "Opens black bars from the centre of the view to its edges, over the ticks."},
    {41, "GIVEGP", "E", builtinkind::call, "amount",
     "Gives the party gold."},
    {42, "TAKEGP", "E", builtinkind::call, "amount",
     "Takes gold from the party."},
    {43, "CHANGEZONE", "EEE", builtinkind::call, "x, y, zone",
     "Sets the zone of tile (x, y); its obstruction stays."},
    {44, "GETITEM", "EE", builtinkind::call, "character, item",
     "Gives roster number character (from 1) an item in its next free slot; a full character loses its last carried item to it."},
    {45, "FORCEEQUIP", "EE", builtinkind::call, "character, item",
     "Puts an item into roster number character's (from 1) equipment slot for it; no carried item is needed and a carried copy stays. No effect script runs."},
    {46, "GIVEXP", "EE", builtinkind::call, "character, amount",
     "Gives roster number character (from 1) amount experience, with a level-up at each threshold."},
    {47, "SHOP", "L", builtinkind::call, "items...",
     "Opens a shop that sells the items (at most 12 are shown; the rest are passed over)."},
    {48, "PALETTEMORPH", "EEEEE", builtinkind::call, "r, g, b, percent, intensity",
     "Tints the screen's palette: each colour goes percent (0-100) of the way to (r, g, b) (0-63 each), then is scaled by intensity/63 (63: as it is). The map's own palette stays."},
    {49, "CHANGECHR", "ES", builtinkind::call, "character, file",
     "Gives roster number character (from 1) another sprite sheet file."},
    {50, "READCONTROLS", "", builtinkind::call, "",
     "Reads the keys and the joystick into the control variables."},
    {51, "KCPUTPCX", "SEE", builtinkind::call, "file, x, y",
     "Draws a PCX picture on the script's drawing layer."},
    {52, "HOOKTIMER", "E", builtinkind::call, "event",
     "Runs map event event at every timer tick (0: none); cleared by a map load."},
    {53, "HOOKRETRACE", "E", builtinkind::call, "event",
     "Runs map event event at the start of every frame drawn (0: none); cleared by a map load."},
    {54, "KCLOADPCX", "SE", builtinkind::call, "file, offset",
     "Loads a PCX picture into the script data buffer at byte offset."},
    {55, "KCBLITIMAGE", "EEEEE", builtinkind::call, "x, y, w, h, offset",
     "Draws a w × h image of the script data buffer at byte offset on the drawing layer at (x, y)."},
    {56, "PLAYFLI", "S", builtinkind::refused, "file",
     "Refused by the engine: FLI animations are not played."},
    {57, "KCCLEAR", "", builtinkind::call, "",
     "Clears the drawing layer."},
    {58, "KCCLEARREGION", "EEEE", builtinkind::call, "x1, y1, x2, y2",
     "Clears a rectangle of the drawing layer."},
    {59, "KCTEXT", "EES", builtinkind::call, "x, y, text",
     "Writes text on the drawing layer."},
    {60, "KCTBLITIMAGE", "EEEEE", builtinkind::call, "x, y, w, h, offset",
     "Like KCBLITIMAGE, colour 0 transparent."},
    {61, "EXIT", "", builtinkind::call, "",
     "Ends the innermost block of the running script and, after its next tick, the map loop; a caller of CALLEVENT goes on."},
    {62, "QUIT", "S", builtinkind::call, "message",
     "Ends the engine with the message."},
    {63, "KCCENTERTEXT", "ES", builtinkind::call, "y, text",
     "Writes text centred on the drawing layer."},
    {64, "RESETTIMER", "", builtinkind::call, "",
     "Drops the ticks that are pending for the map loop, so it does not catch up; the variable TIMER keeps counting."},
    {65, "KCBLITTILE", "EEE", builtinkind::call, "x, y, tile",
     "Draws a tile on the drawing layer."},
    {66, "SYS_CLEARSCREEN", "", builtinkind::call, "",
     "Clears the whole off-screen buffer; it shows with the next VGADUMP or frame."},
    {67, "SYS_DISPLAYPCX", "S", builtinkind::call, "file",
     "Draws a PCX picture over the off-screen buffer and takes its palette; nothing shows until VGADUMP or a fade."},
    {68, "OLDSTARTUPMENU", "", builtinkind::call, "",
     "Shows the built-in title menu."},
    {69, "VGADUMP", "", builtinkind::call, "",
     "Shows the off-screen buffer now."},
    {70, "NEWGAME", "S", builtinkind::call, "map",
     "Starts a new game on the map."},
    {71, "LOADMENU", "", builtinkind::call, "",
     "Opens the load-game menu."},
    {72, "DELAY", "E", builtinkind::call, "ticks",
     "Waits the ticks (1/100 s each) with nothing drawn or moved; the map loop catches up afterwards."},
    {73, "PARTYMOVE", "S", builtinkind::call, "movement",
     "Walks the party along a movement text (below) and returns when it ends."},
    {74, "ENTITYMOVE", "ES", builtinkind::call, "entity, movement",
     "Makes entity slot entity (from 0; the map's figures from 5) walk a movement text (below)."},
    {75, "AUTOON", "", builtinkind::call, "",
     "Puts copies of the party into slots 95-99 as figures that scripts can move; the party itself is hidden."},
    {76, "AUTOOFF", "", builtinkind::call, "",
     "Shows the party again where slots 0-4 stand."},
    {77, "ENTITYMOVESCRIPT", "EE", builtinkind::call, "entity, script",
     "Makes entity slot entity (from 0) walk the map's movement script number script (from 0)."},
    {78, "KCTEXTNUM", "EEE", builtinkind::call, "x, y, number",
     "Writes a number on the drawing layer, as unsigned: 0 - 1 shows 4294967295."},
    {79, "KCLOADRAW", "SEEE", builtinkind::call, "file, bufoffset, fileoffset, length",
     "Loads raw bytes of a file into the image buffer."},
    {80, "KCRECT", "EEEEE", builtinkind::call, "x1, y1, x2, y2, colour",
     "Fills a rectangle on the drawing layer."},
    {81, "KCCOLORTEXT", "EEES", builtinkind::call, "x, y, colour, text",
     "Writes text in a colour on the drawing layer."},
    {82, "KCCOLORTEXTNUM", "EEEE", builtinkind::call, "x, y, number, colour",
     "Writes a number in a colour on the drawing layer, as unsigned."},
    {83, "CALLEFFECT", "C", builtinkind::call, "script, values...",
     "Runs script script (from 0) of EFFECTS.KCS and comes back; values go to VAR(0), ..."},
    {84, "CALLSTARTUP", "C", builtinkind::call, "script, values...",
     "Runs script script (from 0) of STARTUP.KCS and comes back; values go to VAR(0), ..."},
    {85, "CALLENEMY", "C", builtinkind::call, "script, values...",
     "Runs script script (from 0) of ENEMIES.KCS and comes back; values go to VAR(0), ..."},
    {86, "GETENEMY", "EE", builtinkind::call, "slot, enemy",
     "Loads enemy number enemy of ENEMIES.DAT into enemy slot slot (from 0, to 4); ENEMY.* reads it as slot + 1."},
    {87, "CYCLEENEMYANIM", "E", builtinkind::call, "slot",
     "Steps the animation of enemy slot slot (from 0)."},
    {88, "KCENEMYNAME", "EEE", builtinkind::call, "x, y, slot",
     "Writes the name of enemy slot slot (from 0) on the drawing layer."},
    {89, "KCDRAWENEMY", "EEEE", builtinkind::call, "x, y, slot, frame",
     "Draws frame frame of enemy slot slot (from 0) on the drawing layer."},
});

// Also the highest valid routine number, since the rows count from 1. It is an int so that the
// range test in builtinbynumber compares signed values and a negative n is rejected.
inline constexpr int numbuiltins = static_cast<int>(builtins.size());

// Routine n (1 to numbuiltins), or nullptr.
constexpr const builtin* builtinbynumber(int n) {
  // The range is tested before the subtraction and the cast; otherwise n = 0 would become a huge
  // index. Routine 1 is at index 0 and routine 89 at index 88. The pointer leads into the static
  // table, so it stays valid for the whole run and the caller must not free it.
  return n >= 1 && n <= numbuiltins ? &builtins[static_cast<std::size_t>(n - 1)] : nullptr;
}

// The number of the routine of that name (exact, upper-case), or 0.
constexpr int builtinnumberof(std::string_view name) {
  // A linear search that compares whole names, so "HEAL" does not stop at the earlier row HEALALL.
  // The first match wins, which is unambiguous only while names are unique.
  for (const builtin& b : builtins)
    if (name == b.name) return b.number;
  // No row has number 0, so findbuiltin can hand this result straight to builtinbynumber and get
  // nullptr for an unknown name.
  return 0;
}

// The routine of that name (exact, upper-case), or nullptr.
constexpr const builtin* findbuiltin(std::string_view name) { return builtinbynumber(builtinnumberof(name)); }

// The number of the routine of that name; a name that is not in the table does not compile
// where a constant is needed.
consteval std::uint8_t builtinnumber(std::string_view name) {
  // The function runs only at compile time, and reaching a throw there makes the expression
  // non-constant. A misspelt name therefore stops the build, and nothing is ever thrown at run
  // time.
  if (builtinnumberof(name) == 0) throw "no built-in routine of that name";
  // The cast loses nothing: the value comes from a row's one-byte number and was widened to int
  // only by the return type of builtinnumberof.
  return static_cast<std::uint8_t>(builtinnumberof(name));
}

// Named routine numbers the engine refers to directly.
inline constexpr std::uint8_t bireturn = builtinnumber("RETURN");
// Gives 56. Taking the number by name keeps it in step with the table, and renaming the row
// without changing this line stops the build.
inline constexpr std::uint8_t biplayfli = builtinnumber("PLAYFLI");
// Gives 61. Unlike RETURN, EXIT is an ordinary call, so this number does appear after opcall in
// compiled scripts.
inline constexpr std::uint8_t biexit = builtinnumber("EXIT");
// Gives 62. The pattern is "S", so the message text follows this number directly in the code.
inline constexpr std::uint8_t biquit = builtinnumber("QUIT");

// The number of arguments a pattern's names stand for: a call list's first expression and
// its further values are two names ("event, values...").
constexpr int argnamecount(const builtin& b) {
  // The commas give one less than the number of names, so a non-empty list starts at 1. An empty
  // one starts at 0 and stays there.
  int names = b.argnames[0] ? 1 : 0;
  // Each comparison adds 1 or 0. "map, x, y, nofade" has three commas, so the count goes from 1 to
  // 4.
  for (const char* p = b.argnames; *p; ++p) names += *p == ',';
  return names;
}
// Counts the names a pattern calls for, to be compared with argnamecount. This is not the number
// of values in a call, since a list may hold many.
constexpr int argpatterncount(const builtin& b) {
  int n = 0;
  // "SEEE" gives 4 and "C" gives 2. The item list letter gives 1, because its first item has no
  // name of its own.
  for (const char* p = b.args; *p; ++p) n += *p == argcalllist ? 2 : 1;
  return n;
}

// Checks each row for two things: that its number matches its position, which builtinbynumber
// relies on, and that its names match its pattern in number. One bad row makes the whole result
// false.
constexpr bool everyroutinenumberedandnamed() {
  // The index counts from 0 and the numbers from 1, so the row at index 0 must hold 1. A row
  // inserted in the middle fails here unless all the rows after it are renumbered.
  for (std::size_t i = 0; i < builtins.size(); ++i)
    if (builtins[i].number != i + 1 || argnamecount(builtins[i]) != argpatterncount(builtins[i])) return false;
  return true;
}
// Evaluated by the compiler, so it costs nothing at run time. It compares counts only; that the
// pattern letters are among the four known ones is checked by the table tests.
static_assert(everyroutinenumberedandnamed(),
              "every routine's number is its row and it names each of its arguments");

}  // namespace bytecode
