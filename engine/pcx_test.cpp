/*
 * Checks the PCX decoders, the encoder and the screenshot writer against expected bytes and, in
 * builds that have the helper program, against what Allegro reads from the same file. Hand-made
 * files from rawpcx feed the decoders, pcxfile's output goes back in through loadpcx, and a shown
 * frame travels through screenshot() to disk and back. The tests work on files in a scratch game
 * directory held by ingamedir. They share engine globals such as activepalette, virtualscreen and
 * shotnumber, so a test sets those it depends on before the call it checks. The screenshot tests
 * also keep a headlessscreen alive around their calls.
 */
#include "engine/pcx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/testing/ingamedir.h"
#include "engine/palette.h"
#include "engine/screenshot.h"
#include "engine/timer.h"
#include "fixtures/programrun.h"
#include "machine/machine.h"

namespace kolma {
namespace {

namespace fs = std::filesystem;

// A picture as Allegro's own reader gives it.
struct allegroview {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;   // width x height
  std::vector<std::uint8_t> palette;  // 768 bytes, 6-bit
  // Empty means success; the sizes above may be filled in even when this is set, so callers look
  // here first.
  std::string error;
};

// Allegro runs in a child process that leaves its result in a file beside the picture; this reads
// that file and takes it apart.
allegroview readwithallegro(const std::string& path) {
  allegroview v;
#ifdef KOLMA_ALLEGROPCX
  std::string out = path + ".allegro";
  fixtures::programcall call;
  call.argv = {KOLMA_ALLEGROPCX, path, out};
  call.mergeerr = true;
  call.seconds = 60;
  fixtures::programrun r = fixtures::runprogram(call);
  std::string bytes = fixtures::readtext(out);
  // Removed before the checks, so that no early return leaves it in the game directory.
  std::remove(out.c_str());
  // The length test also covers the four size bytes read below.
  if (r.status != 0 || bytes.size() < 4) {
    v.error = "allegropcx failed (" + std::to_string(r.status) + "): " + r.out;
    return v;
  }
  // Plain char may be signed: without the cast a byte of 200 could become -56 and spoil the sizes
  // put together from it.
  auto u = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  v.width = u(0) | (u(1) << 8);
  v.height = u(2) | (u(3) << 8);
  std::size_t n = static_cast<std::size_t>(v.width) * v.height;
  // The exact length is what makes the two assigns below stay in range: a 320 x 200 picture takes
  // 4 + 64000 + 768 = 64772 bytes.
  if (bytes.size() != 4 + n + 768) {
    v.error = "allegropcx wrote " + std::to_string(bytes.size()) + " bytes";
    return v;
  }
  v.pixels.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(n));
  v.palette.assign(bytes.begin() + 4 + static_cast<std::ptrdiff_t>(n), bytes.end());
#else
  (void)path;
  // Without the helper every call ends here, so callers skip their checks under the same macro.
  v.error = "built without Allegro";
#endif
  return v;
}

// The example pictures of Debian's allegro4-doc: pictures nobody here wrote.
const char* const examplesource = "/usr/share/doc/allegro4-doc/examples/source.tar.gz";

struct examplepicture {
  const char* name;
  const char* file;
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const examplepicture& p, std::ostream* os) { *os << p.name; }

class AllegroExamplePicture : public ::testing::TestWithParam<examplepicture> {};

TEST_P(AllegroExamplePicture, DecodesToAllegrosPixelsAndPalette) {
#ifndef KOLMA_ALLEGROPCX
  GTEST_SKIP() << "built without Allegro";
#endif
  if (!fs::exists(examplesource)) GTEST_SKIP() << "allegro4-doc is not installed (scripts/setup.sh)";
  ingamedir game("allegropcx");
  // tar unpacks into the working directory, so this relies on game having made the game directory
  // the current one; the next lines look for the file there.
  std::string command = std::string("tar xzf ") + examplesource + " " + GetParam().file + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  allegroview allegro = readwithallegro(game.dir.file(GetParam().file));
  ASSERT_TRUE(allegro.error.empty()) << allegro.error;
  ASSERT_EQ(allegro.width, GetParam().width);
  ASSERT_EQ(allegro.height, GetParam().height);

  // Cleared so that colours left by an earlier test cannot make the palette comparison pass.
  std::memset(activepalette, 0, sizeof activepalette);
  pcxreader pcx = readpcxheaderpal(GetParam().file);  // names compare without regard to case
  EXPECT_EQ(pcx.width, allegro.width);
  EXPECT_EQ(pcx.height, allegro.height);
  // A width of 49 gives (49 + 1) / 2 * 2 = 50, and 320 stays 320.
  EXPECT_EQ(pcx.bytesperline, (allegro.width + 1) / 2 * 2);  // odd widths are padded
  EXPECT_EQ(std::vector<std::uint8_t>(activepalette, activepalette + 768), allegro.palette);
  std::vector<std::uint8_t> line;
  for (int y = 0; y < pcx.height; ++y) {
    ASSERT_TRUE(pcxdecodeline(pcx, line)) << "row " << y;
    ASSERT_GE(line.size(), static_cast<std::size_t>(pcx.width));
    std::vector<std::uint8_t> row(allegro.pixels.begin() + y * allegro.width,
                                  allegro.pixels.begin() + (y + 1) * allegro.width);
    // Only the first width bytes are compared, because the 49-pixel picture's lines carry a
    // padding byte that Allegro's rows do not have.
    ASSERT_EQ(std::vector<std::uint8_t>(line.begin(), line.begin() + pcx.width), row) << "row " << y;
  }
}

// The last argument turns each name into part of a test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pcx, AllegroExamplePicture,
    ::testing::Values(examplepicture{"Mysha", "mysha.pcx", 320, 200},
                      examplepicture{"AllegroLogo", "allegro.pcx", 320, 200},
                      examplepicture{"PlanetOfOddWidth", "planet.pcx", 49, 49}),
    [](const ::testing::TestParamInfo<examplepicture>& info) { return std::string(info.param.name); });

