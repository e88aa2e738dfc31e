// The sheet editor's model: cell geometry and zoom, the tools' shapes, the rubber band,
// the fills and the cell operations, on memory bitmaps.
#include "editor/sheettools.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "editor/testing/headlessallegro.h"

namespace {

using kwsp::cellpoint;
using kwsptest::bitmap;

// Checks the geometry against tables of picture sizes and the tools against an in-memory sheet.
// The Tools fixture starts Allegro, builds the sheet and makes a cell in its second row current,
// so that spilling into neighbouring cells can be seen. Most tool tests clear or pattern the
// sheet, call one function and then look at pixels of the whole sheet, with pixels_of translating
// them to cell coordinates. Operations adds a table of operation sequences on top of that fixture.
struct geometrycase {
  const char* title;
  int W, H;
  int cell_w, cell_h, zoom;
  bool sliders;
  int hmax, vmax;
};

// Tests are listed by their title, not the bytes of their parameter.
void PrintTo(const geometrycase& c, std::ostream* os) { *os << c.title; }

// Several widths satisfy more than one rule, which pins their order: for 265, 264 divides by 8 and
// by 33, and the later rule gives 32 x 32 with hmax 264 / 33 - 1 = 7. The widths 96, 320 and 640
// match no rule and become one cell without sliders.
const geometrycase geometries[] = {
    {"SpriteSheet", 86, 6 * 33 + 1, 16, 32, 11, true, 4, 5},
    {"SpeechPortraits", 265, 2 * 33 + 1, 32, 32, 11, true, 7, 1},
    {"ItemIcons", 273, 13 * 17 + 1, 16, 16, 22, true, 15, 12},
    {"MainFont", 121, 8 * 17 + 1, 9, 16, 22, true, 11, 7},
    {"SmallFont", 65, 12 * 10 + 1, 7, 9, 39, true, 7, 11},
    {"Portrait", 96, 96, 96, 96, 3, false, 0, 0},
    {"TextBox", 320, 66, 320, 66, 1, false, 0, 0},
    {"SpeechCountZero", 265, 1, 32, 32, 11, true, 7, 0},
    {"WiderThanTheCanvas", 640, 480, 640, 480, 1, false, 0, 0},
};

class Geometry : public ::testing::TestWithParam<geometrycase> {};

// EXPECT rather than ASSERT, so one run reports each field that is off.
TEST_P(Geometry, CellZoomAndSliders) {
  const geometrycase& c = GetParam();
  kwsp::sheetgeometry g = kwsp::sheet_geometry(c.W, c.H);
  EXPECT_EQ(g.cell_w, c.cell_w);
  EXPECT_EQ(g.cell_h, c.cell_h);
  EXPECT_EQ(g.zoom, c.zoom);
  EXPECT_EQ(g.sliders, c.sliders);
  EXPECT_EQ(g.hmax, c.hmax);
  EXPECT_EQ(g.vmax, c.vmax);
  // In a sheet the first cell lies behind a one-pixel border; a single cell starts at the corner.
  EXPECT_EQ(g.cell_x, c.sliders ? 1 : 0);
}

// The titles become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sheet, Geometry, ::testing::ValuesIn(geometries),
                         [](const auto& info) { return std::string(info.param.title); });

