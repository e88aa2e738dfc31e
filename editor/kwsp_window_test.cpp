// kwsp in a real window as a game maker meets it: every file of the sample game opened by
// its typed name, the GUI's colours read from the screen, the processor time of an idle
// editor, bad icon datafiles, names that are not plain files or hold an '&', long names,
// the window's close button and keys over the sheet editor's controls.
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>

#include "dosfile/gamepath.h"
#include "editor/files.h"
#include "editor/librarytypes.h"
#include "editor/testing/headlessallegro.h"
#include "editor/testing/windowtest.h"
#include "fixtures/mapfile.h"

namespace {

namespace fs = std::filesystem;
using kwsptest::box_colour;
using kwsptest::copy_game;
using kwsptest::desktop_colour;
using kwsptest::editor_colour;
using kwsptest::expect_bytes;
using kwsptest::ink_colour;
using kwsptest::kwsp;
using kwsptest::log_of;
using kwsptest::shots;
using kwsptest::Window;
using kwsptest::WindowWith;

// Each channel within 4 of the other's: the server widens six bits to eight.
bool same_colour(long a, long b) {
  for (int shift : {0, 8, 16})
    if (std::abs(((a >> shift) & 255) - ((b >> shift) & 255)) > 4) return false;
  return true;
}

// How many pixels of the list are near each colour of the palette that the test names.
std::map<int, int> colour_counts(const std::vector<long>& pixels, std::initializer_list<int> indexes) {
  std::map<int, int> counts;
  for (long p : pixels)
    for (int i : indexes)
      if (same_colour(p, kwsptest::windowdriver::colour(i))) ++counts[i];
  return counts;
}

// Where an editor's frame lies and the desktop, a box or the file selector does not: the
// selector's white there goes when it closes.
constexpr int probe_x = 450, probe_y = 325;

enum class shows { editor, box };

struct gamefile {
  const char* name;
  shows what;
};

// One group of the game's files, opened one after the other in one run of kwsp.
struct filegroup {
  const char* title;
  std::vector<gamefile> files;
};
void PrintTo(const filegroup& g, std::ostream* os) { *os << g.title; }

// Maps at the viewer's edges, beside the game's own: 20 x 12 fits the view, one more row
// or column brings a slider.
fixtures::mapspec edge_map(std::uint16_t w, std::uint16_t h) {
  fixtures::mapspec m;
  m.kspname = "SAMPLE.KSP";
  m.width = w, m.height = h;
  m.layer0.assign(w * h, 1);
  m.layer1.assign(w * h, 0);
  return m;
}

class OpensEveryFile : public WindowWith<filegroup> {
 protected:
  // File, Open, the name typed; then the editor or the box that it shows, and Esc back to
  // the desktop.
  void open_and_leave(const fixtures::gamedir& dir, const gamefile& f) {
    SCOPED_TRACE(f.name);
    long desktop = colour(desktop_colour);
    click(48, 6);
    click(55, 33);
    ASSERT_TRUE(x.wait_pixel(probe_x, probe_y, desktop, true)) << "no file selector";
    long selector = x.pixel(probe_x, probe_y);
    ASSERT_TRUE(x.xdotool({"type", "--delay", "40", f.name}));
    ASSERT_TRUE(x.xdotool({"key", "Return"}));
    ASSERT_TRUE(x.wait_pixel(probe_x, probe_y, selector, true)) << log_of(dir);
    ASSERT_TRUE(x.wait_pixel(320, 240, desktop, true)) << "nothing shown";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long seen = x.pixel(probe_x, probe_y);
    if (f.what == shows::editor)
      EXPECT_TRUE(same_colour(seen, colour(editor_colour))) << "no editor: " << std::hex << seen;
    else
      EXPECT_TRUE(same_colour(seen, desktop)) << "no box: " << std::hex << seen;
    ASSERT_TRUE(x.xdotool({"key", "Escape"}));
    EXPECT_TRUE(x.wait_pixel(320, 240, desktop, false)) << "Esc did not bring back the desktop";
    EXPECT_TRUE(x.wait_pixel(probe_x, probe_y, desktop, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
};

TEST_P(OpensEveryFile, AndEscBringsBackTheDesktop) {
  fixtures::gamedir dir("kwspevery");
  copy_game(dir);
  dir.write("EDGE2012.MAP", fixtures::mapfile(edge_map(20, 12)));
  dir.write("EDGE2013.MAP", fixtures::mapfile(edge_map(20, 13)));
  dir.write("EDGE2112.MAP", fixtures::mapfile(edge_map(21, 12)));
  dir.write("ONE.MAP", fixtures::mapfile(edge_map(1, 1)));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  for (const gamefile& f : GetParam().files) {
    open_and_leave(dir, f);
    if (HasFatalFailure()) break;
  }
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

const filegroup every_file[] = {
    {"SpriteSheetsAndPortraits",
     {{"ELDER.CHR", shows::editor}, {"HERO.CHR", shows::editor}, {"MIRA.CHR", shows::editor},
      {"SLIME.CHR", shows::editor}, {"VILLAGER.CHR", shows::editor}, {"HERO.CR2", shows::editor},
      {"MIRA.CR2", shows::editor}, {"SPEECH.SPC", shows::editor}}},
    {"FontsBoxesIconsAndPcx",
     {{"MAIN.FNT", shows::editor}, {"SMALL.FNT", shows::editor}, {"BOX.RAW", shows::editor},
      {"SLIME.RAW", shows::box}, {"ITEMICON.DAT", shows::editor}, {"MISCICON.DAT", shows::box},
      {"TITLE.PCX", shows::editor}, {"CAVETITL.PCX", shows::editor}, {"SLIMES.PCX", shows::editor},
      {"SLOTMENU.PCX", shows::editor}}},
    {"Maps",
     {{"CAVE.MAP", shows::editor}, {"TEST.MAP", shows::editor}, {"TOWN.MAP", shows::editor},
      {"EDGE2012.MAP", shows::editor}, {"EDGE2013.MAP", shows::editor}, {"EDGE2112.MAP", shows::editor},
      {"ONE.MAP", shows::editor}, {"SAMPLE.KSP", shows::box}}},
    {"TablesAndSources",
     {{"MAIN.SFX", shows::editor}, {"ITEMS.DAT", shows::editor}, {"EQUIP.DAT", shows::editor},
      {"PARTY.DAT", shows::editor}, {"ENEMIES.DAT", shows::editor}, {"HERO.DAT", shows::editor},
      {"MIRA.DAT", shows::editor}, {"cave.kc", shows::box}, {"effects.kc", shows::box},
      {"STARTUP.KCS", shows::box}, {"THEME.MOD", shows::box}}},
};

INSTANTIATE_TEST_SUITE_P(SampleGame, OpensEveryFile, ::testing::ValuesIn(every_file),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(Window, GuiColoursAreThePalettesOneFifteenAndThirtyOne) {
  fixtures::gamedir dir("kwspcolours");
  copy_game(dir);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  // The menu bar: white of colour 31, its names in colour 1, the disabled ones in 15.
  auto bar = colour_counts(x.pixels(0, 0, 260, 12), {ink_colour, desktop_colour, box_colour});
  EXPECT_GT(bar[box_colour], 260 * 12 / 2);
  EXPECT_GT(bar[ink_colour], 20);
  EXPECT_GT(bar[desktop_colour], 20);
  // A box: "Couldn't load" for a map that is not there.
  open_to_box(dir, "NOSUCH.MAP");
  EXPECT_TRUE(x.shot(shots + "/colourbox.png"));
  auto box = colour_counts(x.pixels(250, 225, 140, 30), {ink_colour, box_colour});
  EXPECT_GT(box[box_colour], 140 * 30 / 2);
  EXPECT_GT(box[ink_colour], 20);
  key("Return");
  // The sheet editor's top line beyond its menu: colour 15.
  open_sheet(dir, "HERO.CHR");
  EXPECT_TRUE(x.shot(shots + "/colourbar.png"));
  auto line = colour_counts(x.pixels(400, 2, 230, 10), {desktop_colour});
  EXPECT_EQ(line[desktop_colour], 230 * 10);
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

// The share of one core that the process used over two seconds of waiting.
double idle_share(pid_t pid) {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  double before = kwsptest::cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  double after = kwsptest::cpu_seconds(pid);
  return before < 0 || after < 0 ? 1.0 : (after - before) / 2.0;
}

TEST_F(Window, SleepsWhileIdleOnTheDesktopAndInBothEditors) {
  fixtures::gamedir dir("kwspidle");
  copy_game(dir);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  // A busy loop takes a whole core, a sleeping one next to nothing: a third lies far from both.
  double desktop = idle_share(program.pid);
  open_sheet(dir, "HERO.CHR");
  double sheet = idle_share(program.pid);
  key("Escape");
  long desk = colour(desktop_colour);
  open_by_name("TOWN.MAP");
  ASSERT_TRUE(x.wait_pixel(probe_x, probe_y, desk, true));
  double viewer = idle_share(program.pid);
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::printf("idle processor time, share of one core: desktop %.1f %%, sheet editor %.1f %%, map viewer %.1f %%\n",
              100 * desktop, 100 * sheet, 100 * viewer);
  EXPECT_LT(desktop, 1.0 / 3);
  EXPECT_LT(sheet, 1.0 / 3);
  EXPECT_LT(viewer, 1.0 / 3);
}

TEST_F(Window, ABadIconDatafileEndsStartUpWithItsMessage) {
  std::vector<std::uint8_t> good;
  ASSERT_EQ(dosfile::readhost(std::string(KOLMA_BIN_DIR) + "/kwsp.dat", good), 0);
  using bytes = std::vector<std::uint8_t>;
  struct badstart {
    const char* title;
    std::optional<bytes> datafile;  // nothing: no file at all
  } starts[] = {
      {"missing", std::nullopt},
      {"empty", bytes()},
      {"twelve bytes", bytes(good.begin(), good.begin() + 12)},
      {"a thousand bytes", bytes(good.begin(), good.begin() + 1000)},
      {"cut in half", bytes(good.begin(), good.begin() + good.size() / 2)},
      {"garbage", bytes(good.size(), 0xA7)},
  };
  for (const badstart& s : starts) {
    SCOPED_TRACE(s.title);
    std::string log;
    EXPECT_EQ(run_alone(s.datafile, log), 22);
    EXPECT_EQ(log, "Unable to load KWSP.DAT\n");
  }
}

TEST_F(Window, OpenRefusesANamedPipeAndADeviceAtOnce) {
  fixtures::gamedir dir("kwspfifo");
  copy_game(dir);
  ASSERT_EQ(::mkfifo(dir.file("PIPE.CHR").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.file("PIPE.MAP").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.file("PIPE.DAT").c_str(), 0600), 0);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  long desktop = colour(desktop_colour);
  // Each name would be waited on for ever if it were opened; the box comes at once.
  for (const char* name : {"PIPE.CHR", "PIPE.MAP", "PIPE.DAT", "/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(name);
    open_to_box(dir, name, 5);
    EXPECT_TRUE(x.shot(shots + "/notplain.png"));
    key("Return");
    ASSERT_TRUE(x.wait_pixel(320, 240, desktop, false, 5));
  }
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

TEST_F(Window, ALongNameInADeepDirectoryCanBeTyped) {
  fixtures::gamedir top("kwspdeep");
  // A directory some 250 bytes deep and a name of 64 characters in it.
  std::string deep = top.path;
  while (deep.size() < 250) deep += "/directory_of_the_game";
  fs::create_directories(deep);
  for (const auto& e : fs::directory_iterator(KOLMA_GAME_DIR))
    if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(deep) / e.path().filename());
  std::string name = std::string(60, 'H') + ".CHR";
  fs::copy_file(fs::path(deep) / "HERO.CHR", fs::path(deep) / name);
  kwsptest::child program(
      kwsptest::start({kwsp}, deep, {"DISPLAY=" + x.display(), "ASAN_OPTIONS=detect_leaks=0"}, top.file("kwsp.log")));
  wait_for_desktop();
  long desktop = colour(desktop_colour);
  open_by_name(name.c_str());
  ASSERT_TRUE(x.wait_pixel(probe_x, probe_y, desktop, true)) << fixtures::readtext(top.file("kwsp.log"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(same_colour(x.pixel(probe_x, probe_y), colour(editor_colour)));
  // The name, shortened in its middle, ends clear of the "MODIFIED" indicator, which
  // would otherwise hide its end.
  EXPECT_TRUE(x.shot(shots + "/longname.png"));
  auto gap = colour_counts(x.pixels(521, 32, 7, 10), {editor_colour});
  EXPECT_EQ(gap[editor_colour], 7 * 10) << "the name runs under the indicator";
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0);
}

TEST_F(Window, TheCloseButtonIsEscWhereTheUserIs) {
  fixtures::gamedir dir("kwspclose");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  long desktop = colour(desktop_colour);
  open_sheet(dir, "HERO.CHR");
  click(36 + 3 * 11 + 6, 48 + 5 * 11 + 6);  // a pixel drawn: the editor would ask on ACCEPT
  // In the sheet editor it cancels the edit and comes back to the desktop.
  ASSERT_TRUE(x.close_window("kwsp"));
  EXPECT_TRUE(x.wait_pixel(probe_x, probe_y, desktop, false, 5));
  // In a box it closes the box.
  open_to_box(dir, "NOSUCH.MAP");
  ASSERT_TRUE(x.close_window("kwsp"));
  EXPECT_TRUE(x.wait_pixel(320, 240, desktop, false, 5));
  // On the desktop it ends the program.
  ASSERT_TRUE(x.close_window("kwsp"));
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  EXPECT_EQ(fixtures::readtext(dir.file("HERO.CHR")), before);
}

// The text as Allegro draws it without reading '&' (textout), in colour 0 on 20, against
// the screen at (x, y): the title line shows a name exactly.
void expect_text_shown(const kwsptest::xsession& x, const std::string& text, int tx, int ty) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  ASSERT_TRUE(x.xdotool({"mousemove", "300", "470"}));  // the pointer off the title
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<int> expected = kwsptest::text_pixels(text, 0, editor_colour);
  int w = static_cast<int>(expected.size()) / 8;
  std::vector<long> seen = x.pixels(tx, ty, w, 8);
  ASSERT_EQ(seen.size(), expected.size());
  int wrong = 0;
  for (std::size_t i = 0; i < seen.size(); ++i)
    wrong += !same_colour(seen[i], kwsptest::windowdriver::colour(expected[i]));
  EXPECT_EQ(wrong, 0) << text;
}

TEST_F(Window, AnAmpersandInANameIsShownAsItIs) {
  fixtures::gamedir dir("kwspamp");
  copy_game(dir);
  fs::copy_file(dir.file("HERO.CHR"), dir.file("R&D.CHR"));
  fs::copy_file(dir.file("TOWN.MAP"), dir.file("A&B.MAP"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "R&D.CHR");
  EXPECT_TRUE(x.shot(shots + "/ampersand.png"));
  expect_text_shown(x, "R&D.CHR", 36, 32);
  key("Escape");
  long desktop = colour(desktop_colour);
  open_by_name("A&B.MAP");
  ASSERT_TRUE(x.wait_pixel(probe_x, probe_y, desktop, true));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  expect_text_shown(x, "A&B.MAP", 4, 17);
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

TEST_F(Window, ButtonsWithoutAnActionComeBackUpAndKeysOverControlsDoWhatAClickDoes) {
  fixtures::gamedir dir("kwspkeys");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "HERO.CHR");
  // Cut, clicked, shows released again (the pointer on it before, as after).
  ASSERT_TRUE(x.xdotool({"mousemove", "60", "437"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<long> cut = x.pixels(36, 432, 56, 12);
  click(60, 437);
  EXPECT_EQ(x.pixels(36, 432, 56, 12), cut) << "Cut stays pressed";
  // Space over FILL: FILL on and the rectangle's icon in its filled form, as a click gives.
  std::vector<long> rect_plain = x.pixels(403, 64 + 3 * 16, 16, 16);
  ASSERT_TRUE(x.xdotool({"mousemove", "580", "78"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  key("space");
  std::vector<long> rect_by_key = x.pixels(403, 64 + 3 * 16, 16, 16);
  EXPECT_NE(rect_by_key, rect_plain) << "the tool icons do not follow FILL";
  click(580, 78);  // FILL off by a click
  EXPECT_EQ(x.pixels(403, 64 + 3 * 16, 16, 16), rect_plain);
  click(580, 78);  // and on again
  EXPECT_EQ(x.pixels(403, 64 + 3 * 16, 16, 16), rect_by_key);
  click(580, 78);
  // Space over the line tool: it becomes the one tool chosen, freehand is let go.
  std::vector<long> freehand_chosen = x.pixels(403, 64, 16, 16);
  ASSERT_TRUE(x.xdotool({"mousemove", "411", std::to_string(64 + 2 * 16 + 8)}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  key("space");
  EXPECT_NE(x.pixels(403, 64, 16, 16), freehand_chosen) << "two tools chosen";
  // Enter over mirror left to right: it runs once and its icon comes back up.
  std::vector<long> mirror = x.pixels(403, 192 + 16, 16, 16);
  ASSERT_TRUE(x.xdotool({"mousemove", "411", std::to_string(192 + 16 + 8)}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  key("Return");
  ASSERT_TRUE(x.xdotool({"mousemove", "300", "470"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(x.pixels(403, 192 + 16, 16, 16), mirror) << "the operation's icon stays pressed";
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  expect_bytes(fixtures::readtext(dir.file("HERO.CHR")), kwsptest::first_frame_mirrored(before));
}

TEST_F(Window, ButtonsOfTheMapViewerComeBackUp) {
  fixtures::gamedir dir("kwspviewerbuttons");
  copy_game(dir);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  long desktop = colour(desktop_colour);
  open_by_name("TOWN.MAP");
  ASSERT_TRUE(x.wait_pixel(probe_x, probe_y, desktop, true));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int bx : {503, 571}) {
    ASSERT_TRUE(x.xdotool({"mousemove", std::to_string(bx + 30), "469"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<long> up = x.pixels(bx, 464, 64, 12);
    click(bx + 30, 469);
    EXPECT_EQ(x.pixels(bx, 464, 64, 12), up) << "the button at " << bx << " stays pressed";
  }
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

}  // namespace

namespace {

// A picture of another program made by the editor's own BMP writer: `w` x `h` pixels of
// colour 1, in the game's palette or in `colours` (8-bit red, green, blue, the rest black).
void write_bmp(const std::string& path, int w, int h, const std::vector<std::uint8_t>& colours = {}) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  kwsptest::bitmap b(w, h, 1);
  PALETTE pal;
  std::vector<std::uint8_t> game = fixtures::gamepalette();
  for (int i = 0; i < 256; ++i) {
    std::size_t at = 3 * static_cast<std::size_t>(i);
    if (!colours.empty())
      pal[i] = at + 2 < colours.size() ? kwsp::exact_colour(colours[at], colours[at + 1], colours[at + 2])
                                       : kwsp::exact_colour(0, 0, 0);
    else
      pal[i] = RGB{game[at], game[at + 1], game[at + 2], 0};
  }
  kwsp::overwrite_ok = false;
  ASSERT_EQ(kwsp::save_library_bmp(path.c_str(), b, pal), 0);
}

// The pixels of a picture of another program, row by row, and its width.
std::vector<int> picture_pixels(const std::string& path, int& w) {
  PALETTE pal;
  kwsptest::bitmap b(kwsp::load_picture_file(path, pal));
  std::vector<int> out;
  w = b.b ? b->w : 0;
  for (int y = 0; b.b && y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) out.push_back(getpixel(b, x, y));
  return out;
}

struct otherpicture {
  const char* title;
  int w, h;
  bool slide_right;  // the horizontal slider to its far end first
  int px, py;        // the picture's pixel drawn
  int zoom;          // as the canvas shows it
};
void PrintTo(const otherpicture& c, std::ostream* os) { *os << c.title; }

class OtherProgramsPicture : public WindowWith<otherpicture> {};

// A pixel that the game kinds' width rules would put under a grid line, or past the canvas,
// is drawn by one click (after the slider where the picture is wider than the canvas), and
// that pixel alone changes in the file.
TEST_P(OtherProgramsPicture, ShowsEveryPixelToTheTools) {
  const otherpicture& c = GetParam();
  fixtures::gamedir dir("kwspother");
  copy_game(dir);
  write_bmp(dir.file("OTHER.BMP"), c.w, c.h);
  int w = 0;
  std::vector<int> before = picture_pixels(dir.file("OTHER.BMP"), w);
  ASSERT_EQ(w, c.w);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "OTHER.BMP");
  int vx = 0;
  if (c.slide_right) {
    click(387, 407);
    vx = c.w - 352;
  }
  EXPECT_TRUE(x.shot(shots + "/otherpicture.png"));
  click(37 + (c.px - vx) * c.zoom + c.zoom / 2, 49 + c.py * c.zoom + c.zoom / 2);
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::vector<int> after = picture_pixels(dir.file("OTHER.BMP"), w);
  ASSERT_EQ(after.size(), before.size());
  std::vector<int> expected = before;
  expected[static_cast<std::size_t>(c.py) * c.w + c.px] = 0;
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], expected[i]) << "pixel " << i % c.w << "," << i / c.w;
}

INSTANTIATE_TEST_SUITE_P(
    Kwsp, OtherProgramsPicture,
    ::testing::Values(otherpicture{"ThirtyThreeSquareOnASmallGlyphsGridLine", 33, 33, false, 8, 9, 10},
                      otherpicture{"FortyOneByTwentyOnALargeGlyphsGridLine", 41, 20, false, 10, 17, 8},
                      otherpicture{"FourHundredWideAtItsLastColumn", 400, 300, true, 399, 10, 1}),
    [](const auto& info) { return std::string(info.param.title); });

// How many of the pixels are near black and near white.
std::pair<int, int> black_and_white(const std::vector<long>& pixels) {
  int black = 0, white = 0;
  for (long p : pixels) {
    black += same_colour(p, 0x000000);
    white += same_colour(p, 0xFFFFFF);
  }
  return {black, white};
}

// A two-colour picture: the editor's title, buttons, icons and palette marks are drawn in
// whichever of its two colours lies nearer their own, so that they can be read.
TEST_F(Window, AnEditorInATwoColourPaletteCanBeRead) {
  fixtures::gamedir dir("kwspbilevel");
  copy_game(dir);
  write_bmp(dir.file("BW.BMP"), 24, 24, {0, 0, 0, 255, 255, 255});
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_by_name("BW.BMP");
  ASSERT_TRUE(x.wait_pixel(320, 440, colour(desktop_colour), true)) << log_of(dir);
  ASSERT_TRUE(x.xdotool({"mousemove", "300", "470"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_TRUE(x.shot(shots + "/bilevel.png"));
  struct part {
    const char* name;
    int x, y, w, h;
  } parts[] = {{"title", 36, 32, 60, 12}, {"ACCEPT", 472, 432, 64, 12}, {"CANCEL", 540, 432, 64, 12},
               {"GRID", 556, 48, 48, 12}, {"freehand icon", 403, 64, 16, 16}, {"menu bar", 0, 0, 160, 12}};
  for (const part& p : parts) {
    auto [black, white] = black_and_white(x.pixels(p.x, p.y, p.w, p.h));
    EXPECT_GT(black, 4) << p.name;
    EXPECT_GT(white, 4) << p.name;
  }
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

// A sprite sheet with its first frame shifted up once (operation 4): row y holds row y + 1,
// the top row at the bottom.
std::string first_frame_shifted_up(const std::string& sheet) {
  std::string shifted = sheet;
  for (int y = 0; y < 32; ++y) shifted.replace(y * 16, 16, sheet.substr(((y + 1) % 32) * 16, 16));
  return shifted;
}

struct closecase {
  const char* title;
  const char* answer;  // the key that answers the close button's question
  bool saved;
  bool still_editing;
};
void PrintTo(const closecase& c, std::ostream* os) { *os << c.title; }

class CloseButtonWithAnEdit : public WindowWith<closecase> {};

// With a change unsaved the close button asks; what is answered is done, and the file
// changes only when the answer is to save.
TEST_P(CloseButtonWithAnEdit, AsksWhetherToSave) {
  const closecase& c = GetParam();
  fixtures::gamedir dir("kwspcloseedit");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "HERO.CHR");
  click(411, 192 + 4 * 16 + 8);  // shift the first frame up
  ASSERT_TRUE(x.close_window("kwsp"));
  bool asked = x.wait_pixel(320, 240, colour(box_colour), false, 5);
  EXPECT_TRUE(x.shot(shots + "/closequestion.png"));
  ASSERT_TRUE(asked) << "no question";
  key(c.answer);
  if (c.saved) key("Return");  // "Ok to overwrite existing"
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  bool editing = same_colour(x.pixel(probe_x, probe_y), colour(editor_colour));
  EXPECT_EQ(editing, c.still_editing);
  if (editing) key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  std::string now = fixtures::readtext(dir.file("HERO.CHR"));
  if (c.saved)
    expect_bytes(now, first_frame_shifted_up(before));
  else
    EXPECT_EQ(now, before);
}

INSTANTIATE_TEST_SUITE_P(Kwsp, CloseButtonWithAnEdit,
                         ::testing::Values(closecase{"SaveWritesTheEdit", "s", true, false},
                                           closecase{"DiscardThrowsItAway", "d", false, false},
                                           closecase{"GoOnEditingKeepsTheEditor", "g", false, true}),
                         [](const auto& info) { return std::string(info.param.title); });

// A click on a cell operation runs it once; keys pressed after it, the pointer still on
// the icon, do nothing more.
TEST_F(Window, KeysAfterAClickOnAnOperationDoNotRunItAgain) {
  fixtures::gamedir dir("kwspnorepeat");
  copy_game(dir);
  std::string before = fixtures::readtext(dir.file("HERO.CHR"));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_sheet(dir, "HERO.CHR");
  click(411, 192 + 4 * 16 + 8);  // shift up
  for (const char* k : {"Return", "Return", "space"}) key(k);
  accept_save_and_leave();
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
  expect_bytes(fixtures::readtext(dir.file("HERO.CHR")), first_frame_shifted_up(before));
}

// A map of `w` x `h` whose cells are tile 1 but for tile 2 where `marked` says.
fixtures::mapspec marked_map(std::uint16_t w, std::uint16_t h, const std::function<bool(int, int)>& marked) {
  fixtures::mapspec m = edge_map(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (marked(x, y)) m.layer0[static_cast<std::size_t>(y) * w + x] = 2;
  return m;
}

struct widemap {
  const char* title;
  std::uint16_t w, h;
  int click_x, click_y;  // on the slider: its far end
  std::function<bool(int, int)> marked;
};
void PrintTo(const widemap& c, std::ostream* os) { *os << c.title; }

class MapSliders : public WindowWith<widemap> {};

// The tiles at the view's four corners, as 16 x 16 squares.
std::vector<long> view_corners(const kwsptest::xsession& x) {
  std::vector<long> out;
  for (auto [cx, cy] : {std::pair{5, 29}, std::pair{5 + 19 * 16, 29}, std::pair{5, 29 + 11 * 16},
                        std::pair{5 + 19 * 16, 29 + 11 * 16}}) {
    std::vector<long> square = x.pixels(cx, cy, 16, 16);
    out.insert(out.end(), square.begin(), square.end());
  }
  return out;
}

// Far past 32768 columns or rows, the slider's far end shows the map's last view (20
// columns, 12 rows), marked with tile 2 like its first view.
TEST_P(MapSliders, ReachTheLastViewOfAWideMap) {
  const widemap& c = GetParam();
  fixtures::gamedir dir("kwspwidemap");
  copy_game(dir);
  dir.write("WIDE.MAP", fixtures::mapfile(marked_map(c.w, c.h, c.marked)));
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_by_name("WIDE.MAP");
  ASSERT_TRUE(x.wait_pixel(probe_x, probe_y, colour(desktop_colour), true, 30)) << log_of(dir);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<long> start = view_corners(x);
  click(c.click_x, c.click_y);
  EXPECT_TRUE(x.shot(shots + "/widemap" + std::to_string(c.w) + ".png"));
  EXPECT_EQ(view_corners(x), start) << "not the last view" << log_of(dir);
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Kwsp, MapSliders,
    ::testing::Values(widemap{"FortyThousandColumnsToColumn39980", 40000, 12, 324, 237,
                              [](int x, int) { return x < 20 || x >= 39980; }},
                      widemap{"FortyThousandRowsBackToRowZero", 20, 40000, 333, 30,
                              [](int, int y) { return y < 12; }}),
    [](const auto& info) { return std::string(info.param.title); });

// A tile set that is a named pipe would be waited on for ever: its box comes at once.
TEST_F(Window, TheMapViewerRefusesATileSetThatIsAPipe) {
  fixtures::gamedir dir("kwsptilepipe");
  copy_game(dir);
  fixtures::mapspec m = edge_map(4, 4);
  m.kspname = "PIPE.KSP";
  dir.write("PIPED.MAP", fixtures::mapfile(m));
  ASSERT_EQ(::mkfifo(dir.file("PIPE.KSP").c_str(), 0600), 0);
  kwsptest::child program(start(dir));
  wait_for_desktop();
  open_to_box(dir, "PIPED.MAP", 5);
  EXPECT_TRUE(x.shot(shots + "/tilesetpipe.png"));
  key("Return");
  key("Escape");
  key("Escape");
  EXPECT_EQ(program.finish(15000), 0) << log_of(dir);
}

}  // namespace