// A hand-made PCX file: header sizes as given, then the encoded bytes as given.
std::vector<std::uint8_t> rawpcx(int xmax, int ymax, int bytesperline, const std::vector<std::uint8_t>& body,
                                 bool palette = true) {
  std::vector<std::uint8_t> f;
  // The 769 bytes are the marker and the palette.
  f.reserve(128 + body.size() + 769);
  f.resize(128, 0);
  f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8, f[65] = 1;
  // Sizes go in low byte first, so an xmax of 399 is stored as 143 and 1; xmin and ymin stay 0,
  // which makes the width xmax + 1.
  f[8] = static_cast<std::uint8_t>(xmax), f[9] = static_cast<std::uint8_t>(xmax >> 8);
  f[10] = static_cast<std::uint8_t>(ymax), f[11] = static_cast<std::uint8_t>(ymax >> 8);
  f[66] = static_cast<std::uint8_t>(bytesperline), f[67] = static_cast<std::uint8_t>(bytesperline >> 8);
  f.insert(f.end(), body.begin(), body.end());
  // Without the palette the file ends with the body. A test of a file cut short needs that, as the
  // decoder would otherwise read palette bytes as further lines.
  if (palette) {
    f.push_back(12);
    // Each value is a six-bit one shifted up, so the reader's shift down loses nothing.
    for (int i = 0; i < 768; ++i) f.push_back(static_cast<std::uint8_t>((i % 64) << 2));
  }
  return f;
}

struct encodecase {
  const char* name;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> encoded;
};

void PrintTo(const encodecase& c, std::ostream* os) { *os << c.name; }

class PcxEncoder : public ::testing::TestWithParam<encodecase> {};

TEST_P(PcxEncoder, EncodesTheLineByItself) {
  std::vector<std::uint8_t> out;
  pcxencodeline(GetParam().pixels.data(), static_cast<int>(GetParam().pixels.size()), out);
  EXPECT_EQ(out, GetParam().encoded);
}