// The expected view of a picture taken as one cell. hmax and vmax are the pixels that do not fit:
// 1000 - 352 = 648.
struct wholecase {
  const char* title;
  int W, H;
  int zoom, shown_w, shown_h;
  bool hslider, vslider;
  int hmax, vmax;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// wholecase.
void PrintTo(const wholecase& c, std::ostream* os) { *os << c.title; }

// Pictures of other programs are one cell whatever their width, every pixel reachable.
const wholecase wholes[] = {
    {"ThirtyThreeSquareIsNoGlyphSheet", 33, 33, 10, 33, 33, false, false, 0, 0},
    {"FortyOneByTwentyIsNoFont", 41, 20, 8, 41, 20, false, false, 0, 0},
    {"TwentyOneBySevenIsNoFont", 21, 7, 16, 21, 7, false, false, 0, 0},
    {"WiderThanTheCanvasScrolls", 400, 300, 1, 352, 300, true, false, 48, 0},
    {"LargerBothWaysScrollsBothWays", 1000, 2000, 1, 352, 352, true, true, 648, 1648},
    {"ExactlyTheCanvas", 352, 352, 1, 352, 352, false, false, 0, 0},
};

class WholePicture : public ::testing::TestWithParam<wholecase> {};

// The small sizes would be cut up by sheet_geometry: 33 - 1 = 32 divides by 8. Here 33 x 33 stays
// whole, at zoom 352 / 33 = 10.
TEST_P(WholePicture, IsOneCellScrolledWhenLarger) {
  const wholecase& c = GetParam();
  kwsp::sheetgeometry g = kwsp::whole_picture_geometry(c.W, c.H);
  EXPECT_EQ(g.cell_w, c.W);
  EXPECT_EQ(g.cell_h, c.H);
  EXPECT_EQ(g.cell_x, 0);
  EXPECT_EQ(g.cell_y, 0);
  EXPECT_EQ(g.zoom, c.zoom);
  EXPECT_EQ(g.shown_w, c.shown_w);
  EXPECT_EQ(g.shown_h, c.shown_h);
  EXPECT_EQ(g.hslider, c.hslider);
  EXPECT_EQ(g.vslider, c.vslider);
  EXPECT_EQ(g.hmax, c.hmax);
  EXPECT_EQ(g.vmax, c.vmax);
  // Scrolled to its far corner, the last pixel is where the pointer can reach.
  g.view_x = g.hmax, g.view_y = g.vmax;
  // The pointer is put 50 pixels beyond the picture. For 1000 x 2000 the view starts at (648,
  // 1648), and 648 + 352 - 1 = 999 is the last column.
  cellpoint far = kwsp::clamp_to_cell(g, {c.W + 50, c.H + 50});
  EXPECT_EQ(far.x, c.W - 1);
  EXPECT_EQ(far.y, c.H - 1);
}

INSTANTIATE_TEST_SUITE_P(Sheet, WholePicture, ::testing::ValuesIn(wholes),
                         [](const auto& info) { return std::string(info.param.title); });

// Shared by the tool tests; GoogleTest builds a new object for each test, so no drawing carries
// over from one to the next.
class Tools : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without Allegro.
  void SetUp() override { ASSERT_TRUE(started); }
  bool started = kwsptest::headless_allegro();  // before the bitmaps below
  // A sprite sheet of 2 x 2 frames filled with a pattern, the second frame of the second
  // row current.
  kwsp::sheetgeometry g = [] {
    // 85 / 17 gives five columns and 66 / 33 two rows, of 16 x 32 cells.
    kwsp::sheetgeometry s = kwsp::sheet_geometry(86, 2 * 33 + 1);
    // One pitch past the first cell: 1 + 17 and 1 + 33. There are cells to the left, to the right
    // and above.
    s.cell_x = 18, s.cell_y = 34;
    return s;
  }();
  bitmap sheet{86, 2 * 33 + 1};
  // Neighbours differ by 5 across and 3 down, modulo 200, so a shift by a single pixel is noticed.
  void pattern() {
    for (int y = 0; y < sheet->h; ++y)
      for (int x = 0; x < sheet->w; ++x) sheet->line[y][x] = static_cast<unsigned char>((x * 5 + y * 3) % 200);
  }
  // Searches the whole sheet, not just the cell. A pixel outside the cell comes back with a
  // negative or too large coordinate, which inside_cell then rejects.
  std::vector<cellpoint> pixels_of(int colour) const {
    std::vector<cellpoint> found;
    for (int y = 0; y < sheet->h; ++y)
      for (int x = 0; x < sheet->w; ++x)
        if (sheet->line[y][x] == colour) found.push_back({x - g.cell_x, y - g.cell_y});
    return found;
  }
};

