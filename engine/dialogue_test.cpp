// The boxes that wait for the player, in the engine program: start-up scripts compiled by
// kcc, scripted keys, and what the box showed (F10 screenshots, the frame trace) and left
// behind (the flag of a choice, the time it took).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/testing/headlessrun.h"
#include "engine/testing/ingamedir.h"
#include "engine/pcx.h"
#include "fixtures/gamedir.h"
#include "fixtures/minimalgame.h"
#include "fixtures/pictures.h"
#include "fixtures/programrun.h"

namespace kolma {
namespace {

struct boxrun {
  std::string output;  // the engine's last words
  std::vector<std::pair<unsigned, std::string>> frames;  // the trace: tick and hash
};

// Compiles `script` as the start-up script of a minimal game and runs the engine headless
// with the input script; shots stay in dir.
boxrun runbox(const fixtures::gamedir& dir, const std::string& script, const std::string& input) {
  fixtures::writeminimalgame(dir.path);
  // Solid glyphs, so that every character shown changes the frame.
  dir.write("SMALL.FNT", fixtures::fontfile(std::vector<fixtures::picture>(95, fixtures::picture(7, 9, 31))));
  dir.write("MAIN.FNT", fixtures::fontfile(std::vector<fixtures::picture>(95, fixtures::picture(9, 16, 31))));
  dir.write("STARTUP.kc", "SCRIPT {\n" + script + "\n}\n");
  if (std::string errors = compilekc(dir, "STARTUP"); !errors.empty()) return {errors, {}};
  boxrun r;
  r.output = runheadless(dir, input, {"KOLMA_TRACE=" + dir.file("trace.txt")});
  std::istringstream trace(fixtures::readtext(dir.file("trace.txt")));
  unsigned tick;
  std::string hash;
  while (trace >> tick >> hash) r.frames.emplace_back(tick, hash);
  return r;
}

// Pixel (x, y) of the view in screenshot n, as colour indices.
struct shot {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(320 * 200);
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * 320 + x)]; }
};
shot readshot(const fixtures::gamedir& dir, int n) {
  shot s;
  char cwd[PATH_MAX];
  std::string previous = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (::chdir(dir.path.c_str()) != 0) return s;
  fatalthrows = true;
  std::string message = fatalmessage([&] {
    pcxreader pcx = readpcxheader(std::to_string(n) + ".PCX");
    pcxdecodeflat(pcx, s.pixels.data(), s.pixels.size(), 0);
  });
  (void)::chdir(previous.c_str());
  EXPECT_EQ(message, "") << "shot " << n;
  return s;
}

const std::string prompt =
    "PROMPT(0, \"Open the chest?\", \"\", \"\", 7, \"Yes\", \"No\");\n"
    "IF (FLAGS(7) == 1) { QUIT(\"chose the second\"); }\n"
    "QUIT(\"chose the first\");";

