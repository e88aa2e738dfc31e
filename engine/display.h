// The off-screen buffer the engine draws into, the mode switches and the page flip.
#pragma once

#include <cstdint>

namespace kolma {

// 352 x 232 colour indices with a 16-pixel border round the visible 320 x 200 view,
// whose top-left pixel is (16, 16).
constexpr int screenwidth = 352;
constexpr int screenheight = 232;
constexpr int viewx = 16, viewy = 16, viewwidth = 320, viewheight = 200;
constexpr int virtualscreensize = 90000;
extern std::uint8_t virtualscreen[virtualscreensize];

void videoinit();    // "KOLMA.PAL" and "TRANS.TBL", mode 13h, the buffer cleared
void textmode();     // back to text mode 3 and its palette
void pageflip();     // the view to the screen (after a retrace with `waitvrt`)
void waitretrace();  // returns at the start of a vertical retrace

}  // namespace kolma