// The end point of a drag from (5, 5) and the direction the line must take.
struct axiscase {
  const char* title;
  cellpoint to;
  bool horizontal;
};

// One drag into each quadrant, and one straight down, which has no width and so leaves one pixel.
const axiscase axes[] = {
    {"DownRightIsHorizontal", {9, 8}, true},  {"UpLeftIsHorizontal", {1, 2}, true},
    {"DownLeftIsVertical", {2, 9}, false},    {"UpRightIsVertical", {9, 1}, false},
    {"StraightDownIsOnePixel", {5, 12}, true},
};

TEST_F(Tools, AxisLineFollowsTheQuadrantOfTheDrag) {
  for (const axiscase& c : axes) {
    SCOPED_TRACE(c.title);
    clear_to_color(sheet, 0);
    kwsp::draw_shape(sheet, g, kwsp::tool_axisline, {5, 5}, c.to, 9, false);
    auto drawn = pixels_of(9);
    ASSERT_FALSE(drawn.empty());
    for (const cellpoint& p : drawn) {
      if (c.horizontal)
        EXPECT_EQ(p.y, 5);
      else
        EXPECT_EQ(p.x, 5);
    }
    // Both ends count: a drag to (9, 8) is horizontal and covers x 5 to 9, five pixels.
    std::size_t length = c.horizontal ? std::abs(c.to.x - 5) + 1 : std::abs(c.to.y - 5) + 1;
    EXPECT_EQ(drawn.size(), length);
  }
}

// XOR cancels only if each shape is drawn twice with the same ends and the same clip, which is
// also why parts beyond the cell leave nothing behind.
TEST_F(Tools, TheRubberBandLeavesNoStrayPixel) {
  for (int tool : {kwsp::tool_axisline, kwsp::tool_line, kwsp::tool_rect, kwsp::tool_circle}) {
    SCOPED_TRACE(tool);
    pattern();
    // The snapshot is taken per tool, before the first stroke.
    bitmap before(sheet->w, sheet->h);
    blit(sheet, before, 0, 0, 0, 0, sheet->w, sheet->h);
    // A drag that wanders across and past the cell's edge, as the tool sees it.
    cellpoint a{4, 20}, b = a;
    kwsp::xor_shape(sheet, g, tool, a, b);
    for (cellpoint next : std::vector<cellpoint>{{5, 21}, {15, 31}, {0, 0}, {15, 0}, {7, 9}}) {
      // Erases with the old end point; b may move on only after this.
      kwsp::xor_shape(sheet, g, tool, a, b);
      b = next;
      kwsp::xor_shape(sheet, g, tool, a, b);
    }
    // Erases the last band, so the number of strokes is even.
    kwsp::xor_shape(sheet, g, tool, a, b);
    set_clip_state(sheet, FALSE);
    for (int y = 0; y < sheet->h; ++y) {
      for (int x = 0; x < sheet->w; ++x) ASSERT_EQ(sheet->line[y][x], before->line[y][x]) << x << "," << y;
    }
  }
}

TEST_F(Tools, ShapesStayInTheCurrentCell) {
  clear_to_color(sheet, 0);
  // The radius is 24, while the farthest corner of the cell is about 18 from the centre, so the
  // disc covers the whole cell and must be cut to exactly its 512 pixels.
  kwsp::draw_shape(sheet, g, kwsp::tool_circle, {8, 16}, {8, 40}, 9, true);
  for (const cellpoint& p : pixels_of(9)) EXPECT_TRUE(kwsp::inside_cell(g, p)) << p.x << "," << p.y;
  EXPECT_EQ(pixels_of(9).size(), 16u * 32u);
}

