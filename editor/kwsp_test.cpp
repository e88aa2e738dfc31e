// The kwsp program itself: its start-up without a display and in a real window under an
// Xvfb server of the test's own, and one scripted edit of a sample-game sprite sheet
// driven with xdotool, compared byte for byte with the expected file.
#include <gtest/gtest.h>

#include "editor/testing/windowtest.h"

namespace {

namespace fs = std::filesystem;
using kwsptest::copy_game;
using kwsptest::expect_bytes;
using kwsptest::kwsp;
using kwsptest::log_of;
using kwsptest::shots;
using kwsptest::Window;

struct nodisplay {
  const char* title;
  std::vector<std::string> argv;
  const char* cause;
};

TEST(Kwsp, WithoutADisplayThereIsNoMouseAndTheCauseIsNamed) {
  const nodisplay cases[] = {
      {"DISPLAY unset", {"env", "-u", "DISPLAY", kwsp}, "No display could be opened: DISPLAY is not set\n"},
      {"no server there", {"env", "DISPLAY=:54321", kwsp},
       "No display could be opened: \":54321\" does not answer\n"},
  };
  for (const nodisplay& c : cases) {
    SCOPED_TRACE(c.title);
    fixtures::gamedir dir("kwspnomouse");
    copy_game(dir);
    kwsptest::child program(kwsptest::start(c.argv, dir.path, {"ASAN_OPTIONS=detect_leaks=0"}, dir.file("kwsp.log")));
    EXPECT_EQ(program.finish(30000), 27);
    EXPECT_EQ(log_of(dir), std::string("KWSP Requires a mouse\nIs your mouse driver loaded?\n") + c.cause);
  }
}

TEST_F(Window, WithoutThePaletteStartUpEnds) {
  fixtures::gamedir dir("kwspnopal");
  EXPECT_EQ(kwsptest::child(start(dir)).finish(30000), 22);
  EXPECT_EQ(log_of(dir), "Unable to get KOLMA.PAL\nThis file is missing\n");
  dir.write("KOLMA.PAL", std::vector<std::uint8_t>(767, 1));
  EXPECT_EQ(kwsptest::child(start(dir)).finish(30000), 22);
  EXPECT_EQ(log_of(dir), "Unable to get KOLMA.PAL\nThis file is shorter than 768 bytes\n");
}

TEST_F(Window, WithoutTheIconDatafileStartUpEnds) {
  // The program alone in a directory: no "kwsp.dat" beside it nor in the game directory.
  std::string log;
  EXPECT_EQ(run_alone(std::nullopt, log), 22);
  EXPECT_EQ(log, "Unable to load KWSP.DAT\n");
}

TEST_F(Window, StartsToTheDesktopAndEscEndsIt) {
  fixtures::gamedir dir("kwspdesktop");
  dir.write("kolma.pal", fixtures::palettefile(fixtures::gamepalette()));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  EXPECT_TRUE(x.shot(shots + "/desktop.png"));
  // The desktop's background is colour 15 of the palette, six bits widened to eight.
  std::vector<std::uint8_t> pal = fixtures::gamepalette();
  auto widen = [](int v) { return (v * 255 + 31) / 63; };
  long expected = (widen(pal[45]) << 16) | (widen(pal[46]) << 8) | widen(pal[47]);
  long seen = x.pixel(320, 300);
  EXPECT_LE(std::abs(((seen >> 16) & 255) - ((expected >> 16) & 255)), 4) << std::hex << seen << " " << expected;
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

TEST_F(Window, EditsASpriteSheetAndSavesIt) {
  fixtures::gamedir dir("kwspedit");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR"));
  ASSERT_EQ(before.size(), 15360u);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "HERO.CHR");
  // Colour 100 (column 4, row 6 of the palette grid) on the left button.
  click(459 + 9 * 4 + 5, 96 + 9 * 6 + 5);
  // Freehand (the first tool) at pixel (3, 5) of the frame: the canvas is at (36, 48),
  // zoom 11.
  click(36 + 3 * 11 + 6, 48 + 5 * 11 + 6);
  // The line tool, dragged from pixel (1, 1) to (6, 1).
  click(411, 64 + 2 * 16 + 8);
  drag(36 + 11 + 6, 48 + 11 + 6, 36 + 6 * 11 + 6, 48 + 11 + 6, true);
  EXPECT_TRUE(x.shot(shots + "/sheeteditor.png"));
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::string expected = before;
  expected[5 * 16 + 3] = 100;
  for (int px = 1; px <= 6; ++px) expected[1 * 16 + px] = 100;
  expect_bytes(fixtures::readtext(dir.file("HERO.CHR")), expected);
}

// A sheet of 22 frames, not whole rows of five, keeps frames 20 and 21 (the special poses)
// through an edit: the last row is shown partly filled and saved padded to the row.
TEST_F(Window, ASheetOfTwentyTwoFramesKeepsItsLastFramesWhenSaved) {
  fixtures::gamedir dir("kwsppartrow");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR")).substr(0, 22 * 512);
  dir.write("POSES.CHR", before);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "POSES.CHR");
  click(459 + 9 * 4 + 5, 96 + 9 * 6 + 5);
  click(36 + 3 * 11 + 6, 48 + 5 * 11 + 6);
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::string expected = before + std::string(3 * 512, '\xff');
  expected[5 * 16 + 3] = 100;
  expect_bytes(fixtures::readtext(dir.file("POSES.CHR")), expected);
}