// The encoding of 320 pixels of 5: five full runs of 63 make 315, and 197 is 192 + 5 for the rest.
std::vector<std::uint8_t> fives() {
  std::vector<std::uint8_t> e;
  for (int i = 0; i < 5; ++i) e.insert(e.end(), {255, 5});
  e.insert(e.end(), {197, 5});
  return e;
}

// The lone pixels of 63 and 64 sit on either side of the limit from which a single pixel needs a
// count byte.
INSTANTIATE_TEST_SUITE_P(
    Pcx, PcxEncoder,
    ::testing::Values(encodecase{"AWholeLineOfOneColour", std::vector<std::uint8_t>(320, 5), fives()},
                      encodecase{"ALoneHighPixelHasACount", {200}, {193, 200}},
                      encodecase{"ALonePixelBelow64IsBare", {63}, {63}},
                      encodecase{"ALonePixelOf64HasACount", {64}, {193, 64}},
                      encodecase{"RunsAndSingles", {1, 1, 2, 0, 0, 0, 250}, {194, 1, 2, 195, 0, 193, 250}}),
    [](const ::testing::TestParamInfo<encodecase>& info) { return std::string(info.param.name); });

// All 640 pixels are equal, so an encoder that ran on across the line end would need only 11 pairs
// (ten runs of 63 and one of 10); two separate lines take 12.
TEST(PcxEncoder, ARunNeverCrossesTheEndOfItsLine) {
  std::vector<std::uint8_t> pixels(2 * 320, 9);
  std::uint8_t pal[768] = {};
  std::vector<std::uint8_t> file = pcxfile(pixels.data(), 320, 2, pal);
  std::vector<std::uint8_t> line;
  for (int i = 0; i < 5; ++i) line.insert(line.end(), {255, 9});
  line.insert(line.end(), {197, 9});
  // Cuts off the 128 header bytes in front and the marker and palette behind.
  std::vector<std::uint8_t> body(file.begin() + 128, file.end() - 769);
  std::vector<std::uint8_t> want = line;
  want.insert(want.end(), line.begin(), line.end());
  EXPECT_EQ(body, want);
  EXPECT_EQ(file[file.size() - 769], 12);
}

TEST(PcxDecoder, ARunPastTheLineEndIsStoredPastItAndTheNextLineStartsAfterIt) {
  ingamedir game("pcxrun");
  // Lines of 4: a run of 6 (two past the end), then the next line's own four bytes.
  game.dir.write("RUN.PCX", rawpcx(3, 1, 4, {198, 7, 1, 2, 3, 4}));
  pcxreader pcx = readpcxheader("run.pcx");
  // The filler 99 shows that nothing is stored after the second row, whose end is at offset 8.
  std::vector<std::uint8_t> buf(12, 99);
  pcxdecodeflat(pcx, buf.data(), buf.size(), 0);
  // Row 1 (offset 4) overwrites the excess of row 0.
  EXPECT_EQ(buf, (std::vector<std::uint8_t>{7, 7, 7, 7, 1, 2, 3, 4, 99, 99, 99, 99}));
}

TEST(PcxDecoder, AnOddWidthsPaddingByteIsStoredToo) {
  ingamedir game("pcxodd");
  // Three pixels wide with four bytes a line, so the 9 is padding.
  game.dir.write("ODD.PCX", rawpcx(2, 0, 4, {1, 2, 3, 9}));
  pcxreader pcx = readpcxheader("ODD.PCX");
  std::vector<std::uint8_t> buf(6, 0);
  // Starting at offset 1 leaves a zero on each side to show that exactly four bytes were stored.
  pcxdecodeflat(pcx, buf.data(), buf.size(), 1);
  EXPECT_EQ(buf, (std::vector<std::uint8_t>{0, 1, 2, 3, 9, 0}));
}

