// The script drawing layer: its primitives and the drawing built-ins.
//
// Every primitive clips to the 320 x 200 layer and reads its source only within the
// bytes it is given; a negative width or height draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kolma {

// h rows of w bytes from source (stride w, `available` bytes readable) to the layer at
// (x, y); a height of 0 still draws one row.
void kcblit(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const std::uint8_t* source,
            std::size_t available);
// The same, leaving the layer as it is where the source byte is 0; a width of 0 still
// draws one column.
void kcsprite(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const std::uint8_t* source,
              std::size_t available);
// As kcsprite, with colour where the source byte is 31 (coloured glyphs).
void kccolourblit(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::uint8_t colour,
                  const std::uint8_t* source, std::size_t available);
// Pixels x1 to x2 - 1 of row y.
void kcfillspan(std::int64_t x1, std::int64_t y, std::int64_t x2, std::uint8_t colour);

// The built-ins, as the built-in table calls them (each reads its own arguments).
void kcclearroutine();        // KCCLEAR
void kcclearregionroutine();  // KCCLEARREGION(x1, y1, x2, y2)
void kcrectroutine();         // KCRECT(x1, y1, x2, y2, colour)
void kcblitimageroutine();    // KCBLITIMAGE(x, y, w, h, offset)
void kctblitimageroutine();   // KCTBLITIMAGE(x, y, w, h, offset)
void kcblittileroutine();     // KCBLITTILE(x, y, tile)
void kcputpcxroutine();       // KCPUTPCX(file, x, y)
void kcloadpcxroutine();      // KCLOADPCX(file, offset)
void kcloadrawroutine();      // KCLOADRAW(file, bufoffset, fileoffset, length)
void kcdrawenemyroutine();    // KCDRAWENEMY(x, y, slot, frame)
void kctextroutine();         // KCTEXT(x, y, text)
void kccolortextroutine();    // KCCOLORTEXT(x, y, colour, text)
void kccentertextroutine();   // KCCENTERTEXT(y, text)
void kctextnumroutine();      // KCTEXTNUM(x, y, number)
void kccolortextnumroutine(); // KCCOLORTEXTNUM(x, y, number, colour)
void kcenemynameroutine();    // KCENEMYNAME(x, y, slot)
void sysclearscreenroutine();  // SYS_CLEARSCREEN
void sysdisplaypcxroutine();  // SYS_DISPLAYPCX(file)
void vgadumproutine();        // VGADUMP

}  // namespace kolma