TEST_F(Tools, LineAndRectangleTouchTheirEnds) {
  clear_to_color(sheet, 0);
  kwsp::draw_shape(sheet, g, kwsp::tool_line, {0, 0}, {3, 3}, 9, false);
  auto line = pixels_of(9);
  ASSERT_EQ(line.size(), 4u);
  for (const cellpoint& p : line) EXPECT_EQ(p.x, p.y);
  clear_to_color(sheet, 0);
  // The corners are given bottom right first; the order must not matter.
  kwsp::draw_shape(sheet, g, kwsp::tool_rect, {5, 6}, {2, 2}, 9, false);
  EXPECT_EQ(pixels_of(9).size(), 2u * 4u + 2u * 3u);  // a 4 x 5 outline
  clear_to_color(sheet, 0);
  kwsp::draw_shape(sheet, g, kwsp::tool_rect, {5, 6}, {2, 2}, 9, true);
  EXPECT_EQ(pixels_of(9).size(), 4u * 5u);
  clear_to_color(sheet, 0);
  kwsp::draw_shape(sheet, g, kwsp::tool_circle, {8, 8}, {8, 11}, 9, false);
  for (const cellpoint& p : pixels_of(9)) {
    // The radius is 3, and a drawn pixel may be up to one off: a distance from 2 to 4, squared 4
    // to 16.
    int d2 = (p.x - 8) * (p.x - 8) + (p.y - 8) * (p.y - 8);
    EXPECT_TRUE(d2 >= 4 && d2 <= 16) << p.x << "," << p.y;
  }
}

TEST_F(Tools, ASelectionIsLiftedMovedAndPutDownInsideTheCell) {
  pattern();
  bitmap before(sheet->w, sheet->h);
  blit(sheet, before, 0, 0, 0, 0, sheet->w, sheet->h);
  kwsp::selectionrect where;
  // The corners in either order: both are included.
  bitmap lifted(kwsp::lift_selection(sheet, g, {5, 4}, {2, 1}, where));
  ASSERT_NE(lifted.b, nullptr);
  EXPECT_EQ(where.x, 2);
  EXPECT_EQ(where.y, 1);
  EXPECT_EQ(where.w, 4);
  EXPECT_EQ(where.h, 4);
  EXPECT_FALSE(kwsp::pictures_differ(sheet, before));  // lifting copies
  // The lifted bitmap starts at the smaller corner, (2, 1), though the drag began at (5, 4).
  EXPECT_EQ(getpixel(lifted, 0, 0), getpixel(before, g.cell_x + 2, g.cell_y + 1));
  // x runs from 2 to 2 + 4 - 1 = 5, so 5 is the last column inside and 6 the first outside.
  EXPECT_TRUE(kwsp::inside_selection(where, {5, 4}));
  EXPECT_FALSE(kwsp::inside_selection(where, {6, 4}));
  // Dragged so that it hangs over the cell's right edge: what is outside is cut off.
  where.x = 14, where.y = 0;
  kwsp::drop_selection(sheet, g, lifted, where);
  set_clip_state(sheet, FALSE);
  EXPECT_EQ(getpixel(sheet, g.cell_x + 14, g.cell_y), getpixel(before, g.cell_x + 2, g.cell_y + 1));
  // The selection now covers columns 14 to 17. Its pixel (1, 3) lands on (15, 3) and came from (3,
  // 4).
  EXPECT_EQ(getpixel(sheet, g.cell_x + 15, g.cell_y + 3), getpixel(before, g.cell_x + 3, g.cell_y + 4));
  // Column 16 is the border right of the cell and keeps its pixel.
  EXPECT_EQ(getpixel(sheet, g.cell_x + 16, g.cell_y), getpixel(before, g.cell_x + 16, g.cell_y));
}