TEST(PcxDecoder, WhatWouldLeaveTheTargetIsCutOff) {
  ingamedir game("pcxclip");
  // 40 lines of 400 pixels, every line a run of 63 and more runs: far past a 16 x 8 target.
  std::vector<std::uint8_t> body;
  // Six runs of 63 and one of 22 make 378 + 22 = 400 pixels, and row y holds the value y + 1
  // throughout.
  for (int y = 0; y < 40; ++y) {
    for (int i = 0; i < 6; ++i) body.insert(body.end(), {255, static_cast<std::uint8_t>(y + 1)});
    body.insert(body.end(), {192 + 22, static_cast<std::uint8_t>(y + 1)});
  }
  game.dir.write("BIG.PCX", rawpcx(399, 39, 400, body));
  // The thirds before and after the target keep their 77 unless a write leaves it.
  std::vector<std::uint8_t> guarded(3 * 16 * 8, 77);  // the target is the middle third
  std::uint8_t* target = guarded.data() + 16 * 8;
  pcxreader pcx = readpcxheader("BIG.PCX");
  pcxdecoderect(pcx, target, 16, 8, 10, -2);
  for (int i = 0; i < 16 * 8; ++i) {
    EXPECT_EQ(guarded[static_cast<std::size_t>(i)], 77);
    EXPECT_EQ(guarded[static_cast<std::size_t>(2 * 16 * 8 + i)], 77);
  }
  // Row 0 of the target is the picture's row 2, from column 10 on; columns 0 to 9 untouched.
  EXPECT_EQ(target[9], 77);
  EXPECT_EQ(target[10], 3);
  EXPECT_EQ(target[15], 3);
  // Target row 7 is picture row 9, which holds 10.
  EXPECT_EQ(target[7 * 16 + 10], 10);

  // The first decoding moved the reader past the lines, so the file is opened again.
  pcx = readpcxheader("BIG.PCX");
  std::vector<std::uint8_t> flat(1000, 77);
  pcxdecodeflat(pcx, flat.data() + 100, 800, -500);  // rows 1 and 2 partly, the rest past it
  EXPECT_EQ(flat[99], 77);
  // Row 1 starts at -500 + 400 = -100, so its last 300 bytes, all 2, open the target; the 800
  // bytes end at flat[899], and flat[900] must keep its 77.
  EXPECT_EQ(flat[100], 2);
  EXPECT_EQ(flat[900], 77);
}

