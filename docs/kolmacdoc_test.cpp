// The reference's generator: every marker of the template becomes its table, wherever the
// marker stands, and a template without one is refused.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace {

// A marker is an upper-case word between at signs, as the template writes them.
bool holdsmarker(const std::string& text, std::string& found) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() && text[end] >= 'A' && text[end] <= 'Z') ++end;
    if (end > at + 1 && end < text.size() && text[end] == '@') {
      found = text.substr(at, end + 1 - at);
      return true;
    }
  }
  return false;
}

struct templatecase {
  const char* name;
  std::string text;
  bool refused;
};

const templatecase templates[] = {
    {"MarkersOnLinesOfTheirOwn", "# R\n\n@BUILTINS@\n\nThe variables:\n\n@VARIABLES@\n", false},
    {"LastMarkerWithoutALineEnd", "# R\n\n@BUILTINS@\n\nThe variables:\n\n@VARIABLES@", false},
    {"MarkersWithoutLineEnds", "@BUILTINS@@VARIABLES@", false},
    {"VariablesMarkerMissing", "# R\n\n@BUILTINS@\n", true},
    {"BuiltinsMarkerMissing", "# R\n\n@VARIABLES@\n", true},
};

class KolmacTemplate : public testing::TestWithParam<templatecase> {};

TEST_P(KolmacTemplate, FillsEveryMarkerOrRefuses) {
  const templatecase& c = GetParam();
  fixtures::gamedir dir("kolmacdoc");
  dir.write("in.md", c.text);
  fixtures::programcall call;
  call.argv = {KOLMACDOC, dir.file("in.md"), dir.file("out.md")};
  call.mergeerr = true;
  fixtures::programrun r = fixtures::runprogram(call);
  if (c.refused) {
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("has no @"), std::string::npos) << r.out;
    return;
  }
  ASSERT_EQ(r.status, 0) << r.out;
  std::string out = fixtures::readtext(dir.file("out.md"));
  std::string marker;
  EXPECT_FALSE(holdsmarker(out, marker)) << marker << " left in:\n" << out;
  EXPECT_NE(out.find("| n | routine | what it does |"), std::string::npos);
  EXPECT_NE(out.find("| class | variables |"), std::string::npos);
  EXPECT_NE(out.find("`MAPSWITCH(S map, E x, E y, E nofade);`"), std::string::npos);
  EXPECT_NE(out.find("`ENTITY.LOCX`"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kolmacdoc, KolmacTemplate, testing::ValuesIn(templates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KolmacReference, HoldsNoMarker) {
  std::string text = fixtures::readtext(KOLMAC_BUILT);
  ASSERT_FALSE(text.empty()) << KOLMAC_BUILT;
  std::string marker;
  EXPECT_FALSE(holdsmarker(text, marker)) << marker << " left in " << KOLMAC_BUILT;
  EXPECT_NE(text.find("| class | variables |"), std::string::npos);
}

}  // namespace