TEST_F(Window, ShowsTheSampleTownInTheMapViewer) {
  fixtures::gamedir dir("kwspmap");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("TEST.MAP"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  long desktop = x.pixel(600, 300);
  open_to_box(dir, "nosuch.map");
  EXPECT_TRUE(x.shot(shots + "/maploadfailed.png"));
  key("Return");
  // Typed in another case, the name finds the file as the kit's other tools do.
  open_by_name("test.map");
  // The viewer's frame covers the whole desktop.
  ASSERT_TRUE(x.wait_pixel(600, 300, desktop, true)) << log_of(dir);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(x.shot(shots + "/mapviewer.png"));
  key("Escape");  // leaves the viewer, which asks nothing
  key("Escape");  // leaves the desktop
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  EXPECT_EQ(fixtures::readtext(dir.file("TEST.MAP")), before);
}

TEST_F(Window, ShowsThePropertyDialogOfMainSfx) {
  fixtures::gamedir dir("kwspsfx");
  copy_game(dir);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  long desktop = x.pixel(320, 240);
  open_by_name("MAIN.SFX");
  ASSERT_TRUE(x.wait_pixel(320, 240, desktop, true)) << log_of(dir);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(x.shot(shots + "/propertyeditor.png"));
  click(470, 413);  // Accept: nothing changed, so no question follows
  EXPECT_TRUE(x.wait_pixel(320, 240, desktop, false));
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

// The screen point in the middle of a pixel of the first cell (canvas at (36, 48), zoom 11).
int canvas_x(int px) { return 36 + px * 11 + 6; }
int canvas_y(int py) { return 48 + py * 11 + 6; }

TEST_F(Window, MovesASelectionAndMirrorsTheFrame) {
  fixtures::gamedir dir("kwspselect");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "HERO.CHR");
  click(427, 72);  // the selection tool (tool 7)
  drag(canvas_x(4), canvas_y(8), canvas_x(6), canvas_y(10), true);  // a 3 x 3 block
  drag(canvas_x(5), canvas_y(9), canvas_x(1), canvas_y(1));   // moved by its middle
  EXPECT_TRUE(x.shot(shots + "/sheetselection.png"));
  click(canvas_x(12), canvas_y(25));  // outside it: put down
  click(411, 192 + 16 + 8);           // operation 1: mirror left to right
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::string moved = before;
  for (int y = 0; y < 3; ++y)
    for (int px = 0; px < 3; ++px) moved[(y + 0) * 16 + px] = before[(8 + y) * 16 + 4 + px];
  expect_bytes(fixtures::readtext(dir.file("HERO.CHR")), kwsptest::first_frame_mirrored(moved));
}

TEST_F(Window, FillsARectangleAndReplacesAColourWithFillOn) {
  fixtures::gamedir dir("kwspfill");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "HERO.CHR");
  click(459 + 9 * 4 + 5, 96 + 9 * 6 + 5);  // colour 100 on the left button
  click(580, 78);                           // FILL on
  click(411, 64 + 3 * 16 + 8);              // the rectangle
  drag(canvas_x(8), canvas_y(20), canvas_x(10), canvas_y(22), true);
  click(411, 64 + 6 * 16 + 8);              // colour replace
  click(canvas_x(0), canvas_y(0));
  EXPECT_TRUE(x.shot(shots + "/sheetfill.png"));
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::string expected = before;
  for (int y = 20; y <= 22; ++y)
    for (int px = 8; px <= 10; ++px) expected[y * 16 + px] = 100;
  char old = expected[0];
  for (int i = 0; i < 512; ++i)
    if (expected[i] == old) expected[i] = 100;
  expect_bytes(fixtures::readtext(dir.file("HERO.CHR")), expected);
}