TEST(PcxDecoder, AFileThatEndsEarlyKeepsItsLinesSoFar) {
  ingamedir game("pcxshort");
  // Claims 10 lines of 2; holds one and a half, and a count byte without its value.
  game.dir.write("SHORT.PCX", rawpcx(1, 9, 2, {5, 6, 7, 194}, false));
  pcxreader pcx = readpcxheader("SHORT.PCX");
  std::vector<std::uint8_t> buf(20, 0);
  pcxdecodeflat(pcx, buf.data(), buf.size(), 0);
  // The 7 of the unfinished second line is stored, then decoding stops, so the eight lines after
  // it stay 0.
  EXPECT_EQ(buf, (std::vector<std::uint8_t>{5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PcxDecoder, MissingAndHeaderlessFilesEndTheEngineWithTheirMessage) {
  ingamedir game("pcxbad");
  // Forty bytes open well enough but fall short of the 128-byte header, which leads to a different
  // message than a file that cannot be opened.
  game.dir.write("TINY.PCX", std::vector<std::uint8_t>(40, 10));
  EXPECT_EQ(fatalmessage([] { readpcxheader("NONE.PCX"); }), "Could not open specified PCX file.");
  EXPECT_EQ(fatalmessage([] { readpcxheader("../x.pcx"); }),
            "Could not open specified PCX file. (../x.pcx: it leads outside the game directory)");
  EXPECT_EQ(fatalmessage([] { readpcxheader("TINY.PCX"); }),
            "TINY.PCX: not a PCX picture: 40 bytes, shorter than its header.");
}

TEST(PcxLoader, APictureLandsAtTheViewsCornerAndLeavesTheRest) {
  ingamedir game("loadpcx");
  std::vector<std::uint8_t> pixels(100 * 50);
  // Values run from 1 to 200 and so never equal the 222 that fills the screen: a missing or
  // misplaced pixel shows up.
  for (int i = 0; i < 100 * 50; ++i) pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i % 200);
  std::uint8_t pal[768];
  // Kept below 64, since only six bits of a colour come back from the file.
  for (int i = 0; i < 768; ++i) pal[i] = static_cast<std::uint8_t>(i * 7 % 64);
  game.dir.write("PIC.PCX", pcxfile(pixels.data(), 100, 50, pal));
  std::memset(virtualscreen, 222, sizeof virtualscreen);
  std::memset(activepalette, 0, sizeof activepalette);
  loadpcx("PIC.PCX");
  EXPECT_EQ(std::memcmp(activepalette, pal, 768), 0);
  for (int y = 0; y < screenheight; ++y)
    for (int x = 0; x < screenwidth; ++x) {
      int vx = x - viewx, vy = y - viewy;
      std::uint8_t want = vx >= 0 && vx < 100 && vy >= 0 && vy < 50 ? pixels[static_cast<std::size_t>(vy * 100 + vx)] : 222;
      ASSERT_EQ(virtualscreen[y * screenwidth + x], want) << x << "," << y;
    }
}

// Holds the machine open on the headless platform for the length of a test; it has to be declared
// before the first call that shows or saves a frame.
struct headlessscreen {
  headlessscreen() {
    ::setenv("KOLMA_PLATFORM", "headless", 1);
    ::unsetenv("KOLMA_INPUT");
    // The environment is set before this call, and the mode only after open(); 0x13 is the 320 x
    // 200 mode with 256 colours, the size of the frames used below.
    machine::configure();
    machine::open();
    machine::setmode(0x13);
  }
  ~headlessscreen() { machine::close(); }
};

TEST(Screenshot, AllegroReadsBackTheShownFrameAndTheActivePalette) {
  ingamedir game("shot");
  headlessscreen screen;
  std::vector<std::uint8_t> frame(320 * 200);
  // The first 100 columns are one long run and the rest differ from pixel to pixel, so every line
  // exercises both runs and single pixels.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) frame[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint8_t>(x < 100 ? 7 : (x * 3 + y) & 255);
  machine::showframe(frame.data(), 320);
  for (int i = 0; i < 768; ++i) activepalette[i] = static_cast<std::uint8_t>((i * 5) & 63);
  std::vector<std::uint8_t> palettebefore(activepalette, activepalette + 768);
  shotnumber = 0;
  // Starts above zero so that the zero expected below can only come from screenshot().
  pendingticks = 9;
  ASSERT_TRUE(screenshot());
  EXPECT_EQ(pendingticks, 0u);
  EXPECT_EQ(std::vector<std::uint8_t>(activepalette, activepalette + 768), palettebefore);
  ASSERT_TRUE(fs::exists(game.dir.file("0.PCX")));

  // Our own reader gives the same back, six bits a colour.
  std::memset(activepalette, 0, 768);
  pcxreader pcx = readpcxheaderpal("0.PCX");
  EXPECT_EQ(std::vector<std::uint8_t>(activepalette, activepalette + 768), palettebefore);
  std::vector<std::uint8_t> back(64000);
  // The flat decoder fits here because these lines have no padding: 200 rows of 320 fill the 64000
  // bytes exactly.
  pcxdecodeflat(pcx, back.data(), back.size(), 0);
  EXPECT_EQ(back, frame);

  allegroview allegro = readwithallegro(game.dir.file("0.PCX"));
#ifdef KOLMA_ALLEGROPCX
  ASSERT_TRUE(allegro.error.empty()) << allegro.error;
  EXPECT_EQ(allegro.width, 320);
  EXPECT_EQ(allegro.height, 200);
  EXPECT_EQ(allegro.pixels, frame);
  EXPECT_EQ(allegro.palette, palettebefore);
#endif
}

TEST(Screenshot, NumbersRunFrom0To255AndWrapOverTheOldFiles) {
  ingamedir game("shotnames");
  headlessscreen screen;
  shotnumber = 0;
  ASSERT_TRUE(screenshot());
  ASSERT_TRUE(screenshot());
  EXPECT_TRUE(fs::exists(game.dir.file("0.PCX")));
  EXPECT_TRUE(fs::exists(game.dir.file("1.PCX")));
  // Jumps to the last number instead of taking 254 more pictures; the next shot must then come
  // back to 0.
  shotnumber = 255;
  // The old file is written under the lower-case name and the upper-case one removed, so the
  // wrapped shot finds only 0.pcx and has to reuse that name.
  game.dir.write("0.pcx", std::string("old"));  // an existing file of any case is replaced
  fs::remove(game.dir.file("0.PCX"));
  ASSERT_TRUE(screenshot());
  EXPECT_TRUE(fs::exists(game.dir.file("255.PCX")));
  EXPECT_EQ(shotnumber, 0);
  ASSERT_TRUE(screenshot());
  // Header, marker and palette alone take 897 bytes, so a size above 900 means a picture has
  // replaced the three bytes of "old".
  EXPECT_GT(fs::file_size(game.dir.file("0.pcx")), 900u);
  EXPECT_FALSE(fs::exists(game.dir.file("0.PCX")));
  // A new picture is readable by everyone the umask allows, as a file the game wrote.
  mode_t mask = ::umask(0);
  ::umask(mask);
  // umask can only be read by setting it, hence the pair of calls above, the second of which puts
  // it back; a mask of 022 gives 0644 here.
  EXPECT_EQ(fs::status(game.dir.file("1.PCX")).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST(Screenshot, AFailedWriteLeavesNoHalfFileAndTheGameGoesOn) {
  ingamedir game("shotfail");
  headlessscreen screen;
  fs::create_directory(game.dir.file("0.PCX"));  // nothing can be renamed over it
  shotnumber = 0;
  EXPECT_FALSE(screenshot());
  // The number moves on after a failure too, so the next shot goes to 1.PCX and is not stopped by
  // the same directory.
  EXPECT_EQ(shotnumber, 1);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(game.dir.path)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // the directory alone: no temporary file left behind
  EXPECT_TRUE(screenshot());
}

// A picture that cannot be written says why; a link out of the game directory is never
// written through, a link inside it is.
TEST(Screenshot, AFailedWriteSaysWhyAndLinksOutAreNotFollowed) {
  struct {
    const char* what;
    // Prepares the obstacle: game is the directory the picture belongs in, away a separate one
    // outside it.
    std::function<void(const fixtures::gamedir& game, const fixtures::gamedir& away)> make;
    std::string message;  // on the error output; "" when the picture was written
    std::string written;  // where the picture went, "" for nowhere
  } cases[] = {
      {"a directory in the way", [](const auto& game, const auto&) { fs::create_directory(game.file("0.PCX")); },
       "Screenshot: could not write 0.PCX (Is a directory)\n", ""},
      {"a link out of the game directory",
       [](const auto& game, const auto& away) {
         away.write("SHOT", std::string("theirs"));
         fs::create_symlink(away.file("SHOT"), game.file("0.PCX"));
       },
       "Screenshot: could not write 0.PCX (it leads outside the game directory)\n", ""},
      {"a link inside it",
       [](const auto& game, const auto&) {
         game.write("PICS/SHOT", std::string("old"));
         // The target is relative, so it resolves from the game directory where the link lies.
         fs::create_symlink("PICS/SHOT", game.file("0.PCX"));
       },
       "", "PICS/SHOT"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir away("shotaway");
    ingamedir game("shotwhy");
    headlessscreen screen;
    c.make(game.dir, away);
    shotnumber = 0;
    // Capturing starts right before the shot and ends with GetCapturedStderr, so only the output
    // of screenshot() is compared.
    testing::internal::CaptureStderr();
    bool ok = screenshot();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(ok, c.message.empty());
    if (!c.written.empty()) {
      // The link itself must survive: the picture goes into the file it points to and does not
      // take the link's place.
      EXPECT_TRUE(fs::is_symlink(game.dir.file("0.PCX")));
      EXPECT_GT(fs::file_size(game.dir.file(c.written)), 900u);
    }
    // Only the case with the link leading out creates this file; its text must be the same after
    // the refused shot.
    if (fs::exists(away.file("SHOT"))) {
      EXPECT_EQ(fixtures::readtext(away.file("SHOT")), "theirs");
    }
  }
}

}  // namespace
}  // namespace kolma
