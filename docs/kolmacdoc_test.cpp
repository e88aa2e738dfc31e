// The reference's generator: every marker of the template becomes its table, wherever the
// marker stands, and a template without one is refused.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"

namespace {

// A marker is an upper-case word between at signs on a line of its own, as the template
// writes them (a macro body in an example, `@CURHP@`, stands inside a line).
bool holdsmarker(const std::string& text, std::string& found) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.size() > 2 && line.front() == '@' && line.back() == '@' &&
        line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1) == line.size() - 1) {
      found = line;
      return true;
    }
    start = end + 1;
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
