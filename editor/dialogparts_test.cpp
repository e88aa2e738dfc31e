// The shared dialog pieces without a display: names shown with their '&', and sliders of
// every range, drawn into a memory bitmap.
#include "editor/dialogparts.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/testing/headlessallegro.h"

namespace {

using kwsptest::bitmap;

TEST(ShownText, DoublesEveryAmpersandAndNothingElse) {
  struct textcase {
    const char* given;
    const char* shown;
  } cases[] = {{"HERO.CHR", "HERO.CHR"}, {"R&D.CHR", "R&&D.CHR"}, {"&&", "&&&&"}, {"", ""}, {"A&", "A&&"}};
  for (const textcase& c : cases) EXPECT_EQ(kwsp::shown_text(c.given), c.shown) << c.given;
}

TEST(ShownText, AllegroShowsItAsTheNameItself) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  EXPECT_EQ(gui_strlen(kwsp::shown_text("R&D.CHR").c_str()), text_length(font, "R&D.CHR"));
}

struct shortcase {
  const char* title;
  std::string text;
  int pixels;
  const char* starts;  // what it keeps of the beginning and the end
  const char* ends;
};
void PrintTo(const shortcase& c, std::ostream* os) { *os << c.title; }

class Shortened : public ::testing::TestWithParam<shortcase> {};

// A text too long keeps its two ends, fits the width and says where it was cut.
TEST_P(Shortened, KeepsBothEndsWithinTheWidth) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  const shortcase& c = GetParam();
  std::string shown = kwsp::shortened(c.text, c.pixels);
  EXPECT_LE(text_length(font, shown.c_str()), c.pixels) << shown;
  EXPECT_EQ(shown.rfind(c.starts, 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - std::string(c.ends).size()), c.ends) << shown;
  if (text_length(font, c.text.c_str()) <= c.pixels) {
    EXPECT_EQ(shown, c.text);
  } else {
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_GE(text_length(font, shown.c_str()), c.pixels - 16) << "more cut than needed: " << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, Shortened,
    ::testing::Values(shortcase{"ShortNameUnchanged", "HERO.CHR", 488, "HERO.CHR", "HERO.CHR"},
                      shortcase{"LongTitleKeepsItsExtension", std::string(60, 'H') + ".CHR", 488, "HHHH", "HHH.CHR"},
                      shortcase{"DeepPathKeepsRootAndFileName",
                                "/work/" + std::string(120, 'd') + "/directory_of_the_game/NOSUCH.MAP", 600, "/work/",
                                "/directory_of_the_game/NOSUCH.MAP"}),
    [](const auto& info) { return std::string(info.param.title); });

struct slidercase {
  const char* title;
  int w, h, range, value;
};
void PrintTo(const slidercase& c, std::ostream* os) { *os << c.title; }

class Slider : public ::testing::TestWithParam<slidercase> {};

// Every message the dialog manager sends a slider, hidden or shown, with the range that an
// editor gives it: none may divide by zero, and the slider keeps its range and value.
TEST_P(Slider, TakesEveryMessageWithItsRange) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  const slidercase& c = GetParam();
  bitmap screen_bitmap(640, 480, 20);
  gui_set_screen(screen_bitmap);
  for (int flags : {0, D_HIDDEN}) {
    DIALOG d = kwsp::editor_object(kwsp::slider_proc, 10, 10, c.w, c.h, nullptr, flags);
    d.d1 = c.range, d.d2 = c.value;
    for (int msg : {MSG_START, MSG_DRAW, MSG_IDLE, MSG_WANTFOCUS, MSG_GOTFOCUS, MSG_LOSTFOCUS, MSG_GOTMOUSE,
                    MSG_LOSTMOUSE, MSG_CHAR, MSG_WHEEL, MSG_KEY, MSG_CLICK, MSG_END})
      kwsp::slider_proc(msg, &d, msg == MSG_CHAR ? KEY_UP << 8 : 0);
    EXPECT_EQ(d.d1, c.range);
    if (c.range == 0) {
      EXPECT_EQ(d.d2, 0);
    }
  }
  gui_set_screen(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EditorRanges, Slider,
    ::testing::Values(slidercase{"HiddenOfAPortrait", 353, 12, 0, 0}, slidercase{"OneRowOfSpeech", 12, 353, 0, 0},
                      slidercase{"MapOfTwentyOneColumns", 322, 12, 1, 0},
                      slidercase{"SampleTownRows", 12, 202, 18, 18},
                      slidercase{"FortyThousandColumns", 322, 12, 39980, 0},
                      slidercase{"FortyThousandRowsAtTheTop", 12, 202, 39988, 39988}),
    [](const auto& info) { return std::string(info.param.title); });

// A slider that cannot move shows its handle where a vertical one starts, at the top, as a
// range of one at its highest value does.
TEST(Slider, OfNoRangeDrawsItsHandleAtTheStart) {
  ASSERT_TRUE(kwsptest::headless_allegro());
  bitmap none(40, 400, 20), one(40, 400, 20);
  DIALOG a = kwsp::editor_object(kwsp::slider_proc, 10, 10, 12, 353);
  DIALOG b = a;
  b.d1 = 1, b.d2 = 1;
  gui_set_screen(none);
  kwsp::slider_proc(MSG_DRAW, &a, 0);
  gui_set_screen(one);
  d_slider_proc(MSG_DRAW, &b, 0);
  gui_set_screen(nullptr);
  int differ = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 40; ++x) differ += getpixel(none, x, y) != getpixel(one, x, y);
  EXPECT_EQ(differ, 0);
}

}  // namespace
