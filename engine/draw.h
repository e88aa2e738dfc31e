// Drawing primitives on `virtualscreen`; everything is clipped to the 352 x 232 buffer.
#pragma once

#include <cstdint>

namespace kolma {

void putpixel(int x, int y, std::uint8_t colour);
void drawvline(int x, int y1, int y2, std::uint8_t colour);  // rows y1 .. y2-1
void drawhline(int x1, int y, int x2, std::uint8_t colour);  // columns x1 .. x2-1
void fillrect(int x1, int y1, int x2, int y2, std::uint8_t colour);  // corners included
void drawtile(int x, int y, const std::uint8_t* tile);  // 16 x 16, opaque
void drawmaskedtile(int x, int y, const std::uint8_t* tile, const std::uint8_t* mask);
void copyblock(int x, int y, int w, int h, const std::uint8_t* picture);  // stride w
void grabblock(int x, int y, int w, int h, std::uint8_t* buffer);         // stride w
void drawsprite(int x, int y, int w, int h, const std::uint8_t* picture);  // 0 clear
void remaprect(int x1, int y1, int x2, int y2, const std::uint8_t* table);
void transblit1(int x, int y, int w, int h, const std::uint8_t* picture);  // [s*256+d]
void transblit2(int x, int y, int w, int h, const std::uint8_t* picture);  // [d*256+s]

}  // namespace kolma
