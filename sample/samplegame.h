// The sample game's generator: one function a kind of file, each writing its files into
// the game directory `dir`. main() calls them in the order of `gamefiles`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sample {

// Writes bytes as dir/name, creating dir; throws std::runtime_error when it cannot.
void writefile(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes);
void writefile(const std::string& dir, const std::string& name, const std::string& text);

// The palette and its colour plan (palette.cpp).
using palette = std::array<std::uint8_t, 768>;
palette samplepalette();
// Colour indices of the plan: greys 0 (black) to 31 (white); a second ramp, from a dim
// blue-grey at 141 down to black at 159, into which the boxes darken the map; and
// ramps of twelve shades, dark to light, of the hues below.
enum hue {
  red, orange, yellow, brown, skin, green, teal, blue, purple,  // indices 32 to 139
  forest, sea, sand, stone, pink, gold, crimson, lavender,       // indices 160 to 255
  huecount
};
constexpr std::uint8_t grey(int level) { return static_cast<std::uint8_t>(level); }  // 0..31
std::uint8_t shade(hue h, int level);  // level 0 (darkest) to 11 (lightest)

void writepalette(const std::string& dir);       // "KOLMA.PAL", "TRANS.TBL"
void writefonts(const std::string& dir);         // "SMALL.FNT", "MAIN.FNT"
void writetextbox(const std::string& dir);       // "BOX.RAW"
void writeitemicons(const std::string& dir);     // "ITEMICON.DAT"
void writemenuicons(const std::string& dir);     // "MISCICON.DAT"
void writespeech(const std::string& dir);        // "SPEECH.SPC"
void writeitemtables(const std::string& dir);    // "ITEMS.DAT", "EQUIP.DAT"
void writesetup(const std::string& dir);         // "SETUP.CFG", "SETUP.DOC"
void writecave(const std::string& dir);          // the cave's pictures, "ENEMIES.DAT", "SLIME.RAW"
void writeslotmenus(const std::string& dir);     // "SLOTMENU.PCX" and the slot menus' .MNU files
void writetitle(const std::string& dir);         // "TITLE.PCX", behind the title menu

struct gamefile {
  const char* what;
  void (*write)(const std::string& dir);
};
extern const std::vector<gamefile> gamefiles;

}  // namespace sample
