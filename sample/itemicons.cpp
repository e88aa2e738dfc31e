// The sample game's item icons, 16 x 16 pixel art with a dark outline, in the order the
// item table names them (icon 0 is the herb).
#include "fixtures/pictures.h"
#include "sample/pixelart.h"
#include "sample/samplegame.h"

namespace sample {

namespace {

// Turns eight letter drawings into the item icon file. Each drawing is coloured by art through one
// shared legend, given a dark rim by outline, and collected in a list that itemiconfile packs for
// ITEMICON.DAT. The position in that list is the icon number used by the rows of writeitemtables,
// so the herb is 0 and the old key 7. The legend is built on the first call and reused afterwards.
const std::map<char, std::uint8_t>& legend() {
  // Where a letter has both cases, the capital is the darker shade, except for b/B and w/W, where
  // it is the lighter one. shade turns hue and level into a palette index: green is hue 5, so 'g'
  // becomes 32 + 12 * 5 + 8 = 100.
  static const std::map<char, std::uint8_t> l = {
      {'g', shade(green, 8)},  {'G', shade(green, 5)},  {'d', shade(forest, 4)}, {'b', shade(brown, 4)},
      {'B', shade(brown, 7)},  {'r', shade(red, 8)},    {'R', shade(red, 4)},    {'k', shade(crimson, 3)},
      {'w', grey(29)},         {'W', grey(31)},         {'s', shade(stone, 7)},  {'S', shade(stone, 4)},
      {'y', shade(gold, 8)},   {'Y', shade(gold, 4)},   {'u', shade(blue, 5)},   {'U', shade(blue, 2)},
      {'t', shade(teal, 8)},   {'T', shade(teal, 4)},   {'o', shade(orange, 7)}, {'O', shade(orange, 3)},
      {'q', shade(sand, 8)},   {'Q', shade(sand, 5)},   {'c', grey(22)},
  };
  return l;
}

// Add new icons at the end, since inserting one renumbers those after it. Each drawing needs 16
// rows of 16 letters; art only checks that the rows match the first in length. The outermost ring
// of pixels stays blank to leave room for the rim.
const std::vector<std::vector<std::string>> icons = {
    {// herb
     "................", "..........gg....", ".........gGGd...", "........gGGGd...", "...gg...gGGd....",
     "..gGGd..gGd.....", "..gGGGd.gd..gg..", "...gGGGdd..gGGd.", "....ddGd..gGGGd.", "......bd.gGGd...",
     "......b..ddd....", ".....b..........", ".....b..........", "....b...........", "................",
     "................"},
    {// tonic
     "................", "......BBBB......", "......bbbb......", ".......ww.......", ".......ww.......",
     "......wccw......", ".....wrrrrw.....", "....wrWrrrRw....", "....wrWrrRRw....", "....wrrrrRRw....",
     "....wRrrRRkw....", "....wRRRRkkw....", ".....wkkkkw.....", "......wwww......", "................",
     "................"},
    {// short sword
     "................", ".............W..", "............Ws..", "...........WsS..", "..........WsS...",
     ".........WsS....", "........WsS.....", "...y...WsS......", "...yY.WsS.......", "....YYsS........",
     ".....YY.........", "....bYYY........", "...bb..YY.......", "..yb............", "..yy............",
     "................"},
    {// buckler
     "................", ".....yyyyyy.....", "....yuuuuuuY....", "...yuuuuuuuuY...", "..yuuuuUUuuuuY..",
     "..yuuuUwwUuuuY..", "..yuuuUwWUuuuY..", "..yuuuUwwUuuuY..", "..yuuuuUUuuuuY..", "..yuuuuuuuuuuY..",
     "...YuuuuuuuuY...", "....YUUUUUUY....", ".....YYYYYY.....", "................", "................",
     "................"},
    {// leather cap
     "................", "................", "......BBBB......", "....BBbbbbBB....", "...BbbbbbbbbB...",
     "...BbbBbbbbbb...", "..BbbBbbbbbbbb..", "..BbbbbbbbbbbO..", "..OOOOOOOOOOOO..", "..bbbbbbbbbbbb..",
     "..b..........b..", "................", "................", "................", "................",
     "................"},
    {// quilted vest
     "................", "....TT....TT....", "...TtT....TtT...", "..TttTT..TTttT..", "..TtttTTTTtttT..",
     "..TtTtttttTtTT..", "..TttTtttTttTT..", "...TtttTtttTT...", "...TtTtttTtTT...", "...TttTtTttTT...",
     "...TtttTtttTT...", "...TTTTTTTTTT...", "................", "................", "................",
     "................"},
    {// copper ring
     "................", "................", "......tTt.......", ".....tWttT......", "......TTT.......",
     ".....oOOOo......", "....oO...Oo.....", "...oO.....Oo....", "...oO.....OO....", "...oO.....OO....",
     "....oO...OO.....", ".....OOOOO......", "................", "................", "................",
     "................"},
    {// old key
     "................", "................", "..yyy...........", ".yY.Yy..........", ".y...y..........",
     ".yY.Yy..........", "..yYyYYYYYYYY...", "...........YY...", "..........Y.Y...", "...........Y....",
     "................", "................", "................", "................", "................",
     "................"},
};

}  // namespace

void writeitemicons(const std::string& dir) {
  std::vector<fixtures::picture> pictures;
  for (const auto& rows : icons) {
    fixtures::picture p = art(rows, legend());
    // This has to follow art, because the rim is found from the drawn pixels. It also runs inside
    // holes: in the old key's bow only the centre pixel (3, 4) stays transparent.
    outline(p, grey(2));
    pictures.push_back(p);
  }
  // The cave test finds the tonic, icon 1, at byte 1 + 256: one leading byte, then 16 x 16 bytes
  // for each icon.
  writefile(dir, "ITEMICON.DAT", fixtures::itemiconfile(pictures));
}

}  // namespace sample