TEST(PromptBuiltin, UpAndDownFlipTheChoiceAndTheFlagGetsItWhenTheBoxCloses) {
  const struct {
    const char* what;
    std::string keys;
    const char* end;
  } cases[] = {
      {"no move", press(300, scan::enter, 10), "chose the first \n"},
      {"down once", press(300, scan::down) + press(320, scan::enter, 10), "chose the second \n"},
      {"down and up", press(300, scan::down) + press(310, scan::up) + press(320, scan::enter, 10),
       "chose the first \n"},
      {"up twice", press(300, scan::up) + press(310, scan::up) + press(320, scan::enter, 10),
       "chose the first \n"},
      {"down held from before the box: no flip", press(1, scan::down, 399) + press(420, scan::enter, 10),
       "chose the first \n"},
      {"a press while down is held waits for both to be released",
       keydown(300, scan::down) + press(310, scan::enter, 10) + keyup(330, scan::down), "input ended. \n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    fixtures::gamedir dir("prompt" + std::to_string(n++));
    boxrun r = runbox(dir, prompt, std::string(c.keys) + "2000 end\n");
    EXPECT_TRUE(outputends(r.output, c.end)) << c.what << ": " << r.output;
  }
}

TEST(PromptBuiltin, TheBoxShowsItsFrameAndThePointerAtTheChoice) {
  fixtures::gamedir dir("promptshots");
  boxrun r = runbox(dir, prompt,
                    press(300, scan::f10) +       // F10: choice 0
                        press(320, scan::down) +  // down
                        press(340, scan::f10) +   // F10: choice 1
                        press(360, scan::enter, 10) + "2000 end\n");
  ASSERT_TRUE(outputends(r.output, "chose the second \n")) << r.output;
  shot first = readshot(dir, 0), second = readshot(dir, 1);
  // The frame's outer line (colour 14) one pixel inside the glass box (190,118)-(331,148).
  for (int x = 191 - viewx; x <= 330 - viewx; ++x) ASSERT_EQ(first.at(x, 119 - viewy), 14) << x;
  EXPECT_EQ(first.at(191 - viewx, 130 - viewy), 14);
  // The pointer (colour 1 in this game) left of the option chosen.
  EXPECT_EQ(first.at(190, 107), 1);
  EXPECT_NE(first.at(190, 125), 1);
  EXPECT_NE(second.at(190, 107), 1);
  EXPECT_EQ(second.at(190, 125), 1);
}

TEST(BannerBuiltin, EndsAfterItsTimeOrEarlierOnAPress) {
  const std::string banner =
      "A = TIMER;\nBANNER(\"The cave\", 2);\nB = TIMER - A;\n"
      "IF (B >= 182 && B <= 184) { QUIT(\"on time\"); }\n"
      "IF (B < 182) { QUIT(\"early\"); }\nQUIT(\"late\");";
  fixtures::gamedir alone("banner");
  boxrun r = runbox(alone, banner, "2000 end\n");
  EXPECT_TRUE(outputends(r.output, "on time \n")) << r.output;
  fixtures::gamedir pressed("bannerpress");
  r = runbox(pressed, banner, press(150, scan::enter, 10) + "2000 end\n");
  EXPECT_TRUE(outputends(r.output, "early \n")) << r.output;
}

TEST(StextBuiltin, TypesACharacterATickAndALineEndCostsOneToo) {
  fixtures::gamedir dir("stext");
  boxrun r = runbox(dir, "STEXT(0, \"Hello\", \"\", \"abc\");\nQUIT(\"typed\");",
                    press(400, scan::enter, 10) + "2000 end\n");
  ASSERT_TRUE(outputends(r.output, "typed \n")) << r.output;
  // The ticks at which the shown frame changed while the box was up.
  std::vector<unsigned> changes;
  for (std::size_t i = 1; i < r.frames.size(); ++i)
    if (r.frames[i].second != r.frames[i - 1].second && r.frames[i].first < 400) changes.push_back(r.frames[i].first);
  ASSERT_GE(changes.size(), 8u);
  std::vector<unsigned> typing(changes.end() - 8, changes.end());
  std::vector<unsigned> offsets;
  for (unsigned t : typing) offsets.push_back(t - typing.front());
  // H e l l o, the first line's end, the empty second line, then a b c.
  EXPECT_EQ(offsets, (std::vector<unsigned>{0, 1, 2, 3, 4, 7, 8, 9}));
}

TEST(StextBuiltin, APressEndsTheBoxBeforeTheTypingIsDone) {
  fixtures::gamedir dir("stextearly");
  std::string line(31, 'x');  // 96 ticks to type: 3 x 31 characters and 3 line ends
  boxrun r = runbox(dir, "A = TIMER;\nSTEXT(0, \"" + line + "\", \"" + line + "\", \"" + line + "\");\n"
                    "B = TIMER - A;\nIF (B < 96) { QUIT(\"cut short\"); }\nQUIT(\"typed out\");",
                    press(100, scan::enter) + "2000 end\n");
  EXPECT_TRUE(outputends(r.output, "cut short \n")) << r.output;
}

}  // namespace
}  // namespace kolma