// Colours other than the background come back unchanged even with trans on.
TEST_F(Tools, ThePickerTakesColour20AsTransparentOnlyWithTrans) {
  clear_to_color(sheet, kwsp::canvas_background);
  putpixel(sheet, g.cell_x + 1, g.cell_y, 7);
  EXPECT_EQ(kwsp::picked_colour(sheet, g, {0, 0}, true), 0);
  EXPECT_EQ(kwsp::picked_colour(sheet, g, {0, 0}, false), kwsp::canvas_background);
  EXPECT_EQ(kwsp::picked_colour(sheet, g, {1, 0}, true), 7);
}

struct radiuscase {
  int dx, dy, r;
};

TEST(Sheet, CircleRadiusRoundsToTheNearestWholeNumber) {
  // (1, 1) sits right at the limit: d2 is 2 and r*r + r is 2 as well, so it stays 1. (15, 31)
  // gives 1186, below 34 * 34 + 34 = 1190, so 34. The negative dx shows that the direction does
  // not count.
  const radiuscase radii[] = {{0, 0, 0}, {3, 4, 5}, {1, 1, 1}, {2, 1, 2}, {2, 2, 3}, {5, 5, 7}, {15, 31, 34}, {-6, 0, 6}};
  for (const radiuscase& c : radii) EXPECT_EQ(kwsp::circle_radius(c.dx, c.dy), c.r) << c.dx << "," << c.dy;
}

TEST_F(Tools, FloodFillStaysInItsCell) {
  clear_to_color(sheet, 0);
  // The grid lines of colour 255 would stop it anyway: take them away.
  EXPECT_TRUE(kwsp::flood_fill_cell(sheet, g, {3, 3}, 9));
  set_clip_state(sheet, FALSE);
  auto filled = pixels_of(9);
  // With one colour everywhere, only the clip can hold the fill to these 512 pixels.
  EXPECT_EQ(filled.size(), 16u * 32u);
  for (const cellpoint& p : filled) EXPECT_TRUE(kwsp::inside_cell(g, p));
  // x = 16 is one past the cell, so the click is refused.
  EXPECT_FALSE(kwsp::flood_fill_cell(sheet, g, {16, 3}, 5));
  // The pixel already has colour 9, so there is nothing to fill.
  EXPECT_FALSE(kwsp::flood_fill_cell(sheet, g, {3, 3}, 9));
}

TEST_F(Tools, ColourReplaceSwapsOrFillsWithinTheCell) {
  clear_to_color(sheet, 5);
  putpixel(sheet, g.cell_x + 1, g.cell_y + 1, 9);
  // The clicked pixel is 5, so 5 becomes 9 and the lone 9 becomes 5.
  kwsp::replace_colour(sheet, g, {0, 0}, 9, false);
  EXPECT_EQ(getpixel(sheet, g.cell_x, g.cell_y), 9);
  EXPECT_EQ(getpixel(sheet, g.cell_x + 1, g.cell_y + 1), 5);
  EXPECT_EQ(getpixel(sheet, 1, 1), 5);  // another cell
  clear_to_color(sheet, 5);
  putpixel(sheet, g.cell_x + 1, g.cell_y + 1, 9);
  // With fill on, the lone 9 stays 9 and the cell ends up in one colour.
  kwsp::replace_colour(sheet, g, {0, 0}, 9, true);
  EXPECT_EQ(getpixel(sheet, g.cell_x, g.cell_y), 9);
  EXPECT_EQ(getpixel(sheet, g.cell_x + 1, g.cell_y + 1), 9);
  EXPECT_EQ(getpixel(sheet, 1, 1), 5);
  EXPECT_FALSE(kwsp::replace_colour(sheet, g, {-1, 0}, 9, true));
}

// Operation numbers for cell_operation, applied from left to right.
struct operationcase {
  const char* title;
  std::vector<int> ops;
};

// Tests are listed by their title, not the bytes of their parameter.
void PrintTo(const operationcase& c, std::ostream* os) { *os << c.title; }

