// The palette: the DAC, the reference palette and its grey ramps, the translucency table
// and the two timed fades.
#pragma once

#include <cstdint>

namespace kolma {

constexpr int palettesize = 768;  // 256 x (R, G, B), each 0..63

extern std::uint8_t activepalette[palettesize];  // what fades and scaling start from
extern std::uint8_t scaledpalette[palettesize];  // work area written to the DAC
extern std::uint8_t refpalette[palettesize];     // "KOLMA.PAL", never written to the DAC
extern std::uint8_t boxtable[256];               // text-box remap: greys 141..159, inverted
extern std::uint8_t gradienttable[256];          // SCREENGRADIENT remap, built by scripts
extern std::uint8_t sparegradient[256];          // greys 0..31, read by nothing
constexpr int transtablesize = 65536;
extern std::uint8_t transtable[transtablesize];  // [a * 256 + b]: colour a laid over b

// The script variables FADE (fades shown while non-zero; starts at 1) and CANCELFADE
// (number of coming fades to skip).
extern std::int8_t fade;
extern std::int8_t cancelfade;

void setpalette(const std::uint8_t* palette);  // 768 bytes to the DAC
void getpalette();                             // the DAC into activepalette
void scalepalette(unsigned level);             // activepalette x level / 63 to the DAC
// 30 ticks from black to activepalette; false when FADE or CANCELFADE skipped it, leaving
// the palette as it was.
bool fadein();
void fadeout();                                // 30 ticks from activepalette to black
// The fades over a given number of ticks, whatever FADE and CANCELFADE say.
void fadeinover(std::uint32_t ticks);
void fadeoutover(std::uint32_t ticks);
void loadpalette();                            // "KOLMA.PAL", the ramps, "TRANS.TBL"
void greyramp(std::uint8_t* table, int lo, int hi, int invert);

}  // namespace kolma