// A picture another program made: Allegro's example planet.pcx from Debian's allegro4-doc,
// opened by its typed name, shown in its own palette, one pixel drawn and saved over it.
// ImageMagick reads the saved file as the original but for that pixel.
TEST_F(Window, EditsAPcxOfAnotherProgramInItsOwnPalette) {
  const char* examples = "/usr/share/doc/allegro4-doc/examples/source.tar.gz";
  if (!fs::exists(examples) || !kwsptest::have("convert")) GTEST_SKIP() << "allegro4-doc and ImageMagick are needed";
  fixtures::gamedir dir("kwsppcx");
  copy_game(dir);
  ASSERT_EQ(std::system(("cd '" + dir.path + "' && tar xzf " + examples + " planet.pcx 2>/dev/null").c_str()), 0);
  auto rgb = [&](const char* name) {
    std::string out = dir.file(std::string(name) + ".rgb");
    std::system(("convert '" + dir.file(name) + "' -depth 8 rgb:'" + out + "'").c_str());
    return fixtures::readtext(out);
  };
  std::string before = rgb("planet.pcx"), file = fixtures::readtext(dir.file("planet.pcx"));
  ASSERT_FALSE(before.empty());
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "planet.pcx");
  EXPECT_TRUE(x.shot(shots + "/sheetpcx.png"));
  // The palette grid's colour 100 is the picture's, not the game's.
  long shown = x.pixel(459 + 9 * 4 + 5, 96 + 9 * 6 + 5);
  const std::uint8_t* own = reinterpret_cast<const std::uint8_t*>(file.data()) + file.size() - 768 + 300;
  for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(((shown >> (16 - 8 * c)) & 255) - own[c]), 4) << std::hex << shown;
  click(459 + 9 * 4 + 5, 96 + 9 * 6 + 5);
  click(36 + 6, 48 + 6);
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::string after = rgb("planet.pcx");
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); i += 3)
    if (after.compare(i, 3, before, i, 3) != 0) {
      ++changed;
      EXPECT_EQ(after.substr(i, 3), std::string(reinterpret_cast<const char*>(own), 3)) << "pixel " << i / 3;
    }
  EXPECT_EQ(changed, 1);
  std::string saved = fixtures::readtext(dir.file("planet.pcx"));
  ASSERT_GE(saved.size(), 768u);
  EXPECT_EQ(saved.substr(saved.size() - 768), file.substr(file.size() - 768)) << "the palette";
}

// A picture of more than 256 colours is refused in an alert that says so, and nothing is
// written.
TEST_F(Window, RefusesATrueColourPicture) {
  if (!kwsptest::have("convert")) GTEST_SKIP() << "ImageMagick is needed";
  fixtures::gamedir dir("kwsp24bit");
  copy_game(dir);
  ASSERT_EQ(std::system(("convert -size 64x32 gradient:red-blue -type TrueColor BMP3:'" + dir.file("SKY.BMP") + "'")
                            .c_str()),
            0);
  std::string before = fixtures::readtext(dir.file("SKY.BMP"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_to_box(dir, "SKY.BMP");
  EXPECT_TRUE(x.shot(shots + "/truecolourrefused.png"));
  key("Return");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  EXPECT_EQ(fixtures::readtext(dir.file("SKY.BMP")), before);
}

}  // namespace