// Each sequence must end where it began. 32 shifts up are a full round because the cell is 32 rows
// high.
const operationcase restoring[] = {
    {"MirrorLeftRightTwice", {1, 1}},
    {"MirrorTopBottomTwice", {2, 2}},
    {"TurnTwice", {3, 3}},
    {"UpFourDownFour", {4, 4, 4, 4, 5, 5, 5, 5}},
    {"LeftFourRightFour", {6, 6, 6, 6, 7, 7, 7, 7}},
    {"ThirtyTwoUp", std::vector<int>(32, 4)},
    {"Unchanged", {8}},
    {"TurnIsBothMirrors", {3, 1, 2}},
};

// Tools is already a testing::Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class Operations : public Tools, public ::testing::WithParamInterface<operationcase> {};

// The pattern has colour 0 inside the cell, for example at sheet pixel (19, 35), where 95 + 105 =
// 200. The mirrors therefore also depend on the cell being cleared first.
TEST_P(Operations, RestoreTheCell) {
  pattern();
  bitmap before(sheet->w, sheet->h);
  blit(sheet, before, 0, 0, 0, 0, sheet->w, sheet->h);
  for (int op : GetParam().ops) ASSERT_TRUE(kwsp::cell_operation(sheet, g, op, 77));
  set_clip_state(sheet, FALSE);
  // Compares the whole sheet, so damage to another cell fails as well.
  EXPECT_FALSE(kwsp::pictures_differ(sheet, before));
}

INSTANTIATE_TEST_SUITE_P(Sheet, Operations, ::testing::ValuesIn(restoring),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(Tools, OperationsChangeOnlyTheCurrentCell) {
  pattern();
  bitmap before(sheet->w, sheet->h);
  blit(sheet, before, 0, 0, 0, 0, sheet->w, sheet->h);
  ASSERT_TRUE(kwsp::cell_operation(sheet, g, 6, 0));
  // Shifted left by one: the left column comes back on the right.
  EXPECT_EQ(getpixel(sheet, g.cell_x, g.cell_y + 3), getpixel(before, g.cell_x + 1, g.cell_y + 3));
  // Column 0 has wrapped round to column 15.
  EXPECT_EQ(getpixel(sheet, g.cell_x + 15, g.cell_y + 3), getpixel(before, g.cell_x, g.cell_y + 3));
  // Runs on the shifted cell; the fill must hide every trace of it and leave the rest as in the
  // snapshot.
  ASSERT_TRUE(kwsp::cell_operation(sheet, g, 0, 77));
  for (int y = 0; y < sheet->h; ++y) {
    for (int x = 0; x < sheet->w; ++x) {
      bool inside = kwsp::inside_cell(g, {x - g.cell_x, y - g.cell_y});
      ASSERT_EQ(getpixel(sheet, x, y), inside ? 77 : getpixel(before, x, y)) << x << "," << y;
    }
  }
}

TEST(Sheet, PicturesDifferBySizeOrAnyPixel) {
  // There is no fixture here, so Allegro has to be started before the bitmaps are made.
  ASSERT_TRUE(kwsptest::headless_allegro());
  // c is one row taller but has the same colour, so only its size can tell it apart.
  bitmap a(10, 10, 3), b(10, 10, 3), c(10, 11, 3);
  EXPECT_FALSE(kwsp::pictures_differ(nullptr, nullptr));
  EXPECT_TRUE(kwsp::pictures_differ(a, nullptr));
  EXPECT_FALSE(kwsp::pictures_differ(a, b));
  EXPECT_TRUE(kwsp::pictures_differ(a, c));
  // The last pixel, which a loop ending one short would miss.
  putpixel(b, 9, 9, 4);
  EXPECT_TRUE(kwsp::pictures_differ(a, b));
  putpixel(b, 9, 9, 3);
  EXPECT_FALSE(kwsp::pictures_differ(a, b));
}

}  // namespace
